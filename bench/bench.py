#!/usr/bin/env python3
"""Times quillan on generated packages beside the I/O floor of the same bytes.

For each size it writes a package source with that many contained units, a hundred
required packages and a hundred quoted resources, converts it with the given executable
(the default template beside it) and measures, run for run in turn with the floor:

  conversion   quillan pkg.dpk                       (wall time, peak RSS)
  floor        cat pkg.dpk >/dev/null; cat pkg.bpk >floor.bpk; cat pkg.cpp >floor.cpp

and prints one row per size. A start-up row compares a tiny package with one `cat`
that reads the same three files and writes their bytes.

Every process is started by a small runner (measure.cpp) that takes the wall time
around fork and wait4 and reports the child's own peak resident memory.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

DEFAULT_SIZES = [1000, 10000, 100000, 1000000]


def write_package(path, units, name="BigPkg"):
    """A realistic package source with CR LF line ends."""
    with open(path, "w", newline="") as f:
        head = [f"package {name};", "", "{$R *.res}"]
        for i in range(100):
            ext = "dcr" if i % 4 == 0 else "res"
            head.append(f"{{$R 'res\\Res{i:03d}.{ext}'}}")
        head += ["{$ALIGN 8}", "{$DESCRIPTION 'Generated package'}", "{$IMPLICITBUILD OFF}",
                 "", "requires", "  rtl,"]
        for i in range(99):
            head.append(f"  Req{i:03d}" + ("," if i < 98 else ";"))
        head += ["", "contains"]
        f.write("\r\n".join(head) + "\r\n")
        width = max(6, len(str(units - 1)))
        for start in range(0, units, 10000):
            chunk = []
            for i in range(start, min(units, start + 10000)):
                sep = "," if i + 1 < units else ";"
                chunk.append(f"  Unit{i:0{width}d} in 'src\\core\\Unit{i:0{width}d}.pas'{sep}\r\n")
            f.write("".join(chunk))
        f.write("\r\nend.\r\n")


RUNNER = None  # set in main: the measure program


def spawn(argv, stdout=None):
    """Runs argv to its end; returns (wall seconds, peak RSS bytes, exit status)."""
    result = subprocess.run([RUNNER, stdout or os.devnull] + argv, capture_output=True,
                            text=True, check=True)
    wall, rss_kib, code = result.stdout.split()
    return float(wall), int(rss_kib) * 1024, int(code)


def convert(exe, source):
    wall, rss, code = spawn([exe, source], stdout=os.devnull)
    if code != 0:
        sys.exit(f"conversion of {source} failed with status {code}")
    return wall, rss


def floor(cat, source, bpk, cpp, work):
    total = 0.0
    for src, dst in ((source, os.devnull), (bpk, os.path.join(work, "floor.bpk")),
                     (cpp, os.path.join(work, "floor.cpp"))):
        wall, _, code = spawn([cat, src], stdout=dst)
        if code != 0:
            sys.exit(f"cat {src} failed with status {code}")
        total += wall
    return total


def measure_size(exe, cat, work, units, runs):
    base = os.path.join(work, f"pkg{units}")
    source, bpk, cpp = base + ".dpk", base + ".bpk", base + ".cpp"
    write_package(source, units)
    convert(exe, source)  # warm-up: page cache, and the outputs exist for the floor
    floor(cat, source, bpk, cpp, work)
    times, floors, peaks = [], [], []
    for _ in range(runs):
        wall, rss = convert(exe, source)
        times.append(wall)
        peaks.append(rss)
        floors.append(floor(cat, source, bpk, cpp, work))
    in_bytes = os.path.getsize(source)
    out_bytes = os.path.getsize(bpk) + os.path.getsize(cpp)
    for path in (source, bpk, cpp, os.path.join(work, "floor.bpk"),
                 os.path.join(work, "floor.cpp")):
        os.remove(path)
    time_med = statistics.median(times)
    floor_med = statistics.median(floors)
    return {
        "units": units,
        "in": in_bytes,
        "out": out_bytes,
        "time": time_med,
        "us_per_unit": time_med * 1e6 / units,
        "floor": floor_med,
        "ratio": time_med / floor_med,
        "rss": max(peaks),
        "mem": max(peaks) / (in_bytes + out_bytes),
        "runs": runs,
    }


def measure_startup(exe, cat, work, runs):
    base = os.path.join(work, "Tiny")
    source, bpk, cpp = base + ".dpk", base + ".bpk", base + ".cpp"
    with open(source, "w", newline="") as f:
        f.write("package Tiny;\r\n\r\n{$R *.res}\r\n\r\nrequires\r\n  rtl,\r\n  vcl;\r\n\r\n"
                "contains\r\n  TinyUnit in 'TinyUnit.pas';\r\n\r\nend.\r\n")
    convert(exe, source)
    out = os.path.join(work, "floor.tiny")
    times, cats = [], []
    for _ in range(runs):
        times.append(convert(exe, source)[0])
        wall, _, code = spawn([cat, source, bpk, cpp], stdout=out)
        if code != 0:
            sys.exit("cat failed")
        cats.append(wall)
    for path in (source, bpk, cpp, out):
        os.remove(path)
    return statistics.median(times), statistics.median(cats)


def human(n):
    for unit in ("B", "KB", "MB", "GB"):
        if n < 1000 or unit == "GB":
            return f"{n:.0f} {unit}" if unit == "B" else f"{n:.1f} {unit}"
        n /= 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe", default="build/release/quillan", help="quillan executable")
    parser.add_argument("--dir", default=None,
                        help="folder for the generated files (default: a new folder in /dev/shm)")
    parser.add_argument("--sizes", default=",".join(map(str, DEFAULT_SIZES)))
    parser.add_argument("--runs", type=int, default=5, help="runs per size")
    parser.add_argument("--runs-large", type=int, default=5,
                        help="runs for sizes of 1,000,000 units and more")
    parser.add_argument("--startup-runs", type=int, default=200)
    parser.add_argument("--runner", default="build/bench/measure",
                        help="the measure program built from bench/measure.cpp")
    args = parser.parse_args()

    global RUNNER
    RUNNER = os.path.abspath(args.runner)
    if not os.access(RUNNER, os.X_OK):
        sys.exit(f"no runner at {RUNNER}; bench/run.sh builds it")

    exe = os.path.abspath(args.exe)
    if not os.access(exe, os.X_OK):
        sys.exit(f"no executable at {exe}; build the release preset first")
    if not os.path.exists(os.path.join(os.path.dirname(exe), "defpackage.bpt")):
        sys.exit("no defpackage.bpt beside the executable")
    cat = shutil.which("cat")
    parent = args.dir or ("/dev/shm" if os.path.isdir("/dev/shm") else None)
    work = tempfile.mkdtemp(prefix="quillan-bench-", dir=parent)
    fs = os.popen(f"df -PT {work} | tail -1").read().split()
    print(f"machine    {os.uname().sysname} {os.uname().release}, {os.cpu_count()} cpus, "
          f"load {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    print(f"executable {exe}")
    print(f"files in   {work} ({fs[1] if len(fs) > 1 else 'unknown file system'})")
    print()

    rows = []
    try:
        header = (f"{'units':>9} {'input':>10} {'output':>10} {'time ms':>9} {'us/unit':>8} "
                  f"{'floor ms':>9} {'x floor':>8} {'peak RSS':>10} {'x (in+out)':>10} runs")
        print(header)
        for units in (int(s) for s in args.sizes.split(",")):
            runs = args.runs_large if units >= 1000000 else args.runs
            r = measure_size(exe, cat, work, units, runs)
            rows.append(r)
            print(f"{r['units']:>9} {human(r['in']):>10} {human(r['out']):>10} "
                  f"{r['time'] * 1e3:>9.1f} {r['us_per_unit']:>8.3f} {r['floor'] * 1e3:>9.1f} "
                  f"{r['ratio']:>8.2f} {human(r['rss']):>10} {r['mem']:>10.2f} {r['runs']:>4}",
                  flush=True)
        tiny, cat_time = measure_startup(exe, cat, work, args.startup_runs)
        print(f"{'start-up':>9} tiny package {tiny * 1e3:.2f} ms, one cat of the same files "
              f"{cat_time * 1e3:.2f} ms: {tiny / cat_time:.2f} x cat ({args.startup_runs} runs)")
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print()
    by_units = {r["units"]: r for r in rows}
    verdicts = []
    if 10000 in by_units and 1000000 in by_units:
        growth = by_units[1000000]["us_per_unit"] / by_units[10000]["us_per_unit"]
        verdicts.append(("linear growth: us/unit at 1M / at 10k", growth, 1.5))
    if 1000000 in by_units:
        verdicts.append(("speed: 1M conversion / I/O floor", by_units[1000000]["ratio"], 2.0))
        verdicts.append(("memory: 1M peak RSS / (input + output)", by_units[1000000]["mem"], 2.0))
    verdicts.append(("start-up: tiny package / cat", tiny / cat_time, 1.2))
    for name, value, limit in verdicts:
        print(f"{name:<42} {value:5.2f} (target <= {limit}) {'met' if value <= limit else 'NOT met'}")


if __name__ == "__main__":
    main()
