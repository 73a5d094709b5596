#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, preset "fuzz"), replays the seeds and every fixture
# through them, then fuzzes each target for a set time and prints how many inputs a second
# each one tried.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default: 60 seconds each, every target
#
# Each target starts from its seeds (fuzz/seeds/<target>) and its kept crash inputs, and its
# inputs stay within its MAX_LEN (fuzz/CMakeLists.txt), so that a run tries many small inputs
# instead of a few huge, slow ones. The growing corpus stays in build/fuzz/corpus/<target>. An
# input that crashes, leaks, hangs or runs out of memory is copied to
# tests/fixtures/fuzz-regressions/<target>/, where the replay step (and so CI) runs it from then
# on; the script then ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true

scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz

# Each line of the list: a target and its MAX_LEN.
declare -A max_lens
listed=()
while read -r name max_len; do
    [ -n "$name" ] || continue
    max_lens[$name]="$max_len"
    listed+=("$name")
done < build/fuzz/fuzz-targets.txt

if [ $# -gt 0 ]; then
    targets=("$@")
else
    targets=("${listed[@]}")
fi

found=0
summary=()
for target in "${targets[@]}"; do
    if [ -z "${max_lens[$target]:-}" ]; then
        echo "fuzz.sh: no fuzz target \"$target\" (targets: ${listed[*]})" >&2
        exit 2
    fi
    max_len="${max_lens[$target]}"
    corpus="build/fuzz/corpus/$target"
    artifacts="build/fuzz/artifacts/$target"
    regressions="tests/fixtures/fuzz-regressions/$target"
    mkdir -p "$corpus" "$artifacts"
    rm -f "$artifacts"/*
    # Inputs longer than the bound, from a run before it, would only be cut again at every start.
    find "$corpus" -type f -size +"${max_len}"c -delete

    seed_dirs=("fuzz/seeds/$target")
    [ -d "$regressions" ] && seed_dirs+=("$regressions")
    options=()
    [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")

    echo "== $target: fuzzing for $seconds s, inputs of at most $max_len bytes"
    status=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ASAN_OPTIONS=detect_leaks=1 \
        "build/fuzz/fuzz/$target" \
        -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "${options[@]}" \
        "$corpus" "${seed_dirs[@]}" \
        >"build/fuzz/$target.log" 2>&1 || status=$?
    tail -n 12 "build/fuzz/$target.log"

    execs=$(sed -n 's/^stat::average_exec_per_sec: *//p' "build/fuzz/$target.log")
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "build/fuzz/$target.log")
    inputs=$(find "$corpus" -type f | wc -l)
    summary+=("$(printf '%-22s %12s %12s %14s' "$target" "${execs:-?}" "${runs:-?}" "$inputs")")

    shopt -s nullglob
    findings=("$artifacts"/crash-* "$artifacts"/leak-* "$artifacts"/timeout-* "$artifacts"/oom-*)
    shopt -u nullglob
    if [ ${#findings[@]} -gt 0 ]; then
        mkdir -p "$regressions"
        cp "${findings[@]}" "$regressions/"
        echo "!! $target: ${#findings[@]} finding(s) kept in $regressions (log: build/fuzz/$target.log)"
        found=1
    elif [ "$status" -ne 0 ]; then
        echo "!! $target ended with status $status (log: build/fuzz/$target.log)"
        found=1
    fi
done

echo
printf '%-22s %12s %12s %14s\n' "target" "execs/s" "executions" "corpus inputs"
printf '%s\n' "${summary[@]}"
exit "$found"
