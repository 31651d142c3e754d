#!/usr/bin/env bash
# Fails when a file includes a header of a folder above its own.
#
#   check-include-order.sh [SRC [FOLDER ...]]   checks the files of the given
#                                                folders of SRC (all when none)
#   check-include-order.sh --self-test          checks this check on its fixture
#
# Both "..." and <...> includes count, with "." and ".." resolved and a quoted
# name looked for beside its file first, as the compiler finds them. Each
# offending include is printed as "file:line -> included header", with the
# header's path in src after it when that differs from what is written.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"

# The folders, lowest first. A file may include its own folder and the
# folders on earlier lines; folders on one line stand side by side and
# include nothing of each other. The qt/ folders are the desktop's own.
tiers=(
  "platform"
  "model"
  "exercises"
  "layout"
  "kinds"
  "document"
  "platform/qt"
  "layout/qt"
  "update inspector"
  "app"
)

if [ "${1:-}" = "--self-test" ]; then
  # The fixture holds allowed includes and upward includes of each sort; the
  # check must report exactly the upward ones of the folders it is given.
  fixture="$here/../tests/data/include-order"
  expect() {
    local expected="$fixture/$1" status=0 actual
    shift
    actual="$("$0" "$fixture/src" "$@" 2>/dev/null)" || status=$?
    if [ $status -ne 1 ] || [ "$actual" != "$(cat "$expected")" ]; then
      echo "include-order check: wrong answer on the fixture for ${*:-every folder} (exit $status):" >&2
      diff <(printf '%s\n' "$actual") "$expected" >&2 || true
      exit 1
    fi
  }
  expect expected-all.txt
  expect expected-desktop.txt platform/qt layout/qt update inspector app
  echo "include-order check catches the upward includes of its fixture"
  exit 0
fi

src="${1:-$here/../src}"
[ $# -gt 0 ] && shift
src="$(cd "$src" && pwd)"

known=" $(printf '%s ' "${tiers[@]}")"
folders=("$@")
if [ ${#folders[@]} -eq 0 ]; then
  read -r -a folders <<<"${tiers[*]}"
fi
for folder in "${folders[@]}"; do
  case "$known" in
    *" $folder "*) ;;
    *) echo "include-order check: unknown folder '$folder'" >&2; exit 2 ;;
  esac
done

tierList="$(IFS=';'; printf '%s' "${tiers[*]}")"
mapfile -t files < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) | LC_ALL=C sort)
[ ${#files[@]} -gt 0 ] || { echo "include-order check: no sources under $src" >&2; exit 2; }
status=0
awk -v src="$src" -v label="$(basename "$src")" -v tierList="$tierList" -v only="${folders[*]}" '
  # The folder of a path inside src: its first directory, or the first two
  # for the qt/ folders of platform and layout.
  function folderOf(path,    parts, n) {
    n = split(path, parts, "/")
    if (n >= 3 && parts[2] == "qt" && (parts[1] == "platform" || parts[1] == "layout")) return parts[1] "/qt"
    return parts[1]
  }
  # A path without "." and "..", or "" when it climbs out of src.
  function normalize(p,    parts, n, i, kept, k, out) {
    n = split(p, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
      if (parts[i] == "" || parts[i] == ".") continue
      if (parts[i] == "..") {
        if (k == 0) return ""
        k--
      } else kept[++k] = parts[i]
    }
    out = ""
    for (i = 1; i <= k; i++) out = out (i > 1 ? "/" : "") kept[i]
    return out
  }
  function exists(p,    line, r) {
    r = (getline line < p)
    close(p)
    return r >= 0
  }
  # The path inside src an include names, as the compiler finds it: a quoted
  # name beside the including file first (always, when it starts with "." or
  # ".."), then under src; a bracketed name under src only.
  function resolve(name, quoted, file,    dir, beside) {
    if (substr(name, 1, 1) == "/") return ""
    if (quoted) {
      dir = file
      if (!sub(/\/[^\/]*$/, "", dir)) dir = ""
      beside = normalize(dir "/" name)
      if (name ~ /^\.\.?\//) return beside
      if (beside != "" && exists(src "/" beside)) return beside
    }
    return normalize(name)
  }
  BEGIN {
    n = split(tierList, tier, ";")
    for (i = 1; i <= n; i++) {
      m = split(tier[i], names, " ")
      for (j = 1; j <= m; j++) rank[names[j]] = i
    }
    n = split(only, names, " ")
    for (i = 1; i <= n; i++) checked[names[i]] = 1
    bad = 0
  }
  FILENAME != current {
    current = FILENAME
    path = substr(FILENAME, length(src) + 2)
    from = folderOf(path)
    check = (from in checked)
  }
  check && /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
    written = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", written)
    quoted = substr(written, 1, 1) == "\""
    written = substr(written, 2)
    if (!sub(quoted ? "\".*$" : ">.*$", "", written)) next
    target = resolve(written, quoted, path)
    if (target == "") next
    to = folderOf(target)
    if (!(to in rank)) next
    if (to != from && rank[to] >= rank[from]) {
      printf "%s/%s:%d -> %s%s\n", label, path, FNR, written, target == written ? "" : " (" target ")"
      bad++
    }
  }
  END { exit bad > 0 ? 1 : 0 }
' "${files[@]}" || status=$?

if [ $status -eq 0 ]; then
  echo "includes go one way in: ${folders[*]}" >&2
elif [ $status -eq 1 ]; then
  echo "include-order check: the includes above go upward" >&2
fi
exit $status
