#!/usr/bin/env bash
# The whole test suite again with AddressSanitizer and UndefinedBehaviorSanitizer (the peer tests aside).
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTINTORA_SANITIZE=ON -DTINTORA_BENCH=OFF >/dev/null
cmake --build build-asan -j "$(nproc)"
# Qt's own libraries are not built with the sanitizer, so leaks inside them are not ours to report;
# an allocation too large for the machine fails as it does without the sanitizer (the map host asks
# for a picture it may not get).
# The tests against real peers are left to their own suites, which run them once.
ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 600 -LE peers
