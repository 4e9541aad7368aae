#!/usr/bin/env python3
"""Writes the benchmark's icons and runs pixtak_bench over them.

    pixtak_bench.py --exe build/tests/bench/pixtak_bench

The icons, one image each so that every figure is the turn of one image:
32x32 at 4 and at 8 bits (the shell's own size), 256x256 at 32 bits with
alpha, and a 256x256 PNG-compressed image. pixtak_bench prints the median
time per image of each, then the time per image of one round over all.
A benchmark, not a test: the exit code is that of pixtak_bench.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "dos", "pixtak"))

import icon_files  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe", required=True, help="pixtak_bench")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="pixtak-bench-")
    icons = [
        ("32x32-4bit.ico", icon_files.pattern_image(32, 32, 4, 1)),
        ("32x32-8bit.ico", icon_files.pattern_image(32, 32, 8, 2)),
        ("256x256-32bit.ico", icon_files.true_colour_image(256, 256, 32, 3)),
        ("256x256-png.ico", icon_files.png_image(256, 256, 4)),
    ]
    for name, image in icons:
        with open(os.path.join(folder, name), "wb") as handle:
            handle.write(icon_files.icon_file_bytes([image]))
    try:
        done = subprocess.run([os.path.abspath(args.exe)] + [n for n, _ in icons],
                              cwd=folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return done.returncode


if __name__ == "__main__":
    sys.exit(main())
