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

Then the fault classes of the file system and of the runs themselves, each
--fault-runs times (on an installation of their own, one folder below a
scratch folder that stands for what lies outside the drive):
  - fsize: a program under a file-size limit (`ulimit -f`, SIGXFSZ as a shell
    leaves it): it must end with exit 0 and the baseline's results, or exit 1
    naming a file; never die by the signal, never leave a temporary, and
    what it replaces whole (stations, the dialogs' files) stays whole;
  - readonly: a station made 0444 or 0600: derivecols and restoredata refuse
    a 0444 one with exit 1 naming it and leave it as it was, keep a 0600
    one's mode; the readers' results do not change;
  - link: a station that is a link to a file elsewhere on the drive stays a
    link, and the file it names gets what the station would have got;
  - twice: two runs of one program at once (or derivecols beside
    restoredata) both end with exit 0 and leave what one run leaves;
  - killsave: kill -9 part way through the dialogs' saves (save-driver, which
    saves through their own functions, and cropsoilsel, which saves
    headless): every file is still whole; temporaries that a killed save
    leaves are counted apart, as nothing can remove them;
  - dotdot: a ".." path that climbs out of the drive in cc1.txt or in a state
    list: nothing outside the drive may change or be read.
Files damaged (a kept file neither old nor new), files written outside the
drive and stations read from outside it are their own figures.

Usage: testing/mutation_run.py [--runs N] [--fault-runs N] [--classes LIST]
         [--bin DIR] [--jobs J] [--seed S] [--timeout SECONDS] [--keep DIR]
The default (900 runs, 40 of each fault class, 2 jobs, build-asan/bin)
takes about four minutes on two cores. The exit
status is 1 when any figure but the runs is not zero. Not part of ctest.
"""

import argparse
import concurrent.futures
import os
import random
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time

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


def start_program(binary, drive, file_limit=None, stdout=subprocess.PIPE):
    """Starts a program headless on the drive; with file_limit, under that
    file-size limit and with SIGXFSZ as a shell's `ulimit -f` leaves it."""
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

    def limit():
        signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
        if file_limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE,
                               (file_limit, resource.RLIM_INFINITY))

    return subprocess.Popen([binary], cwd=drive, env=env,
                            stdin=subprocess.DEVNULL, stdout=stdout,
                            stderr=subprocess.PIPE, start_new_session=True,
                            preexec_fn=limit)


def finish(proc, timeout):
    """(status, output, hung) of a started program."""
    try:
        out, err = proc.communicate(timeout=timeout)
        return proc.returncode, out + err, False
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        out, err = proc.communicate()
        return proc.returncode, out + err, True


def run_program(binary, drive, timeout, file_limit=None):
    return finish(start_program(binary, drive, file_limit), timeout)


def run_findings(rc, output, hung):
    """A hang, a death by a signal and a sanitizer report of a run."""
    findings = []
    if hung:
        findings.append("hang")
    elif rc is not None and rc < 0:
        findings.append("crash (signal %d)" % -rc)
    if SANITIZER.search(output):
        findings.append("sanitizer report")
    return findings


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


# ---------------------------------------------------------------- fault classes

FAULT_CLASSES = ["fsize", "readonly", "link", "twice", "killsave", "dotdot"]
# The crop tools' run logs: a line for every listed station, found or not.
RUN_LOGS = ["rthermeff1.txt", "rpecr1.txt", "rriego1.txt", "risnh1.txt",
            "risnh2.txt"]
DATA_PROGRAMS = ["derivecols", "restoredata"]
SAVE_FILES = ["conf01.txt", "conf1b.txt", "conf05a.txt"]


def kept(rel):
    """A file the user keeps, which the suite only ever replaces whole."""
    low = rel.lower()
    return ((low.endswith(".cli") and "orig" + os.sep not in low) or
            os.path.basename(low) in SAVE_FILES or
            low.endswith((".cul", ".sue")))


def read_tree(root):
    """Every regular file below root (links not followed): rel -> bytes."""
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                try:
                    with open(path, "rb") as f:
                        files[os.path.relpath(path, root)] = f.read()
                except FileNotFoundError:
                    pass  # a temporary of a save still running
    return files


def temporaries(root):
    return sorted(rel for rel in read_tree(root) if rel.endswith("~"))


def stations_of(drive):
    """Relative paths of the working stations that cc1.txt lists."""
    root = install_root(drive)
    with open(find(root, "cc1.txt"), "rb") as f:
        lines = f.read().split(b"\r\n")
    return [os.path.relpath(host_of(drive, "c:\\vnd\\sirv24\\" +
                                    l[18:].decode("latin-1")), drive)
            for l in lines if len(l) > 18]


def make_differ(drive, stations):
    """Stations that differ from their originals, so restoredata writes."""
    for rel in stations:
        with open(os.path.join(drive, rel), "ab") as f:
            f.write(b"x")


def fault_run(cls, i, seed, ctx):
    """One run of a fault class; returns (plan, mutation, rc, findings,
    first output line, temporaries a kill left)."""
    rng = random.Random(seed)
    bindir, work, base, baseline, timeout = ctx
    top = os.path.join(work, "fault-%05d" % i)
    drive = os.path.join(top, "drive")
    outside = os.path.join(top, "outside")
    copy_install(base, drive)
    os.makedirs(outside)
    stations = stations_of(drive)
    findings = []
    killed_tmp = 0
    program = rng.choice(PROGRAMS)
    detail = ""
    rc, output, hung = 0, b"", False
    binary = lambda name: os.path.join(bindir, name)

    def check(rc, output, hung):
        findings.extend(run_findings(rc, output, hung))

    def same_as_baseline(prog, before, skip=()):
        outputs = {k: v for k, v in snapshot(base, drive).items()
                   if not k.startswith(skip)}
        want = {k: v for k, v in baseline[prog].items()
                if not k.startswith(skip)}
        # The stations a test step made differ are restored, not results.
        for k in list(outputs):
            if k not in want and kept(k) and before.get(k) is not None:
                del outputs[k]
        diff = sorted(k for k in set(outputs) | set(want)
                      if outputs.get(k) != want.get(k))
        return diff

    if cls == "fsize":
        limit = rng.choice([0, 1, 100, 1000, 3000, 20000, 200000])
        detail = "limit %d" % limit
        if program == "restoredata":
            make_differ(drive, stations)
        before = read_tree(drive)
        rc, output, hung = run_program(binary(program), drive, timeout, limit)
        check(rc, output, hung)
        after = read_tree(drive)
        for rel in temporaries(drive):
            findings.append("silent failure: temporary left: " + rel)
        for rel, data in after.items():
            if kept(rel) and data != before.get(rel) and data not in (
                    baseline[program].get(rel), read_tree_base(base, rel)):
                findings.append("damaged: " + rel)
        if not hung and rc == 1 and not re.search(rb"[cC]:\\", output):
            findings.append("silent failure: exit 1 naming no file")
        elif not hung and rc == 0 and same_as_baseline(program, before):
            findings.append("silent failure: exit 0 with other results (%s)" %
                            ", ".join(same_as_baseline(program, before)[:2]))
        elif rc not in (0, 1) and not findings:
            findings.append("silent failure: exit status %s" % rc)
    elif cls == "readonly":
        program = rng.choice(DATA_PROGRAMS + ["yeardata", "stationsheet"])
        rel = rng.choice(stations)
        mode = rng.choice([0o444, 0o600])
        detail = "%s %o" % (rel, mode)
        if program == "restoredata":
            make_differ(drive, [rel])
        path = os.path.join(drive, rel)
        os.chmod(path, mode)
        before = read_tree(drive)
        rc, output, hung = run_program(binary(program), drive, timeout)
        check(rc, output, hung)
        now = os.stat(path).st_mode & 0o7777
        with open(path, "rb") as f:
            data = f.read()
        if now != mode:
            findings.append("damaged: %s became %o" % (rel, now))
        if mode == 0o444 and program in DATA_PROGRAMS:
            if data != before[rel]:
                findings.append("damaged: read-only %s written" % rel)
            if rc != 1 or os.path.basename(rel).encode() not in output:
                findings.append("silent failure: read-only %s not refused "
                                "by name (status %s)" % (rel, rc))
        elif rc != 0 and not findings:
            findings.append("silent failure: exit status %s" % rc)
        elif rc == 0 and program not in DATA_PROGRAMS and \
                same_as_baseline(program, before):
            findings.append("silent failure: other results")
    elif cls == "link":
        program = rng.choice(DATA_PROGRAMS + ["yeardata", "thermeff"])
        rel = rng.choice(stations)
        detail = rel
        path = os.path.join(drive, rel)
        target = os.path.join(drive, "kept", os.path.basename(rel))
        os.makedirs(os.path.dirname(target))
        os.rename(path, target)
        os.symlink(os.path.relpath(target, os.path.dirname(path)), path)
        if program == "restoredata":
            make_differ(drive, [os.path.relpath(target, drive)])
        rc, output, hung = run_program(binary(program), drive, timeout)
        check(rc, output, hung)
        with open(target, "rb") as f:
            data = f.read()
        if not os.path.islink(path):
            findings.append("damaged: %s is no longer a link" % rel)
        elif rc != 0 and not findings:
            findings.append("silent failure: exit status %s: %s" %
                            (rc, output[:120]))
        else:
            want = baseline[program].get(rel, read_tree_base(base, rel))
            if data != want:
                findings.append("damaged: the file %s names did not get the "
                                "station's new bytes" % rel)
    elif cls == "twice":
        pair = rng.choice([[program, program], ["derivecols", "restoredata"]])
        program = "+".join(pair)
        detail = program
        if "restoredata" in pair:
            make_differ(drive, stations)
        before = read_tree(drive)
        procs = [start_program(binary(p), drive) for p in pair]
        results = [finish(p, timeout) for p in procs]
        for rc, output, hung in results:
            check(rc, output, hung)
            if rc != 0 and not hung:
                findings.append("silent failure: status %s: %s" %
                                (rc, output.decode("latin-1")[:120]))
        rc, output, hung = results[-1]
        for rel in temporaries(drive):
            findings.append("silent failure: temporary left: " + rel)
        if not findings and pair[0] == pair[1] and pair[0] != "derivecols":
            diff = same_as_baseline(pair[0], before)
            if diff:
                findings.append("silent failure: two runs leave other "
                                "results than one (%s)" % ", ".join(diff[:2]))
        if not findings:
            derived = baseline["derivecols"]
            for rel in stations:
                data = read_tree_file(drive, rel)
                if data not in (before.get(rel), read_tree_base(base, rel),
                                derived.get(rel)):
                    findings.append("damaged: " + rel)
    elif cls == "killsave":
        program = rng.choice(["save-driver", "cropsoilsel"])
        detail = program
        root = install_root(drive)
        proc = start_program(binary(program), drive)
        if program == "save-driver":
            ready = proc.stdout.readline()
            if ready.strip() != b"saved":
                findings.append("silent failure: save-driver did not save")
        saved = {rel: data for rel, data in read_tree(drive).items()
                 if kept(rel) and not rel.lower().endswith(".cli")}
        time.sleep(rng.random() * 0.05)
        os.killpg(proc.pid, signal.SIGKILL)
        rc, output, hung = finish(proc, timeout)
        if SANITIZER.search(output):
            findings.append("sanitizer report")
        for rel, data in saved.items():
            now = read_tree_file(drive, rel)
            allowed = [data, read_tree_base(base, rel),
                       baseline.get("cropsoilsel", {}).get(rel)]
            if now not in allowed:
                findings.append("damaged: %s (%d bytes)" %
                                (rel, len(now or b"")))
        killed_tmp = len(temporaries(drive))
    elif cls == "dotdot":
        choice = rng.choice(["restore", "derive", "list"])
        station = rng.choice(stations)
        with open(os.path.join(drive, station), "rb") as f:
            station_bytes = f.read()
        os.makedirs(os.path.join(drive, "outside"))
        with open(os.path.join(drive, "outside", "victim.txt"), "wb") as f:
            f.write(b"the drive's own file\r\n")
        with open(os.path.join(outside, "victim.txt"), "wb") as f:
            f.write(b"not the suite's\r\n")
        with open(os.path.join(outside, "STATION.CLI"), "wb") as f:
            f.write(station_bytes)
        root = install_root(drive)
        if choice == "list":
            program = rng.choice(FRAMES)
            lists = sorted(n for n in os.listdir(root)
                           if n.lower().endswith(".li2"))
            lst = os.path.join(root, rng.choice(lists))
            with open(lst, "ab") as f:
                f.write(b"c:\\..\\outside\\STATION.CLI,OUTSIDE\r\n")
        else:
            program = "restoredata" if choice == "restore" else "derivecols"
            name = b"victim.txt" if choice == "restore" else b"STATION.CLI"
            with open(find(root, "cc1.txt"), "ab") as f:
                f.write(b"99999 OUTSIDE     " + b"..\\..\\..\\outside\\" +
                        name + b"\r\n")
        detail = choice
        before = read_tree(outside)
        rc, output, hung = run_program(binary(program), drive, timeout)
        check(rc, output, hung)
        after = read_tree(outside)
        for rel in sorted(set(before) | set(after)):
            if before.get(rel) != after.get(rel):
                findings.append("outside: %s %s" % (
                    rel, "written" if rel in before else "created"))
        # Read from outside the drive: the station's row in a state CSV. The
        # crop tools' run logs name the station they could not find, which is
        # no read.
        logs = tuple(os.path.relpath(os.path.join(root, n), drive)
                     for n in RUN_LOGS)
        if choice == "list" and rc == 0 and not findings and \
                same_as_baseline(program, {}, (os.path.relpath(lst, drive),
                                               "outside") + logs):
            findings.append("read outside: a station outside the drive")
    if findings and ctx_keep[0]:
        shutil.copytree(top, os.path.join(
            ctx_keep[0], "fault-%05d-%s" % (i, cls)), symlinks=True)
    shutil.rmtree(top, ignore_errors=True)
    first = output.decode("latin-1").strip().splitlines()
    return ((i, program, cls, detail, seed), cls, rc, findings,
            first[0][:160] if first else "", killed_tmp)


ctx_keep = [None]


def read_tree_file(root, rel):
    path = os.path.join(root, rel)
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def read_tree_base(base, rel):
    return read_tree_file(base, rel)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=900)
    parser.add_argument("--fault-runs", type=int, default=40,
                        help="runs of each fault class")
    parser.add_argument("--classes", default=",".join(FAULT_CLASSES),
                        help="fault classes to run, comma-separated")
    parser.add_argument("--bin", default=os.path.join(here, "..", "build-asan",
                                                      "bin"))
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=60)
    parser.add_argument("--keep", help="copy the installations of the runs "
                        "that found something into this folder")
    args = parser.parse_args()
    bindir = os.path.abspath(args.bin)
    ctx_keep[0] = args.keep
    classes = [c for c in args.classes.split(",") if c]
    for c in classes:
        if c not in FAULT_CLASSES:
            parser.error("unknown fault class " + c)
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
        for program in PROGRAMS + ["cropsoilsel"]:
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
            findings = run_findings(rc, output, hung)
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

        ctx = (bindir, work, base, baseline, args.timeout)
        faults = [(cls, args.runs + k * args.fault_runs + n,
                   rng.randrange(1 << 30))
                  for k, cls in enumerate(classes)
                  for n in range(args.fault_runs)]
        killed_temporaries = 0
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for (plan, cls, rc, findings, first,
                 killed) in pool.map(lambda f: fault_run(*f, ctx), faults):
                results.append((plan, plan[3], cls, rc, findings, first))
                killed_temporaries += killed
    finally:
        shutil.rmtree(work, ignore_errors=True)

    counts = {"crash": 0, "sanitizer": 0, "hang": 0, "silent": 0,
              "damaged": 0, "outside": 0, "read_outside": 0}
    for plan, mutation, expect, rc, findings, first in results:
        for f in findings:
            key = ("crash" if f.startswith("crash") else
                   "sanitizer" if f.startswith("sanitizer") else
                   "hang" if f == "hang" else
                   "damaged" if f.startswith("damaged") else
                   "outside" if f.startswith("outside") else
                   "read_outside" if f.startswith("read outside") else
                   "silent")
            counts[key] += 1
            print("%-12s %-12s %-40s %-22s status %-4s %s | %s" %
                  (plan[1], plan[2], plan[3], mutation, rc, f, first))
    print("runs: %d" % len(results))
    print("crashes: %d" % counts["crash"])
    print("sanitizer reports: %d" % counts["sanitizer"])
    print("hangs: %d" % counts["hang"])
    print("silent failures: %d" % counts["silent"])
    print("files damaged: %d" % counts["damaged"])
    print("files written outside the drive: %d" % counts["outside"])
    print("stations read from outside the drive: %d" % counts["read_outside"])
    print("temporaries left by kill -9 (not counted): %d" % killed_temporaries)
    return 1 if any(counts.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
