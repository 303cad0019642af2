#!/usr/bin/env bash
# Every libFuzzer target briefly, going on from the corpus earlier runs grew (scripts/fuzz says where;
# scripts/fuzz --long grows it for longer).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec scripts/fuzz
