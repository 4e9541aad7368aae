"""PNG files of every colour type, bit depth and interlace for the DOS runs.

The pictures come from one RGBA pattern of colours across and down with an
alpha that runs through transparent, opaque and the levels around 128, so
that a decoder that drops the alpha, a channel, the low byte of 16-bit
samples or a pass of the interlace shows another picture. The rows take
the five filter types in turn, so that every filter is decoded.
"""

import struct
import zlib

GREY, RGB, PALETTE, GREY_ALPHA, RGBA = 0, 2, 3, 4, 6
CHANNELS = {GREY: 1, RGB: 3, PALETTE: 1, GREY_ALPHA: 2, RGBA: 4}

# Adam7: (first column, first row, column step, row step) of each pass.
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4),
         (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def picture(width, height):
    """Rows of (red, green, blue, alpha) at 16 bits a sample."""
    alphas = (0, 65535, 32639, 32896, 65535, 10280, 51400, 33153)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            row.append((x * 65535 // max(1, width - 1),
                        y * 65535 // max(1, height - 1),
                        ((x + y) % 7) * 65535 // 6,
                        alphas[(x // 5 + y // 3) % len(alphas)]))
        rows.append(row)
    return rows


def _palette_of(rows, bits):
    """A palette of at most 2^bits entries and each pixel's index: at 8
    bits three levels a channel and the pattern's seven alpha levels (189
    entries), at 4 bits two levels a channel, opaque or transparent."""
    levels = 2 if bits <= 4 else 3
    entries = {}
    indexed = []
    for row in rows:
        out = []
        for red, green, blue, alpha in row:
            key = tuple(round(c / 65535 * (levels - 1)) * 255 // (levels - 1)
                        for c in (red, green, blue))
            key += ((alpha >> 8) if bits > 4 else (255 if alpha >= 32768 else 0),)
            if key not in entries:
                entries[key] = len(entries)
            out.append(entries[key])
        indexed.append(out)
    if len(entries) > (1 << bits):
        raise ValueError("%d colours for %d bits" % (len(entries), bits))
    palette = sorted(entries, key=entries.get)
    return palette, indexed


def _samples(rows, colour_type, depth, indexed):
    """Each row's samples at the depth, before packing."""
    out = []
    for y, row in enumerate(rows):
        samples = []
        for x, (red, green, blue, alpha) in enumerate(row):
            grey = (red * 299 + green * 587 + blue * 114) // 1000
            if colour_type == PALETTE:
                samples.append(indexed[y][x])
                continue
            chosen = {GREY: (grey,), RGB: (red, green, blue),
                      GREY_ALPHA: (grey, alpha),
                      RGBA: (red, green, blue, alpha)}[colour_type]
            samples.extend(value >> (16 - depth) for value in chosen)
        out.append(samples)
    return out


def _pack(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    data = bytearray((len(samples) * depth + 7) // 8)
    for i, value in enumerate(samples):
        bit = i * depth
        data[bit // 8] |= value << (8 - depth - bit % 8)
    return bytes(data)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _filtered(lines, step):
    """The rows of one image (or pass) with the filter types in turn."""
    out = bytearray()
    previous = bytes(len(lines[0])) if lines else b""
    for number, line in enumerate(lines):
        kind = number % 5
        row = bytearray([kind])
        for i, value in enumerate(line):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            guess = (0, left, up, (left + up) // 2,
                     _paeth(left, up, corner))[kind]
            row.append((value - guess) & 0xFF)
        out += row
        previous = line
    return bytes(out)


def _chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png_file(width, height, colour_type, depth, interlaced=False):
    """The bytes of a PNG file of the pattern: palettes carry their alpha
    in a tRNS chunk."""
    rows = picture(width, height)
    palette, indexed = (_palette_of(rows, depth) if colour_type == PALETTE
                        else (None, None))
    samples = _samples(rows, colour_type, depth, indexed)
    per_pixel = CHANNELS[colour_type]
    step = max(1, per_pixel * depth // 8)
    if interlaced:
        raw = bytearray()
        for x0, y0, dx, dy in ADAM7:
            columns = range(x0, width, dx)
            lines = [_pack([s for x in columns
                            for s in samples[y][x * per_pixel:
                                                (x + 1) * per_pixel]], depth)
                     for y in range(y0, height, dy)]
            if columns and lines:
                raw += _filtered(lines, step)
    else:
        raw = _filtered([_pack(row, depth) for row in samples], step)
    body = _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth,
                                       colour_type, 0, 0, int(interlaced)))
    if palette is not None:
        body += _chunk(b"PLTE", b"".join(bytes(e[:3]) for e in palette))
        body += _chunk(b"tRNS", bytes(e[3] for e in palette))
    body += _chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    return b"\x89PNG\r\n\x1a\n" + body + _chunk(b"IEND", b"")
