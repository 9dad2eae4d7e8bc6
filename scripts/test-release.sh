#!/usr/bin/env bash
# Builds busdrive optimised (Release, no benchmarks) and runs every test, so a fault that
# only the optimiser shows (an address reused, an uninitialised read) is caught too. The
# window layer, whose tests need a display, is left to the sanitizer build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUSDRIVE_WERROR=ON \
    -DBUSDRIVE_BENCH=OFF -DBUSDRIVE_WINDOW=OFF
cmake --build build-release
scripts/with-display.sh ctest --test-dir build-release --output-on-failure -j "$(nproc)"
