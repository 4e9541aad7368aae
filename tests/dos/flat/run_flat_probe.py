#!/usr/bin/env python3
"""The flat-mode entry on Bochs, which enforces segment limits in real mode.

    run_flat_probe.py --images build-dos

boots FLATPROB.IMG (the probe with the runtime's flat-mode entry) and
NOFLAT.IMG (the same probe without it) in Bochs without a window, and
compares what each reports on port E9h: the first must reach memory beyond
the 64 KB segment, below and above 1 MB, through every data segment
register; the second must fault at its first access there. Prints one line
per case; exit code 1 when any case failed.
"""

import argparse
import fcntl
import os
import shutil
import subprocess
import sys
import tempfile

FLAT_EXPECTED = (
    "real mode\n"
    "flat mode entered\n"
    "below 1 MB at 20000h, beyond the segment: DS ES ok, FS GS SS ok\n"
    "above 1 MB at 120000h, beyond the segment: DS ES ok, FS GS SS ok\n"
    "both places keep their bytes\n"
    "BIOS reports 27Fh KB\n"
    "done\n")

PLAIN_EXPECTED = (
    "real mode\n"
    "below 1 MB at 20000h, beyond the segment: fault: an offset beyond the"
    " segment limit\n")

# No window: the VNC display waits for no viewer (timeout=0). The Debian
# build of Bochs carries its debugger, which stops before the first
# instruction; the command file lets it go on.
CONFIGURATION = """\
megs: 32
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
floppya: 1_44={image}, status=inserted
boot: floppy
display_library: rfb, options="timeout=0"
port_e9_hack: enabled=1
log: {log}
panic: action=fatal
error: action=report
info: action=ignore
debug: action=ignore
clock: sync=none
speaker: enabled=0
sound: waveoutdrv=dummy, waveindrv=dummy, midioutdrv=dummy
"""


def probe_report(image, work, first_lines=("real mode\n", "virtual-8086 mode\n")):
    """What the probe wrote on port E9h from the first of first_lines on,
    or why there is nothing."""
    conf = os.path.join(work, "bochsrc")
    with open(conf, "w") as handle:
        handle.write(CONFIGURATION.format(
            image=os.path.abspath(image), log=os.path.join(work, "bochs.log")))
    commands = os.path.join(work, "commands")
    with open(commands, "w") as handle:
        handle.write("continue\nquit\n")
    # Two Bochs started at the same moment can take the same VNC port and
    # the later one then gives up on every port ("RFB could not bind any
    # port"), so the runs of this machine take turns.
    with open(os.path.join(tempfile.gettempdir(), "menvox-bochs-rfb.lock"),
              "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            done = subprocess.run(["bochs", "-q", "-f", conf, "-rc", commands],
                                  cwd=work, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=120)
        except subprocess.TimeoutExpired:
            return None, "Bochs did not end within two minutes"
    output = done.stdout.decode("latin-1")
    # The probe's lines stand between the debugger's first stop and Bochs'
    # own lines on the shutdown ("(0)..." from the debugger, a rule of "="
    # around the exit message).
    start = min([i for i in (output.find(line) for line in first_lines)
                 if i >= 0], default=-1)
    if start < 0:
        return None, "no report; Bochs said: %r" % output[-600:]
    lines = output[start:].splitlines(True)
    kept = []
    for line in lines:
        if line.startswith("(0)") or line.startswith("====="):
            break
        kept.append(line)
    return "".join(kept), None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--images", required=True,
                        help="folder with FLATPROB.IMG and NOFLAT.IMG")
    args = parser.parse_args()
    failed = 0
    for name, image, expected in (
            ("flat mode reaches memory beyond 64 KB and above 1 MB",
             "FLATPROB.IMG", FLAT_EXPECTED),
            ("without the flat-mode entry the first access beyond 64 KB"
             " faults", "NOFLAT.IMG", PLAIN_EXPECTED)):
        work = tempfile.mkdtemp(prefix="flat-probe-")
        report, problem = probe_report(os.path.join(args.images, image), work)
        shutil.rmtree(work, ignore_errors=True)
        if problem is None and report != expected:
            problem = "reported %r, expected %r" % (report, expected)
        if problem:
            failed += 1
            print("FAIL bochs: %s\n     %s" % (name, problem))
        else:
            print("ok   bochs: %s" % name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
