#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, preset "fuzz"), replays the seeds and every fixture
# through them, then fuzzes each target for a set time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     default: 60 seconds each, every target
#
# The growing corpus stays in build/fuzz/corpus/<target>. An input that crashes, leaks, hangs
# or runs out of memory is copied to tests/fixtures/fuzz-regressions/<target>/, where the
# replay step (and so CI) runs it from then on; the script then ends with status 1.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true

scripts/setup.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz

if [ $# -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets < <(grep -v '^$' build/fuzz/fuzz-targets.txt)
fi

seed_dirs=()
[ -d tests/fixtures ] && seed_dirs+=(tests/fixtures)

found=0
for target in "${targets[@]}"; do
    corpus="build/fuzz/corpus/$target"
    artifacts="build/fuzz/artifacts/$target"
    regressions="tests/fixtures/fuzz-regressions/$target"
    mkdir -p "$corpus" "$artifacts"
    rm -f "$artifacts"/*

    options=()
    [ -f "fuzz/$target.dict" ] && options+=(-dict="fuzz/$target.dict")

    echo "== $target: fuzzing for $seconds s"
    status=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ASAN_OPTIONS=detect_leaks=1 \
        "build/fuzz/fuzz/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "${options[@]}" \
        "$corpus" "fuzz/seeds/$target" "${seed_dirs[@]}" \
        >"build/fuzz/$target.log" 2>&1 || status=$?
    tail -n 12 "build/fuzz/$target.log"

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

exit "$found"
