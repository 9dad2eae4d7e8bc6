#!/usr/bin/env bash
# Builds busdrive (release) and plays: in a window where there is a display, else text
# play (--text asks for text play anyway). Arguments go to busdrive.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
cmake -S . -B build-play -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUSDRIVE_TESTS=OFF -DBUSDRIVE_BENCH=OFF >&2
cmake --build build-play --target busdrive >&2
exec build-play/busdrive "$@"
