#!/usr/bin/env bash
# Sets up, builds everything with warnings as errors, and runs the whole test suite
# headless; then builds it again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the asan preset, build/asan) and runs the whole suite once more there.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci
cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan
