#!/usr/bin/env bash
# Fuzzes the worksheet document with the libFuzzer targets of tests/fuzz/.
#
#   ./fuzz.sh [seconds] [target...]     (default: 60 seconds, every target)
#
# Builds the targets with clang and the address and undefined-behaviour
# sanitizers into build-fuzz/ (installing clang when missing) and runs each
# target for that many seconds on KALVON_FUZZ_JOBS processes (default: a
# quarter of the cores). New inputs grow in build-fuzz/scratch/<target>/;
# afterwards the committed corpus tests/fuzz/corpus/<target>/ is merged
# anew with them and kept to the smallest set that covers as much. For each
# new fault (a broken rule, a sanitizer finding, a hang or running out of
# memory) the smallest input that shows it is copied to
# tests/fuzz/regressions/<target>/, named after the fault; ./test.sh replays
# that folder, so commit the input with the fix. Faults already known there
# or in tests/fuzz/pending/<target>/ (inputs of faults not yet mended, not
# replayed) are not copied again.
set -euo pipefail
cd "$(dirname "$0")"
root=$PWD

seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(open_bytes mutated_document journal_or_log)
jobs=${KALVON_FUZZ_JOBS:-$(( $(nproc) / 4 > 0 ? $(nproc) / 4 : 1 ))}

./tools/install-deps.sh
./tools/install-deps.sh clang libclang-rt-dev

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKALVON_BUILD_TESTS=OFF -DKALVON_BUILD_FUZZ=ON >/dev/null
cmake --build $build --target fuzz_seed_documents $(printf 'fuzz_%s ' "${targets[@]}")

# Each input works in a folder of its own below this one; an input that stops
# the process leaves its folder behind, so the whole is removed at the end.
scratch_files=$(mktemp -d /dev/shm/kalvon-fuzz-run.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$scratch_files"' EXIT
export KALVON_FUZZ_TMP=$scratch_files

common=(-timeout=10 -rss_limit_mb=2048)

# The fault an input shows, as one line: the broken rule, the sanitizer's
# finding or the kind of stop, and where in the program's sources: for a
# crash the innermost place, for a hang or running out of memory the
# outermost (the statement that never ends rather than wherever it was
# interrupted).
signature() {
  local out what places place
  # A crash writes the input again, kept out of the work tree.
  out=$(timeout 120 "$1" "${common[@]}" -artifact_prefix="$scratch_files/" "$2" 2>&1 </dev/null) || true
  places=$(grep -oE "$root/src/[^ :]+:[0-9]+" <<<"$out" | sed "s|$root/src/||") || true
  place=$(head -1 <<<"$places")
  if what=$(grep -m1 -oE 'Document check failed: .*' <<<"$out"); then
    what=${what#Document check failed: }
    place=""
  elif what=$(grep -m1 -oE 'runtime error: [a-z -]+' <<<"$out"); then :
  elif what=$(grep -m1 -oE 'ERROR: (AddressSanitizer|LeakSanitizer): [a-z-]+' <<<"$out"); then
    what=${what#ERROR: }
  elif grep -q 'ERROR: libFuzzer: timeout' <<<"$out"; then
    what="hang"
    place=$(tail -1 <<<"$places")
  elif grep -q 'ERROR: libFuzzer: out-of-memory' <<<"$out"; then
    what="out of memory"
    place=$(tail -1 <<<"$places")
  elif grep -q 'ERROR: libFuzzer: deadly signal' <<<"$out"; then
    what="crash"
  else
    return 1
  fi
  echo "$what${place:+ at $place}"
}

slug() {
  tr 'A-Z' 'a-z' <<<"$1" | sed -E 's/[^a-z0-9]+/-/g; s/^-//; s/-$//' | cut -c1-80
}

summary=()
for target in "${targets[@]}"; do
  binary=$build/tests/fuzz/fuzz_$target
  corpus=tests/fuzz/corpus/$target
  work=$build/scratch/$target
  artifacts=$build/artifacts/$target
  rm -rf "$artifacts"
  mkdir -p "$work" "$artifacts" tests/fuzz/regressions/$target tests/fuzz/pending/$target
  options=()
  case $target in
    open_bytes)
      # Small documents, so that byte-wise changes reach every part of them.
      $build/tests/fuzz/fuzz_seed_documents "$work" 16384
      options=(-max_len=16384 -dict=tests/fuzz/open_bytes.dict) ;;
    mutated_document)
      options=(-max_len=1024) ;;
    journal_or_log)
      # A pair's number and up to 16 changes of a few bytes each, taken
      # whole from the start: each input takes a second or so.
      options=(-max_len=256 -len_control=0) ;;
  esac

  echo "== $target: $seconds s on $jobs processes"
  # The fuzzer's own timeout can deadlock a worker (the harness reports
  # hangs itself to avoid it); the outer limit keeps such a run from
  # stalling for ever.
  timeout -k 30 $((seconds + 300)) "$binary" "${common[@]}" "${options[@]}" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts/" \
    "$work" "$corpus" tests/fuzz/regressions/$target >"$build/$target.log" 2>&1 || true
  last=$(grep -E '^#[0-9]+' "$build/$target.log" | tail -1 || true)
  echo "   $last"

  # The corpus anew: the smallest set of all inputs that covers as much.
  merged=$build/merged/$target
  rm -rf "$merged"
  mkdir -p "$merged"
  # An input that breaks a rule is written again as the merge meets it,
  # kept out of the work tree.
  if timeout -k 30 $((seconds + 600)) "$binary" "${common[@]}" "${options[@]}" -artifact_prefix="$scratch_files/" \
    -merge=1 "$merged" "$corpus" "$work" >"$build/$target.merge.log" 2>&1; then
    find "$corpus" -type f ! -name '.*' -delete
    cp "$merged"/* "$corpus"/ 2>/dev/null || true
  else
    echo "   merge failed, corpus left as it was: see $build/$target.merge.log"
  fi

  new=0
  known=0
  while IFS= read -r input <&3; do
    [ -n "$input" ] || continue
    what=$(signature "$binary" "$input") || continue
    name=$(slug "$what")
    if compgen -G "tests/fuzz/regressions/$target/$name-*" >/dev/null ||
       compgen -G "tests/fuzz/pending/$target/$name-*" >/dev/null; then
      known=$((known + 1))
      continue
    fi
    cp "$input" "tests/fuzz/regressions/$target/$name-$(sha1sum "$input" | cut -c1-8)"
    echo "   new fault: $what"
    new=$((new + 1))
  done 3< <(find "$artifacts" -type f ! -name 'slow-unit-*' -printf '%s %p\n' | sort -n | cut -d' ' -f2-)
  summary+=("$target: $(find "$corpus" -type f ! -name '.*' | wc -l) corpus inputs, $new new faults, $known inputs of known faults; ${last:-no statistics}")
done

echo
printf '%s\n' "${summary[@]}"
echo "Logs in $build/<target>.log; new faults' inputs in tests/fuzz/regressions/<target>/."
