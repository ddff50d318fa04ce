#!/usr/bin/python3
"""The peer of the workbook benchmark: openpyxl's write-only mode on the same grid.

usage: openpyxl_peer.py GRID.tsv OUT.xlsx REPEATS

Loads the tab-separated grid (titles first) once, untimed, then writes it REPEATS times, every
cell as a text cell, and prints JSON: {"seconds": [...], "cpuSeconds": [...], "extraMiB": [...],
"version": ..., "lxml": bool}. extraMiB is the peak resident memory above the level before each write (Linux).
"""
import json
import sys
import time

import openpyxl
from openpyxl.xml import LXML


def status_kib(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return -1


def reset_peak():
    with open("/proc/self/clear_refs", "w") as clear_refs:
        clear_refs.write("5")


def write(rows, out):
    book = openpyxl.Workbook(write_only=True)
    sheet = book.create_sheet()
    for row in rows:
        sheet.append(row)
    book.save(out)


def main():
    grid_path, out, repeats = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(grid_path, encoding="utf-8") as grid:
        rows = [line.rstrip("\n").split("\t") for line in grid]
    seconds, cpu_seconds, extra = [], [], []
    for _ in range(repeats):
        reset_peak()
        before = status_kib("VmRSS")
        start, start_cpu = time.perf_counter(), time.process_time()
        write(rows, out)
        seconds.append(time.perf_counter() - start)
        cpu_seconds.append(time.process_time() - start_cpu)
        extra.append((status_kib("VmHWM") - before) / 1024.0)
    json.dump({"seconds": seconds, "cpuSeconds": cpu_seconds, "extraMiB": extra,
               "version": openpyxl.__version__, "lxml": bool(LXML)}, sys.stdout)


if __name__ == "__main__":
    main()
