#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test: the portable core alone (no Qt) with its suites, the
# suite (with the Debian package that scripts/package.sh builds), the page's tests in headless
# Chromium, the same suite under AddressSanitizer and UndefinedBehaviorSanitizer, and a short
# run of every fuzz target. Prints how long each phase took, and a table of them at the end
# (also when a phase fails, which then ends the run): the time on the clock and the processor
# time of the phase's programs, which on two idle cores is between once and twice the clock time.
set -euo pipefail
cd "$(dirname "$0")/.."

phase_names=()
phase_times=()
phase_cpu_times=()
current_phase=""
phase_start=0
phase_cpu_start=0

minutes() {
    printf '%d min %02d s' $(($1 / 60)) $(($1 % 60))
}

# Sets cpu_seconds to the processor time (user and system, whole seconds) that the finished
# programs of this script used. The builtin times runs in this shell itself: in a pipe or a
# command substitution it would speak of a subshell, whose children are none.
times_file=$(mktemp)
cpu_seconds=0
measure_cpu() {
    local user system
    times > "$times_file"
    read -r user system < <(tail -n 1 "$times_file")
    cpu_seconds=$(awk -v u="$user" -v s="$system" 'function sec(t) { split(t, p, /[ms]/); return p[1] * 60 + p[2] }
        BEGIN { printf "%d", sec(u) + sec(s) }')
}

# Runs a phase: its name, then the command and its arguments.
phase() {
    current_phase="$1"
    shift
    echo "==== $current_phase"
    phase_start=$SECONDS
    measure_cpu
    phase_cpu_start=$cpu_seconds
    "$@"
    local took=$((SECONDS - phase_start))
    measure_cpu
    local cpu=$((cpu_seconds - phase_cpu_start))
    phase_names+=("$current_phase")
    phase_times+=("$took")
    phase_cpu_times+=("$cpu")
    echo "==== $current_phase: $(minutes "$took") (processor time $(minutes "$cpu"))"
    current_phase=""
}

summary() {
    local status=$?
    echo
    printf '  %-34s %14s %16s\n' "phase" "clock" "processor"
    local index
    for index in "${!phase_names[@]}"; do
        printf '  %-34s %14s %16s\n' "${phase_names[$index]}" "$(minutes "${phase_times[$index]}")" \
            "$(minutes "${phase_cpu_times[$index]}")"
    done
    if [ -n "$current_phase" ]; then
        printf '  %-34s %14s %16s\n' "$current_phase" "$(minutes $((SECONDS - phase_start)))" "FAILED"
    fi
    measure_cpu
    rm -f "$times_file"
    printf '  %-34s %14s %16s\n' "whole run" "$(minutes "$SECONDS")" "$(minutes "$cpu_seconds")"
    return "$status"
}
trap summary EXIT

# The real AMX Mod X compilers of 1.10 and 1.8.2 for the tests that compile (paths relative to the
# source tree; without these variables those tests are skipped and say so).
export BRASTEL_AMXXPC_1_10="${BRASTEL_AMXXPC_1_10-../shared/pawn-compiler/amxxpc-1.10/amxxpc}"
export BRASTEL_AMXXPC_1_8_2="${BRASTEL_AMXXPC_1_8_2-../shared/pawn-compiler/amxxpc-1.8.2/amxxpc}"

# ctest runs as many tests at once as there are processors, in the workflows too.
export CTEST_PARALLEL_LEVEL
CTEST_PARALLEL_LEVEL=$(nproc)

default_build() {
    cmake --preset default
    cmake --build --preset default
}

default_tests() {
    local debs=(dist/brastel_*.deb)
    BRASTEL_PACKAGE_DEB="$PWD/${debs[0]}" ctest --preset default
}

# The page, compared with the brastel-gen just built (web.sh has installed the npm packages).
page_tests() {
    BRASTEL_GEN="$PWD/build/default/brastel-gen" node --test tests/page/*.test.mjs
}


phase "set-up (scripts/setup.sh)" scripts/setup.sh
phase "format (scripts/format.sh --check)" scripts/format.sh --check
phase "portable: build and test" cmake --workflow --preset portable
phase "default: build" default_build
phase "package (scripts/package.sh)" scripts/package.sh
phase "default: tests" default_tests
phase "page: build (scripts/web.sh)" scripts/web.sh --build-only
phase "page: tests" page_tests
phase "asan: build and test" cmake --workflow --preset asan
phase "fuzz (scripts/fuzz.sh 30)" scripts/fuzz.sh 30
