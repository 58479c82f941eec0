#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into
# ./build-asan and runs the whole test suite there. Any finding (a bad memory
# access, a leak, undefined behaviour such as a call through a half-destroyed
# object) stops the test that shows it and fails the run. Slower than the
# normal build, so CI does not call it; run it before a change that touches
# object lifetimes, event filters or the teardown of windows.
#
#   bash scripts/sanitize.sh            build and run every test
#   bash scripts/sanitize.sh -R Pattern build and run the tests matching Pattern
#
# JOBS (default: the number of processors) sets the parallel jobs of the
# build and of ctest; CXX/CC choose the compiler (g++ or clang++).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${JOBS:-$(nproc)}"
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEMBRA_BUILD_TESTS=ON \
  "${launcher[@]}" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j "$jobs"

export QT_QPA_PLATFORM=offscreen
# Leaks inside system libraries that the program cannot free (font
# configuration caches and the like) are listed in the suppressions file.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$PWD/scripts/sanitize.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 1800 "$@"
