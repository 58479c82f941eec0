#!/usr/bin/env bash
# Sets up a fresh machine, builds what the program needs, makes a fresh local
# database when there is none, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh --program
db="build/bin/Database/ZembraKOVAQEL.db"
if [ ! -f "$db" ]; then
  # The one-time login account is the last thing printed before the window
  # opens, set apart so that it is not missed.
  account="$(build/bin/CreateDatabaseKOVA --database "$db")"
  line="========================================================================"
  printf '\n%s\n%s\n  Keep it: it is shown only this once. Change it after the first login\n  (Utility > "Set User Name - Password").\n%s\n\n' \
    "$line" "$account" "$line"
fi
exec build/bin/ZembraPPNKOVAQEL "$@"
