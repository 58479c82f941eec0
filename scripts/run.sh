#!/usr/bin/env bash
# Sets up a fresh machine, builds, makes a fresh local database when there is
# none, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
db="build/bin/Database/ZembraKOVAQEL.db"
if [ ! -f "$db" ]; then
  build/bin/CreateDatabaseKOVA --database "$db"
fi
exec build/bin/ZembraPPNKOVAQEL "$@"
