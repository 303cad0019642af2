#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time from its seed corpus
# (fuzz/corpus/<target without _fuzz>). A crash, a hang or a leak fails the suite.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages clang libclang-rt-14-dev
seconds="${TINTORA_FUZZ_SECONDS:-30}"
# The model is instrumented too, so the fuzzer sees the coverage of the code under test.
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" \
  -DTINTORA_FUZZ=ON -DTINTORA_MODEL_ONLY=ON -DTINTORA_TESTS=OFF -DTINTORA_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$(nproc)"
for source in fuzz/*_fuzz.cpp; do
  target="$(basename "$source" .cpp)"
  seeds="fuzz/corpus/${target%_fuzz}"
  work="build-fuzz/corpus/$target"
  artifacts="build-fuzz/artifacts/$target/"
  mkdir -p "$work" "$artifacts" "$seeds"
  echo "== fuzzing $target for ${seconds}s"
  log="build-fuzz/$target.log"
  # New inputs go to the work folder; the seeds in the source tree stay as they are.
  if ! timeout $((seconds + 120)) "build-fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts" "$work" "$seeds" \
    >"$log" 2>&1; then
    tail -n 60 "$log" >&2
    echo "$target failed; the input that failed is in $artifacts" >&2
    exit 1
  fi
  grep -E '^(Done|stat::peak_rss_mb)' "$log"
done
echo "Fuzzing done."
