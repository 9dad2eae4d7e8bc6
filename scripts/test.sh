#!/usr/bin/env bash
# Builds busdrive with the address and undefined-behaviour sanitizers, warnings as errors,
# and runs every test: unit tests and scenario files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUSDRIVE_SANITIZE=ON -DBUSDRIVE_WERROR=ON
cmake --build build-test
scripts/with-display.sh ctest --test-dir build-test --output-on-failure -j "$(nproc)"
