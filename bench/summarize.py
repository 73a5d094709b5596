#!/usr/bin/env python3
"""Prints the README's benchmark table (Markdown) from brastel_bench's JSON output."""
import json
import sys


def rate(value):
    for unit, size in (("GiB/s", 1 << 30), ("MiB/s", 1 << 20), ("KiB/s", 1 << 10)):
        if value >= size:
            return f"{value / size:.2f} {unit}"
    return f"{value:.0f} B/s"


def main(path):
    with open(path) as file:
        report = json.load(file)
    print("| benchmark | time per run | output | rate | copy baseline rate | × copy |")
    print("|---|---:|---:|---:|---:|---:|")
    fits = []
    for run in report["benchmarks"]:
        if run.get("aggregate_name") == "BigO":
            fits.append((run["name"], f'{run["real_coefficient"]:.3g} {run["big_o"]}'))
            continue
        if run.get("aggregate_name") == "RMS":
            fits[-1] = (fits[-1][0], f'{fits[-1][1]}, RMS {run["rms"] * 100:.0f} %')
            continue
        if "x_copy" not in run:
            continue
        output = run["output_bytes"]
        print(f'| {run["name"]} | {run["real_time"]:.3g} {run["time_unit"]} | {output / 1024:.0f} KiB '
              f'| {rate(run["bytes_per_second"])} | {rate(run["copy_bytes_per_second"])} | {run["x_copy"]:.2f} |')
    if fits:
        print()
        print("| complexity fit | result |")
        print("|---|---|")
        for name, fit in fits:
            print(f"| {name} | {fit} |")


if __name__ == "__main__":
    main(sys.argv[1])
