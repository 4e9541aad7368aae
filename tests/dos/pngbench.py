#!/usr/bin/env python3
"""Times the inflate PNG decoder as built for DOS (PNGDEC.EXE) in DOSBox.

    pngbench.py --exe PNGDEC.EXE [--cycles 12000] [--runs 5]

DOSBox runs headless with the normal core at "cycles=fixed N" (12000 is
roughly a 486 at 33 MHz). Three 256x256 images written by ImageMagick are
decoded --runs times each, as is and with /S (the row decoder with its own
inflate and far window, reading the file as it goes), together with the
256x256 entry of an icon that convert writes with its automatic sizes;
PNGDEC reports the BIOS ticks of each decoding and this prints the median
per image in milliseconds, and checks that both ways wrote the same
result. A benchmark, not a test: the exit code is 1 only when the run
itself fails or the two ways differ.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import dosbox  # noqa: E402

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


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe", required=True, help="PNGDEC.EXE")
    parser.add_argument("--cycles", type=int, default=12000)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="pngbench-")
    shutil.copy(args.exe, os.path.join(folder, "PNGDEC.EXE"))
    session = dosbox.Session(
        settings={"cpu": {"core": "normal", "cycles": "fixed %d" % args.cycles}},
        timeout=300)
    session.mount("D", folder)
    steps = []
    for name, _, options, prefix in IMAGES:
        subprocess.run(["convert"] + options + [prefix + os.path.join(folder, name + ".PNG")],
                       check=True)
    icon = os.path.join(folder, "ICON.ICO")
    subprocess.run(["convert", "-size", "256x256", "logo:", "-resize", "256x256!",
                    "-transparent", "white", "-define",
                    "icon:auto-resize=256,128,64,48,32,16", icon], check=True)
    if not icon_entry_png(icon, os.path.join(folder, "ICON.PNG")):
        # The same image as the PNG entry another version would store.
        subprocess.run(["convert", icon + "[0]", "PNG32:" + os.path.join(folder, "ICON.PNG")],
                       check=True)
    images = IMAGES + [("ICON", "the 256x256 entry of convert's icon, RGBA", None, None)]
    runs_of = []
    for name, description, _, _ in images:
        for way, flag, out in (("zlib", "", "OUT"), ("rows", "/S ", "ROW")):
            runs_of.append((name, "%s (%s)" % (description, way), out))
            steps.append([session.run("PNGDEC %s%s.PNG %s.%s" % (flag, name, name, out),
                                      cwd="D:\\") for _ in range(args.runs)])
    finished = session.start()
    failed = not finished
    for name, _, _, _ in images:
        with open(os.path.join(folder, name + ".OUT"), "rb") as zlib_out, \
                open(os.path.join(folder, name + ".ROW"), "rb") as rows_out:
            if zlib_out.read() != rows_out.read():
                print("%s: the row decoder's result differs from zlib's" % name)
                failed = True
    for (name, description, out), runs in zip(runs_of, steps):
        ticks = []
        for step in runs:
            match = re.search(rb"(\d+) ticks", step.output() or b"")
            if step.exit_code() != 0 or match is None:
                failed = True
                continue
            ticks.append(int(match.group(1)))
        with open(os.path.join(folder, name + "." + out), "rb") as handle:
            result = handle.readline().split()[0].decode()
        size = os.path.getsize(os.path.join(folder, name + ".PNG"))
        if ticks:
            median = sorted(ticks)[len(ticks) // 2]
            print("%-8s %6d bytes, result %s: %5.0f ms per image (median of %d, "
                  "%d ticks) - %s" % (name, size, result, median * TICK_MS, len(ticks),
                                       median, description))
    session.close()
    shutil.rmtree(folder)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
