#!/usr/bin/env python3
"""Runs PIXBENCH.EXE in DOSBox at a fixed speed and prints its figure.

    pixbench.py --exe PIXBENCH.EXE [--cycles 12000] [--machine svga_s3]
                [--small] [--pieces KITBENCH.EXE]

DOSBox runs headless with the normal core at "cycles=fixed N" (12000 is
roughly a 486 at 33 MHz); PIXBENCH imports the icon files of the DOSBox
cases (images of 16 to 64 pixels, in two files), then the same images 21
to one file, one 256x256 image at 32 bits (whose alpha makes its mask), one
at 24 bits (whose mask is read from the file beside its rows), one 256x256
PNG-compressed image of noise (hardly compressible, 180 KB), one drawn as
icons are (a disc of soft edges, Paeth rows, 17 KB), and one 16x16
PNG-compressed image alone and with
1 MB behind it in its file (whose read must not grow with what follows),
each until ten seconds of BIOS ticks have passed, and reports the time per
image for each. --small runs the first two alone (the images of 16 to 64
pixels); --pieces runs KITBENCH.EXE over the two files of the first as well
and prints where the time of their turn goes, piece by piece, and the
floors of the kit's pieces, and without --small the pieces of each 256x256
image's turn as well. A benchmark, not a test: the exit code is 1 only
when a run itself fails.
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
import icon_files  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "bench"))
import pixtak_bench  # noqa: E402  (the drawn PNG of the Linux bench)
import pixtak_dosbox  # noqa: E402

RUNS = [("images of 16 to 64 pixels", "MIXED.ICO SCALED.ICO"),
        ("the same images three times over in one file", "ONEFILE.ICO"),
        ("a 256x256 image at 32 bits", "BIG32.ICO"),
        ("a 256x256 image at 24 bits, its mask stored", "BIG24.ICO"),
        ("a 256x256 PNG-compressed image", "PNG256.ICO"),
        ("a 256x256 PNG entry drawn as icons are", "PNGART.ICO"),
        ("a 16x16 PNG-compressed image", "PNG16.ICO"),
        ("the same with 1 MB behind it in the file", "PNGTAIL.ICO")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe", required=True, help="PIXBENCH.EXE")
    parser.add_argument("--cycles", type=int, default=12000)
    parser.add_argument("--machine", default="svga_s3",
                        help="DOSBox machine type, i.e. the adapter")
    parser.add_argument("--small", action="store_true",
                        help="only the images of 16 to 64 pixels")
    parser.add_argument("--pieces", metavar="KITBENCH.EXE",
                        help="the turn's pieces and the kit's floors too")
    args = parser.parse_args()
    runs = RUNS[:2] if args.small else RUNS

    folder = tempfile.mkdtemp(prefix="pixbench-")
    pixtak_dosbox.fixtures(folder)
    # The seven images of MIXED.ICO and SCALED.ICO, 21 to a file: all
    # but the first draw only what differs from the screen before.
    p = icon_files.pattern_image
    seven = [p(32, 32, 4, 1), p(16, 16, 8, 2), p(48, 48, 1, 3), p(40, 40, 8, 4),
             p(64, 64, 4, 5), p(24, 24, 8, 6), p(33, 33, 1, 7)]
    with open(os.path.join(folder, "ONEFILE.ICO"), "wb") as handle:
        handle.write(icon_files.icon_file_bytes(seven * 3))
    with open(os.path.join(folder, "BIG32.ICO"), "wb") as handle:
        handle.write(icon_files.icon_file_bytes(
            [icon_files.true_colour_image(256, 256, 32, 21)]))
    with open(os.path.join(folder, "BIG24.ICO"), "wb") as handle:
        handle.write(icon_files.icon_file_bytes(
            [icon_files.true_colour_image(256, 256, 24, 24)]))
    with open(os.path.join(folder, "PNG256.ICO"), "wb") as handle:
        handle.write(icon_files.icon_file_bytes(
            [icon_files.png_image(256, 256, 22)]))
    with open(os.path.join(folder, "PNGART.ICO"), "wb") as handle:
        handle.write(icon_files.icon_file_bytes([pixtak_bench.art_png_image(256)]))
    small_png = icon_files.icon_file_bytes([icon_files.png_image(16, 16, 23)])
    with open(os.path.join(folder, "PNG16.ICO"), "wb") as handle:
        handle.write(small_png)
    # The entry's stated size stays the PNG's; a megabyte follows it.
    with open(os.path.join(folder, "PNGTAIL.ICO"), "wb") as handle:
        handle.write(small_png + bytes(1024 * 1024))
    shutil.copy(args.exe, os.path.join(folder, "PIXBENCH.EXE"))
    session = dosbox.Session(
        settings={"cpu": {"core": "normal",
                          "cycles": "fixed %d" % args.cycles},
                  "dosbox": {"machine": args.machine}},
        timeout=300)
    session.mount("D", folder)
    steps = [session.run("PIXBENCH " + files, cwd="D:\\")
             for _, files in runs]
    pieces = []
    if args.pieces:
        shutil.copy(args.pieces, os.path.join(folder, "KITBENCH.EXE"))
        # The small images, and without --small each 256x256 image alone.
        for what, files in [RUNS[0]] + ([] if args.small else RUNS[2:6]):
            pieces.append((what, session.run("KITBENCH " + files, cwd="D:\\")))
    finished = session.start()
    failed = not finished
    for (what, _), step in zip(runs, steps):
        output = (step.output() or b"").decode("latin-1").strip()
        failed = failed or step.exit_code() != 0
        print("PIXBENCH at cycles=fixed %d on %s, %s: %s"
              % (args.cycles, args.machine, what, output or "no output"))
    for what, step in pieces:
        failed = failed or step.exit_code() != 0
        print("KITBENCH at cycles=fixed %d on %s, %s:\n%s"
              % (args.cycles, args.machine, what,
                 (step.output() or b"").decode("latin-1").strip()))
    session.close()
    shutil.rmtree(folder, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
