#!/usr/bin/env python3
"""The DOS builds in DOSBox: the runtime check, DATCONV against the Linux
datconv on the same inputs, DATCONV on a host disk that fills up, NESTBACK
across directories and drives, ICONLIB against the Linux iconlib
(iconlib_cases.py), the inflate PNG decoder as built for DOS against the
same code built for the host, and NESTBACK and DATCONV with little memory
free.

    run_dos_tests.py --exe-dir build-dos --host-datconv PATH/datconv \
        --host-png-decode PATH/png_decode_host --host-iconlib PATH/iconlib \
        [--build-only]

--build-only runs only the checks of the executables themselves (their
instructions), which need no DOSBox.

Prints one line per case and closes with "N passed, N failed"; the exit
code is 1 when any case failed.
"""

import argparse
import glob
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dosbox  # noqa: E402
from iconlib_cases import run_iconlib_cases  # noqa: E402

RESULTS = {"passed": 0, "failed": 0}


def report(name, problems):
    if problems:
        RESULTS["failed"] += 1
        print("FAIL %s" % name)
        for problem in problems:
            print("     %s" % problem)
    else:
        RESULTS["passed"] += 1
        print("ok   %s" % name)


# ---------------------------------------------------------------- build

# Instructions a 386 in real mode does not have; g++ emits them when the
# target architecture slips.
LATER_INSTRUCTIONS = re.compile(r"\b(cmov\w*|\w*xmm\w*|%mm[0-7]|%ymm\w*)\b")


def test_instruction_set(exe_dir):
    for elf in sorted(glob.glob(os.path.join(exe_dir, "*.elf"))):
        listing = subprocess.run(["objdump", "-d", "-m", "i8086", elf],
                                 stdout=subprocess.PIPE, check=True)
        found = LATER_INSTRUCTIONS.findall(listing.stdout.decode("latin-1"))
        report("build: %s uses 386 instructions only"
               % os.path.basename(elf)[:-4],
               ["found %s" % ", ".join(sorted(set(found)))] if found else [])


# String instructions that address through SI and DI alone: they wrap at
# 64 KB, so code that reaches memory beyond the first 64 KB of its segment
# must have none (g++ -m16 writes them without the address-size prefix).
SIXTEEN_BIT_STRINGS = re.compile(
    r"\b(movs|stos|lods|scas|cmps)[bwl]?\s+%(ds|es):\(%(si|di)\)")

# The programs whose rooms lie beyond the first 64 KB: PNGDEC's zlib
# decoder. PIXTAK's data stay in its segment, and its far blocks are
# reached by moves at 16-bit offsets.
BEYOND_SEGMENT = ["PNGDEC"]


def test_string_addressing(exe_dir):
    for name in BEYOND_SEGMENT:
        listing = subprocess.run(
            ["objdump", "-d", "-m", "i8086", os.path.join(exe_dir, name + ".elf")],
            stdout=subprocess.PIPE, check=True).stdout.decode("latin-1")
        found = [line.strip() for line in listing.splitlines()
                 if SIXTEEN_BIT_STRINGS.search(line)]
        report("build: %s has no string instruction that wraps at 64 KB" % name,
               found[:5])


# ---------------------------------------------------------------- runtime

HELLO_EXPECTED = (
    "static constructor 1\r\n"
    "hello DOS -32768 -2147483648 65535 4294967295 x %\r\n"
    "sprintf [42|ok] 7\r\n"
    "strings 0 300 1 299 1\r\n"
    "program D:\\HELLO.EXE\r\n"
    "args 3 ICONS.ICO two 3\r\n"
    "getenv marked unset\r\n"
    "write 15\r\n"
    "tell after append 1502\r\n"
    "read size 1502 items 5 same 1 tell 1502\r\n"
    "byte at 1000 1\r\n"
    "missing null\r\n"
    "rename 0 onto existing -1\r\n"
    "append 1502 0 cut back 0 close 0 size 10\r\n"
    "regular NUL null HELLO.EXE opened\r\n"
    "remove 0 -1\r\n"
    "heap 1 1 1\r\n"
    "fputs!\r\n"
    "static destructor\r\n").encode("ascii")


def test_runtime(exe_dir):
    work = tempfile.mkdtemp(prefix="dos-hello-")
    shutil.copy(os.path.join(exe_dir, "HELLO.EXE"), work)
    session = dosbox.Session()
    session.mount("D", work)
    session.line("SET HELLOVAR=marked")
    step = session.run("HELLO  ICONS.ICO two\t3", cwd="D:\\")
    finished = session.start()
    problems = []
    if not finished:
        problems.append("DOSBox did not finish")
    if step.output() != HELLO_EXPECTED:
        problems.append("output %r" % step.output())
    if step.exit_code() != 3:
        problems.append("exit code %r, expected 3" % step.exit_code())
    left = sorted(os.listdir(work))
    if left != ["HELLO.EXE"]:
        problems.append("files left behind: %s" % left)
    report("runtime: HELLO.EXE output, files, heap, environment, exit code",
           problems)
    session.close()
    shutil.rmtree(work)


# ---------------------------------------------------------------- break key


def test_break_hold(exe_dir):
    work = tempfile.mkdtemp(prefix="dos-break-")
    shutil.copy(os.path.join(exe_dir, "BRKHOLD.EXE"), work)
    session = dosbox.Session()
    session.mount("D", work)
    step = session.run("BRKHOLD", cwd="D:\\")
    finished = session.start()
    problems = [] if finished else ["DOSBox did not finish"]
    if step.output() != b"before break 0\r\nafter break 1\r\n":
        problems.append("output %r" % step.output())
    if step.exit_code() != 0:
        problems.append("exit code %r, expected 0" % step.exit_code())
    report("runtime: a held break (INT 23h) is noted and the program goes on",
           problems)
    session.close()
    shutil.rmtree(work)


# ---------------------------------------------------------------- datconv

TEXT_BYTES = (b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
              b" .-_\\:\x81\x82\x8a\xe9")


def text_field(rng, width, fill_chance=0.7):
    """A blank-filled text field, sometimes empty, sometimes with a NUL."""
    if rng.random() > fill_chance:
        return b" " * width
    length = rng.randint(1, width)
    text = bytes(rng.choice(TEXT_BYTES) for _ in range(length))
    if rng.random() < 0.1:
        cut = rng.randint(0, length - 1)
        text = text[:cut] + b"\0" + text[cut + 1:]
    return text + b" " * (width - length)


def version3_pair(seed):
    rng = random.Random(seed)
    main = b"".join(text_field(rng, 30) for _ in range(20))
    entries = []
    for _ in range(400):
        if rng.random() < 0.4:
            entries.append(b" " * 170)
            continue
        directory = text_field(rng, 34, 0.9).rstrip(b" ")
        if rng.random() < 0.5:
            directory += b"\\"
        entry = (text_field(rng, 30, 0.95) + directory.ljust(35, b" ")
                 + text_field(rng, 12, 0.9)
                 + bytes(rng.randrange(256) for _ in range(47))
                 + text_field(rng, 35) + text_field(rng, 8)
                 + bytes(rng.choice((0, 0, 1, 0xFF)) for _ in range(3)))
        entries.append(entry)
    programs = b"".join(entries)
    assert len(main) == 600 and len(programs) == 68000
    return main, programs


SAMPLE_FOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                             "..", "..", "samples", "v3")


def bundled_sample():
    """The project's own version 3 sample pair, when it is there."""
    try:
        return {name: open(os.path.join(SAMPLE_FOLDER, name), "rb").read()
                for name in ("MAIN.XX", "PROGRAMS.XX")}
    except OSError:
        return None


def datconv_cases():
    """(name, files before the run) for each case."""
    main, programs = version3_pair(1)
    main2, programs2 = version3_pair(2)
    main3, programs3 = version3_pair(3)
    # Whole version 4 records as a swap cut short leaves them; the run
    # makes the new files afresh after putting the old ones back.
    titles4, entries4 = b"\0" * 66, b"\0" * 256
    sample = bundled_sample()
    # (name, files before the run, exit code of the first run)
    return ([("the bundled sample", sample, 0)] if sample else []) + [
        ("a version 3 pair", {"MAIN.XX": main, "PROGRAMS.XX": programs}, 0),
        ("another pair, stale MAIN4.XX and PROG4.XX emptied first",
         {"MAIN.XX": main2, "PROGRAMS.XX": programs2,
          "MAIN4.XX": b"old" * 500, "PROG4.XX": b"x"}, 0),
        ("blank titles and free slots only",
         {"MAIN.XX": b" " * 600, "PROGRAMS.XX": b" " * 68000}, 0),
        ("PROGRAMS.XX missing", {"MAIN.XX": main}, 1),
        ("MAIN.XX missing", {"PROGRAMS.XX": programs}, 1),
        ("both missing", {}, 1),
        ("MAIN.XX of 630 bytes",
         {"MAIN.XX": main + b" " * 30, "PROGRAMS.XX": programs}, 1),
        ("PROGRAMS.XX one record short",
         {"MAIN.XX": main, "PROGRAMS.XX": programs[:-170]}, 1),
        ("MAINOLD.XX from an earlier conversion",
         {"MAIN.XX": main, "PROGRAMS.XX": programs, "MAINOLD.XX": b"keep"}, 1),
        ("PROGOLD.XX from an earlier conversion",
         {"MAIN.XX": main, "PROGRAMS.XX": programs, "PROGOLD.XX": b""}, 1),
        ("a swap cut short after the first rename",
         {"MAINOLD.XX": main3, "PROGRAMS.XX": programs3,
          "MAIN4.XX": titles4, "PROG4.XX": entries4}, 0),
        ("a swap cut short after the second rename",
         {"MAINOLD.XX": main3, "PROGOLD.XX": programs3,
          "MAIN4.XX": titles4, "PROG4.XX": entries4}, 0),
        ("a swap cut short after the third rename",
         {"MAINOLD.XX": main3, "PROGOLD.XX": programs3,
          "MAIN.XX": titles4, "PROG4.XX": entries4}, 0),
        ("not quite a swap cut short: left alone",
         {"MAINOLD.XX": main3, "PROGOLD.XX": programs3[:-1],
          "MAIN4.XX": titles4, "PROG4.XX": entries4}, 1),
    ]


def files_of(folder):
    out = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as handle:
            out[name.upper()] = handle.read()
    return out


def compare_files(linux, dos):
    problems = []
    for name in sorted(set(linux) | set(dos)):
        if name not in dos:
            problems.append("%s only after the Linux run" % name)
        elif name not in linux:
            problems.append("%s only after the DOS run" % name)
        elif linux[name] != dos[name]:
            problems.append("%s differs (%d bytes on Linux, %d on DOS)"
                            % (name, len(linux[name]), len(dos[name])))
    return problems


def test_datconv(exe_dir, host_datconv):
    work = tempfile.mkdtemp(prefix="dos-datconv-")
    dos_root = os.path.join(work, "dos")
    os.mkdir(dos_root)
    session = dosbox.Session()
    session.mount("D", dos_root)
    shutil.copy(os.path.join(exe_dir, "DATCONV.EXE"), session.control_folder)
    cases = []
    # The first random pair is converted twice: the second run finds
    # version 4 files, which are not version 3.
    for index, (name, files, code) in enumerate(datconv_cases()):
        folder = "CASE%d" % index
        linux_dir = os.path.join(work, "linux", folder)
        os.makedirs(linux_dir)
        os.mkdir(os.path.join(dos_root, folder))
        for file_name, data in files.items():
            for target in (linux_dir, os.path.join(dos_root, folder)):
                with open(os.path.join(target, file_name), "wb") as handle:
                    handle.write(data)
        runs = 2 if name == "a version 3 pair" else 1
        steps = [session.run("Y:\\DATCONV.EXE", cwd="D:\\" + folder)
                 for _ in range(runs)]
        cases.append((name, folder, linux_dir, steps, code))
    finished = session.start()
    for name, folder, linux_dir, steps, code in cases:
        problems = [] if finished else ["DOSBox did not finish"]
        if steps[0].exit_code() != code:
            problems.append("exit code %r, expected %d"
                            % (steps[0].exit_code(), code))
        for run, step in enumerate(steps):
            linux = subprocess.run([host_datconv], cwd=linux_dir,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            dos_output = (step.output() or b"")
            if b"\n" in dos_output.replace(b"\r\n", b""):
                problems.append("run %d: a line end without CR" % (run + 1))
            if dos_output.replace(b"\r\n", b"\n") != linux.stdout:
                problems.append("run %d: messages differ:\n  DOS   %r\n  Linux %r"
                                % (run + 1, dos_output, linux.stdout))
            if step.exit_code() != linux.returncode:
                problems.append("run %d: exit code %r on DOS, %r on Linux"
                                % (run + 1, step.exit_code(), linux.returncode))
        problems += compare_files(files_of(linux_dir),
                                  files_of(os.path.join(dos_root, folder)))
        if len(steps) == 2:
            name += ", then run again"
        report("datconv: " + name, problems)
    session.close()
    shutil.rmtree(work)


# DATCONV's options: /N (either case) looks and says what the Linux
# datconv -n says; an unknown option ends with 2 before anything is
# touched, its line and the usage on standard error (the console).
# (arguments, Linux arguments or None, exit code)
OPTION_CASES = [
    ("/N", ["-n"], 0),
    ("/n", ["--dry-run"], 0),
    ("/X", None, 2),
    ("/N /Q", None, 2),
]


def test_datconv_options(exe_dir, host_datconv):
    sample = bundled_sample()
    work = tempfile.mkdtemp(prefix="dos-options-")
    session = dosbox.Session()
    session.mount("D", work)
    shutil.copy(os.path.join(exe_dir, "DATCONV.EXE"), session.control_folder)
    steps = []
    for index, (arguments, _, _) in enumerate(OPTION_CASES):
        folder = os.path.join(work, "CASE%d" % index)
        os.mkdir(folder)
        for name, data in sample.items():
            with open(os.path.join(folder, name), "wb") as handle:
                handle.write(data)
        steps.append(session.run("Y:\\DATCONV.EXE " + arguments,
                                 cwd="D:\\CASE%d" % index))
    finished = session.start()
    for index, ((arguments, linux_arguments, code), step) in enumerate(
            zip(OPTION_CASES, steps)):
        problems = [] if finished else ["DOSBox did not finish"]
        expected = b""
        if linux_arguments:
            linux_dir = os.path.join(work, "LINUX%d" % index)
            os.mkdir(linux_dir)
            for name, data in sample.items():
                with open(os.path.join(linux_dir, name), "wb") as handle:
                    handle.write(data)
            linux = subprocess.run([host_datconv] + linux_arguments, cwd=linux_dir,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            expected = linux.stdout.replace(b"\n", b"\r\n")
        if step.exit_code() != code:
            problems.append("exit code %r, expected %d" % (step.exit_code(), code))
        if (step.output() or b"") != expected:
            problems.append("output %r, expected %r" % (step.output(), expected))
        problems += compare_files(sample, files_of(os.path.join(work, "CASE%d" % index)))
        report("datconv: DATCONV %s changes nothing" % arguments, problems)
    session.close()
    shutil.rmtree(work)


# A host disk that fills up: DOSBox takes every write to a host folder,
# drops the error at the close and does not flush at the commit, so only
# reading the new files back shows what they hold. The bundled sample's
# new files are small enough to stay in DOSBox's buffers until the close. (name, pages of room
# beyond the pair, expected exit code, the new files that may be found
# short: which one DOSBox loses first is its own affair)
FULL_DISK_PAGES = 4096
FULL_DISK_CASES = [
    ("no room beyond the pair", 0, 1, ("MAIN4.XX", "PROG4.XX")),
    ("one page of room beyond the pair", 1, 1, ("PROG4.XX",)),
    ("room for the conversion", 20, 0, ()),
]


def test_full_host_disk(exe_dir, host_datconv):
    if os.geteuid() != 0:
        print("skip datconv on a host disk that fills up: mounting a tmpfs"
              " needs root")
        return
    sample = bundled_sample()
    main, programs = sample["MAIN.XX"], sample["PROGRAMS.XX"]
    pair_pages = sum((len(data) + FULL_DISK_PAGES - 1) // FULL_DISK_PAGES
                     for data in (main, programs))
    work = tempfile.mkdtemp(prefix="dos-full-")
    linux_dir = os.path.join(work, "linux")
    os.mkdir(linux_dir)
    for name, data in (("MAIN.XX", main), ("PROGRAMS.XX", programs)):
        with open(os.path.join(linux_dir, name), "wb") as handle:
            handle.write(data)
    linux = subprocess.run([host_datconv], cwd=linux_dir, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL)
    converted = files_of(linux_dir)
    start = b"Converteren Menvox V3.xx bestanden naar Menvox V4.xx formaat.\r\n\r\n"
    for case, spare, code, short in FULL_DISK_CASES:
        disk = os.path.join(work, "disk")
        os.mkdir(disk)
        size = (pair_pages + spare) * FULL_DISK_PAGES
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%d" % size,
                        "tmpfs", disk], check=True)
        try:
            for file_name, data in (("MAIN.XX", main), ("PROGRAMS.XX", programs)):
                with open(os.path.join(disk, file_name), "wb") as handle:
                    handle.write(data)
            session = dosbox.Session()
            session.mount("D", disk)
            shutil.copy(os.path.join(exe_dir, "DATCONV.EXE"), session.control_folder)
            step = session.run("Y:\\DATCONV.EXE", cwd="D:\\")
            finished = session.start()
            problems = [] if finished else ["DOSBox did not finish"]
            output = step.output() or b""
            code_found = step.exit_code()
            session.close()
            left = files_of(disk)
        finally:
            subprocess.run(["umount", disk], check=True)
            os.rmdir(disk)
        expected_outputs = [start + (
            "FOUT: Het bestand %s kan niet worden geschreven!\r\n"
            "      De bestanden MAIN.XX en PROGRAMS.XX zijn niet veranderd."
            "\r\n\r\nConversie NIET succesvol.\r\n\r\n" % name).encode()
            for name in short]
        expected_files = {"MAIN.XX": main, "PROGRAMS.XX": programs}
        if not short:
            expected_outputs = [linux.stdout.replace(b"\n", b"\r\n")]
            expected_files = converted
        if code_found != code:
            problems.append("exit code %r, expected %d" % (code_found, code))
        if output not in expected_outputs:
            problems.append("output %r, expected %r" % (output, expected_outputs))
        problems += compare_files(expected_files, left)
        report("datconv on a host disk that fills up: " + case, problems)
    shutil.rmtree(work)


# ---------------------------------------------------------------- memory

def free_conventional_kb():
    """What MEM reports free in a session like the tests' own."""
    session = dosbox.Session()
    step = session.run("MEM")
    session.start()
    found = re.search(rb"(\d+) *Kb free conventional", step.output() or b"")
    session.close()
    return int(found.group(1)) if found else None


SHORT_OF_MEMORY = b"Not enough memory for this program.\r\n"


def test_little_memory(exe_dir, host_datconv):
    """NESTBACK and DATCONV do their work with 40 KB free (LOADFIX takes
    the rest); with room for the program's image and little more (12 KB
    for NESTBACK, DATCONV's image and 1 KB) each says in one line that
    memory is short, ends with exit code 1 and changes nothing."""
    free = free_conventional_kb()
    if free is None or free < 64:
        report("memory: MEM reports the free conventional memory",
               ["MEM said nothing usable"])
        return
    work = tempfile.mkdtemp(prefix="dos-memory-")
    main, programs = version3_pair(3)
    for folder in ("WORK", "SHORT", "LINUX"):
        os.mkdir(os.path.join(work, folder))
        for name, data in (("MAIN.XX", main), ("PROGRAMS.XX", programs)):
            with open(os.path.join(work, folder, name), "wb") as handle:
                handle.write(data)
    os.mkdir(os.path.join(work, "NB"))
    shutil.copy(os.path.join(exe_dir, "NESTBACK.EXE"),
                os.path.join(work, "NB"))
    shutil.copy(os.path.join(exe_dir, "DATCONV.EXE"), work)
    session = dosbox.Session()
    session.mount("D", work)
    session.line("SET PATH=D:\\NB")
    datconv_short = (os.path.getsize(os.path.join(work, "DATCONV.EXE"))
                     + 1023) // 1024 + 1
    steps = {}
    for key, folder, nest_left, conv_left in (("work", "WORK", 40, 40),
                                              ("short", "SHORT", 12, datconv_short)):
        session.line("Z:\\LOADFIX -%d > NUL" % (free - nest_left))
        nest_steps = (session.run("NESTBACK", cwd="D:\\" + folder), session.run("CD"))
        session.line("Z:\\LOADFIX -f > NUL")
        session.line("Z:\\LOADFIX -%d > NUL" % (free - conv_left))
        steps[key] = nest_steps + (session.run("D:\\DATCONV", cwd="D:\\" + folder),)
        session.line("Z:\\LOADFIX -f > NUL")
    finished = session.start()
    linux = subprocess.run([host_datconv], cwd=os.path.join(work, "LINUX"),
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    nest, cd, conv = steps["work"]
    problems = [] if finished else ["DOSBox did not finish"]
    if (nest.exit_code(), nest.output()) != (0, b""):
        problems.append("NESTBACK: exit code %r, output %r"
                        % (nest.exit_code(), nest.output()))
    if cd.output() != b"D:\\NB\r\n":
        problems.append("NESTBACK left %r current" % cd.output())
    if (conv.exit_code(), (conv.output() or b"").replace(b"\r\n", b"\n")) != (
            linux.returncode, linux.stdout):
        problems.append("DATCONV: exit code %r, output %r; Linux %r, %r"
                        % (conv.exit_code(), conv.output(), linux.returncode,
                           linux.stdout))
    problems += compare_files(files_of(os.path.join(work, "LINUX")),
                              files_of(os.path.join(work, "WORK")))
    report("memory: NESTBACK and DATCONV at work with 40 KB free", problems)

    nest, cd, conv = steps["short"]
    problems = [] if finished else ["DOSBox did not finish"]
    for name, step in (("NESTBACK", nest), ("DATCONV", conv)):
        if (step.exit_code(), step.output()) != (1, SHORT_OF_MEMORY):
            problems.append("%s: exit code %r, output %r"
                            % (name, step.exit_code(), step.output()))
    if cd.output() != b"D:\\SHORT\r\n":
        problems.append("NESTBACK made %r current" % cd.output())
    if files_of(os.path.join(work, "SHORT")) != {"MAIN.XX": main,
                                                "PROGRAMS.XX": programs}:
        problems.append("DATCONV changed the files in D:\\SHORT")
    report("memory: with room for little more than the image one line and"
           " exit code 1, nothing done",
           problems)
    session.close()
    shutil.rmtree(work)


# ---------------------------------------------------------------- nestback

# Where copies of NESTBACK.EXE lie: drive letter -> directories below root
# ("" is the root itself).
NESTBACK_PLACES = {
    "D": ["WORK", "MENU"],
    "E": ["", "TOOLS"],
    "F": [""],
}
# Directories without the tool.
NESTBACK_EMPTY = {"D": ["WORK2", "WORK2\\SUB"], "E": ["EMPTY"], "F": ["X"]}

# (what the case shows, PATH or None for unset, start directory, the
# directory CD shows afterwards, exit code)
NESTBACK_CASES = [
    ("found in the current directory before PATH", "D:\\MENU", "D:\\WORK",
     "D:\\WORK", 0),
    ("PATH order: the first directory that holds it", "E:\\TOOLS;D:\\MENU",
     "D:\\WORK2", "E:\\TOOLS", 0),
    ("another drive", "D:\\MENU", "E:\\EMPTY", "D:\\MENU", 0),
    ("element with a closing backslash", "D:\\MENU\\", "E:\\EMPTY",
     "D:\\MENU", 0),
    ("element in lower case", "d:\\menu", "E:\\EMPTY", "D:\\MENU", 0),
    ("element with a slash", "D:/MENU", "F:\\X", "D:\\MENU", 0),
    ("drive-only element: the root of that drive", "E:", "D:\\WORK2",
     "E:\\", 0),
    ("root directory element", "F:\\", "D:\\WORK2", "F:\\", 0),
    ("relative element against the current directory", "..\\..\\MENU",
     "D:\\WORK2\\SUB", "D:\\MENU", 0),
    ("\"..\" components dropped", "D:\\WORK2\\..\\MENU", "E:\\EMPTY",
     "D:\\MENU", 0),
    ("closing semicolon adds nothing", "E:\\EMPTY;D:\\MENU;", "F:\\X",
     "D:\\MENU", 0),
    ("empty element is the current directory again", ";;E:\\TOOLS",
     "D:\\WORK2", "E:\\TOOLS", 0),
    ("not found: exit code 1, directory kept", "E:\\EMPTY;D:\\WORK2;F:\\X",
     "D:\\WORK2", "D:\\WORK2", 1),
    ("PATH unset and not in the current directory", None, "E:\\EMPTY",
     "E:\\EMPTY", 1),
]


def test_nestback(exe_dir):
    work = tempfile.mkdtemp(prefix="dos-nestback-")
    session = dosbox.Session()
    exe = os.path.join(exe_dir, "NESTBACK.EXE")
    # The copy that runs lies in no directory that any case searches.
    os.mkdir(os.path.join(session.control_folder, "BIN"))
    shutil.copy(exe, os.path.join(session.control_folder, "BIN"))
    for letter in sorted(set(NESTBACK_PLACES) | set(NESTBACK_EMPTY)):
        root = os.path.join(work, letter)
        os.mkdir(root)
        for sub in NESTBACK_EMPTY.get(letter, []):
            os.makedirs(os.path.join(root, *sub.split("\\")))
        for sub in NESTBACK_PLACES.get(letter, []):
            folder = os.path.join(root, sub)
            os.makedirs(folder, exist_ok=True)
            shutil.copy(exe, folder)
        session.mount(letter, root)
    steps = []
    for index, (name, path, start, _, _) in enumerate(NESTBACK_CASES):
        session.line("SET PATH=" + (path or ""))
        step = session.run("Y:\\BIN\\NESTBACK.EXE", cwd=start)
        session.line("SET PATH=Z:\\")
        session.line("CD > Y:\\CD%d.TXT" % index)
        steps.append(step)
    finished = session.start()
    for index, (name, path, start, expected, code) in enumerate(NESTBACK_CASES):
        problems = [] if finished else ["DOSBox did not finish"]
        cd_file = os.path.join(session.control_folder, "CD%d.TXT" % index)
        shown = None
        if os.path.exists(cd_file):
            with open(cd_file, "rb") as handle:
                shown = handle.read().decode("latin-1").strip()
        if shown != expected:
            problems.append("CD shows %r, expected %r" % (shown, expected))
        if steps[index].exit_code() != code:
            problems.append("exit code %r, expected %d"
                            % (steps[index].exit_code(), code))
        if steps[index].output():
            problems.append("printed %r" % steps[index].output())
        report("nestback: %s (PATH=%s, from %s)" % (name, path, start),
               problems)
    session.close()
    shutil.rmtree(work)


# ---------------------------------------------------------------- /?

# (program, where it runs, what its usage starts with, a line of it)
HELP_CASES = [
    ("DATCONV", "D:\\MENU", b"Menvox Datconv voor Menvox V4.00\r\n",
     b"DATCONV\r\n"),
    ("NESTBACK", "D:\\", b"Menvox Nestback for Menvox V4.00\r\n",
     b"NESTBACK\r\n"),
    ("PIXTAK", "D:\\", b"Menvox Pixtak for Menvox V4.00\r\n",
     b"PIXTAK <FILE>\r\n"),
    ("ICONLIB", "D:\\", b"Menvox Iconlib for Menvox V4.00\r\n",
     b"ICONLIB REMOVE [LIB] N...    take records out"),
]


def test_help(exe_dir):
    """A lone /? prints the usage and ends with 0, and nothing else happens:
    DATCONV runs beside a version 3 pair, NESTBACK with its home on PATH."""
    work = tempfile.mkdtemp(prefix="dos-help-")
    shell = os.path.join(work, "MENU")
    os.mkdir(shell)
    sample = bundled_sample()
    for file_name, data in sample.items():
        with open(os.path.join(shell, file_name), "wb") as handle:
            handle.write(data)
    session = dosbox.Session()
    session.mount("D", work)
    session.line("SET PATH=D:\\MENU")
    steps = []
    for index, (program, cwd, _, _) in enumerate(HELP_CASES):
        shutil.copy(os.path.join(exe_dir, program + ".EXE"), shell)
        steps.append(session.run("D:\\MENU\\%s.EXE /?" % program, cwd=cwd))
        session.line("CD > D:\\CD%d.TXT" % index)
    finished = session.start()
    for index, ((program, cwd, start, line), step) in enumerate(
            zip(HELP_CASES, steps)):
        problems = [] if finished else ["DOSBox did not finish"]
        output = step.output() or b""
        if not output.startswith(start) or line not in output:
            problems.append("output %r" % output)
        if step.exit_code() != 0:
            problems.append("exit code %r, expected 0" % step.exit_code())
        data = {name: bytes_ for name, bytes_ in files_of(shell).items()
                if not name.endswith(".EXE")}
        if data != sample:
            problems.append("the shell's files changed: %s" % sorted(data))
        with open(os.path.join(work, "CD%d.TXT" % index), "rb") as handle:
            shown = handle.read().decode("latin-1").strip()
        if shown != cwd:
            problems.append("CD shows %r afterwards, expected %r" % (shown, cwd))
        report("help: %s /? prints its usage and does nothing else" % program,
               problems)
    session.close()
    shutil.rmtree(work)


# ---------------------------------------------------------------- PNG

PNG_CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                          "..", "fuzz", "png_corpus")

# Larger images written by ImageMagick, when it is there: the whole side,
# windows that wrap, interlacing.
PNG_CONVERTS = [
    ("gradient 256x256 RGBA 16-bit",
     ["-size", "256x256", "gradient:#ff8000-#0040c0", "(", "-size", "256x256",
      "gradient:white-rgba(0,0,0,0)", "-rotate", "90", ")",
      "-compose", "CopyOpacity", "-composite"], "PNG64:"),
    ("logo 256x256 RGBA with transparency",
     ["logo:", "-resize", "256x256!", "-transparent", "white"], "PNG32:"),
    ("plasma 256x256 palette",
     ["-size", "256x256", "plasma:fractal", "-seed", "7", "-colors", "256"], "PNG8:"),
    ("plasma 100x90 RGBA interlaced",
     ["-size", "100x90", "plasma:fractal", "-seed", "3", "-interlace", "PNG"],
     "PNG32:"),
]


def png_file(width, height, colour_type, rows, wbits=15):
    """A PNG of 8-bit samples whose rows (filter byte first) are deflated
    with zlib at level 9 in a window of 2**wbits bytes."""
    def chunk(kind, body):
        return (len(body).to_bytes(4, "big") + kind + body
                + zlib.crc32(kind + body).to_bytes(4, "big"))
    packer = zlib.compressobj(9, zlib.DEFLATED, wbits)
    data = packer.compress(b"".join(rows)) + packer.flush()
    header = (width.to_bytes(4, "big") + height.to_bytes(4, "big")
              + bytes((8, colour_type, 0, 0, 0)))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", data)
            + chunk(b"IEND", b""))


def inflate_cases():
    """(description, PNG bytes) of streams that take the inflater's rarer
    ways: codes longer than its root tables, matches of one byte and of a
    few repeated, matches from far back in the window, a window of 512
    bytes, and such a stream cut short and damaged."""
    shuffle = random.Random(26)
    # Bytes of a steep distribution: the rarest have codes of up to 15 bits.
    skewed = [bytes([0]) + bytes(min(255, int(shuffle.expovariate(1 / 10.0)))
                                 for _ in range(128)) for _ in range(128)]
    # RGBA rows of skewed noise with runs of one value, short patterns
    # repeated and earlier rows copied whole: most matches at one distance
    # (four rows back), the rest spread out, so that some distance codes
    # are long as well.
    rows = []
    for y in range(128):
        row = bytearray(min(255, int(shuffle.expovariate(1 / 40.0))) for _ in range(512))
        kind = shuffle.random()
        if y >= 4 and kind < 0.5:
            row = bytearray(rows[-4][1:])
        elif y >= 1 and kind < 0.7:
            row = bytearray(rows[-shuffle.randint(1, y)][1:])
        for _ in range(6):
            at, length = shuffle.randrange(500), shuffle.randint(3, 300)
            if shuffle.random() < 0.5:
                row[at:at + length] = bytes([row[at]]) * length
            else:
                pattern = bytes(row[at:at + shuffle.randint(2, 7)])
                row[at:at + length] = (pattern * length)[:length]
        rows.append(bytes([0]) + bytes(row[:512]))
    matches = png_file(128, 128, 6, rows)
    small_window = png_file(128, 128, 6, rows, wbits=9)
    return [("skewed grey bytes, long literal codes", png_file(128, 128, 0, skewed)),
            ("runs, repeats and copied rows, RGBA", matches),
            ("the same in a window of 512 bytes", small_window),
            ("the same cut within its data", matches[:len(matches) * 2 // 3]),
            ("the same with a damaged byte", matches[:3000] + bytes([matches[3000] ^ 0x40])
             + matches[3001:])]


def png_inputs(folder):
    """(description, DOS name) of the PNG files written to folder."""
    inputs = []
    for description, data in inflate_cases():
        dos = "P%02d.PNG" % (len(inputs) + 1)
        with open(os.path.join(folder, dos), "wb") as handle:
            handle.write(data)
        inputs.append((description, dos))
    for name in sorted(os.listdir(PNG_CORPUS)):
        dos = "P%02d.PNG" % (len(inputs) + 1)
        shutil.copy(os.path.join(PNG_CORPUS, name), os.path.join(folder, dos))
        inputs.append((name, dos))
    if shutil.which("convert") is None:
        return inputs
    for description, options, prefix in PNG_CONVERTS:
        dos = "P%02d.PNG" % (len(inputs) + 1)
        subprocess.run(["convert"] + options + [prefix + os.path.join(folder, dos)],
                       check=True)
        inputs.append((description, dos))
    # The palette plasma cut short and with a damaged byte in its data.
    with open(os.path.join(folder, inputs[-2][1]), "rb") as handle:
        plasma = handle.read()
    for description, data in [
            ("plasma cut at half", plasma[:len(plasma) // 2]),
            ("plasma with a damaged byte", plasma[:2000] + bytes([plasma[2000] ^ 0x10])
             + plasma[2001:])]:
        dos = "P%02d.PNG" % (len(inputs) + 1)
        with open(os.path.join(folder, dos), "wb") as handle:
            handle.write(data)
        inputs.append((description, dos))
    return inputs


def test_png_decoder(exe_dir, host_png_decode):
    work = tempfile.mkdtemp(prefix="dos-png-")
    inputs = png_inputs(work)
    shutil.copy(os.path.join(exe_dir, "PNGDEC.EXE"), work)
    expected_folder = os.path.join(work, "host")
    os.mkdir(expected_folder)
    session = dosbox.Session()
    session.mount("D", work)
    steps = []
    # Each file whole (zlib's inflate) and by rows (our own inflate).
    ways = [("", ".OUT", "as the host build decodes it"),
            ("/S ", ".ROW", "by rows as the host build decodes it")]
    cases = [(description, dos, way) for description, dos in inputs for way in ways]
    for _, dos, (flag, suffix, _) in cases:
        out = dos.replace(".PNG", suffix)
        subprocess.run([host_png_decode] + flag.split() + [os.path.join(work, dos),
                                                           os.path.join(expected_folder, out)],
                       stdout=subprocess.DEVNULL, check=True)
        steps.append(session.run("PNGDEC %s%s %s" % (flag, dos, out), cwd="D:\\"))
    finished = session.start()
    for (description, dos, (_, suffix, how)), step in zip(cases, steps):
        out = dos.replace(".PNG", suffix)
        with open(os.path.join(expected_folder, out), "rb") as handle:
            expected = handle.read()
        got = None
        if os.path.exists(os.path.join(work, out)):
            with open(os.path.join(work, out), "rb") as handle:
                got = handle.read()
        problems = [] if finished else ["DOSBox did not finish"]
        if step.exit_code() != 0:
            problems.append("exit code %r, printed %r"
                            % (step.exit_code(), step.output()))
        if got != expected:
            problems.append("gave %r..., the host build %r..."
                            % (got[:24] if got else got, expected[:24]))
        report("png: %s (%s) %s, result %s"
               % (description, dos, how, expected.split(b" ")[0].decode()), problems)
    session.close()
    shutil.rmtree(work)


# ---------------------------------------------------------------- PIXTAK

def screen_rows(path):
    if not os.path.exists(path):
        return None
    with open(path, "rb") as handle:
        return handle.read().split(b"\r\n")


def test_pixtak_text_screen(exe_dir):
    """PIXTAK's failure message, written in graphics mode, is on the text
    screen afterwards when standard output is the console; redirected, the
    output is the message alone, byte for byte, and the screen stays
    empty. PIXTAK drops the keys typed before "Press any key..." appears,
    but not a break: a Ctrl+C put into the BIOS buffer ends the wait."""
    session = dosbox.Session()
    for exe in ("PIXTAK.EXE", "TXTPROBE.EXE"):
        shutil.copy(os.path.join(exe_dir, exe), session.control_folder)
    message = b"Cannot open icon file NOFILE.ICO."
    session.line("TXTPROBE BREAK")
    session.line("PIXTAK NOFILE.ICO")
    session.line("TXTPROBE DUMP CONSOLE.TXT")
    session.line("TXTPROBE BREAK")
    step = session.run("PIXTAK NOFILE.ICO")
    session.line("TXTPROBE DUMP REDIR.TXT")
    finished = session.start()
    console = screen_rows(os.path.join(session.control_folder, "CONSOLE.TXT"))
    redirected = screen_rows(os.path.join(session.control_folder, "REDIR.TXT"))
    problems = [] if finished else ["DOSBox did not finish"]
    if console is None or console[0] != message or any(console[1:]):
        problems.append("console: the text screen shows %r" % console)
    if step.output() != message:
        problems.append("redirected: output %r" % step.output())
    if step.exit_code() != 1:
        problems.append("redirected: exit code %r" % step.exit_code())
    if redirected is None or any(redirected):
        problems.append("redirected: the text screen shows %r" % redirected)
    report("pixtak: a failure's message stays on the text screen, only when"
           " standard output is the console", problems)
    session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe-dir", required=True)
    parser.add_argument("--host-datconv", required=True)
    parser.add_argument("--host-png-decode", required=True)
    parser.add_argument("--host-iconlib", required=True)
    parser.add_argument("--build-only", action="store_true",
                        help="only the checks of the executables themselves,"
                        " without DOSBox")
    args = parser.parse_args()
    test_instruction_set(args.exe_dir)
    test_string_addressing(args.exe_dir)
    if args.build_only:
        print("%d passed, %d failed" % (RESULTS["passed"], RESULTS["failed"]))
        return 1 if RESULTS["failed"] else 0
    test_runtime(args.exe_dir)
    test_break_hold(args.exe_dir)
    test_datconv(args.exe_dir, os.path.abspath(args.host_datconv))
    test_full_host_disk(args.exe_dir, os.path.abspath(args.host_datconv))
    test_datconv_options(args.exe_dir, os.path.abspath(args.host_datconv))
    test_nestback(args.exe_dir)
    test_help(args.exe_dir)
    run_iconlib_cases(args.exe_dir, os.path.abspath(args.host_iconlib), report)
    test_pixtak_text_screen(args.exe_dir)
    test_png_decoder(args.exe_dir, os.path.abspath(args.host_png_decode))
    test_little_memory(args.exe_dir, os.path.abspath(args.host_datconv))
    print("%d passed, %d failed" % (RESULTS["passed"], RESULTS["failed"]))
    return 1 if RESULTS["failed"] else 0


if __name__ == "__main__":
    sys.exit(main())
