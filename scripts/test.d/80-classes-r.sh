#!/usr/bin/env bash
# The classification methods against R and classInt (r-base-core, r-cran-classint): natural breaks reach
# classInt's fisher optimum, quantiles equal quantile(type = 7), pretty equals R's pretty() on 20,000
# ranges, and sd, headtails, maximum and box agree where their definitions do. The plain test run skips
# these when R is missing; here R is installed and they must pass. Typed breaks are read in a comma
# locale too (locales-all).
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/ensure-packages r-base-core r-cran-classint locales-all
cmake --build build -j "$(nproc)" --target tintora_model_tests >/dev/null
TINTORA_REQUIRE_PEERS=1 ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 300 --no-tests=error -L '^peers-classes-r$'
