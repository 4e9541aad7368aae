#!/usr/bin/env python3
"""ICONLIB.EXE SHOW in DOSBox on a virtual X screen, against the Linux build.

A library of 300 records is shown by the Linux build's reference tool
(iconlib_reference: the same program on the software kit, writing the frame
at every key wait) and, on a machine type with a VESA BIOS and one with a
chipset of its own, by ICONLIB.EXE in DOSBox, shown on Xvfb. At each wait
the DOSBox window is captured until it equals the reference frame, then the
next paging key is typed into it; the run must end with exit code 0, no
output and the library unchanged. On machine=vgaonly it must end at once
with exit code 1 and one line.

    iconlib_dosbox.py --exe ICONLIB.EXE --reference iconlib_reference

A mismatch keeps the frames that differ as PNG files and names their
folder. Exit code 0 when every machine agrees.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import dosbox  # noqa: E402
import pixtak_dosbox as screens  # noqa: E402  (Xvfb, window capture)

MACHINES = ["svga_s3", "svga_et4000"]
# PgDn, PgDn, PgUp, Esc: xdotool's names and what the console delivers.
KEYS = [("Next", [0, 81]), ("Next", [0, 81]), ("Prior", [0, 73]),
        ("Escape", [27])]
WAIT_TIMEOUT = 30.0
NO_SCREEN = b"Cannot show the records: no screen of 640x480 with 256 colours.\r\n"


def library(count=300):
    out = bytearray()
    for n in range(1, count + 1):
        out += b"\x1f\x00\x1f\x00"
        out += bytes(255 if i % 32 < n % 7 else (n * 37 + i * (n % 5 + 1)) % 64
                     for i in range(1024))
    return bytes(out)


def reference_frames(tool, work, data):
    folder = os.path.join(work, "linux")
    frames = os.path.join(work, "frames")
    os.mkdir(folder)
    os.mkdir(frames)
    with open(os.path.join(folder, "ICONLIB.XX"), "wb") as handle:
        handle.write(data)
    script = "/".join(",".join(str(c) for c in codes) for _, codes in KEYS)
    done = subprocess.run([tool, frames, script, "show"], cwd=folder,
                          stdout=subprocess.PIPE)
    if done.returncode != 0:
        raise RuntimeError("iconlib_reference: exit code %d" % done.returncode)
    expected = []
    for wait in range(len(KEYS)):
        with open(os.path.join(frames, "frame-%d.ppm" % wait), "rb") as handle:
            expected.append(handle.read()[-screens.FRAME_BYTES:])
    return expected


def run_on_machine(machine, exe, expected, data, work, keep):
    failures = []
    folder = os.path.join(work, "dos-" + machine)
    os.mkdir(folder)
    shutil.copy(exe, os.path.join(folder, "ICONLIB.EXE"))
    with open(os.path.join(folder, "ICONLIB.XX"), "wb") as handle:
        handle.write(data)
    settings = {"sdl": {"output": "surface", "windowresolution": "original"},
                "render": {"scaler": "none", "aspect": "false"},
                "dosbox": {"machine": machine}}
    session = dosbox.Session(settings=settings, headless=False, timeout=120)
    session.mount("D", folder)
    step = session.run("ICONLIB SHOW", cwd="D:\\")
    done = threading.Event()
    finished = []

    def run_session():
        finished.append(session.start())
        done.set()

    thread = threading.Thread(target=run_session)
    thread.start()
    window = screens.find_window(time.time() + 60, done)
    if window is None:
        failures.append("%s: no DOSBox window appeared" % machine)
    else:
        for wait, (key, _) in enumerate(KEYS):
            deadline = time.time() + WAIT_TIMEOUT
            shot = b""
            while time.time() < deadline and not done.is_set():
                shot = screens.capture(window)
                if shot == expected[wait]:
                    break
                time.sleep(0.2)
            if shot != expected[wait]:
                stem = os.path.join(keep, "%s-wait%d" % (machine, wait))
                screens.save_png(expected[wait], stem + "-expected.png")
                if len(shot) == screens.FRAME_BYTES:
                    screens.save_png(shot, stem + "-dosbox.png")
                failures.append("%s: wait %d shows another screen (%d pixels"
                                " differ)" % (machine, wait,
                                              screens.differing_pixels(
                                                  shot, expected[wait])))
            screens.run(["xdotool", "key", "--window", window, key])
    thread.join()
    if not (finished and finished[0]):
        failures.append("%s: the DOSBox session timed out" % machine)
    if (step.exit_code(), step.output()) != (0, b""):
        failures.append("%s: exit code %r, output %r" % (machine, step.exit_code(),
                                                         step.output()))
    with open(os.path.join(folder, "ICONLIB.XX"), "rb") as handle:
        if handle.read() != data:
            failures.append("%s: the library changed" % machine)
    session.close()
    return failures


def run_without_svga(exe, work, data):
    folder = os.path.join(work, "vgaonly")
    os.mkdir(folder)
    shutil.copy(exe, os.path.join(folder, "ICONLIB.EXE"))
    with open(os.path.join(folder, "ICONLIB.XX"), "wb") as handle:
        handle.write(data)
    finished, code, output = screens.headless_run("vgaonly", folder, "ICONLIB SHOW")
    if (finished, code, output) != (True, 1, NO_SCREEN):
        return ["machine=vgaonly: finished, exit code, output %r"
                % ((finished, code, output),)]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe", required=True, help="ICONLIB.EXE")
    parser.add_argument("--reference", required=True,
                        help="the Linux build's iconlib_reference")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="iconlib-dosbox-")
    keep = os.path.join(work, "mismatches")
    os.mkdir(keep)
    data = library()
    expected = reference_frames(os.path.abspath(args.reference), work, data)
    failures = []
    server, display = screens.start_xvfb()
    os.environ["DISPLAY"] = display
    try:
        for machine in MACHINES:
            failures.extend(run_on_machine(machine, args.exe, expected, data,
                                           work, keep))
    finally:
        server.terminate()
        server.wait()
    failures.extend(run_without_svga(args.exe, work, data))
    for failure in failures:
        print("FAIL " + failure)
    if failures and os.listdir(keep):
        print("frames that differ are kept in " + keep)
    else:
        shutil.rmtree(work, ignore_errors=True)
    if not failures:
        print("iconlib show in DOSBox: %d screens as on Linux on %s; on vgaonly"
              " one line and exit code 1" % (len(KEYS), ", ".join(MACHINES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
