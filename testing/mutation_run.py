#!/usr/bin/env python3
"""Mutation run: the 15 batch programs on damaged input.

Lays out a small sample installation, runs every batch program once on it as
it is (the baseline), then runs the programs again and again, each time on a
fresh copy with one input damaged: a station file, a state list, the run
configuration, the crop and soil choice file, a crop or soil record, the
restore list or the estimation settings is cut short, given CR-only or LF-only
line ends, a Ctrl-Z, an out-of-range number, binary junk or a missing line, or
is replaced by a named pipe, a link to /dev/zero or nothing. Every run is
headless, under a time limit, and normally under the sanitizer build.

It prints the number of runs, crashes (death by a signal), sanitizer reports,
hangs (the time limit struck) and silent failures:
  - exit 0 on a pipe, a device or a missing file the program needs;
  - exit 0 with other results than the baseline after a cut, a Ctrl-Z or an
    out-of-range number in the part of a file the programs read (refusing
    the damage and being unaffected by it are both sound);
  - exit 0 with nothing on standard error while an output of the baseline run
    is missing;
  - exit 1 with nothing on standard error;
  - "nan" or "inf" written into a result;
  - LF-only line ends giving other results than the baseline, CR-only line
    ends giving other results without an error.
A station missing from a list, or a list cut at a line, is skipped without a
message by design, so those runs are only checked for crashes and hangs.

Usage: testing/mutation_run.py [--runs N] [--bin DIR] [--jobs J] [--seed S]
         [--timeout SECONDS] [--keep DIR]
The default (900 runs, 2 jobs, build-asan/bin) takes about three minutes
on two cores. The exit
status is 1 when any figure but the runs is not zero. Not part of ctest.
"""

import argparse
import concurrent.futures
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile

PROGRAMS = [
    "yeardata", "monthcols", "monthrows", "monthmeans", "stationsheet",
    "cropfeed", "zoneclass", "aridez", "thermeff", "chillhours",
    "growperiod", "irrigcal", "waterneed", "derivecols", "restoredata",
]
FRAMES = PROGRAMS[:13]
CROP_TOOLS = ["thermeff", "chillhours", "growperiod", "irrigcal", "waterneed"]
SOIL_TOOLS = ["irrigcal", "waterneed"]

SANITIZER = re.compile(
    rb"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|"
    rb"UndefinedBehaviorSanitizer")
NON_FINITE = re.compile(rb"(^|[\s,;=\"])[-+]?(nan|inf|infinity)(?=[\s,;\"]|$)",
                        re.I | re.M)
DATES = re.compile(rb"\d\d/\d\d/\d{4}|\d\d:\d\d:\d\d")


def install_root(drive):
    return os.path.join(drive, "vnd", "sirv24")


def find(root, name):
    """The entry of folder root named name, ignoring ASCII case."""
    for entry in os.listdir(root):
        if entry.lower() == name.lower():
            return os.path.join(root, entry)
    return None


def host_of(drive, windows_path):
    """Host path of "c:\\vnd\\..." on the drive, case-insensitively."""
    parts = windows_path.replace("\\", "/").split("/")[1:]
    path = drive
    for part in parts:
        found = find(path, part) if os.path.isdir(path) else None
        path = found if found else os.path.join(path, part)
    return path


def inputs_of(drive):
    """(kind, relative path, programs) of every input that can be damaged."""
    root = install_root(drive)
    rel = lambda p: os.path.relpath(p, drive)
    items = [("run_config", rel(find(root, "conf01.txt")), FRAMES),
             ("choice", rel(find(root, "conf1b.txt")), CROP_TOOLS),
             ("restore_list", rel(find(root, "cc1.txt")),
              ["derivecols", "restoredata"]),
             ("settings", rel(find(root, "conf05a.txt")), ["derivecols"])]
    with open(find(root, "conf1b.txt"), "rb") as f:
        lines = f.read().split(b"\r\n")
    items.append(("crop", rel(host_of(drive, lines[0].decode("latin-1"))),
                  CROP_TOOLS))
    items.append(("soil", rel(host_of(drive, lines[1].decode("latin-1"))),
                  SOIL_TOOLS))
    for name in sorted(os.listdir(root)):
        if not name.lower().endswith(".li2"):
            continue
        items.append(("list", rel(os.path.join(root, name)), FRAMES))
        with open(os.path.join(root, name), "rb") as f:
            for line in f.read().split(b"\r\n")[2:]:
                path = line.split(b",")[0].decode("latin-1")
                if not path:
                    continue
                station = host_of(drive, path)
                items.append(("station", rel(station), FRAMES + ["derivecols"]))
                orig = host_of(drive, "c:\\vnd\\sirv24\\orig\\" +
                               os.path.relpath(station, root))
                if os.path.exists(orig):
                    items.append(("orig_station", rel(orig), ["restoredata"]))
    return items


# ---------------------------------------------------------------- damage


def line_starts(data):
    starts = [0]
    for m in re.finditer(rb"\n", data):
        starts.append(m.end())
    return starts


def needed_end(kind, data, program):
    """Bytes before this offset hold fields the program reads (None: none
    that every reader of the kind must have)."""
    starts = line_starts(data)
    line = lambda n: starts[min(n - 1, len(starts) - 1)]
    if kind == "run_config":
        return line(11)  # the state flags are line 11
    if kind == "station":
        return line(18)  # through the twelve month lines
    if kind == "crop":
        return line(15)  # every crop tool reads up to line 15
    if kind == "soil":
        return line(5)
    return None


def number_tokens(kind, data, program):
    """(start, end) of number tokens every reader of the program parses."""
    lines = data.split(b"\n")
    starts = line_starts(data)
    picks = []
    if kind == "station":
        wanted = {5: range(4)}
        wanted.update({n: range(3, 6) for n in range(7, 19)})
    elif kind == "run_config":
        wanted = {10: range(1), 11: range(33)}
    elif kind == "crop" and program in SOIL_TOOLS:
        wanted = {n: range(1) for n in range(5, 16)}
    elif kind == "crop":
        wanted = {n: range(2) for n in range(16, 26)}
    else:
        return []
    for n, indexes in wanted.items():
        if n > len(lines):
            continue
        tokens = list(re.finditer(rb"[^\s]+", lines[n - 1]))
        for i in indexes:
            if i < len(tokens):
                picks.append((starts[n - 1] + tokens[i].start(),
                              starts[n - 1] + tokens[i].end()))
    return picks


def path_cut_offsets(kind, data, program):
    """Offsets inside a path that cutting there leaves naming no file."""
    lines = data.split(b"\r\n")
    starts = [0]
    for l in lines:
        starts.append(starts[-1] + len(l) + 2)
    offsets = []
    if kind == "choice":
        count = 2 if program in SOIL_TOOLS else 1
        for n in range(min(count, len(lines))):
            offsets += range(starts[n], starts[n] + max(0, len(lines[n]) - 4))
    elif kind == "restore_list":
        for n, l in enumerate(lines):
            if len(l) > 22:
                offsets += range(starts[n] + 18, starts[n] + len(l) - 4)
    return offsets


def damage(rng, kind, path, program):
    """Damages the file at path; returns (mutation, expectation). Expectation:
    "fail" (exit 1 with a message), "free" (anything but a crash or hang; a
    quiet exit 0 keeps every output), "loose" (crash and hang only), "same"
    (exit 0 with the baseline's outputs), "cr" (refused with exit 1 and a
    message, or changing nothing: exit 0 with the baseline's outputs). A cut,
    a Ctrl-Z or an out-of-range number in text the program reads is "cr":
    which fields each program reads is its own, but where it reads one the
    damage must be refused, and where it does not the results stay the
    same."""
    with open(path, "rb") as f:
        data = f.read()
    end = needed_end(kind, data, program)
    cuts = path_cut_offsets(kind, data, program)
    numbers = number_tokens(kind, data, program)
    # The programs that must refuse a missing file of this kind.
    needs = kind in ("run_config", "list", "choice", "crop", "soil",
                     "restore_list", "orig_station") or (
                         kind == "station" and program == "derivecols")
    choices = ["fifo", "devzero", "missing", "crlf_to_lf", "crlf_to_cr",
               "junk", "drop_line", "truncate", "ctrlz"]
    if numbers:
        choices.append("huge_number")
    mutation = rng.choice(choices)

    def write(new):
        with open(path, "wb") as f:
            f.write(new)

    if mutation in ("fifo", "devzero", "missing"):
        os.remove(path)
        if mutation == "fifo":
            os.mkfifo(path)
        elif mutation == "devzero":
            os.symlink("/dev/zero", path)
        if mutation == "missing" and not needs:
            return mutation, "loose"
        return mutation, "fail"
    if mutation == "crlf_to_lf":
        write(data.replace(b"\r\n", b"\n"))
        return mutation, "same"
    if mutation == "crlf_to_cr":
        write(data.replace(b"\r\n", b"\r"))
        return mutation, "cr"
    if mutation == "junk":
        new = bytearray(data)
        for _ in range(rng.randint(1, 4)):
            if new:
                at = rng.randrange(len(new))
                new[at:at + 1] = bytes(rng.randrange(256)
                                       for _ in range(rng.randint(1, 8)))
        write(bytes(new))
        return mutation, "loose" if kind in ("list", "restore_list") else "free"
    if mutation == "drop_line":
        lines = data.split(b"\r\n")
        if len(lines) > 1:
            del lines[rng.randrange(len(lines) - 1)]
        write(b"\r\n".join(lines))
        return mutation, "loose" if kind in ("list", "restore_list") else "free"
    if mutation == "huge_number":
        start, stop = rng.choice(numbers)
        text = rng.choice([b"1e999", b"-1e999", b"4294967297"]) if (
            kind == "run_config") else rng.choice([b"1e999", b"-1e999"])
        write(data[:start] + text + data[stop:])
        return mutation + ":" + text.decode(), "cr"
    # truncate / ctrlz: inside what the program reads when that is known.
    if end is not None and end > 0:
        at = rng.randrange(end)
        strict = True
    elif cuts:
        at = rng.choice(cuts)
        strict = True
    else:
        at = rng.randrange(len(data) + 1)
        strict = False
    if mutation == "truncate":
        write(data[:at])
    else:
        write(data[:at] + b"\x1a" + data[at:])
    if strict:
        return "%s@%d" % (mutation, at), "cr"
    return "%s@%d" % (mutation, at), "loose"


# ---------------------------------------------------------------- runs


def run_program(binary, drive, timeout):
    env = dict(os.environ)
    env.update({
        "SIRVELA_DRIVE_C": drive, "SIRVELA_HEADLESS": "1",
        "SIRVELA_FAST_TIMERS": "1",
        "ASAN_OPTIONS": "detect_leaks=1:halt_on_error=1:abort_on_error=0",
        "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
    })
    env.pop("DISPLAY", None)
    supp = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                        ".ci", "lsan.supp")
    if os.path.exists(supp):
        env["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0" % supp
    proc = subprocess.Popen([binary], cwd=drive, env=env,
                            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, start_new_session=True)
    try:
        out, err = proc.communicate(timeout=timeout)
        return proc.returncode, out + err, False
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        return proc.returncode, out + err, True


def snapshot(base, drive, damaged=None):
    """Files the run created or changed, date and time text blanked. The
    damaged input (relative path, bytes) counts only when the run rewrote
    it."""
    result = {}
    for folder, _, files in os.walk(drive):
        for name in files:
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, drive)
            if os.path.islink(path) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                data = f.read()
            if damaged and rel == damaged[0] and data == damaged[1]:
                continue
            old = os.path.join(base, rel)
            if os.path.isfile(old) and not os.path.islink(old):
                with open(old, "rb") as f:
                    if f.read() == data:
                        continue
            result[rel] = DATES.sub(b"#", data)
    return result


def copy_install(base, drive):
    shutil.copytree(base, drive, symlinks=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=900)
    parser.add_argument("--bin", default=os.path.join(here, "..", "build-asan",
                                                      "bin"))
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--keep", help="copy the installations of the runs "
                        "that found something into this folder")
    args = parser.parse_args()
    bindir = os.path.abspath(args.bin)
    work = tempfile.mkdtemp(prefix="mutation_run.")
    try:
        base = os.path.join(work, "base")
        subprocess.run([os.path.join(bindir, "make-sample-install"), base,
                        "--seed", "11", "--states", "1,15",
                        "--max-per-state", "3"],
                       check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        # Nothing is opened at the end of a run.
        conf = find(install_root(base), "conf01.txt")
        with open(conf, "rb") as f:
            lines = f.read().split(b"\r\n")
        lines[9] = b" 0"
        with open(conf, "wb") as f:
            f.write(b"\r\n".join(lines))

        baseline = {}
        for program in PROGRAMS:
            drive = os.path.join(work, "baseline-" + program)
            copy_install(base, drive)
            rc, output, hung = run_program(os.path.join(bindir, program),
                                           drive, args.timeout)
            if rc != 0 or output:
                print("baseline run of %s failed (status %s): %s" %
                      (program, rc, output[:300]))
                return 2
            baseline[program] = snapshot(base, drive)
            shutil.rmtree(drive)

        items = inputs_of(base)
        rng = random.Random(args.seed)
        plans = []
        for i in range(args.runs):
            program = PROGRAMS[i % len(PROGRAMS)]
            kind, rel, _ = rng.choice(
                [it for it in items if program in it[2]])
            plans.append((i, program, kind, rel, rng.randrange(1 << 30)))

        def one(plan):
            i, program, kind, rel, seed = plan
            drive = os.path.join(work, "run-%05d" % i)
            copy_install(base, drive)
            target = os.path.join(drive, rel)
            mutation, expect = damage(random.Random(seed), kind, target,
                                      program)
            damaged = None
            if os.path.isfile(target) and not os.path.islink(target):
                with open(target, "rb") as f:
                    damaged = (rel, f.read())
            rc, output, hung = run_program(os.path.join(bindir, program),
                                           drive, args.timeout)
            findings = []
            if hung:
                findings.append("hang")
            elif rc is not None and rc < 0:
                findings.append("crash (signal %d)" % -rc)
            if SANITIZER.search(output):
                findings.append("sanitizer report")
            if not findings:
                outputs = snapshot(base, drive, damaged)
                quiet = not output.strip()
                silent = None
                if rc == 1 and quiet:
                    silent = "exit 1 with nothing on standard error"
                elif rc not in (0, 1):
                    silent = "exit status %d" % rc
                elif rc == 0 and any(NON_FINITE.search(v)
                                     for v in outputs.values()):
                    silent = "a value that is not finite written"
                elif expect == "fail" and rc == 0:
                    silent = "exit 0 on damage it must refuse"
                elif expect in ("same", "cr") and rc == 0 and (
                        outputs != baseline[program]):
                    silent = "exit 0 with other results than the baseline"
                    diff = sorted(k for k in set(outputs) | set(
                        baseline[program]) if outputs.get(k) !=
                                  baseline[program].get(k))
                    silent += " (" + ", ".join(diff[:2]) + ")"
                elif expect == "same" and rc != 0:
                    silent = "LF-only line ends refused"
                elif expect == "free" and rc == 0 and quiet:
                    lost = [k for k in baseline[program] if k not in outputs]
                    if lost:
                        silent = "outputs missing without a message: " + \
                            ", ".join(sorted(lost)[:3])
                if silent:
                    findings.append("silent failure: " + silent)
            if findings and args.keep:
                shutil.copytree(drive, os.path.join(
                    args.keep, "run-%05d-%s" % (i, program)), symlinks=True)
            shutil.rmtree(drive, ignore_errors=True)
            first = output.decode("latin-1").strip().splitlines()
            return (plan, mutation, expect, rc, findings,
                    first[0][:160] if first else "")

        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            results = list(pool.map(one, plans))
    finally:
        shutil.rmtree(work, ignore_errors=True)

    counts = {"crash": 0, "sanitizer": 0, "hang": 0, "silent": 0}
    for plan, mutation, expect, rc, findings, first in results:
        for f in findings:
            key = ("crash" if f.startswith("crash") else
                   "sanitizer" if f.startswith("sanitizer") else
                   "hang" if f == "hang" else "silent")
            counts[key] += 1
            print("%-12s %-12s %-40s %-22s status %-4s %s | %s" %
                  (plan[1], plan[2], plan[3], mutation, rc, f, first))
    print("runs: %d" % len(results))
    print("crashes: %d" % counts["crash"])
    print("sanitizer reports: %d" % counts["sanitizer"])
    print("hangs: %d" % counts["hang"])
    print("silent failures: %d" % counts["silent"])
    return 1 if any(counts.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
