#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# What scripts/run.sh builds must build on its own, without the tests.
bash scripts/build.sh --program
bash scripts/build.sh
bash scripts/check-links.sh build/bin
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
