#!/usr/bin/env python3
"""The virtual-8086 case on Bochs: our monitor runs a real-mode payload.

    run_v86_monitor.py --images build-dos

boots V86MON.IMG (tests/dos/v86/monitor.cpp with v86_payload.cpp behind
it) in Bochs without a window and checks what monitor and payload report on
port E9h, line by line, in order. Prints one line per fact shown; exit code
1 when any failed.
"""

import argparse
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "flat"))
from run_flat_probe import probe_report  # noqa: E402

HEX4 = "[0-9A-F]{4}"
# The block at 30000h from the payload's data segment a little above
# 10000h: beyond FFFFh.
BLOCK_OFFSET = "0001[0-9A-F]{4}h"


def far_copy(offset, count):
    return re.escape("far copy 3000:%s, %sh bytes: back ok, at its linear"
                     " place, edges kept" % (offset, count))


def limit_fault(access):
    return [re.escape(access) + BLOCK_OFFSET + re.escape(" (3000:0000)"),
            "monitor: #GP in virtual-8086 mode at 1000:" + HEX4 +
            re.escape(", error code 0000h, reflected as INT 0Dh"),
            re.escape("  faulted at that instruction")]


# What is shown, and the lines (regular expressions, whole lines) that show
# it, in the order of the run. The last line counts every INT the payload
# makes (one cursor move and 23 characters through INT 10h, one INT 12h),
# so a call the monitor failed to reflect, or reflected twice, shows there.
SHOWN = [
    ("the monitor enters protected mode and runs the payload in"
     " virtual-8086 mode", [
         re.escape("monitor: protected mode; the payload at 1000:0100 in"
                   " virtual-8086 mode, IOPL 3, every port open, INT n"
                   " reflected"),
         re.escape("virtual-8086 mode")]),
    ("the flat-mode entry reports V86 and changes no segment register", [
        re.escape("flat mode refused, DS ES FS GS SS as they were")]),
    ("BIOS calls are reflected: INT 12h answers, INT 10h writes the screen", [
        re.escape("INT 12h: 27Fh KB"),
        re.escape('screen row 12: "written through INT 10h"')]),
    ("the DOS build's far-block copies move data beyond the payload's"
     " segment and back", [
         far_copy("0000", "1000"), far_copy("0001", "0007"),
         far_copy("8003", "0FFD"), far_copy("F000", "1000"),
         far_copy("FFFD", "0003")]),
    ("32-bit offsets beyond FFFFh fault: #GP reaches the monitor at the"
     " access, which writes nothing",
     limit_fault("DS read at DS:") + limit_fault("DS write at DS:") +
     limit_fault("string store at ES:") +
     [re.escape("the block kept its bytes")]),
    ("the payload ends through the monitor, which reflected every INT once", [
        re.escape("done"),
        re.escape("monitor: the payload ended with INT 20h; reflected"
                  " INT 10h x24, INT 12h x1 and 3 faults as INT 0Dh")]),
]


def check(report):
    """(fact, problem or None) for each fact of SHOWN."""
    lines = report.splitlines()
    results = []
    at = 0
    for fact, patterns in SHOWN:
        problem = None
        for pattern in patterns:
            got = lines[at] if at < len(lines) else None
            at += 1
            if got is None or not re.fullmatch(pattern, got):
                problem = "line %d: %r, expected /%s/" % (at, got, pattern)
                break
        results.append((fact, problem))
    if at < len(lines):
        results.append(("nothing reported after the end",
                        "more lines: %r" % lines[at:]))
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--images", required=True,
                        help="folder with V86MON.IMG")
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="v86-monitor-")
    report, problem = probe_report(os.path.join(args.images, "V86MON.IMG"),
                                   work, first_lines=("monitor: ",))
    shutil.rmtree(work, ignore_errors=True)
    if problem:
        print("FAIL bochs v86: %s" % problem)
        return 1
    failed = 0
    for fact, problem in check(report):
        if problem:
            failed += 1
            print("FAIL bochs v86: %s\n     %s" % (fact, problem))
        else:
            print("ok   bochs v86: %s" % fact)
    if failed:
        print("     the report was:\n" + "".join(
            "       " + line for line in report.splitlines(True)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
