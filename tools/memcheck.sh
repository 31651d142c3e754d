#!/usr/bin/env bash
# Runs the desktop tests that edit the palette's text area, refresh the
# palette and check the spelling under valgrind's memcheck, offscreen. Unlike
# the sanitizers, memcheck sees every access that Qt's own code makes, so a
# text cursor or block that our code frees while Qt still holds it is caught
# where Qt touches it later. Any memcheck error (an invalid read or write, a
# use of freed memory, a jump on an uninitialised value, a definite leak) or a
# failing test fails the run; tools/memcheck.supp holds the only reports let
# through, each with its reason.
#
#   tools/memcheck.sh [gtest-filter]
#
# Builds desktop_tests in build/, the tree ./test.sh makes. The tests are split
# into shards (GoogleTest's own sharding) that run side by side, one valgrind
# each. MEMCHECK_JOBS sets how many at once (default: the number of cores);
# MEMCHECK_ARGS adds valgrind options (--track-origins=yes shows where an
# uninitialised value came from, at about twice the time). Each shard's log,
# the tests' output with memcheck's reports among it, is kept in
# build/memcheck/; the reports of a failing shard are shown.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$(date +%s)

# The tests that type into the palette's text area, check its spelling, or
# refresh the palette: from its host, from the menus and keys, from the item
# library, and from the questions on closing. Among them a paste too long to
# check in its turn, replaced while its paragraphs wait, and a long paragraph
# with short ones checked in steps with edits on the way, which spends the
# long paragraph's time as the very large text does. That very large text
# checks scale with the same code; under memcheck it takes most of an hour.
# And the long paragraphs the area holds in pieces, shown, pasted, copied
# and edited across the breaks between pieces, and an edit of the look of an
# item whose stored text shows as 17 MB (the area is given it once).
default_filter='TextArea*:LongParagraphs*:PendingText*:InspectorWindow*:Keyboard*:InspectorHost*:SpellChecker*:SpellingWords*'
default_filter+=':AppTest.*:ItemLibraryTest.*:SavePromptTest.*'
default_filter+=':-TextAreaSpellingTest.ALargeTextIsCheckedInStepsWithEditsOnTheWay'
filter=${1:-$default_filter}

./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target desktop_tests

tests=build/tests/desktop_tests
count=$("$tests" --gtest_filter="$filter" --gtest_list_tests 2>/dev/null | grep -c '^  ' || true)
if [ "$count" -eq 0 ]; then
  echo "memcheck: no test matches $filter" >&2
  exit 2
fi
jobs=${MEMCHECK_JOBS:-$(nproc)}
# Twice as many shards as run at once, so that a shard holding a slow test
# does not leave the other cores idle at the end.
shards=$((jobs * 2))
[ "$shards" -gt "$count" ] && shards=$count

logs=build/memcheck
rm -rf "$logs"
mkdir -p "$logs"

export QT_QPA_PLATFORM=offscreen
# With a hash seed other than zero Qt hashes strings with AES instructions,
# reading whole 16-byte words past a string's end (within its allocation's
# cache line, by design); memcheck reports each as an invalid read. With the
# seed zero Qt hashes without reading past the end, so every invalid read
# reported is a real one.
export QT_HASH_SEED=0
# A test that starts a program (the tests themselves, with another filter)
# runs it without memcheck.
valgrind_args=(
  --tool=memcheck --error-exitcode=99 --num-callers=40
  --suppressions=tools/memcheck.supp
  --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite
)
# shellcheck disable=SC2206
valgrind_args+=(${MEMCHECK_ARGS:-})

run_shard() {
  local index=$1 from rc
  from=$(date +%s)
  # memcheck writes into the tests' own output, so each report stands under
  # the test that made it. The time limit only keeps a hang from stalling CI.
  set +e
  GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$index \
    timeout --kill-after=30 1800 \
    valgrind "${valgrind_args[@]}" "$tests" --gtest_filter="$filter" >"$logs/shard-$index.log" 2>&1
  rc=$?
  set -e
  echo "$rc $(($(date +%s) - from))" >"$logs/shard-$index.rc"
}

# memcheck's reports in a shard's log, each under the test that was running
# (a leak: at the exit), each stack cut to its first 16 calls; the log has
# them whole. A crash is reported too, with the access that ended the run.
reports() {
  awk '
    /^\[ RUN      \] / { test = $4; next }
    /^\[       OK \] |^\[  FAILED  \] / { test = ""; next }
    /^==[0-9]+== / {
      line = $0
      sub(/^==[0-9]+== ?/, "", line)
      if (line ~ /^(Process terminating|Invalid |Conditional jump|Use of uninitialised|Syscall param|Mismatched free|Source and destination|Argument |Invalid free|[0-9,]+ (\([0-9,]+ direct, [0-9,]+ indirect\) )?bytes in [0-9,]+ blocks are definitely lost)/) {
        report = 1
        print ""
        print "in " (test == "" ? "no test (start or exit)" : test) ":"
      }
      if (!report) next
      if (line == "") { report = 0; next }
      # Inlined calls share the address of the call they are in: one call.
      if (line ~ /^ +at /) { frames = 0; address = "" }
      if (line ~ /^ +(at|by) /) {
        split(line, word, " ")
        if (word[2] != address) { address = word[2]; ++frames }
        if (frames > 16) next
      }
      print "  " line
    }
  ' "$1"
}

echo "memcheck: $count tests in $shards shards, $jobs at a time"
running=0
for ((index = 0; index < shards; ++index)); do
  run_shard "$index" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

failed=0
for ((index = 0; index < shards; ++index)); do
  log=$logs/shard-$index.log
  read -r rc seconds <"$logs/shard-$index.rc"
  ran=$(grep -c '^\[ RUN      \] ' "$log" || true)
  if [ "$rc" -eq 0 ]; then
    echo "memcheck: shard $index: $ran tests clean in ${seconds}s"
    continue
  fi
  names=$(sed -nE 's/^\[ RUN      \] //p' "$log" | tr '\n' ' ')
  failed=1
  case $rc in
    99) why="memcheck found errors" ;;
    124 | 137) why="no end within 30 minutes" ;;
    *) why="a test failed or the tests crashed (exit $rc)" ;;
  esac
  echo
  echo "memcheck: shard $index FAILED in ${seconds}s, $why: $names"
  grep -m1 'ERROR SUMMARY' "$log" | sed -E 's/^==[0-9]+== /memcheck: /' || true
  if grep -q '^\[  FAILED  \]' "$log"; then
    echo "---- failing tests"
    grep -E '^\[  FAILED  \]|: Failure$' -A4 "$log" | grep -v 'does not support raise' | head -100 || true
  fi
  # A run that ended without its test's end: that test crashed or hung.
  ended=$(awk '/^\[ RUN      \] / { test = $4 } /^\[       OK \] |^\[  FAILED  \] / { test = "" }
               END { print test }' "$log")
  if [ -n "$ended" ]; then echo "---- the run ended in $ended"; fi
  # Whatever the failure, the invalid accesses that led to it.
  reports "$log" >"$logs/shard-$index.reports"
  if [ -s "$logs/shard-$index.reports" ]; then
    echo "---- memcheck's reports (whole stacks in $log)"
    head -1000 "$logs/shard-$index.reports"
  fi
done
echo
echo "memcheck: took $(($(date +%s) - started))s"
exit "$failed"
