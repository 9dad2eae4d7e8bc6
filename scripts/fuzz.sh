#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour
# sanitizers) and runs each from its seed corpus for a short budget: SECONDS each, 10 by
# default. New inputs go to build-fuzz/corpus, crashes to build-fuzz/artifacts; the seed
# corpus in the repository is only read. Exits non-zero on the first target that fails.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
budget="${1:-10}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scenario_parse spin_time store_open)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUSDRIVE_FUZZ=ON -DBUSDRIVE_TESTS=OFF -DBUSDRIVE_BENCH=OFF -DBUSDRIVE_WINDOW=OFF \
    -DBUSDRIVE_WERROR=OFF
cmake --build build-fuzz --target "${targets[@]/#/fuzz_}"

mkdir -p build-fuzz/artifacts
for t in "${targets[@]}"; do
    mkdir -p "build-fuzz/corpus/$t"
    echo "fuzz: $t for ${budget}s"
    build-fuzz/"fuzz_$t" -max_total_time="$budget" -print_final_stats=1 \
        -artifact_prefix="build-fuzz/artifacts/$t-" "build-fuzz/corpus/$t" "fuzz/corpus/$t"
done
