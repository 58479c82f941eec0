#!/usr/bin/env bash
# Configures and builds into ./build (Ninja).
#   bash scripts/build.sh            everything: the programs, the libraries and the tests
#   bash scripts/build.sh --program  only the programs: the main program, the database command,
#                                    the compact tool and the package reader
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEMBRA_BUILD_TESTS=ON >/dev/null
if [ "${1:-}" = "--program" ]; then
  cmake --build build -j "$(nproc)" --target ZembraPPNKOVAQEL CreateDatabaseKOVA CompactDBKOVA PackageReader
else
  cmake --build build -j "$(nproc)"
fi
