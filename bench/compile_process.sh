#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brastel's compile against the AMX Mod X compiler's own time on the same file: the median wall
# time of RUNS runs of
#   - brastel-gen deathrun deathrun_example.json --compile -o FILE.amxx (generate, encode, copy
#     to a temporary folder, run the compiler, check and read the .amxx, write it in one step),
#   - the compiler alone, run by hand from its folder on the .sma that brastel-gen writes,
#   - brastel-gen deathrun deathrun_example.json -o FILE.sma (brastel-gen without compiling),
# and Brastel's overhead: (compile through brastel-gen - compiler alone) / compiler alone, also
# without the part that brastel-gen spends whether it compiles or not (its start, generating,
# writing).
#
#   bench/compile_process.sh COMPILER [BRASTEL_GEN] [RUNS] [SERVER]
#       COMPILER     amxxpc, e.g. ../shared/pawn-compiler/amxxpc-1.10/amxxpc
#       SERVER       the server's AMX Mod X (--amxmodx), default 1.10: 1.8.2 for its compiler
#       BRASTEL_GEN  default: build/bench/brastel-gen
#       RUNS         default: 21
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
    echo "usage: bench/compile_process.sh COMPILER [BRASTEL_GEN] [RUNS] [SERVER]" >&2
    exit 2
fi
compiler="$(realpath "$1")"
gen="$(realpath "${2:-build/bench/brastel-gen}")"
runs="${3:-21}"
server="${4:-1.10}"
example="$PWD/tests/fixtures/deathrun_example.json"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Prints the median wall time in ms of a command over the runs.
measure() {
    local walls=()
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1 < /dev/null
        end=$(date +%s%N)
        walls+=($(( (end - start) / 1000 )))
    done
    local wall
    wall=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
    awk -v w="$wall" 'BEGIN { printf "%.2f\n", w / 1000 }'
}

# The compiler as an admin runs it: from its own folder, the plugin and the output named.
compile_alone() {
    (cd "$(dirname "$compiler")" && "./$(basename "$compiler")" "$work/deathrun.sma" "-o$work/alone.amxx")
}

"$gen" deathrun "$example" --amxmodx "$server" -o "$work/deathrun.sma"
compile_alone > /dev/null
test -s "$work/alone.amxx"
"$gen" deathrun "$example" --amxmodx "$server" --compile --compiler "$compiler" -o "$work/brastel.amxx" > /dev/null
test -s "$work/brastel.amxx"

brastel_ms=$(measure "$gen" deathrun "$example" --amxmodx "$server" --amxmodx "$server" --compile --compiler "$compiler" -o "$work/brastel.amxx")
alone_ms=$(measure compile_alone)
gen_ms=$(measure "$gen" deathrun "$example" --amxmodx "$server" --amxmodx "$server" -o "$work/deathrun.sma")

printf '%-58s %10s\n' "process (median of $runs runs)" "wall ms"
printf '%-58s %10s\n' "brastel-gen deathrun … --compile -o FILE.amxx" "$brastel_ms"
printf '%-58s %10s\n' "baseline: the compiler alone on the same .sma" "$alone_ms"
printf '%-58s %10s\n' "baseline: brastel-gen deathrun … -o FILE.sma" "$gen_ms"
awk -v b="$brastel_ms" -v a="$alone_ms" -v g="$gen_ms" 'BEGIN {
    printf "Brastel overhead: %.2f ms, %.1f %% of the compiler'"'"'s own time\n", b - a, 100 * (b - a) / a
    printf "beyond brastel-gen'"'"'s own run without compiling: %.2f ms, %.1f %%\n", b - a - g, 100 * (b - a - g) / a }'
