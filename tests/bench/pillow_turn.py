#!/usr/bin/env python3
"""pixtak's turn of every image of icon files, scripted with Pillow in one
process, as the yardstick of pixtak_bench:

    pillow_turn.py FILE...

Per image: open the file, take the image as RGBA, scale it to 32x32, lay
it over the background, reduce it to the fixed palette and append the
result to a library file, synced to the disk as pixtak's append is. The output is that of pixtak_bench: per file
the median over 15 batches of the time per image, then the time per image
of one round over all files.
"""

import os
import sys
import tempfile
import time

from PIL import Image

BATCHES = 15
BATCH_SECONDS = 0.02
RAMPS = ((64, 0, 0, 1), (96, 1, 1, 1), (128, 1, 1, 0),
         (160, 1, 2, 1), (192, 2, 2, 1), (224, 2, 1, 1))


def fixed_palette():
    """The tools' fixed palette (six-bit DAC values), scaled to eight bits."""
    table = [0] * 768
    for r in range(4):
        for g in range(4):
            for b in range(4):
                table[3 * (16 * r + 4 * g + b):][:3] = [21 * r * 4, 21 * g * 4, 21 * b * 4]
    for first, *rules in RAMPS:
        for k in range(32):
            for c, rule in enumerate(rules):
                value = 0 if rule == 0 else ((2 * k) if rule == 1 else (-2 * k)) & 0xFF
                table[3 * (first + k) + c] = (value * 4) & 0xFF
    image = Image.new("P", (1, 1))
    image.putpalette(table)
    return image


def turn_file(path, palette, background, library):
    """One turn of every image of the file; the number of images."""
    with Image.open(path) as icon:
        sizes = sorted(icon.ico.sizes()) if hasattr(icon, "ico") else [icon.size]
        for size in sizes:
            image = icon.ico.getimage(size) if hasattr(icon, "ico") else icon
            rgba = image.convert("RGBA").resize((32, 32), Image.NEAREST)
            composed = Image.alpha_composite(background, rgba).convert("RGB")
            reduced = composed.quantize(palette=palette, dither=Image.Dither.NONE)
            library.write(reduced.tobytes())
            library.flush()
            # pixtak puts every record on the disk before its next question;
            # the yardstick's turn does the same.
            os.fsync(library.fileno())
    return len(sizes)


def main():
    if len(sys.argv) < 2:
        sys.stderr.write("usage: pillow_turn.py FILE...\n")
        return 2
    palette = fixed_palette()
    background = Image.new("RGBA", (32, 32), (168, 168, 168, 255))
    folder = tempfile.mkdtemp(prefix="pillow_turn_")
    library_path = os.path.join(folder, "iconlib.xx")
    round_us, round_images = 0.0, 0
    for path in sys.argv[1:]:
        with open(library_path, "ab") as library:
            per_round = turn_file(path, palette, background, library)
        figures = []
        for _ in range(BATCHES):
            images, start = 0, time.perf_counter()
            elapsed = 0.0
            with open(library_path, "ab") as library:
                while elapsed < BATCH_SECONDS:
                    images += turn_file(path, palette, background, library)
                    elapsed = time.perf_counter() - start
            figures.append(elapsed * 1e6 / images)
            os.remove(library_path)
        figures.sort()
        median = figures[len(figures) // 2]
        print("%s us_per_image %.1f" % (path, median))
        round_us += median * per_round
        round_images += per_round
    print("total us_per_image %.1f (%d images a round)" % (round_us / round_images, round_images))
    os.rmdir(folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
