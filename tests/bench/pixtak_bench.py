#!/usr/bin/env python3
"""Writes the benchmark's icons and runs pixtak_bench over them.

    pixtak_bench.py --exe build/tests/bench/pixtak_bench

The icons, one image each so that every figure is the turn of one image:
32x32 at 4 and at 8 bits (the shell's own size), 256x256 at 32 bits with
alpha, and two 256x256 PNG-compressed images: one drawn as icons are
(about 10 KB), and one of the bitmap's pattern, which hardly compresses
(180 KB), as the worst case of the decoding; a 16x16 PNG-compressed image
alone and with 1 MB behind it in its file, whose times must agree; and,
where ImageMagick is there, the six-size icon it writes by default (a
256x256 PNG entry, then bitmaps of 128 to 16 pixels). pixtak_bench prints
the median time per image of each, then the time per image of one round
over all.

    pixtak_bench.py --exe build/tests/bench/pixtak_bench --pillow 9

runs pixtak_bench and the same turn scripted with Pillow (pillow_turn.py,
under Debian's /usr/bin/python3 with python3-pil) alternately, nine times
each, and prints per icon the median of each and how many times faster
pixtak is. A benchmark, not a test: the exit code is that of the last run.

    pixtak_bench.py --write-icons --folder /dev/shm

only writes the icons into a new folder there and prints its name, for
inflate_bench (which times the inflates on their PNG entries).
"""

import argparse
import os
import re
import statistics
import shutil
import subprocess
import sys
import struct
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "dos", "svga_kit"))

import icon_files  # noqa: E402


def _paeth(left, up, up_left):
    estimate = left + up - up_left
    to_left, to_up, to_up_left = abs(estimate - left), abs(estimate - up), abs(estimate - up_left)
    if to_left <= to_up and to_left <= to_up_left:
        return left
    return up if to_up <= to_up_left else up_left


def art_png_image(side):
    """A PNG-compressed entry drawn as icons are: a shaded disc with a soft
    edge on a transparent ground, every row Paeth-filtered as image editors
    save them; it compresses as such icons do (about 10 KB at 256x256)."""
    centre, radius = (side - 1) / 2.0, side * 0.45
    rows = []
    for y in range(side):
        row = bytearray()
        for x in range(side):
            distance = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            alpha = max(0, min(255, int((radius - distance) * 64)))
            light = max(0, min(255, int(255 - distance * 180 / side - (x + y) * 40 / side)))
            row += bytes((light, light // 2 + 60, 255 - light // 3, alpha))
        rows.append(row)
    raw = bytearray()
    previous = bytearray(side * 4)
    for row in rows:
        raw.append(4)
        for i, value in enumerate(row):
            left = row[i - 4] if i >= 4 else 0
            up_left = previous[i - 4] if i >= 4 else 0
            raw.append((value - _paeth(left, previous[i], up_left)) & 0xFF)
        previous = row
    body = (b"\x89PNG\r\n\x1a\n"
            + icon_files._png_chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0))
            + icon_files._png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + icon_files._png_chunk(b"IEND", b""))
    return (side, side, 32, None, body, None)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe", help="pixtak_bench")
    parser.add_argument("--pillow", type=int, default=0, metavar="RUNS",
                        help="alternate RUNS runs each with the Pillow turn")
    parser.add_argument("--folder", metavar="DIR",
                        help="make the icons and the library in DIR (a RAM disk keeps"
                             " the sync's cost out of the figures)")
    parser.add_argument("--write-icons", action="store_true",
                        help="only write the icons, print their folder and keep it (for"
                             " inflate_bench)")
    args = parser.parse_args()
    if not args.exe and not args.write_icons:
        parser.error("--exe is needed to run the benchmark")

    folder = tempfile.mkdtemp(prefix="pixtak-bench-", dir=args.folder)
    if args.folder:
        # Both turns make their libraries in a directory of their own under
        # TMPDIR.
        os.environ["TMPDIR"] = os.path.abspath(args.folder)
    icons = [
        ("32x32-4bit.ico", icon_files.pattern_image(32, 32, 4, 1)),
        ("32x32-8bit.ico", icon_files.pattern_image(32, 32, 8, 2)),
        ("256x256-32bit.ico", icon_files.true_colour_image(256, 256, 32, 3)),
        ("256x256-png-art.ico", art_png_image(256)),
        ("256x256-png-noise.ico", icon_files.png_image(256, 256, 4)),
    ]
    for name, image in icons:
        with open(os.path.join(folder, name), "wb") as handle:
            handle.write(icon_files.icon_file_bytes([image]))
    small_png = icon_files.icon_file_bytes([icon_files.png_image(16, 16, 5)])
    tails = [("16x16-png.ico", b""), ("16x16-png-1mb-after.ico", bytes(1024 * 1024))]
    for name, tail in tails:
        with open(os.path.join(folder, name), "wb") as handle:
            handle.write(small_png + tail)
    icons += [(name, None) for name, _ in tails]
    names = [n for n, _ in icons]
    if shutil.which("convert"):
        # A drawn disc on a transparent ground, as ImageMagick's default icon.
        subprocess.run(["convert", "-size", "256x256", "radial-gradient:#3a6-none",
                        "-define", "icon:auto-resize=256,128,64,48,32,16",
                        "six-sizes.ico"], cwd=folder, check=True)
        names.append("six-sizes.ico")
    if args.write_icons:
        print(folder)
        return 0
    try:
        if not args.pillow:
            return subprocess.run([os.path.abspath(args.exe)] + names, cwd=folder).returncode
        return alternate(args, folder, names)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def figures_of(output):
    """{file: us per image} from the lines pixtak_bench and pillow_turn print."""
    found = {}
    for line in output.splitlines():
        match = re.match(r"(\S+) us_per_image ([0-9.]+)", line)
        if match:
            found[os.path.basename(match.group(1))] = float(match.group(2))
    return found


def alternate(args, folder, names):
    commands = {"pixtak": [os.path.abspath(args.exe)] + names,
                "pillow": ["/usr/bin/python3", os.path.join(HERE, "pillow_turn.py")] + names}
    runs = {"pixtak": [], "pillow": []}
    returncode = 0
    for _ in range(args.pillow):
        for kind, command in commands.items():
            done = subprocess.run(command, cwd=folder, capture_output=True, text=True)
            returncode = done.returncode
            if returncode != 0:
                sys.stderr.write(done.stderr)
                return returncode
            runs[kind].append(figures_of(done.stdout))
    print("%-24s %12s %12s %8s" % ("icon", "pixtak us", "Pillow us", "ratio"))
    for name in names + ["total"]:
        ours = statistics.median(run[name] for run in runs["pixtak"])
        theirs = statistics.median(run[name] for run in runs["pillow"])
        print("%-24s %12.1f %12.1f %7.1fx" % (name, ours, theirs, theirs / ours))
    return returncode

if __name__ == "__main__":
    sys.exit(main())
