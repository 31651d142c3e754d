#!/usr/bin/env bash
# Runs the document benchmark with interleaved repetitions and prints the
# medians of saving and opening beside their yardsticks: the least a safe save
# and the least an opening can do with SQLite alone, for the 250-item
# documents and for the plain 16 MB one.
#
#   document-ratios.sh BUILD_DIR [REPETITIONS] [REPETITIONS_16MB]
#   (a Release build; 15 and 5 unless given)
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: document-ratios.sh BUILD_DIR [REPETITIONS] [REPETITIONS_16MB]" >&2; exit 2; }
program="$1/bench/bench_document"
[ -x "$program" ] || { echo "document-ratios: no $program" >&2; exit 2; }
repetitions="${2:-15}"
# The program as a user runs it: glibc gives freed memory back to the system
# as it does by default.
# The 16 MB documents take a tenth of a second and more each.
large="${3:-5}"

# Prints "name milliseconds" for the median wall time of each benchmark that
# the filter $1 picks, over $2 interleaved repetitions.
medians() {
  "$program" --benchmark_filter="$1" --benchmark_repetitions="$2" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true --benchmark_min_time=0.1 2>&1 |
    awk '
      # A median line: name, wall time, unit, CPU time, unit, repetitions.
      /_median / {
        name = $1; sub(/_median$/, "", name); sub(/\/real_time$/, "", name)
        scale = $3 == "us" ? 0.001 : ($3 == "ns" ? 0.000001 : ($3 == "s" ? 1000 : 1))
        printf "%s %.6f\n", name, $2 * scale
      }'
}

{
  medians 250 "$repetitions"
  medians '^BM_(OpenPlain16MB|LeastSqliteRead16MB)' "$large"
} | awk -v repetitions="$repetitions" -v large="$large" '
  { ms[$1] = $2; order[++count] = $1 }
  function ratio(label, over, under) {
    if (ms[under] > 0) printf "%-34s %.2f\n", label, ms[over] / ms[under]
  }
  END {
    printf "medians of interleaved repetitions (wall time, ms): %d of 250 items, %d of 16 MB\n", repetitions, large
    for (i = 1; i <= count; ++i) printf "  %-24s %8.3f\n", order[i], ms[order[i]]
    ratio("save / least save:", "BM_SaveDocument250", "BM_BareSqliteWrite250")
    ratio("open / least opening, 250 items:", "BM_OpenDocument250", "BM_LeastSqliteRead250")
    ratio("open / least opening, 16 MB:", "BM_OpenPlain16MB", "BM_LeastSqliteRead16MB")
    ratio("open / copying read, 250 items:", "BM_OpenDocument250", "BM_BareSqliteRead250")
  }'
