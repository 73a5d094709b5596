#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# brastel-gen as a whole process on the menu worked example: wall time and peak memory (the
# median of RUNS runs), next to two baselines measured in the same run: a bare process
# (/bin/true) and brastel-gen's own start-up (`brastel-gen menu --print-defaults`).
#
#   bench/gen_process.sh [BRASTEL_GEN] [RUNS]      default: build/bench/brastel-gen, 21 runs
#
# Needs GNU time (Debian package "time"). One run by hand, with every figure GNU time has:
#   /usr/bin/time -v build/bench/brastel-gen menu tests/fixtures/menu_example.json -o /tmp/menu.sma
set -euo pipefail
cd "$(dirname "$0")/.."

gen="${1:-build/bench/brastel-gen}"
runs="${2:-21}"
example=tests/fixtures/menu_example.json
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if [ ! -x /usr/bin/time ]; then
    echo "GNU time is missing: apt-get install time" >&2
    exit 1
fi

# Prints "<median wall ms> <median peak RSS KiB>" of a command over the runs.
measure() {
    local walls=() peaks=()
    for _ in $(seq "$runs"); do
        local start end
        start=$(date +%s%N)
        /usr/bin/time -f %M -o "$work/rss" "$@" >/dev/null
        end=$(date +%s%N)
        walls+=($(( (end - start) / 1000 )))
        peaks+=("$(tail -n 1 "$work/rss")")
    done
    local wall peak
    wall=$(printf '%s\n' "${walls[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
    peak=$(printf '%s\n' "${peaks[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
    awk -v w="$wall" -v p="$peak" 'BEGIN { printf "%.2f %d\n", w / 1000, p }'
}

read -r gen_ms gen_kib < <(measure "$gen" menu "$example" -o "$work/menu.sma")
read -r start_ms start_kib < <(measure "$gen" menu --print-defaults)
read -r true_ms true_kib < <(measure /bin/true)

printf '%-46s %12s %16s\n' "process (median of $runs runs)" "wall ms" "peak RSS KiB"
printf '%-46s %12s %16s\n' "brastel-gen menu menu_example.json -o FILE" "$gen_ms" "$gen_kib"
printf '%-46s %12s %16s\n' "baseline: brastel-gen menu --print-defaults" "$start_ms" "$start_kib"
printf '%-46s %12s %16s\n' "baseline: /bin/true" "$true_ms" "$true_kib"
awk -v g="$gen_ms" -v s="$start_ms" -v t="$true_ms" -v gk="$gen_kib" -v sk="$start_kib" 'BEGIN {
    printf "ratios: wall %.2fx start-up, %.1fx bare process; peak memory %.2fx start-up\n", g / s, g / t, gk / sk }'
