#!/usr/bin/env bash
# Runs every benchmark program of a build tree with the given flags, the
# table of every kind (bench_kinds) last. A program that fails (crashes, ends
# with an error, runs out of time or reports an error of a benchmark) does not
# stop the others; the run fails at the end and names it.
#
#   run-benchmarks.sh BUILD_DIR [--timeout SECONDS] [benchmark flags ...]
set -uo pipefail

[ $# -ge 1 ] || { echo "usage: run-benchmarks.sh BUILD_DIR [--timeout SECONDS] [benchmark flags ...]" >&2; exit 2; }
dir="$1/bench"
shift
limit=()
if [ "${1:-}" = "--timeout" ]; then
  limit=(timeout --kill-after=10 "$2")
  shift 2
fi
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

programs=()
for b in "$dir"/bench_*; do
  if [ -f "$b" ] && [ -x "$b" ] && [ "$(basename "$b")" != bench_kinds ]; then programs+=("$b"); fi
done
[ -x "$dir/bench_kinds" ] && programs+=("$dir/bench_kinds")
[ ${#programs[@]} -gt 0 ] || { echo "run-benchmarks: no benchmark programs in $dir" >&2; exit 2; }

output="$(mktemp)"
trap 'rm -f "$output"' EXIT
failed=()
for b in "${programs[@]}"; do
  name="$(basename "$b")"
  "${limit[@]}" "$b" "$@" 2>&1 | tee "$output"
  status=${PIPESTATUS[0]}
  if [ "$status" -eq 124 ] && [ ${#limit[@]} -gt 0 ]; then
    failed+=("$name (out of time)")
  elif [ "$status" -ne 0 ]; then
    failed+=("$name (exit $status)")
  elif grep -q "ERROR OCCURRED" "$output"; then
    failed+=("$name (a benchmark reported an error)")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  printf '\nbenchmarks that failed:\n' >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
