#!/usr/bin/env python3
"""Times quillan on generated packages beside the I/O floor of the same bytes.

For each size it writes a package source with that many contained units, a hundred
required packages and a hundred quoted resources, converts it with the given executable
(the default template beside it) and measures, run for run in turn with the floor:

  conversion   quillan pkg.dpk                       (wall time, peak RSS)
  floor        cat pkg.dpk >/dev/null; cat pkg.bpk >floor.bpk; cat pkg.cpp >floor.cpp

and prints one row per size. With --lines MB, four rows hold the reading of many lines
against the same bytes in long lines: a source of MB megabytes of line ends and a
template of MB megabytes of one-letter lines, each beside its size in lines of 1 KiB;
peak memory should stay within 2 x (input + output) + 16 MB and time within 2 x the long
lines'. A start-up row compares a tiny package with one `cat`
that reads the same three files and writes their bytes.

A batch row does what users do: it converts a few hundred package sources of real sizes
and shapes (tens to a few hundred units each, with the line ends, comments, directives
and conditional branches seen in published component libraries), one process per
package, alternating package by package with one `cat` of that package's three files.

A group row converts a library of 500 generated packages (a few units each, requiring
each other in chains of ten, given in the reverse of their build order) with one
`quillan --group` process, against one process per package, and against the floor of one
`cat` that reads every source and output and writes them all to one file.

With --baseline EXE (another build, its own defpackage.bpt beside it), two baseline rows
convert the same real batch and the same library, as they are and with a Delphi options
file (.dof) beside half of their packages as in published libraries, with both
executables in turn, package by package and group run by group run, and gives the time of the one
against the other.

A callgrind row counts the instructions of one conversion of a generated package of the
size and shape of a real one of 57 units (JVCL's d6/JvCore.dpk: the same directives, the
units in one folder two levels up, LF line ends), without and with its options file,
under valgrind's callgrind with a fixed environment: unlike a time, the count is the
same on a loaded machine. With --baseline the baseline is counted too. The row is left
out when valgrind is missing.

Every process is started by a small runner (measure.cpp) that takes the wall time
around fork and wait4 and reports the child's own peak resident memory.
"""

import argparse
import math
import os
import random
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


WORDS = ["Grid", "Data", "Edit", "Button", "Label", "Dock", "Panel", "Reg", "Utils", "Consts",
         "Dialog", "Frame", "Chart", "Tree", "List", "View", "Image", "Action", "Menu", "Db",
         "Sql", "Xml", "Http", "Socket", "Stream", "Thread", "Timer", "Shape", "Color", "Font"]
REQUIRED = ["vcl", "vclx", "dbrtl", "vcldb", "designide", "vclimg", "bdertl", "xmlrtl",
            "vclactnband", "adortl", "inet", "soaprtl", "vclie", "dsnap"]
IDE_DIRECTIVES = ["ALIGN 8", "ASSERTIONS ON", "BOOLEVAL OFF", "DEBUGINFO ON",
                  "EXTENDEDSYNTAX ON", "IMPORTEDDATA ON", "IOCHECKS ON", "LOCALSYMBOLS ON",
                  "LONGSTRINGS ON", "OPENSTRINGS ON", "OPTIMIZATION ON", "OVERFLOWCHECKS OFF",
                  "RANGECHECKS OFF", "REFERENCEINFO ON", "SAFEDIVIDE OFF", "STACKFRAMES OFF",
                  "TYPEDADDRESS OFF", "VARSTRINGCHECKS ON", "WRITEABLECONST OFF",
                  "MINENUMSIZE 1", "IMAGEBASE $400000"]


def write_real_package(folder, index, rng):
    """A package source of a real size and shape; returns its path without extension.

    The shares follow a count over 475 published package sources from 38 component
    libraries; the largest of them holds 494 units.
    """
    prefix = "".join(rng.choice("ABCDEFGHJKLMNPRSTVWXZ") for _ in range(2))
    name = f"{prefix}{rng.choice(WORDS)}{index:03d}"
    # File names and package names differ in one package in twenty.
    declared = name if rng.random() >= 0.05 else name + "R"
    units = int(round(math.exp(rng.uniform(math.log(10), math.log(400)))))
    lines = []
    if rng.random() < 0.4:
        lines += ["(* ***** BEGIN LICENSE BLOCK *****",
                  f" * {name}: components of the {prefix} library.",
                  " * The contents of this file are subject to the licence terms in",
                  " * LICENSE.txt; you may not use this file except in compliance with them.",
                  " * ***** END LICENSE BLOCK ***** *)", ""]
    lines += [f"package {declared};", "", "{$R *.res}"]
    if rng.random() < 0.3:
        lines.append(f"{{$R '..\\Design\\{name}Reg.dcr'}}")
    if rng.random() < 0.6:
        lines.append("{$IFDEF IMPLICITBUILDING This IFDEF should not be used by users}")
        lines += [f"{{${d}}}" for d in IDE_DIRECTIVES]
        lines.append("{$ENDIF IMPLICITBUILDING}")
    lines += [f"{{$DESCRIPTION '{prefix} {rng.choice(WORDS)} components'}}",
              "{$RUNONLY}" if rng.random() < 0.5 else "{$DESIGNONLY}", "{$IMPLICITBUILD OFF}", ""]

    # Conditional lines in one package in ten, comments in one in twenty-five, the last
    # item bare with ';' alone on the next line in one in eleven, and in one in a hundred
    # each of: two items on a line, commas leading the lines.
    conditional = rng.random() < 0.10
    commented = rng.random() < 0.04
    bare_end = rng.random() < 0.09
    paired = rng.random() < 0.01
    leading = not bare_end and rng.random() < 0.01

    def section(keyword, items, head=()):
        lines.append(keyword)
        lines.extend(head)
        if commented:
            lines.append(f"  // {keyword} of the {prefix} library")
        if paired:
            items = [", ".join(items[i:i + 2]) for i in range(0, len(items), 2)]
        for i, item in enumerate(items):
            last = i + 1 == len(items)
            if leading:
                text = f"  {item}" if i == 0 else f"  , {item}"
            else:
                text = f"  {item}" + ("" if last and bare_end else ";" if last else ",")
            if conditional and not last and i % 17 == 5:
                lines.extend(["{$IFDEF " + f"{prefix}_OPTION{i}" + "}", text, "{$ENDIF}"])
            else:
                lines.append(text)
        if bare_end or leading:
            lines.append("  ;")
        lines.append("")

    if rng.random() >= 0.01:
        required = rng.sample(REQUIRED, rng.randint(1, 6))
        if rng.random() < 0.49:
            required.insert(0, "rtl")
        section("requires", required)

    slash = "/" if rng.random() < 0.03 else "\\"
    folder_name = rng.choice(["", "src\\", "..\\Source\\", "..\\..\\Source\\",
                              "..\\..\\Source\\Common\\", "..\\Run\\Components\\"])
    folder_name = folder_name.replace("\\", slash)
    forms = rng.random() < 0.31
    bare_paths = rng.random() < 0.01
    items = []
    for i in range(units):
        unit = f"{prefix}{rng.choice(WORDS)}{rng.choice(WORDS)}{i}"
        if rng.random() < 0.04:
            items.append(unit)
            continue
        # A path without its extension in one package in a hundred.
        item = f"{unit} in '{folder_name}{unit}{'' if bare_paths else '.pas'}'"
        if forms and rng.random() < 0.2:
            item += f" {{{unit}Form}}" if rng.random() < 0.8 else f" {{{unit}Frame: TFrame}}"
        items.append(item)
    section("contains", items, ["  {%File 'ReadMe.txt'}"] if rng.random() < 0.01 else [])
    lines.append("end.")

    shape = rng.random()
    if shape < 0.37:
        text = "\r\n".join(lines)
    elif shape < 0.96:
        text = "\n".join(lines)
    else:  # mixed, a lone CR among them
        text = "".join(line + rng.choice(["\r\n", "\r\n", "\n", "\r"]) for line in lines[:-1])
        text += lines[-1]
    if rng.random() >= 0.03:
        text += "\r\n" if shape < 0.37 else "\n"
    data = text.encode("ascii")
    if rng.random() < 0.03:
        data = b"\xef\xbb\xbf" + data
    base = os.path.join(folder, name)
    with open(base + ".dpk", "wb") as f:
        f.write(data)
    return base, units


CALLGRIND_DIRECTIVES = ["ALIGN 8", "ASSERTIONS OFF", "BOOLEVAL OFF", "DEBUGINFO OFF",
                        "EXTENDEDSYNTAX ON", "IMPORTEDDATA ON", "IOCHECKS ON",
                        "LOCALSYMBOLS OFF", "LONGSTRINGS ON", "OPENSTRINGS ON",
                        "OPTIMIZATION ON", "OVERFLOWCHECKS OFF", "RANGECHECKS ON",
                        "REFERENCEINFO OFF", "SAFEDIVIDE OFF", "STACKFRAMES OFF",
                        "TYPEDADDRESS OFF", "VARSTRINGCHECKS ON", "WRITEABLECONST OFF",
                        "MINENUMSIZE 1", "IMAGEBASE $490E0000",
                        "DESCRIPTION 'Core Components Runtime Package'", "LIBSUFFIX 'D60'",
                        "RUNONLY", "IMPLICITBUILD OFF"]


def write_callgrind_package(folder, with_options):
    """A package of the size and shape of JVCL's d6/JvCore.dpk, 57 units; with its options
    file beside it when with_options. Returns the source's path."""
    lines = ["package Core;", "{", "-" * 77,
             "     DO NOT EDIT THIS FILE, IT IS GENERATED BY THE PACKAGE GENERATOR",
             "            ALWAYS EDIT THE RELATED XML FILE (Core-R.xml)", "",
             "     Last generated: 11-01-2010  16:52:21 UTC", "-" * 77, "}", "", "{$R *.res}"]
    lines += [f"{{${d}}}" for d in CALLGRIND_DIRECTIVES]
    lines += ["", "{$I jvcl.inc}", "", "requires"]
    required = ["Jcl", "JclVcl", "vclx", "vcl", "rtl", "vcljpg", "dbrtl"]
    lines += [f"  {r}," for r in required[:-1]] + [f"  {required[-1]}", "  ;", "", "contains"]
    rng = random.Random(57)
    for i in range(57):
        unit = f"Jv{rng.choice(WORDS)}{rng.choice(WORDS)}{i}"
        form = f" {{{unit}Form}}" if i in (11, 54) else ""
        lines.append(f"  {unit} in '..\\..\\run\\{unit}.pas'{form}" + (" ," if i < 56 else " "))
    lines += ["  ;", "", "end.", ""]
    source = os.path.join(folder, "Core.dpk")
    with open(source, "w", newline="") as f:
        f.write("\n".join(lines))
    if with_options:
        with open(os.path.join(folder, "Core.dof"), "w", newline="") as f:
            f.write("[Directories]\nUnitOutputDir=..\\..\\lib\\d6\n"
                    "SearchPath=..\\..\\run;..\\..\\common;..\\..\\Resources\n")
    return source


def count_instructions(valgrind, exe, work, with_options):
    """The instructions of one conversion under callgrind, in a fresh folder with a copy
    of exe and its template, in an environment of the C.UTF-8 locale alone."""
    folder = os.path.join(work, "callgrind")
    os.mkdir(folder)
    program = os.path.join(folder, "quillan")
    shutil.copy(exe, program)
    shutil.copy(os.path.join(os.path.dirname(exe), "defpackage.bpt"), folder)
    source = write_callgrind_package(folder, with_options)
    result = subprocess.run([valgrind, "--tool=callgrind", "--callgrind-out-file=/dev/null",
                             program, source], cwd=folder, env={"LANG": "C.UTF-8"},
                            capture_output=True, text=True)
    shutil.rmtree(folder)
    if result.returncode != 0:
        sys.exit(f"conversion under callgrind failed with status {result.returncode}")
    for line in result.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1])
    sys.exit("callgrind gave no count")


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


def measure_batch(exe, cat, work, packages, runs):
    """Converts each package in its own process, then cats its three files, in turn."""
    folder = os.path.join(work, "batch")
    os.mkdir(folder)
    rng = random.Random(17)
    batch = [write_real_package(folder, i, rng) for i in range(packages)]
    out = os.path.join(work, "floor.batch")
    for base, _ in batch:  # warm-up, and the outputs exist for the floor
        convert(exe, base + ".dpk")
    in_bytes = sum(os.path.getsize(base + ".dpk") for base, _ in batch)
    out_bytes = sum(os.path.getsize(base + ext) for base, _ in batch for ext in (".bpk", ".cpp"))
    times, cats = [], []
    for _ in range(runs):
        time_sum, cat_sum = 0.0, 0.0
        for base, _ in batch:
            time_sum += convert(exe, base + ".dpk")[0]
            wall, _, code = spawn([cat, base + ".dpk", base + ".bpk", base + ".cpp"], stdout=out)
            if code != 0:
                sys.exit("cat failed")
            cat_sum += wall
        times.append(time_sum)
        cats.append(cat_sum)
    shutil.rmtree(folder)
    os.remove(out)
    ratios = [t / c for t, c in zip(times, cats)]
    return {
        "packages": packages,
        "units": sum(units for _, units in batch),
        "in": in_bytes,
        "out": out_bytes,
        "time": statistics.median(times),
        "floor": statistics.median(cats),
        "ratio": statistics.median(times) / statistics.median(cats),
        "spread": (min(ratios), max(ratios)),
        "runs": runs,
    }


def write_library(folder, packages):
    """A library of small packages in chains of ten: each requires the one before it in its
    chain. Returns the source paths in the reverse of their build order."""
    sources = []
    for i in range(packages):
        name = f"Lib{i:04d}"
        required = ["rtl", "vcl"] + ([f"Lib{i - 1:04d}"] if i % 10 else [])
        units = [f"{name}Unit{u}" for u in range(3 + i % 3)]
        lines = [f"package {name};", "", "{$R *.res}", f"{{$DESCRIPTION '{name} components'}}",
                 "{$RUNONLY}", "{$IMPLICITBUILD OFF}", "", "requires"]
        lines += [f"  {r}" + ("," if k + 1 < len(required) else ";") for k, r in enumerate(required)]
        lines += ["", "contains"]
        lines += [f"  {u} in '..\\Source\\{u}.pas'" + ("," if k + 1 < len(units) else ";")
                  for k, u in enumerate(units)]
        lines += ["", "end.", ""]
        path = os.path.join(folder, name + ".dpk")
        with open(path, "w", newline="") as f:
            f.write("\r\n".join(lines))
        sources.append(path)
    return sources[::-1]


def measure_group(exe, cat, work, packages, runs):
    """One group run, one run per package and one cat of every file, in turn."""
    folder = os.path.join(work, "library")
    os.mkdir(folder)
    sources = write_library(folder, packages)
    group = os.path.join(folder, "Library")
    group_argv = [exe, "--group", group] + sources
    outputs = [s[:-4] + ext for ext in (".bpk", ".cpp") for s in sources] + [group + ".bpg"]
    out = os.path.join(work, "floor.group")

    def group_run():
        wall, _, code = spawn(group_argv)
        if code != 0:
            sys.exit(f"group run failed with status {code}")
        return wall

    group_run()  # warm-up, and the outputs exist for the floor
    in_bytes = sum(os.path.getsize(s) for s in sources)
    out_bytes = sum(os.path.getsize(o) for o in outputs)
    groups, singles, cats = [], [], []
    for _ in range(runs):
        groups.append(group_run())
        singles.append(sum(convert(exe, s)[0] for s in sources))
        wall, _, code = spawn([cat] + sources + outputs, stdout=out)
        if code != 0:
            sys.exit("cat failed")
        cats.append(wall)
    shutil.rmtree(folder)
    os.remove(out)
    return {
        "packages": packages,
        "in": in_bytes,
        "out": out_bytes,
        "group": statistics.median(groups),
        "singles": statistics.median(singles),
        "floor": statistics.median(cats),
        "runs": runs,
    }


DOF_TEXT = "\r\n".join([
    "[FileVersion]", "Version=6.0", "[Compiler]"] +
    [f"{letter}={value}" for letter, value in zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                                  "81110011100110111000011111")] +
    ["ShowHints=1", "ShowWarnings=1",
     "UnitAliases=WinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE;DbiErrs=BDE;",
     "[Linker]", "MapFile=0", "OutputObjs=0", "ConsoleApp=1", "DebugInfo=0",
     "MinStackSize=16384", "MaxStackSize=1048576", "ImageBase=4194304",
     "ExeDescription=Components", "[Directories]", "OutputDir=", "UnitOutputDir=..\\lib",
     "PackageDLLOutputDir=", "PackageDCPOutputDir=", "SearchPath=..\\include;..\\common",
     "Packages=", "Conditionals=RELEASE", "DebugSourceDirs=", "UsePackages=0",
     "[Parameters]", "RunParams=", "HostApplication=", "[Language]", "ActiveLang=",
     "[Version Info]", "IncludeVerInfo=1", "AutoIncBuild=0", "MajorVer=2", "MinorVer=1",
     "Release=0", "Build=0", "Locale=1033", "CodePage=1252", "[Version Info Keys]",
     "CompanyName=", "FileDescription=", "FileVersion=2.1.0.0", "ProductVersion=2.1", ""])


def write_options_files(bases):
    """A .dof beside every second package."""
    for base in bases[::2]:
        with open(base + ".dof", "w", newline="") as f:
            f.write(DOF_TEXT)


def measure_baseline(exe, baseline, work, packages, library, runs, with_options):
    """The real batch and a library, with options files beside half of their packages or
    without, converted by exe and by baseline in turn: package by package for the batch,
    group run by group run."""
    folder = os.path.join(work, "versus")
    os.mkdir(folder)
    rng = random.Random(17)
    batch = [base for base, _ in (write_real_package(folder, i, rng) for i in range(packages))]
    if with_options:
        write_options_files(batch)
    lib_folder = os.path.join(work, "versus-lib")
    os.mkdir(lib_folder)
    sources = write_library(lib_folder, library)
    if with_options:
        write_options_files([s[:-4] for s in sources])
    group = os.path.join(lib_folder, "Library")
    for tool in (exe, baseline):  # warm-up
        for base in batch:
            convert(tool, base + ".dpk")
        spawn([tool, "--group", group] + sources)
    times = {exe: [], baseline: []}
    groups = {exe: [], baseline: []}
    for _ in range(runs):
        sums = {exe: 0.0, baseline: 0.0}
        for base in batch:
            for tool in (exe, baseline):
                sums[tool] += convert(tool, base + ".dpk")[0]
        for tool in (exe, baseline):
            times[tool].append(sums[tool])
            wall, _, code = spawn([tool, "--group", group] + sources)
            if code != 0:
                sys.exit(f"group run of {tool} failed with status {code}")
            groups[tool].append(wall)
    shutil.rmtree(folder)
    shutil.rmtree(lib_folder)
    batch_ratios = [a / b for a, b in zip(times[exe], times[baseline])]
    group_ratios = [a / b for a, b in zip(groups[exe], groups[baseline])]
    return {
        "packages": packages,
        "library": library,
        "batch": (statistics.median(times[exe]), statistics.median(times[baseline])),
        "group": (statistics.median(groups[exe]), statistics.median(groups[baseline])),
        "batch_ratio": statistics.median(batch_ratios),
        "group_ratio": statistics.median(group_ratios),
        "batch_spread": (min(batch_ratios), max(batch_ratios)),
        "group_spread": (min(group_ratios), max(group_ratios)),
        "runs": runs,
    }


def measure_lines(exe, work, megabytes, runs):
    """Many short lines against as many bytes of long ones: a package source of line ends
    alone, and a template of one-letter lines, each beside the same size in lines of 1 KiB.
    Each template run uses a copy of the executable with that template beside it."""
    size = megabytes * 1000000
    long_line = "x" * 1023 + "\n"
    cases = [
        ("source: line ends", "package L;\n" + "\n" * size, None),
        ("source: 1 KiB lines", "package L;\n" + long_line * (size // len(long_line)), None),
        ("template: x lines", "package L;\n", "x\n" * (size // 2)),
        ("template: 1 KiB lines", "package L;\n", long_line * (size // len(long_line))),
    ]
    rows = []
    for name, source_text, template_text in cases:
        folder = os.path.join(work, "lines")
        os.mkdir(folder)
        program = exe
        if template_text is not None:
            program = os.path.join(folder, os.path.basename(exe))
            shutil.copy(exe, program)
            with open(os.path.join(folder, "defpackage.bpt"), "w", newline="") as f:
                f.write(template_text)
        source = os.path.join(folder, "L.dpk")
        with open(source, "w", newline="") as f:
            f.write(source_text)
        convert(program, source)
        times, peaks = [], []
        for _ in range(runs):
            wall, rss = convert(program, source)
            times.append(wall)
            peaks.append(rss)
        in_bytes = os.path.getsize(source) + (len(template_text) if template_text else 0)
        out_bytes = os.path.getsize(os.path.join(folder, "L.bpk")) + os.path.getsize(
            os.path.join(folder, "L.cpp"))
        shutil.rmtree(folder)
        rows.append({"name": name, "in": in_bytes, "out": out_bytes,
                     "time": statistics.median(times), "rss": max(peaks),
                     "bound": 2 * (in_bytes + out_bytes) + 16e6, "runs": runs})
    return rows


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
    parser.add_argument("--sizes", default=",".join(map(str, DEFAULT_SIZES)),
                        help="units of the generated packages (empty: no size rows)")
    parser.add_argument("--runs", type=int, default=5, help="runs per size")
    parser.add_argument("--runs-large", type=int, default=5,
                        help="runs for sizes of 1,000,000 units and more")
    parser.add_argument("--startup-runs", type=int, default=200)
    parser.add_argument("--batch", type=int, default=300,
                        help="packages in the batch (0 leaves the batch row out)")
    parser.add_argument("--batch-runs", type=int, default=5, help="runs of the whole batch")
    parser.add_argument("--group", type=int, default=500,
                        help="packages in the group row's library (0 leaves the row out)")
    parser.add_argument("--group-runs", type=int, default=5, help="runs of the group row")
    parser.add_argument("--lines", type=int, default=0,
                        help="megabytes of the many-lines rows (0 leaves them out)")
    parser.add_argument("--lines-runs", type=int, default=3, help="runs of each lines row")
    parser.add_argument("--baseline", default=None,
                        help="another quillan build to compare with on the batch and the group")
    parser.add_argument("--baseline-runs", type=int, default=5, help="runs of the baseline row")
    parser.add_argument("--callgrind", type=int, default=1,
                        help="0 leaves the callgrind row out")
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
        sizes = [int(s) for s in args.sizes.split(",") if s]
        if sizes:
            print(f"{'units':>9} {'input':>10} {'output':>10} {'time ms':>9} {'us/unit':>8} "
                  f"{'floor ms':>9} {'x floor':>8} {'peak RSS':>10} {'x (in+out)':>10} runs")
        for units in sizes:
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
        batch = None
        if args.batch > 0:
            batch = measure_batch(exe, cat, work, args.batch, args.batch_runs)
            print(f"{'batch':>9} {batch['packages']} packages, {batch['units']} units, "
                  f"{human(batch['in'])} in, {human(batch['out'])} out: "
                  f"{batch['time'] * 1e3:.1f} ms, one cat a package {batch['floor'] * 1e3:.1f} ms: "
                  f"{batch['ratio']:.2f} x floor (runs {batch['spread'][0]:.2f} to "
                  f"{batch['spread'][1]:.2f}, {batch['runs']} runs)", flush=True)
        group = None
        if args.group > 0:
            group = measure_group(exe, cat, work, args.group, args.group_runs)
            print(f"{'group':>9} {group['packages']} packages, {human(group['in'])} in, "
                  f"{human(group['out'])} out: one group run {group['group'] * 1e3:.1f} ms, "
                  f"one run a package {group['singles'] * 1e3:.1f} ms "
                  f"({group['group'] / group['singles']:.3f} x), one cat of every file "
                  f"{group['floor'] * 1e3:.1f} ms ({group['group'] / group['floor']:.2f} x floor, "
                  f"{group['runs']} runs)", flush=True)
        versus = []
        if args.baseline:
            baseline = os.path.abspath(args.baseline)
            for with_options in (False, True):
                v = measure_baseline(exe, baseline, work, args.batch or 300, args.group or 500,
                                     args.baseline_runs, with_options)
                v["what"] = "with options files" if with_options else "as it is"
                versus.append(v)
                for row in ("batch", "group"):
                    mine, theirs = v[row]
                    low, high = v[row + "_spread"]
                    print(f"{'baseline':>9} {row} {v['what']}: {mine * 1e3:.1f} ms, baseline "
                          f"{theirs * 1e3:.1f} ms: {v[row + '_ratio']:.3f} x baseline (runs "
                          f"{low:.3f} to {high:.3f}, {v['runs']} runs)", flush=True)
        counts = []
        valgrind = shutil.which("valgrind") if args.callgrind else None
        if args.callgrind and not valgrind:
            print(f"{'callgrind':>9} left out: no valgrind")
        elif args.callgrind:
            tools = [exe] + ([os.path.abspath(args.baseline)] if args.baseline else [])
            for with_options in (False, True):
                row = [count_instructions(valgrind, tool, work, with_options) for tool in tools]
                counts.append(row)
                what = "with its options file" if with_options else "alone"
                text = f"{'callgrind':>9} package of 57 units {what}: {row[0]:,} instructions"
                if len(row) > 1:
                    text += f", baseline {row[1]:,}: {row[0] / row[1]:.3f} x baseline"
                print(text, flush=True)
        lines = []
        if args.lines > 0:
            lines = measure_lines(exe, work, args.lines, args.lines_runs)
            for r in lines:
                print(f"{r['name']:>22} {human(r['in']):>10} in {human(r['out']):>10} out "
                      f"{r['time'] * 1e3:>9.1f} ms {human(r['rss']):>10} peak RSS, bound "
                      f"2 x (in+out) + 16 MB = {human(r['bound'])} ({r['runs']} runs)", flush=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    print()
    by_units = {r["units"]: r for r in rows}
    verdicts = []
    if 10000 in by_units and 1000000 in by_units:
        growth = by_units[1000000]["us_per_unit"] / by_units[10000]["us_per_unit"]
        verdicts.append(("linear growth: us/unit at 1M / at 10k", growth, 1.5))
    if 1000000 in by_units:
        verdicts.append(("memory: 1M peak RSS / (input + output)", by_units[1000000]["mem"], 2.0))
    verdicts.append(("start-up: tiny package / cat", tiny / cat_time, 1.2))
    if batch:
        verdicts.append(("batch: real packages / one cat each", batch["ratio"], 1.0))
    if group:
        verdicts.append(("group: one group run / one run a package",
                         group["group"] / group["singles"], 0.2))
    for v in versus:
        for row in ("batch", "group"):
            verdicts.append((f"baseline: {row} {v['what']} / the baseline's",
                             v[row + "_ratio"], 1.05))
    if counts:
        verdicts.append(("callgrind: 57 units with options / 550,000",
                         counts[1][0] / 550000, 1.0))
    for short, long in ((0, 1), (2, 3)):
        if len(lines) > long:
            verdicts.append((f"lines: {lines[short]['name']} RSS / bound",
                             lines[short]["rss"] / lines[short]["bound"], 1.0))
            verdicts.append((f"lines: {lines[short]['name']} time / long lines",
                             lines[short]["time"] / lines[long]["time"], 2.0))
    for name, value, limit in verdicts:
        print(f"{name:<46} {value:5.2f} (target <= {limit}) {'met' if value <= limit else 'NOT met'}")


if __name__ == "__main__":
    main()
