#!/usr/bin/env bash
# Fails when any built binary or library loads libsqlite3: it defines the same
# symbols as libsqlcipher, and whichever loads first would serve every call.
set -euo pipefail
dir="${1:-build/bin}"
bad=0
while IFS= read -r -d '' f; do
  if file -b "$f" | grep -q ELF && ldd "$f" 2>/dev/null | grep -q 'libsqlite3'; then
    echo "links libsqlite3: $f" >&2
    bad=1
  fi
done < <(find "$dir" -maxdepth 1 -type f \( -perm -u+x -o -name '*.so*' \) -print0)
exit $bad
