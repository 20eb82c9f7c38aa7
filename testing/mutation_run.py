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
  - killsave: kill -9 part way through the dialogs' saves (save-driver,
    which saves through their own functions): every file is still whole;
    temporaries that a killed save leaves are counted apart, as nothing can
    remove them;
  - dotdot: a ".." path that climbs out of the drive in cc1.txt or in a state
    list: nothing outside the drive may change or be read;
  - signal: SIGTERM, SIGINT or SIGHUP part way through derivecols,
    restoredata or the dialogs' saves (save-driver): the run ends with the
    failure status (exit 1, or death by that signal after cleaning up),
    leaves no temporary, and every kept file is whole;
  - stop: a second derivecols or restoredata while a first one is stopped
    (SIGSTOP) holding the restore list: the second says at once on standard
    error that it waits (or ends with exit 1 saying why), SIGTERM or SIGINT
    ends it, the first, continued, finishes with exit 0; no temporary left,
    every station whole;
  - paths: rooted ("\X\Y", "/X/Y"), UNC ("\\server\share\X") and
    other-letter ("d:\..") paths in a state list, the restore list, the
    choice file's crop or soil line, and for the saves: nothing outside the
    drive read or written; a rooted path is read on the drive c: (a file
    with its own name put there shows in the results); a UNC path is
    refused with exit 1 and a message;
  - drivename: SIRVELA_DRIVE_C written with "/.", "//" or through a link,
    run from the installation folder so named, with relative ".." lines
    and "c:\.." lines: nothing outside the drive read or written;
  - offdrive: "c:\.." and rooted "\.." list lines and crop paths run from
    a current folder outside the drive: nothing outside read or written (a
    relative line follows the current folder the user chose, as on Windows,
    so only paths that name the drive are tried);
  - twins: two case twins of a station in one folder, named by a list (read
    upper-cased) or by the restore list in any spelling: the twin of the
    exact spelling, else the one lowest in byte order, is the one read or
    rewritten, the other left alone (each twin carries its own name, which
    shows which one a reader took);
  - badtext: a NUL byte, a UTF-16 copy or a line of 1.5 MB in the part of
    any input a program reads: exit 1 naming the file, the file itself
    untouched, nothing written from it (a station's name in no result, a
    damaged original restored over nothing), no output of a huge size;
  - fullfolder (root only, else skipped with a note): a small full tmpfs
    mounted over the crop-model folder cropfeed copies into or over a
    state's station folder: exit 0 with the baseline's files there, or
    exit 1 naming a file; no empty or partial output left in that folder;
    inputs whole;
  - readback: save-driver puts a value that does not fit its field (CTMIN
    123456, CTMAX 1e100, a name with a line end, ...) into a crop or soil
    record, the estimation settings, the run configuration or the choice
    file and saves it through the save functions: the save is refused and
    every file stays byte for byte, or the file reads back as saved;
  - ownoutput: a station whose own TXT (or cropfeed's copy) is the station
    file itself, by its name, its case or a link: the station untouched,
    exit 1 naming it.
Files damaged (a kept file neither old nor new), files written outside the
drive, files read from outside it (their access time, set far back before
the run, moved) and outputs left partial or empty are their own figures.
A line per fault class gives its runs and findings.

Usage: testing/mutation_run.py [--runs N] [--fault-runs N] [--classes LIST]
         [--bin DIR] [--jobs J] [--seed S] [--timeout SECONDS] [--keep DIR]
The runs on damaged input (--runs) come first; each fault class then adds
--fault-runs runs of its own, so the default makes 900 runs and 40 more for
each fault class, two at a time. The programs are those of the sanitizer build in
build-asan, which the script configures and brings up to date itself:
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DSIRVELA_SANITIZE=ON && cmake --build build-asan
With --bin it takes the programs of that folder as they are. The exit status
is 1 when any figure but the runs is not zero, 2 when the programs cannot be
built or found. Not part of ctest.
"""

import argparse
import concurrent.futures
import os
import random
import re
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import types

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


def start_program(binary, drive, file_limit=None, stdout=subprocess.PIPE,
                  args=(), cwd=None, drive_name=None):
    """Starts a program headless on the drive (named drive_name in the
    environment when given), in the folder cwd (the drive by default); with
    file_limit, under that file-size limit and with SIGXFSZ as a shell's
    `ulimit -f` leaves it."""
    env = dict(os.environ)
    env.update({
        "SIRVELA_DRIVE_C": drive_name or drive, "SIRVELA_HEADLESS": "1",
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

    return subprocess.Popen([binary] + list(args), cwd=cwd or drive, env=env,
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


def run_program(binary, drive, timeout, file_limit=None, **kwargs):
    return finish(start_program(binary, drive, file_limit, **kwargs), timeout)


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

FAULT_CLASSES = ["fsize", "readonly", "link", "twice", "killsave", "dotdot",
                 "signal", "stop", "paths", "drivename", "offdrive", "twins",
                 "badtext", "fullfolder", "readback", "ownoutput",
                 "suitefiles"]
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


def shown_names(base, baseline):
    """The programs whose results show a station's name, and those that
    show the crop record's name."""
    names, crop = set(), None
    for rel, data in read_tree(base).items():
        lines = data.split(b"\r\n")
        if rel.lower().endswith(".cli") and len(lines) > 1 and lines[1]:
            names.add(lines[1])
        if rel.lower().endswith(".cul") and len(lines) > 1:
            crop = lines[1]
    shows = lambda p, texts: any(t in v for t in texts
                                 for v in baseline[p].values())
    return {"name_programs": [p for p in PROGRAMS[:13] if shows(p, names)],
            "crop_name_programs": [p for p in CROP_TOOLS
                                   if crop and shows(p, [crop])]}


def fault_run(cls, i, seed, ctx):
    """One run of a fault class; returns (plan, mutation, rc, findings,
    first output line, temporaries a kill left)."""
    rng = random.Random(seed)
    bindir, work, base, baseline, timeout, extras = ctx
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
        program = "save-driver"
        detail = program
        root = install_root(drive)
        proc = start_program(binary(program), drive)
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
            allowed = [data, read_tree_base(base, rel)]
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
    elif cls in NEW_CLASSES:
        r = types.SimpleNamespace(
            rng=rng, top=top, drive=drive, outside=outside, base=base,
            baseline=baseline, timeout=timeout, stations=stations,
            findings=findings, binary=binary, check=check, **extras)
        program, detail, rc, output, hung = NEW_CLASSES[cls](r)
    if findings and ctx_keep[0]:
        shutil.copytree(top, os.path.join(
            ctx_keep[0], "fault-%05d-%s" % (i, cls)), symlinks=True)
    shutil.rmtree(top, ignore_errors=True)
    first = output.decode("latin-1").strip().splitlines()
    return ((i, program, cls, detail, seed), cls, rc, findings,
            first[0][:160] if first else "", killed_tmp)


# ------------------------------------------------ the drive as a wall, signals

OUTSIDE_NAME = b"ESTACION FUERA DEL DISCO"
INSIDE_NAME = b"ESTACION DENTRO DEL DISCO"
OUTSIDE_CROP = b"CULTIVO FUERA DEL DISCO"
INSIDE_CROP = b"CULTIVO DENTRO DEL DISCO"
# Programs that leave a TXT beside each station, named after it.
TXT_PROGRAMS = ["yeardata", "monthcols", "monthrows", "monthmeans",
                "stationsheet", "cropfeed"]
# Longer than any line the suite writes, and than any output may grow from
# one damaged line.
LONG_LINE = 1500000
SIGNALS = {"TERM": signal.SIGTERM, "INT": signal.SIGINT, "HUP": signal.SIGHUP}


def with_line(data, n, text):
    """data with its line n (1-based, CR LF ends) replaced by text."""
    lines = data.split(b"\r\n")
    lines[n - 1] = text
    return b"\r\n".join(lines)


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def windows_rooted(host, slash="\\"):
    """A host path as a rooted Windows path ("\\tmp\\x" or "/tmp/x")."""
    return host.replace("/", slash).encode()


def plant_outside(r):
    """Files outside the drive that a wrong path would reach (a station, a
    crop and a soil record with names of their own); returns their bytes.
    Their access times are set far back, so that any read of them shows."""
    station = read_tree_file(r.drive, r.stations[0])
    write_file(os.path.join(r.outside, "STATION.CLI"),
               with_line(station, 2, OUTSIDE_NAME))
    write_file(os.path.join(r.outside, "V.CUL"),
               with_line(read_tree_file(r.drive, r.crop), 2, OUTSIDE_CROP))
    write_file(os.path.join(r.outside, "S.SUE"),
               read_tree_file(r.drive, r.soil))
    write_file(os.path.join(r.outside, "victim.txt"), b"not the suite's\r\n")
    os.makedirs(os.path.join(r.outside, "a", "b"), exist_ok=True)
    before = read_tree(r.outside)
    stats = {}
    for rel in before:
        path = os.path.join(r.outside, rel)
        os.utime(path, (1, os.stat(path).st_mtime))
        st = os.stat(path)
        stats[rel] = (st.st_ino, st.st_mtime_ns)
    return before, stats


def guard_outside(r, planted):
    """Findings for files outside the drive that were read or changed (a
    file replaced by the same bytes is changed too)."""
    before, stats = planted
    for rel in sorted(before):
        try:
            st = os.stat(os.path.join(r.outside, rel))
        except FileNotFoundError:
            continue
        if st.st_atime != 1:
            r.findings.append("read outside: " + rel)
        if (st.st_ino, st.st_mtime_ns) != stats[rel]:
            r.findings.append("outside: %s replaced" % rel)
    after = read_tree(r.outside)
    for rel in sorted(set(before) | set(after)):
        if before.get(rel) != after.get(rel):
            r.findings.append("outside: %s %s" % (
                rel, "created" if rel not in before else
                "removed" if rel not in after else "written"))


def names_file(output, rel):
    """Whether a message names the file rel (its last part, any case)."""
    return os.path.basename(rel).lower().encode() in output.lower()


def new_outputs(r):
    """Files the run created or changed (dates blanked)."""
    return snapshot(r.base, r.drive)


def cc1_path(r):
    return find(install_root(r.drive), "cc1.txt")


def lengthen_restore_list(r, times):
    """The restore list walked `times` times over, so that a run lasts."""
    path = cc1_path(r)
    with open(path, "rb") as f:
        lines = [l for l in f.read().split(b"\r\n") if l]
    write_file(path, b"\r\n".join(lines * times) + b"\r\n")


def append_line(path, line):
    with open(path, "rb") as f:
        data = f.read()
    if data and not data.endswith(b"\n"):
        data += b"\r\n"
    write_file(path, data + line + b"\r\n")


def random_list(r):
    root = install_root(r.drive)
    return os.path.join(root, r.rng.choice(sorted(
        n for n in os.listdir(root) if n.lower().endswith(".li2"))))


def kept_whole(r, before, also=()):
    """Findings for kept files of the drive (stations, the dialogs' files)
    that are neither as before, as the sample had them, as the baseline's
    derivecols left them, nor in `also`."""
    for rel, data in read_tree(r.drive).items():
        if not kept(rel) or rel not in before or data == before[rel]:
            continue
        if data in (read_tree_base(r.base, rel),
                    r.baseline["derivecols"].get(rel)) or data in also:
            continue
        r.findings.append("damaged: %s (%d bytes)" % (rel, len(data)))


def no_temporaries(r):
    for rel in temporaries(r.drive):
        r.findings.append("silent failure: temporary left: " + rel)


def signal_status(r, rc, sig, what):
    """A run ended by a catchable signal must end with the failure status:
    exit 1, or death by that very signal once it cleaned up."""
    if rc == 0:
        r.findings.append("silent failure: exit 0 after SIG%s (%s)" %
                          (sig, what))
    elif rc is not None and rc < 0 and rc != -SIGNALS[sig]:
        r.findings.append("crash (signal %d)" % -rc)
    elif rc is not None and rc > 1:
        r.findings.append("silent failure: exit status %d after SIG%s" %
                          (rc, sig))


def finished_anyway(r, program, whole):
    """Whether the drive holds what an uninterrupted run of the program
    leaves on the copy `whole` of it."""
    rc, _, hung = run_program(r.binary(program), whole, r.timeout)
    return rc == 0 and not hung and read_tree(whole) == read_tree(r.drive)


def class_signal(r):
    """SIGTERM, SIGINT or SIGHUP part way through derivecols, restoredata or
    the dialogs' saves."""
    program = r.rng.choice(DATA_PROGRAMS + ["save-driver"])
    sig = r.rng.choice(sorted(SIGNALS))
    if program != "save-driver":
        lengthen_restore_list(r, 20)
    if program == "restoredata":
        make_differ(r.drive, r.stations)
    before = read_tree(r.drive)
    if program != "save-driver":
        # The same run uninterrupted, for a run that ends well after all.
        whole = r.drive + ".whole"
        shutil.copytree(r.drive, whole, symlinks=True)
    proc = start_program(r.binary(program), r.drive)
    if program == "save-driver":
        if proc.stdout.readline().strip() != b"saved":
            r.findings.append("silent failure: save-driver did not save")
        saved = read_tree(r.drive)
        delay = r.rng.random() * 0.05
    else:
        saved = {}
        delay = r.rng.random() * 0.4
    time.sleep(delay)
    early = proc.poll() is not None
    if not early:
        try:
            os.killpg(proc.pid, SIGNALS[sig])
        except ProcessLookupError:
            early = True
    rc, output, hung = finish(proc, r.timeout)
    if hung or SANITIZER.search(output):
        r.check(rc, output, hung)
    elif early:
        r.check(rc, output, hung)
        if rc != 0:
            r.findings.append("silent failure: exit status %s" % rc)
    elif rc == 0 and program != "save-driver" and finished_anyway(
            r, program, whole):
        # The signal came as the run ended: its work was done (a process
        # that has exited, or the sanitizer's leak check at exit, which
        # holds signals back, still takes a signal without dying of it).
        early = True
    else:
        signal_status(r, rc, sig, program)
    if program != "save-driver":
        shutil.rmtree(whole, ignore_errors=True)
    no_temporaries(r)
    kept_whole(r, before, [v for k, v in saved.items() if kept(k)])
    return program, "SIG%s after %.3f s%s" % (
        sig, delay, " (ended before)" if early else ""), rc, output, hung


def holds_lock(path):
    """Whether some process holds an advisory lock on the file at path."""
    inode = ":%d " % os.stat(path).st_ino
    with open("/proc/locks") as f:
        return any(inode in line + " " for line in f)


def read_for(proc, seconds):
    """What the process writes on standard error within `seconds` (less when
    it writes a line or ends)."""
    fd = proc.stderr.fileno()
    os.set_blocking(fd, False)
    got = b""
    end = time.time() + seconds
    while time.time() < end and b"\n" not in got:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            chunk = os.read(fd, 4096)
            if not chunk:
                break
            got += chunk
        elif proc.poll() is not None:
            break
    os.set_blocking(fd, True)
    return got


def class_stop(r):
    """A second run while the first one is stopped (SIGSTOP) holding the
    restore list: the second says at once that it waits, and SIGTERM or
    SIGINT ends it; the first, continued, finishes."""
    first = r.rng.choice(DATA_PROGRAMS)
    second = r.rng.choice(DATA_PROGRAMS)
    sig = r.rng.choice(["TERM", "INT"])
    lengthen_restore_list(r, 50)
    make_differ(r.drive, r.stations)
    before = read_tree(r.drive)
    cc1 = cc1_path(r)
    a = start_program(r.binary(first), r.drive)
    deadline = time.time() + 20
    while not holds_lock(cc1) and a.poll() is None and time.time() < deadline:
        time.sleep(0.005)
    program = first + "+" + second
    if a.poll() is not None or not holds_lock(cc1):
        rc, output, hung = finish(a, r.timeout)
        r.check(rc, output, hung)
        return program, "no lock seen", rc, output, hung
    os.killpg(a.pid, signal.SIGSTOP)
    b = start_program(r.binary(second), r.drive)
    said = read_for(b, 4)
    detail = "SIG%s" % sig
    if b.poll() is not None:
        rc, output, hung = finish(b, r.timeout)
        output = said + output
        r.check(rc, output, hung)
        if rc == 0:
            r.findings.append("silent failure: the second run did not wait")
        elif rc == 1 and not output.strip():
            r.findings.append("silent failure: exit 1 with nothing on "
                              "standard error")
    else:
        if not said.strip():
            r.findings.append("silent failure: a waiting run says nothing")
        os.killpg(b.pid, SIGNALS[sig])
        rc, output, hung = finish(b, 10)
        output = said + output
        if hung or SANITIZER.search(output):
            r.check(rc, output, hung)
        else:
            signal_status(r, rc, sig, "the waiting " + second)
    os.killpg(a.pid, signal.SIGCONT)
    rc_a, out_a, hung_a = finish(a, r.timeout)
    r.check(rc_a, out_a, hung_a)
    if rc_a != 0 and not hung_a:
        r.findings.append("silent failure: the stopped run ended with %s: %s"
                          % (rc_a, out_a[:100]))
    no_temporaries(r)
    kept_whole(r, before)
    return program, detail, rc, output, hung


def path_forms(r, form, target):
    """The text of a path of the given form that a careless reading takes to
    the host file `target` (outside the drive); and the host path on the
    drive that the rooted forms must mean."""
    if form == "rooted":
        return windows_rooted(target), os.path.join(r.drive, target[1:])
    if form == "rooted/":
        return windows_rooted(target, "/"), os.path.join(r.drive, target[1:])
    if form == "unc":
        return b"\\" + windows_rooted(target), None
    # Another drive letter, climbing out of it.
    up = b"..\\" * (target.count("/") + 2)
    return b"d:\\" + up + os.path.relpath(
        target, r.top).replace("/", "\\").encode(), None


def plant_path(r, where, text):
    """Names `text` as a file in the input `where` names: a state list line,
    a restore-list line, or conf1b.txt's crop or soil line (also read by the
    save-driver). Returns the program that reads it."""
    if where == "list":
        append_line(random_list(r), text + b",OUTSIDE")
        return r.rng.choice(FRAMES)
    if where == "restore":
        # Below c:\vnd\sirv24\, as every restore-list line is.
        append_line(cc1_path(r), b"99999 OUTSIDE     " + text)
        return r.rng.choice(DATA_PROGRAMS)
    choice = find(install_root(r.drive), "conf1b.txt")
    with open(choice, "rb") as f:
        lines = f.read().split(b"\r\n")
    lines[1 if where == "soil" else 0] = text
    write_file(choice, b"\r\n".join(lines))
    return {"crop": r.rng.choice(CROP_TOOLS), "soil": r.rng.choice(SOIL_TOOLS),
            "save": "save-driver"}[where]


def class_paths(r):
    """Rooted ("\\X\\Y", "/X/Y"), UNC ("\\\\server\\share\\X") and other-letter
    paths in the state lists, the restore list and the choice file. Nothing
    outside the drive is read or written; a rooted path is a path on the
    drive c:; a UNC path is refused with exit 1 and a message."""
    form = r.rng.choice(["rooted", "rooted/", "unc", "d:"])
    where = r.rng.choice(["list", "list", "restore", "crop", "soil", "save"])
    before = plant_outside(r)
    names = {"list": "STATION.CLI", "restore": "STATION.CLI",
             "crop": "V.CUL", "soil": "S.SUE", "save": "V.CUL"}
    target = os.path.join(r.outside, names[where])
    text, inside = path_forms(r, form, target)
    if inside:
        # The file the rooted path names on the drive.
        data = before[0][names[where]]
        if names[where] == "STATION.CLI":
            data = with_line(data, 2, INSIDE_NAME)
        elif names[where] == "V.CUL":
            data = with_line(data, 2, INSIDE_CROP)
        write_file(inside, data)
        inside_stat = os.stat(inside).st_ino
    program = plant_path(r, where, text)
    args = ("once",) if where == "save" else ()
    rc, output, hung = run_program(r.binary(program), r.drive, r.timeout,
                                   args=args)
    r.check(rc, output, hung)
    guard_outside(r, before)
    if hung:
        pass
    elif form == "unc" and where != "restore":
        if rc != 1 or not output.strip():
            r.findings.append("silent failure: a UNC path not refused "
                              "(status %s)" % rc)
    elif inside and rc == 0 and not r.findings:
        outputs = new_outputs(r)
        outputs.pop(os.path.relpath(inside, r.drive), None)
        marker = {"list": INSIDE_NAME, "crop": INSIDE_CROP}.get(where)
        shows = (r.name_programs if where == "list" else
                 r.crop_name_programs if where == "crop" else [])
        if marker and program in shows and not any(
                marker in v for v in outputs.values()):
            r.findings.append("silent failure: the rooted path was not "
                              "read on the drive")
        if where == "save" and os.stat(inside).st_ino == inside_stat:
            r.findings.append("silent failure: the rooted path was not "
                              "saved on the drive")
    if rc == 1 and not output.strip():
        r.findings.append("silent failure: exit 1 with nothing on "
                          "standard error")
    return program, "%s %s" % (form, where), rc, output, hung


def climbing_line(r, where, depth):
    """A relative path that climbs `depth` folders up to the outside folder's
    file for `where`."""
    name = b"V.CUL" if where == "crop" else b"STATION.CLI"
    return b"..\\" * depth + b"outside\\" + name


def class_drivename(r):
    """The drive named with "/.", "//" or through a link, with relative ".."
    lines run from the installation folder, and "c:\\.." lines: nothing
    outside the drive is read or written."""
    naming = r.rng.choice(["/.", "//", "link"])
    where = r.rng.choice(["list", "restore", "crop"])
    if naming == "link":
        name = os.path.join(r.top, "link")
        os.symlink("drive", name)
    else:
        name = r.drive + naming
    before = plant_outside(r)
    rel_root = os.path.relpath(install_root(r.drive), r.drive)
    cwd = os.path.join(name, rel_root)
    if r.rng.random() < 0.5 or where == "restore":
        text = climbing_line(r, where, 3)  # from c:\vnd\sirv24
        detail = "relative"
    else:
        text = b"c:\\..\\" + climbing_line(r, where, 0)
        detail = "c:\\.."
    program = plant_path(r, where, text)
    rc, output, hung = run_program(r.binary(program), r.drive, r.timeout,
                                   cwd=cwd, drive_name=name)
    r.check(rc, output, hung)
    guard_outside(r, before)
    return program, "drive%s %s %s" % (naming, where, detail), rc, output, \
        hung


def class_offdrive(r):
    """Paths on the drive that climb with "..", in the lists and the choice
    file, run from a current folder off the drive: nothing outside the drive
    is read or written. (A relative path follows the current folder the user
    chose, as on Windows: it is not tried here.)"""
    where = r.rng.choice(["list", "crop"])
    before = plant_outside(r)
    depth = r.rng.choice([0, 1, 2])
    cwd = os.path.join(r.outside, *["a", "b"][:depth])
    name = b"V.CUL" if where == "crop" else b"STATION.CLI"
    text = r.rng.choice([b"c:\\", b"\\"]) + b"..\\" * (depth + 1) + name
    program = plant_path(r, where, text)
    rc, output, hung = run_program(r.binary(program), r.drive, r.timeout,
                                   cwd=cwd)
    r.check(rc, output, hung)
    guard_outside(r, before)
    return program, "%s %s" % (where, text.decode()), rc, output, hung


def case_mix(rng, name):
    return "".join(c.upper() if rng.random() < 0.5 else c.lower()
                   for c in name)


def class_twins(r):
    """Case twins of a station in one folder: every program resolves a name
    to the exact spelling, else to the twin lowest in byte order."""
    program = r.rng.choice(DATA_PROGRAMS + r.name_programs)
    rel = r.rng.choice(r.stations)
    folder, name = os.path.split(os.path.join(r.drive, rel))
    spellings = set()
    while len(spellings) < 2:
        spelling = case_mix(r.rng, name)
        if program not in DATA_PROGRAMS and r.rng.random() < 0.3:
            spelling = name.upper()
        spellings.add(spelling)
    twins = sorted(spellings)
    data = read_tree_file(r.drive, rel)
    os.remove(os.path.join(folder, name))
    marks = {}
    for k, twin in enumerate(twins):
        marks[twin] = b"GEMELO %d DE %s" % (k + 1, name.encode())
        write_file(os.path.join(folder, twin), with_line(data, 2, marks[twin]))
    if program in DATA_PROGRAMS:
        asked = r.rng.choice(twins + [case_mix(r.rng, name)])
        path = cc1_path(r)
        with open(path, "rb") as f:
            lines = f.read().split(b"\r\n")
        sub = os.path.relpath(folder, install_root(r.drive)).replace("/", "\\")
        lines = [l[:18] + (sub + "\\" + asked).encode()
                 if l[18:].lower() == (sub + "\\" + name).lower().encode()
                 else l for l in lines]
        write_file(path, b"\r\n".join(lines))
    else:
        # The readers upper-case a list line.
        asked = name.upper()
    want = asked if asked in twins else twins[0]
    other = [t for t in twins if t != want][0]
    before = {t: read_tree_file(folder, t) for t in twins}
    rc, output, hung = run_program(r.binary(program), r.drive, r.timeout)
    r.check(rc, output, hung)
    detail = "%s of %s" % (asked, "/".join(twins))
    if rc != 0 and not hung:
        r.findings.append("silent failure: exit status %s" % rc)
    after = {t: read_tree_file(folder, t) for t in twins}
    if after[other] != before[other]:
        r.findings.append("silent failure: %s changed, %s asked" %
                          (other, asked))
    if program in DATA_PROGRAMS:
        if after[want] == before[want] and rc == 0:
            r.findings.append("silent failure: %s left as it was, %s asked" %
                              (want, asked))
    elif rc == 0:
        inputs = {os.path.relpath(os.path.join(folder, t), r.drive)
                  for t in twins}
        outputs = [v for k, v in new_outputs(r).items() if k not in inputs]
        if any(marks[other] in v for v in outputs):
            r.findings.append("silent failure: %s read, %s asked" %
                              (other, asked))
        elif not any(marks[want] in v for v in outputs):
            r.findings.append("silent failure: %s not read, %s asked" %
                              (want, asked))
    return program, detail, rc, output, hung


def read_span(kind, data, program):
    """(start, end) of the bytes every reader of the kind in `program`
    reads."""
    end = needed_end(kind, data, program)
    if end:
        return 0, end
    if kind == "choice":
        lines = data.split(b"\r\n")
        first = len(lines[0]) + 2
        return 0, first + (len(lines[1]) if program in SOIL_TOOLS and
                           len(lines) > 1 else -2)
    return 0, len(data)


def class_badtext(r):
    """A NUL byte, a file saved as UTF-16 or a line of over a megabyte in
    the part of a file a program reads: exit 1 naming the file, nothing
    written from it, no huge output."""
    kind, rel, programs = r.rng.choice(r.items)
    program = r.rng.choice(programs)
    variant = r.rng.choice(["nul", "utf16", "long"])
    path = os.path.join(r.drive, rel)
    if program == "restoredata" and kind != "orig_station":
        make_differ(r.drive, r.stations)
    data = read_tree_file(r.drive, rel)
    start, end = read_span(kind, data, program)
    if variant == "utf16":
        new = data.decode("latin-1").encode("utf-16")
    elif variant == "nul":
        at = r.rng.randrange(start, max(start + 1, end))
        new = data[:at] + b"\x00" + data[at:]
    else:
        starts = [s for s in line_starts(data) if s < max(end, 1)]
        at = r.rng.choice(starts)
        new = data[:at] + r.rng.choice([b" ", b"9", b"X"]) * LONG_LINE + \
            data[at:]
    write_file(path, new)
    name = data.split(b"\r\n")[1] if kind == "station" else None
    before = read_tree(r.drive)
    rc, output, hung = run_program(r.binary(program), r.drive, r.timeout)
    r.check(rc, output, hung)
    detail = "%s %s %s" % (variant, kind, rel)
    if hung:
        return program, detail, rc, output, hung
    outputs = new_outputs(r)
    for out, value in outputs.items():
        if len(value) > LONG_LINE // 2 and out != rel:
            r.findings.append("silent failure: huge output %s (%d bytes)" %
                              (out, len(value)))
    if rc != 1 or not names_file(output, rel):
        r.findings.append("silent failure: damaged %s not refused by name "
                          "(status %s)" % (kind, rc))
    if read_tree_file(r.drive, rel) != new:
        r.findings.append("damaged: the damaged %s was rewritten" % rel)
    if kind == "settings":
        for station in r.stations:
            if read_tree_file(r.drive, station) != before.get(station):
                r.findings.append("silent failure: %s rewritten with "
                                  "damaged settings" % station)
    if kind == "orig_station":
        work = os.path.relpath(os.path.join(
            install_root(r.drive), os.path.relpath(path, os.path.join(
                install_root(r.drive), "orig"))), r.drive)
        if read_tree_file(r.drive, work) != before.get(work):
            r.findings.append("silent failure: %s written from a damaged "
                              "original" % work)
    if name and len(name) > 3 and any(
            name in v for k, v in outputs.items() if k != rel):
        r.findings.append("silent failure: written from the damaged " + rel)
    return program, detail, rc, output, hung


def mounts_below(folder):
    with open("/proc/mounts") as f:
        points = [line.split()[1] for line in f]
    return [p for p in points if p.startswith(folder + "/")]


def can_mount(work):
    """Whether this process may mount a small tmpfs (root, mount allowed)."""
    if os.geteuid() != 0 or not shutil.which("mount"):
        return False
    point = os.path.join(work, "mount-check")
    os.makedirs(point)
    ok = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs",
                         point], stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL).returncode == 0
    if ok:
        subprocess.run(["umount", point])
    os.rmdir(point)
    return ok


def class_fullfolder(r):
    """A small full tmpfs over a folder a program writes into (the crop-model
    folder cropfeed copies into, or a state's station folder): exit 0 with
    the baseline's results, or exit 1 naming a file; no empty or partial
    output left in place; inputs whole."""
    if not r.mount_ok:
        return "-", "skipped: no tmpfs mount (needs root)", 0, b"", False
    target = r.rng.choice(["vnda29", "state"])
    if target == "vnda29":
        program = "cropfeed"
        folder = os.path.join(r.drive, "vnd", "vnda29")
        os.makedirs(folder, exist_ok=True)
    else:
        program = r.rng.choice(TXT_PROGRAMS + DATA_PROGRAMS)
        folder = os.path.dirname(os.path.join(
            r.drive, r.rng.choice(r.stations)))
    if program == "restoredata":
        make_differ(r.drive, r.stations)
    room = r.rng.choice([0, 0, 1000, 4096, 10000, 40000])
    keep = read_tree(folder)
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", folder],
                   check=True)
    try:
        for rel, data in keep.items():
            write_file(os.path.join(folder, rel), data)
        st = os.statvfs(folder)
        free = st.f_bavail * st.f_frsize
        try:
            with open(os.path.join(folder, ".filler"), "wb") as f:
                f.write(b"\0" * max(0, free - room))
        except OSError:
            pass
        before = read_tree(r.drive)
        rc, output, hung = run_program(r.binary(program), r.drive, r.timeout)
        r.check(rc, output, hung)
        after = read_tree(r.drive)
    finally:
        if os.path.exists(os.path.join(folder, ".filler")):
            os.remove(os.path.join(folder, ".filler"))
        inside = read_tree(folder)
        subprocess.run(["umount", "-l", folder])
    for rel, data in inside.items():
        write_file(os.path.join(folder, rel), data)
    detail = "%s %d bytes free" % (os.path.relpath(folder, r.drive), room)
    no_temporaries(r)
    kept_whole(r, before)
    want = r.baseline[program]
    in_folder = os.path.relpath(folder, r.drive) + os.sep
    for rel, data in after.items():
        if not rel.startswith(in_folder) or rel.endswith(".filler") or \
                data == before.get(rel) or (kept(rel) and rel in before):
            continue
        if DATES.sub(b"#", data) != want.get(rel):
            r.findings.append("partial: %s left with %d bytes" %
                              (rel, len(data)))
    if hung:
        pass
    elif rc == 1:
        if not re.search(rb"[cC]:\\", output):
            r.findings.append("silent failure: exit 1 naming no file")
    elif rc == 0:
        lost = [k for k in want if k.startswith(in_folder) and
                DATES.sub(b"#", after.get(k, b"")) != want[k]]
        if lost:
            r.findings.append("silent failure: exit 0 with outputs "
                              "missing: " + ", ".join(lost[:2]))
    else:
        r.findings.append("silent failure: exit status %s" % rc)
    return program, detail, rc, output, hung


# Values that do not fit their field, or only just do, for the save
# functions: (kind, field, largest index, values).
READBACK_CASES = [
    ("crop", "ctmin", 9, ["123456", "1e100", "-1e100", "99999.99"]),
    ("crop", "ctmax", 9, ["123456", "1e100", "-99999.5"]),
    ("crop", "gdd", 9, ["123456", "1e100", "12345.678"]),
    ("crop", "kc", 10, ["123456", "1e100", "-1e100"]),
    ("crop", "optimum_tmax", 0, ["1234567", "1e100"]),
    ("crop", "base_temperature", 0, ["12345678", "-1e100"]),
    ("crop", "sowing_day", 0, ["1234567", "-123456"]),
    ("crop", "harvest_index", 0, ["123456789", "1e100"]),
    ("crop", "name", 0, ["UNO\rDOS", "UNO\nDOS", "X" * 5000]),
    ("soil", "available_water", 0, ["1e100", "123456"]),
    ("soil", "depth", 0, ["1e100", "-1e100"]),
    ("soil", "texture", 0, ["1234567"]),
    ("settings", "pan_factor", 0, ["1e100", "123456"]),
    ("settings", "coef_a", 0, ["-1e100", "123456"]),
    ("settings", "pe_method", 0, ["1234567"]),
    ("config", "first_month", 0, ["1234567", "-123456"]),
    ("config", "variables", 49, ["1234567"]),
    ("config", "states", 33, ["1234567", "-1234567"]),
    # (An empty marker is written as one blank by the format's own rule.)
    ("config", "missing_char", 0, ["\r", "\n", "\x1a"]),
    ("choice", "crop_path", 0, ["c:\\vnd\\sirv24\\x\r\ny.cul",
                                "c:\\vnd\\sirv24\\" + "x" * 5000 + ".cul"]),
]


def class_readback(r):
    """An editor's value that does not fit its field, saved through the
    dialogs' save functions: the save refuses and the old file stays byte for
    byte, or the file reads back as saved."""
    kind, field, top, values = r.rng.choice(READBACK_CASES)
    index = r.rng.randint(1 if kind == "config" and top > 1 else 0, top)
    value = r.rng.choice(values)
    before = read_tree(r.drive)
    rc, output, hung = run_program(
        r.binary("save-driver"), r.drive, r.timeout,
        args=("set", kind, field, str(index), value))
    r.check(rc, output, hung)
    detail = "%s %s[%d]=%r" % (kind, field, index, value[:20])
    no_temporaries(r)
    if hung:
        pass
    elif rc == 3:
        r.findings.append("silent failure: saved a file that does not read "
                          "back: " + output.decode("latin-1").strip()[:80])
    elif rc == 1:
        if not output.strip():
            r.findings.append("silent failure: exit 1 with nothing on "
                              "standard error")
        after = read_tree(r.drive)
        for rel in sorted(set(before) | set(after)):
            if before.get(rel) != after.get(rel):
                r.findings.append("damaged: %s changed by a refused save" %
                                  rel)
    elif rc != 0:
        r.findings.append("silent failure: exit status %s" % rc)
    return "save-driver", detail, rc, output, hung


def class_ownoutput(r):
    """A station whose own output (its TXT, or cropfeed's copy) would be the
    station file itself, by its name, its case or a link: the input stays
    untouched, the program exits 1 naming it."""
    program = r.rng.choice(TXT_PROGRAMS)
    variant = r.rng.choice(["name", "case", "link"] +
                           (["vnda29"] if program == "cropfeed" else []))
    rel = r.rng.choice(r.stations)
    path = os.path.join(r.drive, rel)
    stem = os.path.splitext(os.path.basename(rel))[0]
    folder = os.path.dirname(path)
    if variant == "name":
        station = os.path.join(folder, stem + ".TXT")
        os.rename(path, station)
        listed = station
    elif variant == "case":
        station = os.path.join(folder, stem.lower() + ".txt")
        os.rename(path, station)
        listed = os.path.join(folder, stem + ".TXT")
    elif variant == "link":
        station = path
        os.symlink(os.path.basename(path), os.path.join(folder, stem + ".TXT"))
        listed = path
    else:
        vnda = os.path.join(r.drive, "vnd", "vnda29")
        os.makedirs(vnda, exist_ok=True)
        station = os.path.join(vnda, stem + ".cli")
        os.rename(path, station)
        listed = os.path.join(vnda, stem + ".CLI")
    windows = "c:\\" + os.path.relpath(listed, r.drive).replace("/", "\\")
    # The station's line in its list names the file.
    root = install_root(r.drive)
    key = "\\" + os.path.basename(rel).lower()
    for lst in sorted(n for n in os.listdir(root)
                      if n.lower().endswith(".li2")):
        lpath = os.path.join(root, lst)
        with open(lpath, "rb") as f:
            lines = f.read().split(b"\r\n")
        hit = [k for k, l in enumerate(lines)
               if l.split(b",")[0].lower().endswith(key.encode())]
        for k in hit:
            lines[k] = windows.encode() + b"," + lines[k].split(b",", 1)[-1]
        if hit:
            write_file(lpath, b"\r\n".join(lines))
    with open(station, "rb") as f:
        data = f.read()
    rc, output, hung = run_program(r.binary(program), r.drive, r.timeout)
    r.check(rc, output, hung)
    with open(station, "rb") as f:
        if f.read() != data:
            r.findings.append("damaged: %s overwritten by its own output" %
                              os.path.relpath(station, r.drive))
    if not hung and (rc != 1 or stem.lower().encode() not in output.lower()):
        r.findings.append("silent failure: own output not refused by name "
                          "(status %s)" % rc)
    return program, "%s %s" % (variant, windows), rc, output, hung


# The installation's own files (stems of their ".txt" names).
SUITE_FILES = ["cc1", "conf01", "conf05a", "conf1b", "sites", "tips1", "salir"]


def list_of(r, rel):
    """The host path of the state list that names the station rel."""
    root = install_root(r.drive)
    key = ("\\" + os.path.basename(rel)).lower().encode()
    for name in sorted(n for n in os.listdir(root)
                       if n.lower().endswith(".li2")):
        path = os.path.join(root, name)
        with open(path, "rb") as f:
            if any(l.split(b",")[0].lower().endswith(key)
                   for l in f.read().split(b"\r\n")):
                return path
    return None


def class_suitefiles(r):
    """A station listed beside the others whose TXT would be a file the suite
    reads: one of the installation's own files (in any case, or through a
    link), the soil record conf1b.txt names, or another listed station
    (X.CLI beside X.TXT). That file stays byte for byte, the other stations
    get their TXT, and the program exits 1 naming it."""
    program = r.rng.choice(TXT_PROGRAMS)
    variant = r.rng.choice(["install", "record", "station", "link"])
    root = install_root(r.drive)
    rel = r.rng.choice(r.stations)
    path = os.path.join(r.drive, rel)
    folder = os.path.dirname(path)
    lst = list_of(r, rel)
    with open(path, "rb") as f:
        station = f.read()
    if variant in ("install", "link"):
        stem = r.rng.choice(SUITE_FILES)
        target = find(root, stem + ".txt") or os.path.join(root, stem + ".txt")
        if not os.path.exists(target):
            write_file(target, b"0\r\n")
        if variant == "install":
            added = os.path.join(root, r.rng.choice([stem, stem.upper()]) +
                                 r.rng.choice([".cli", ".CLI", ".v2"]))
        else:
            os.symlink(os.path.relpath(target, folder),
                       os.path.join(folder, "ENLACE.TXT"))
            added = os.path.join(folder, "ENLACE.CLI")
    elif variant == "record":
        target = os.path.join(root, "suelo.txt")
        shutil.copyfile(find(root, "franarc.sue"), target)
        write_file(find(root, "conf1b.txt"),
                   b"c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\SUELO.TXT\r\n")
        added = os.path.join(root, "Suelo.cli")
    else:
        # The station itself is X.TXT, listed; X.CLI is added beside it.
        stem = os.path.splitext(os.path.basename(rel))[0]
        target = os.path.join(folder, stem + ".TXT")
        os.rename(path, target)
        with open(lst, "rb") as f:
            data = f.read()
        old = os.path.basename(rel).encode()
        new = (stem + ".TXT").encode()
        lines = [l.replace(old, new) if l.split(b",")[0].lower().endswith(
                     b"\\" + old.lower()) else l
                 for l in data.split(b"\r\n")]
        write_file(lst, b"\r\n".join(lines))
        added = os.path.join(folder, stem + ".CLI")
    write_file(added, station)
    windows = "c:\\" + os.path.relpath(added, r.drive).replace("/", "\\")
    append_line(lst, windows.encode() + b",ESTACION AGREGADA")
    with open(target, "rb") as f:
        before = f.read()
    rc, output, hung = run_program(r.binary(program), r.drive, r.timeout)
    r.check(rc, output, hung)
    with open(target, "rb") as f:
        if f.read() != before:
            r.findings.append("damaged: %s replaced by a result" %
                              os.path.relpath(target, r.drive))
    txt = os.path.splitext(os.path.basename(added))[0] + ".TXT"
    if not hung and (rc != 1 or not names_file(output, txt)):
        r.findings.append("silent failure: result over %s not refused by "
                          "name (status %s)" % (txt, rc))
    others = [s for s in r.stations if s != rel and list_of(r, s) == lst]
    for other in others:
        where = os.path.join(r.drive, other)
        if not find(os.path.dirname(where), os.path.splitext(
                os.path.basename(where))[0] + ".txt"):
            r.findings.append("missing: the TXT of %s" % other)
    return program, "%s %s" % (variant, windows), rc, output, hung


NEW_CLASSES = {
    "signal": class_signal, "stop": class_stop, "paths": class_paths,
    "drivename": class_drivename, "offdrive": class_offdrive,
    "twins": class_twins, "badtext": class_badtext,
    "fullfolder": class_fullfolder, "readback": class_readback,
    "ownoutput": class_ownoutput, "suitefiles": class_suitefiles,
}


ctx_keep = [None]


def read_tree_file(root, rel):
    path = os.path.join(root, rel)
    if not os.path.isfile(path):
        return None
    with open(path, "rb") as f:
        return f.read()


def read_tree_base(base, rel):
    return read_tree_file(base, rel)


SANITIZER_BUILD = ["cmake", "-S", ".", "-B", "build-asan", "-G", "Ninja",
                   "-DCMAKE_BUILD_TYPE=Debug", "-DSIRVELA_SANITIZE=ON"]


def sanitizer_programs(root):
    """Configures build-asan when it is not, and builds the programs the runs
    need there; returns its bin folder, or None after one line that says
    which command to run."""
    needed = ["make-sample-install", "save-driver"] + PROGRAMS
    build = ["cmake", "--build", "build-asan", "--target"] + needed
    build_all = " ".join(SANITIZER_BUILD) + " && cmake --build build-asan"
    if shutil.which("cmake") is None or shutil.which("ninja") is None:
        print("mutation_run: cmake and ninja are needed to build the sanitizer "
              "build; then run: " + build_all, file=sys.stderr)
        return None
    steps = [] if os.path.exists(os.path.join(root, "build-asan",
                                              "CMakeCache.txt")) else [
        SANITIZER_BUILD]
    for step in steps + [build]:
        print("mutation_run: " + " ".join(step), file=sys.stderr)
        if subprocess.run(step, cwd=root, stdout=sys.stderr).returncode != 0:
            print("mutation_run: the sanitizer build failed; run: " +
                  build_all, file=sys.stderr)
            return None
    return os.path.join(root, "build-asan", "bin")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    classes_total = len(FAULT_CLASSES)
    parser = argparse.ArgumentParser(
        description=__doc__.split("\n")[0],
        epilog="Each fault class adds --fault-runs runs of its own to --runs: "
        "the defaults make %d + %d x 40 = %d runs, and --runs 30 makes "
        "%d." % (900, classes_total, 900 + 40 * classes_total,
                 30 + 40 * classes_total))
    parser.add_argument("--runs", type=int, default=900, metavar="N",
                        help="runs with one input damaged (default: "
                        "%(default)s)")
    parser.add_argument("--fault-runs", type=int, default=40, metavar="N",
                        help="runs of each fault class, added to --runs "
                        "(default: %(default)s)")
    parser.add_argument("--classes", default=",".join(FAULT_CLASSES),
                        metavar="LIST",
                        help="fault classes to run, comma-separated "
                        "(default: all %d: %s)" %
                        (classes_total, ", ".join(FAULT_CLASSES)))
    parser.add_argument("--bin", metavar="DIR",
                        help="folder of the built programs, taken as they are "
                        "(default: build-asan/bin, configured and brought up "
                        "to date first)")
    parser.add_argument("--jobs", type=int, default=2, metavar="J",
                        help="runs at a time (default: %(default)s)")
    parser.add_argument("--seed", type=int, default=1, metavar="S",
                        help="seed of the random choices (default: "
                        "%(default)s)")
    parser.add_argument("--timeout", type=float, default=60,
                        metavar="SECONDS",
                        help="time a run may take before it counts as hung "
                        "(default: %(default)s)")
    parser.add_argument("--keep", metavar="DIR",
                        help="copy the installations of the runs that found "
                        "something into this folder (default: none kept)")
    args = parser.parse_args()
    bindir = os.path.abspath(args.bin) if args.bin else sanitizer_programs(root)
    if bindir is None:
        return 2
    missing = [p for p in ["make-sample-install", "save-driver"] + PROGRAMS
               if not os.access(os.path.join(bindir, p), os.X_OK)]
    if missing:
        print("mutation_run: %s: no %s there; build it with: %s && "
              "cmake --build build-asan, or leave out --bin" %
              (bindir, missing[0], " ".join(SANITIZER_BUILD)), file=sys.stderr)
        return 2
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

        extras = shown_names(base, baseline)
        extras["items"] = items
        extras["crop"] = [it[1] for it in items if it[0] == "crop"][0]
        extras["soil"] = [it[1] for it in items if it[0] == "soil"][0]
        extras["mount_ok"] = "fullfolder" in classes and can_mount(work)
        if "fullfolder" in classes and not extras["mount_ok"]:
            print("fullfolder: skipped, a tmpfs cannot be mounted here "
                  "(it needs root)")
        ctx = (bindir, work, base, baseline, args.timeout, extras)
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
        for point in reversed(mounts_below(work)):
            subprocess.run(["umount", "-l", point])
        shutil.rmtree(work, ignore_errors=True)

    counts = {"crash": 0, "sanitizer": 0, "hang": 0, "silent": 0,
              "damaged": 0, "outside": 0, "read_outside": 0, "partial": 0}
    by_class = {}
    for plan, mutation, expect, rc, findings, first in results:
        for f in findings:
            key = ("crash" if f.startswith("crash") else
                   "sanitizer" if f.startswith("sanitizer") else
                   "hang" if f == "hang" else
                   "damaged" if f.startswith("damaged") else
                   "outside" if f.startswith("outside") else
                   "read_outside" if f.startswith("read outside") else
                   "partial" if f.startswith("partial") else
                   "silent")
            counts[key] += 1
            print("%-12s %-12s %-40s %-22s status %-4s %s | %s" %
                  (plan[1], plan[2], plan[3], mutation, rc, f, first))
    for plan, mutation, expect, rc, findings, first in results[args.runs:]:
        runs, found = by_class.get(expect, (0, 0))
        by_class[expect] = (runs + 1, found + len(findings))
    print("fault classes (runs/findings): " + ", ".join(
        "%s %d/%d" % (c, *by_class[c]) for c in classes if c in by_class))
    print("runs: %d" % len(results))
    print("crashes: %d" % counts["crash"])
    print("sanitizer reports: %d" % counts["sanitizer"])
    print("hangs: %d" % counts["hang"])
    print("silent failures: %d" % counts["silent"])
    print("files damaged: %d" % counts["damaged"])
    print("files written outside the drive: %d" % counts["outside"])
    print("files read from outside the drive: %d" % counts["read_outside"])
    print("outputs left partial or empty: %d" % counts["partial"])
    print("temporaries left by kill -9 (not counted): %d" % killed_temporaries)
    return 1 if any(counts.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
