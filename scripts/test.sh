#!/usr/bin/env bash
# Builds busdrive with the address and undefined-behaviour sanitizers, warnings as errors,
# and runs every test: unit tests and scenario files.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBUSDRIVE_SANITIZE=ON -DBUSDRIVE_WERROR=ON
cmake --build build-test
# LeakSanitizer's scan of the threads' TLS can crash its own tracer at exit (a read of a
# slot of the GL driver, loaded with dlopen, that a thread never set up), which fails a
# passing window test now and then. So it scans no TLS: nothing of ours lives only there,
# and what glibc keeps for the libraries it loads is listed as no leak.
export LSAN_OPTIONS="use_tls=0:suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
scripts/with-display.sh ctest --test-dir build-test --output-on-failure -j "$(nproc)"
