#!/usr/bin/env python3
"""Min and median of each benchmark's counters over its repetitions.

Run the benchmarks with repetitions and JSON output, then summarise:
  build/bin/tintora_bench --benchmark_filter='ColourTenMillion|SortAgainstStd' \\
      --benchmark_repetitions=3 --benchmark_out=ratios.json --benchmark_out_format=json
  bench/ratios.py ratios.json
"""
import json
import statistics
import sys

SKIP = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
        "real_time", "cpu_time", "time_unit", "family_index", "per_family_instance_index", "label",
        "aggregate_name", "aggregate_unit", "error_occurred", "error_message", "skipped", "skip_message"}

def main(path):
    runs = {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        name = b["run_name"] + (f" ({b['label']})" if b.get("label") else "")
        counters = runs.setdefault(name, {})
        for key, value in b.items():
            if key not in SKIP and isinstance(value, (int, float)):
                counters.setdefault(key, []).append(value)
    for name, counters in runs.items():
        parts = [f"{key} min {min(v):.3g} median {statistics.median(v):.3g}" for key, v in sorted(counters.items())]
        print(f"{name}: " + "; ".join(parts))

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "/dev/stdin")
