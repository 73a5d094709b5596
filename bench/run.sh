#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every benchmark; prints the table for the README's "Benchmarks" section.
#   bench/run.sh [extra brastel_bench options, e.g. --benchmark_filter=Generate]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh bench
cmake --preset bench >/dev/null
cmake --build --preset bench
build/bench/bench/brastel_bench --benchmark_out=build/bench/results.json --benchmark_out_format=json "$@"
echo
python3 bench/summarize.py build/bench/results.json
echo
bench/gen_process.sh build/bench/brastel-gen
