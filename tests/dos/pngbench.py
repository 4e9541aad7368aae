#!/usr/bin/env python3
"""Times the inflate PNG decoder as built for DOS (PNGDEC.EXE) in DOSBox.

    pngbench.py --exe PNGDEC.EXE [--cycles 12000] [--runs 5]
                [--host-png-decode PATH/png_decode_host] [--pieces]
                [--images FOLDER]

DOSBox runs headless with the normal core at "cycles=fixed N" (12000 is
roughly a 486 at 33 MHz). Three 256x256 images written by ImageMagick are
decoded --runs times each, as is and with /S (the row decoder with its own
inflate and far window, reading the file as it goes), together with the
256x256 entry of an icon that convert writes with its automatic sizes and
PIXBENCH's 256x256 PNG entry of noise (all literals, no filter, 180 KB);
PNGDEC reports the BIOS ticks of each decoding and this prints the median
per image in milliseconds (the row decoder's from the timer chip's
counter), and checks that both ways wrote the same result and, given the
host build of PNGDEC, the result the host build writes.

With --pieces PNGDEC /P times the row decoder's pieces on each image as
well (the medians of --runs runs, in ms): the file read, CRC-32,
Adler-32, each row filter over every row, the conversion to the sink and
the decoder whole; the filters are weighted by how many rows of the image
use each, and what the decoder spends besides is put down to inflate.

With --images the images are kept in FOLDER, and those already there are
used as they are: ImageMagick's plasma differs from run to run, so two
builds are compared on the same files only this way.

A benchmark, not a test: the exit code is 1 only when the run itself fails
or the results differ.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "svga_kit"))
import dosbox  # noqa: E402
import icon_files  # noqa: E402

TICK_MS = 1000.0 / 18.2065

IMAGES = [
    ("LOGO", "ImageMagick's logo, RGBA with transparency",
     ["logo:", "-resize", "256x256!", "-transparent", "white"], "PNG32:"),
    ("PLASMA", "plasma, RGBA, hardly compressible",
     ["-size", "128x128", "plasma:fractal", "-seed", "7", "-resize", "256x256"],
     "PNG32:"),
    ("PALETTE", "plasma in 256 colours, palette",
     ["-size", "256x256", "plasma:fractal", "-seed", "7", "-colors", "256"],
     "PNG8:"),
]


def icon_entry_png(icon_path, png_path):
    """Writes the PNG-compressed 256x256 entry of an icon file; False when
    the entry is a bitmap, as some versions of convert write it."""
    with open(icon_path, "rb") as handle:
        icon = handle.read()
    count = int.from_bytes(icon[4:6], "little")
    for i in range(count):
        entry = icon[6 + 16 * i:22 + 16 * i]
        size = int.from_bytes(entry[8:12], "little")
        offset = int.from_bytes(entry[12:16], "little")
        data = icon[offset:offset + size]
        if entry[0] == 0 and data[:4] == b"\x89PNG":
            with open(png_path, "wb") as handle:
                handle.write(data)
            return True
    return False


PIECES = ["read", "crc32", "adler32", "filter0", "filter1", "filter2", "filter3",
          "filter4", "convert", "decode"]


def filter_counts(png_path):
    """Rows of each filter type in a PNG that is not interlaced."""
    with open(png_path, "rb") as handle:
        data = handle.read()
    at, idat, header = 8, b"", None
    while at + 8 <= len(data):
        length = int.from_bytes(data[at:at + 4], "big")
        kind = data[at + 4:at + 8]
        if kind == b"IHDR":
            header = data[at + 8:at + 8 + 13]
        elif kind == b"IDAT":
            idat += data[at + 8:at + 8 + length]
        at += 12 + length
    width = int.from_bytes(header[0:4], "big")
    height = int.from_bytes(header[4:8], "big")
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[header[9]]
    row = 1 + (width * channels * header[8] + 7) // 8
    raw = zlib.decompress(idat)
    counts = [0] * 5
    for y in range(height):
        counts[raw[y * row]] += 1
    return counts, height


def report_pieces(name, folder, steps):
    runs = {piece: [] for piece in PIECES}
    for step in steps:
        for piece, micros in re.findall(rb"(\w+) (\d+) us", step.output() or b""):
            if piece.decode() in runs:
                runs[piece.decode()].append(int(micros) / 1000.0)
    median = {piece: sorted(v)[len(v) // 2] for piece, v in runs.items() if v}
    if len(median) != len(PIECES):
        print("%s: PNGDEC /P gave no figures" % name)
        return False
    counts, height = filter_counts(os.path.join(folder, name + ".PNG"))
    filters = sum(median["filter%d" % f] * counts[f] / height for f in range(5))
    pieces = median["read"] + median["crc32"] + median["adler32"] + filters + median["convert"]
    print("%-8s pieces (ms): read %.1f, CRC-32 %.1f, Adler-32 %.1f, filters %.1f "
          "(rows by filter %s; a whole image of each %s), conversion %.1f, inflate %.1f; "
          "decoder %.1f" % (name, median["read"], median["crc32"], median["adler32"], filters,
                            "/".join(str(c) for c in counts),
                            "/".join("%.1f" % median["filter%d" % f] for f in range(5)),
                            median["convert"], median["decode"] - pieces, median["decode"]))
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe", required=True, help="PNGDEC.EXE")
    parser.add_argument("--cycles", type=int, default=12000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--host-png-decode", help="the host build of PNGDEC")
    parser.add_argument("--pieces", action="store_true",
                        help="time the row decoder's pieces too")
    parser.add_argument("--images", metavar="FOLDER",
                        help="keep the images here, using those already made")
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="pngbench-")
    shutil.copy(args.exe, os.path.join(folder, "PNGDEC.EXE"))
    session = dosbox.Session(
        settings={"cpu": {"core": "normal", "cycles": "fixed %d" % args.cycles}},
        timeout=300)
    session.mount("D", folder)
    steps = []
    if args.images:
        os.makedirs(args.images, exist_ok=True)
    made = args.images or folder
    for name, _, options, prefix in IMAGES:
        path = os.path.join(made, name + ".PNG")
        if not os.path.exists(path):
            subprocess.run(["convert"] + options + [prefix + path], check=True)
    icon_png = os.path.join(made, "ICON.PNG")
    if not os.path.exists(icon_png):
        icon = os.path.join(folder, "ICON.ICO")
        subprocess.run(["convert", "-size", "256x256", "logo:", "-resize", "256x256!",
                        "-transparent", "white", "-define",
                        "icon:auto-resize=256,128,64,48,32,16", icon], check=True)
        if not icon_entry_png(icon, icon_png):
            # The same image as the PNG entry another version would store.
            subprocess.run(["convert", icon + "[0]", "PNG32:" + icon_png], check=True)
    noise_png = os.path.join(made, "NOISE.PNG")
    if not os.path.exists(noise_png):
        with open(noise_png, "wb") as handle:
            handle.write(icon_files.png_image(256, 256, 22)[4])
    if args.images:
        for name in [i[0] for i in IMAGES] + ["ICON", "NOISE"]:
            shutil.copy(os.path.join(made, name + ".PNG"), folder)
    images = IMAGES + [("ICON", "the 256x256 entry of convert's icon, RGBA", None, None),
                       ("NOISE", "PIXBENCH's noise, RGBA, hardly compressible", None, None)]
    runs_of = []
    for name, description, _, _ in images:
        for way, flag, out in (("zlib", "", "OUT"), ("rows", "/S ", "ROW")):
            runs_of.append((name, "%s (%s)" % (description, way), out))
            steps.append([session.run("PNGDEC %s%s.PNG %s.%s" % (flag, name, name, out),
                                      cwd="D:\\") for _ in range(args.runs)])
    piece_steps = []
    if args.pieces:
        piece_steps = [[session.run("PNGDEC /P %s.PNG" % name, cwd="D:\\")
                        for _ in range(args.runs)] for name, _, _, _ in images]
    finished = session.start()
    failed = not finished
    for name, _, _, _ in images:
        with open(os.path.join(folder, name + ".OUT"), "rb") as zlib_out, \
                open(os.path.join(folder, name + ".ROW"), "rb") as rows_out:
            rows = rows_out.read()
            if zlib_out.read() != rows:
                print("%s: the row decoder's result differs from zlib's" % name)
                failed = True
        if args.host_png_decode:
            host_out = os.path.join(folder, name + ".HST")
            subprocess.run([args.host_png_decode, os.path.join(folder, name + ".PNG"), host_out],
                           stdout=subprocess.DEVNULL, check=True)
            with open(host_out, "rb") as handle:
                if handle.read() != rows:
                    print("%s: the row decoder's result differs from the host build's" % name)
                    failed = True
    for (name, description, out), runs in zip(runs_of, steps):
        ticks = []
        for step in runs:
            match = re.search(rb"(\d+) ticks(?: (\d+) us)?", step.output() or b"")
            if step.exit_code() != 0 or match is None:
                failed = True
                continue
            ticks.append(int(match.group(1)) if match.group(2) is None
                         else int(match.group(2)) / 1000.0 / TICK_MS)
        with open(os.path.join(folder, name + "." + out), "rb") as handle:
            result = handle.readline().split()[0].decode()
        size = os.path.getsize(os.path.join(folder, name + ".PNG"))
        if ticks:
            median = sorted(ticks)[len(ticks) // 2]
            print("%-8s %6d bytes, result %s: %5.0f ms per image (median of %d, "
                  "%.1f ticks) - %s" % (name, size, result, median * TICK_MS, len(ticks),
                                         median, description))
    for (name, _, _, _), runs in zip(images, piece_steps):
        if not report_pieces(name, folder, runs):
            failed = True
    session.close()
    shutil.rmtree(folder)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
