#!/usr/bin/env python3
"""Runs PIXBENCH.EXE in DOSBox at a fixed speed and prints its figure.

    pixbench.py --exe PIXBENCH.EXE [--cycles 12000] [--machine svga_s3]

DOSBox runs headless with the normal core at "cycles=fixed N" (12000 is
roughly a 486 at 33 MHz); PIXBENCH imports the icon files of the DOSBox
cases until ten seconds of BIOS ticks have passed and reports the time per
image. A benchmark, not a test: the exit code is 1 only when the run
itself fails.
"""

import argparse
import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import dosbox  # noqa: E402
import pixtak_dosbox  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe", required=True, help="PIXBENCH.EXE")
    parser.add_argument("--cycles", type=int, default=12000)
    parser.add_argument("--machine", default="svga_s3",
                        help="DOSBox machine type, i.e. the adapter")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="pixbench-")
    pixtak_dosbox.fixtures(folder)
    shutil.copy(args.exe, os.path.join(folder, "PIXBENCH.EXE"))
    session = dosbox.Session(
        settings={"cpu": {"core": "normal",
                          "cycles": "fixed %d" % args.cycles},
                  "dosbox": {"machine": args.machine}},
        timeout=300)
    session.mount("D", folder)
    step = session.run("PIXBENCH MIXED.ICO SCALED.ICO", cwd="D:\\")
    finished = session.start()
    output = (step.output() or b"").decode("latin-1").strip()
    code = step.exit_code()
    session.close()
    shutil.rmtree(folder, ignore_errors=True)
    print("PIXBENCH at cycles=fixed %d on %s: %s"
          % (args.cycles, args.machine, output or "no output"))
    return 0 if finished and code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
