#!/usr/bin/env bash
# Installs the dependencies, builds from scratch (a normal build and one with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test of both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"
rm -rf build build-asan
# The presets of CMakePresets.json: dev in build/, asan in build-asan/, both
# with warnings as errors.
for preset in dev asan; do
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
done
export QT_QPA_PLATFORM=offscreen
for preset in dev asan; do
    ctest --preset "$preset" -j "$jobs"
done
