#!/usr/bin/env bash
# Sets up a fresh machine, builds everything and runs all tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The house's mechanical rules (HACKING.md), on the sources: first the check's
# own planted cases, then the tree.
python3 scripts/check-rules.py --self-test
python3 scripts/check-rules.py
# What scripts/run.sh builds must build on its own, without the tests.
bash scripts/build.sh --program
bash scripts/build.sh
bash scripts/check-links.sh build/bin
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300
