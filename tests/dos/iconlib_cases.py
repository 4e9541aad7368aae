"""ICONLIB.EXE in DOSBox against the Linux iconlib on the same libraries:
the lines of list and check, what repair and remove leave in the folder
(byte for byte) with their messages, and the BMP images of export. Used by
run_dos_tests.py."""

import os
import shutil
import subprocess
import tempfile

import dosbox


def record(n):
    """Record n (from 1): header 31, 31, pixels that differ by record, a
    band of background (255) whose width follows n."""
    pixels = bytearray()
    for i in range(1024):
        value = (n * 37 + i * (n % 5 + 1)) % 64
        if i % 32 < n % 7:
            value = 255
        pixels.append(value)
    return b"\x1f\x00\x1f\x00" + bytes(pixels)


def library(count):
    return b"".join(record(n) for n in range(1, count + 1))


def wrong_header():
    data = bytearray(library(5))
    data[3 * 1028 + 2] = 0x20
    return bytes(data)


# (what the case shows, the library's bytes, the command lines after
# "ICONLIB"); each case runs in a folder of its own, its commands in order.
CASES = [
    ("an empty library", b"", ["LIST", "CHECK", "EXPORT SHEET.BMP"]),
    ("one record", library(1), ["LIST", "CHECK", "EXPORT ONE.BMP 1", "REMOVE 1", "LIST"]),
    ("five records", library(5),
     ["list", "EXPORT SHEET.BMP", "EXPORT PART.BMP 5 2", "REMOVE 2 4", "LIST"]),
    ("300 records", library(300),
     ["LIST", "EXPORT SHEET.BMP", "REMOVE 1 150 151 300", "CHECK"]),
    ("1029 bytes", library(1) + b"x", ["LIST", "CHECK", "REMOVE 1", "REPAIR", "CHECK", "REPAIR"]),
    ("a wrong header word", wrong_header(), ["LIST", "CHECK", "EXPORT FOUR.BMP 4"]),
    ("numbers out of range", library(5),
     ["REMOVE 6", "REMOVE 0", "EXPORT X.BMP 9", "REMOVE 2X", "FROB"]),
    ("a PNG name", library(2), ["EXPORT X.PNG"]),
]


def files_of(folder):
    out = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as handle:
            out[name.upper()] = handle.read()
    return out


def run_iconlib_cases(exe_dir, host_iconlib, report):
    work = tempfile.mkdtemp(prefix="dos-iconlib-")
    dos_root = os.path.join(work, "dos")
    os.mkdir(dos_root)
    session = dosbox.Session()
    session.mount("D", dos_root)
    shutil.copy(os.path.join(exe_dir, "ICONLIB.EXE"), session.control_folder)
    planned = []
    for index, (name, data, commands) in enumerate(CASES):
        folder = "CASE%d" % index
        linux_dir = os.path.join(work, "linux", folder)
        os.makedirs(linux_dir)
        os.mkdir(os.path.join(dos_root, folder))
        for target in (linux_dir, os.path.join(dos_root, folder)):
            with open(os.path.join(target, "ICONLIB.XX"), "wb") as handle:
                handle.write(data)
        steps = [session.run("Y:\\ICONLIB.EXE " + command, cwd="D:\\" + folder)
                 for command in commands]
        planned.append((name, folder, linux_dir, commands, steps))
    finished = session.start()
    for name, folder, linux_dir, commands, steps in planned:
        problems = [] if finished else ["DOSBox did not finish"]
        for command, step in zip(commands, steps):
            linux = subprocess.run([host_iconlib] + command.split(), cwd=linux_dir,
                                   stdout=subprocess.PIPE)
            dos_output = step.output() or b""
            if b"\n" in dos_output.replace(b"\r\n", b""):
                problems.append("%s: a line end without CR" % command)
            expected = linux.stdout
            if command == "EXPORT X.PNG":
                # The one difference by design: no PNG encoder under DOS.
                expected = b"Cannot write PNG images here; name the image .bmp.\n"
                if os.path.exists(os.path.join(linux_dir, "X.PNG")):
                    os.remove(os.path.join(linux_dir, "X.PNG"))
            if dos_output.replace(b"\r\n", b"\n") != expected:
                problems.append("%s: output differs:\n  DOS   %r\n  Linux %r"
                                % (command, dos_output, expected))
            code = 1 if command == "EXPORT X.PNG" else linux.returncode
            if step.exit_code() != code:
                problems.append("%s: exit code %r on DOS, %r on Linux"
                                % (command, step.exit_code(), code))
        linux_files = files_of(linux_dir)
        # DOS cuts a name to 8.3 wherever it is used, so that "iconlib.tail"
        # is the file ICONLIB.TAI there.
        if "ICONLIB.TAIL" in linux_files:
            linux_files["ICONLIB.TAI"] = linux_files.pop("ICONLIB.TAIL")
        dos_files = files_of(os.path.join(dos_root, folder))
        for file_name in sorted(set(linux_files) | set(dos_files)):
            if linux_files.get(file_name) != dos_files.get(file_name):
                problems.append("%s differs: %s bytes on Linux, %s on DOS"
                                % (file_name, len(linux_files.get(file_name, b"")),
                                   len(dos_files.get(file_name, b""))
                                   if file_name in dos_files else "none"))
        report("iconlib: %s (%s)" % (name, ", ".join(commands)), problems)
    session.close()
    shutil.rmtree(work)
