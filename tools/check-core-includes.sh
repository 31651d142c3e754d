#!/usr/bin/env bash
# Fails when a file of the core layer includes a Qt header.
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"
status=0
for dir in platform model kinds exercises layout document; do
  [ -d "$src/$dir" ] || continue
  while IFS= read -r file; do
    case "$file" in */qt/*) continue ;; esac
    if grep -nE '^\s*#\s*include\s*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/)' "$file"; then
      echo "core file includes a Qt header: $file" >&2
      status=1
    fi
  done < <(find "$src/$dir" -name '*.h' -o -name '*.cpp')
done
[ $status -eq 0 ] && echo "core is free of Qt headers"
exit $status
