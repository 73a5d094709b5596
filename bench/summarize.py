#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the README's benchmark tables (Markdown) from brastel_bench's JSON output."""
import json
import sys


def rate(value):
    for unit, size in (("GiB/s", 1 << 30), ("MiB/s", 1 << 20), ("KiB/s", 1 << 10)):
        if value >= size:
            return f"{value / size:.2f} {unit}"
    return f"{value:.0f} B/s"


def duration(run):
    seconds = run["real_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    for unit, size in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
        if seconds >= size:
            return f"{seconds / size:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def against_baseline(run):
    """(figure, baseline, ratio) of one run, by the counters it carries."""
    if "x_copy" in run:
        return (f'{duration(run)}, {rate(run["bytes_per_second"])}',
                f'copy {rate(run["copy_bytes_per_second"])}', f'{run["x_copy"]:.2f} × copy')
    if "x_generation" in run:
        return (f'{duration(run)}, {run["findings"]:.0f} findings',
                f'generation {run["generation_ms"]:.3g} ms', f'{run["x_generation"]:.2f} × generation')
    if "x_bare_window" in run:
        return (duration(run), f'bare window {run["bare_window_ms"]:.3g} ms',
                f'{run["x_bare_window"]:.0f} × bare window')
    if "x_bare_text_area" in run:
        return (f'{duration(run)} = {run["frames"]:.2f} frame',
                f'bare text area {run["bare_text_area_ms"]:.3g} ms',
                f'{run["x_bare_text_area"]:.2f} × bare text area')
    if "x_budget" in run:
        return (f'{duration(run)} = {run["x_budget"]:.2f} of 1 ms',
                f'repaint alone {run["repaint_only_ms"]:.3g} ms',
                f'{run["x_budget"] * 1e-3 / (run["repaint_only_ms"] * 1e-3):.2f} × repaint alone')
    return None


def main(path):
    with open(path) as file:
        report = json.load(file)
    print("| benchmark | figure | baseline (same run) | ratio |")
    print("|---|---:|---:|---:|")
    fits = []
    for run in report["benchmarks"]:
        if run.get("aggregate_name") == "BigO":
            fits.append([run["name"], f'{run["real_coefficient"]:.3g} {run["big_o"]}'])
        elif run.get("aggregate_name") == "RMS":
            fits[-1][1] += f', RMS {run["rms"] * 100:.0f} %'
        else:
            row = against_baseline(run)
            if row:
                print(f'| {run["name"]} | ' + " | ".join(row) + " |")
    if fits:
        print()
        print("| complexity fit | result |")
        print("|---|---|")
        for name, fit in fits:
            print(f"| {name} | {fit} |")


if __name__ == "__main__":
    main(sys.argv[1])
