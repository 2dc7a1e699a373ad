#!/usr/bin/env bash
# Sets up, builds everything with warnings as errors, and runs the whole test suite
# headless; then builds it again under AddressSanitizer and UndefinedBehaviorSanitizer
# (the asan preset, build/asan) and runs the whole suite once more there. Prints how
# long each phase took, also when one fails.
set -euo pipefail
cd "$(dirname "$0")/.."

phases=()
report() {
    local status=$?
    ((${#phases[@]})) || return "$status"
    echo
    echo "Phase times:"
    printf '  %s\n' "${phases[@]}"
    return "$status"
}
trap report EXIT

phase() {
    local name=$1 start=$SECONDS
    shift
    "$@" || {
        phases+=("$(printf '%-22s %4d s (failed)' "$name" $((SECONDS - start)))")
        return 1
    }
    phases+=("$(printf '%-22s %4d s' "$name" $((SECONDS - start)))")
}

phase "install"          bash scripts/setup.sh
phase "build"            bash -c 'cmake --preset ci >/dev/null && cmake --build --preset ci'
phase "tests"            ctest --preset ci -j "$(nproc)"
phase "sanitizer build"  bash -c 'cmake --preset asan >/dev/null && cmake --build --preset asan'
phase "sanitizer tests"  ctest --preset asan -j "$(nproc)"
