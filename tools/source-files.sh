#!/usr/bin/env bash
# Prints, each ended by a NUL, the files of the work tree that match the
# given pathspecs: those git tracks and those not yet added (but not
# ignored), each once, leaving out what was deleted in the work tree. The
# format and tidy checks walk this list, so a new file is looked at before
# it is added.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z --cached --others --exclude-standard -- "$@" \
  | sort -zu \
  | while IFS= read -r -d '' file; do
      if [ -f "$file" ]; then printf '%s\0' "$file"; fi
    done
