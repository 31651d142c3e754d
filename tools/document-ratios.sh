#!/usr/bin/env bash
# Runs the document benchmark with interleaved repetitions and prints the
# medians of saving and opening beside their yardsticks: the least a safe save
# and the least an opening can do with SQLite alone.
#
#   document-ratios.sh BUILD_DIR [REPETITIONS]   (a Release build; 15 unless given)
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: document-ratios.sh BUILD_DIR [REPETITIONS]" >&2; exit 2; }
program="$1/bench/bench_document"
[ -x "$program" ] || { echo "document-ratios: no $program" >&2; exit 2; }
repetitions="${2:-15}"

# The 250-item documents only: the 16 MB ones take seconds each.
"$program" --benchmark_filter=250 --benchmark_repetitions="$repetitions" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_min_time=0.1 2>&1 |
  awk -v repetitions="$repetitions" '
    # A median line: name, wall time, unit, CPU time, unit, repetitions.
    /_median / {
      name = $1; sub(/_median$/, "", name)
      scale = $3 == "us" ? 0.001 : ($3 == "ns" ? 0.000001 : ($3 == "s" ? 1000 : 1))
      ms[name] = $2 * scale
    }
    END {
      printf "medians of %d interleaved repetitions (wall time, ms)\n", repetitions
      for (name in ms) printf "  %-24s %8.3f\n", name, ms[name]
      if (ms["BM_BareSqliteWrite250"] > 0)
        printf "save / least save:       %.2f\n", ms["BM_SaveDocument250"] / ms["BM_BareSqliteWrite250"]
      if (ms["BM_LeastSqliteRead250"] > 0)
        printf "open / least opening:    %.2f\n", ms["BM_OpenDocument250"] / ms["BM_LeastSqliteRead250"]
      if (ms["BM_BareSqliteRead250"] > 0)
        printf "open / copying read:     %.2f\n", ms["BM_OpenDocument250"] / ms["BM_BareSqliteRead250"]
    }'
