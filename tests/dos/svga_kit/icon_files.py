"""Small Windows icon files for the DOS runs of pixtak.

Each bitmap image is stored the classic way: a BITMAPINFOHEADER with twice
the height, a colour table of 2^bits entries (none at 16, 24 and 32 bits),
the XOR rows and then the AND mask rows, both from the bottom row up and
padded to whole 32-bit words. A PNG-compressed entry is a whole PNG file
in place of the bitmap. The pixels and the mask follow a pattern that
differs with the seed, so that every image of a file looks different on
the screen.
"""

import struct
import zlib


def pattern_image(width, height, bits, seed):
    """An image as (width, height, bits, colours, pixels, transparent)."""
    entries = 1 << bits
    colours = []
    for i in range(entries):
        colours.append(((i * 37 + seed * 11) & 0xFF,
                        (i * 91 + seed * 53) & 0xFF,
                        (i * 13 + seed * 29) & 0xFF))
    pixels = []
    transparent = []
    for y in range(height):
        for x in range(width):
            pixels.append((x * 3 + y * 5 + seed * 7 + (x * y) // 7) % entries)
            border = x in (0, width - 1) or y in (0, height - 1)
            hole = ((x // 4 + y // 3 + seed) % 5 == 0) and not border
            transparent.append(1 if hole else 0)
    return (width, height, bits, colours, pixels, transparent)


def true_colour_image(width, height, bits, seed):
    """A 16-, 24- or 32-bit image in the form pattern_image gives, its
    pixels (red, green, blue, alpha) tuples. At 32 bits the alpha runs
    through transparent, opaque and the levels just around 128, and the
    AND mask is a pattern of its own, so that an importer which takes the
    mask in place of the alpha shows another picture."""
    pixels = []
    transparent = []
    alphas = (0, 255, 127, 128, 255, 40, 200, 129)
    for y in range(height):
        for x in range(width):
            red = (x * 8 + seed * 40) & 0xFF
            green = (y * 8 + seed * 70) & 0xFF
            blue = ((x + y) * 5 + seed * 20) & 0xFF
            alpha = alphas[(x // 3 + y // 2 + seed) % len(alphas)] if bits == 32 else 0
            pixels.append((red, green, blue, alpha))
            transparent.append(1 if (x + 2 * y + seed) % 7 == 0 else 0)
    return (width, height, bits, [], pixels, transparent)


def _true_colour_rows_bottom_up(width, height, pixels, bits):
    stride = ((width * bits + 31) // 32) * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for red, green, blue, alpha in pixels[y * width:(y + 1) * width]:
            if bits == 16:
                row += struct.pack("<H", ((red >> 3) << 10) | ((green >> 3) << 5)
                                   | (blue >> 3))
            elif bits == 24:
                row += bytes((blue, green, red))
            else:
                row += bytes((blue, green, red, alpha))
        data += row + bytes(stride - len(row))
    return bytes(data)


def _png_chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data
            + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


def png_image(width, height, seed):
    """A PNG-compressed entry: an 8-bit RGBA PNG of the true-colour pattern,
    as (width, height, 32, None, png bytes, None)."""
    pixels = true_colour_image(width, height, 32, seed)[4]
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for red, green, blue, alpha in pixels[y * width:(y + 1) * width]:
            raw += bytes((red, green, blue, alpha))
    body = (b"\x89PNG\r\n\x1a\n"
            + _png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6,
                                              0, 0, 0))
            + _png_chunk(b"IDAT", zlib.compress(bytes(raw)))
            + _png_chunk(b"IEND", b""))
    return (width, height, 32, None, body, None)


def _rows_bottom_up(width, height, values, bits):
    stride = ((width * bits + 31) // 32) * 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytearray(stride)
        for x in range(width):
            value = values[y * width + x]
            bit = x * bits
            row[bit // 8] |= value << (8 - bits - bit % 8)
        data += row
    return bytes(data)


def _image_bytes(image):
    width, height, bits, colours, pixels, transparent = image
    if colours is None:
        return pixels  # a PNG entry, stored as it is
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, bits, 0,
                         0, 0, 0, 0, 0)
    table = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in colours)
    if bits >= 16:
        xor = _true_colour_rows_bottom_up(width, height, pixels, bits)
    else:
        xor = _rows_bottom_up(width, height, pixels, bits)
    mask = _rows_bottom_up(width, height, transparent, 1)
    return header + table + xor + mask


def icon_file_bytes(images):
    """The whole .ico file: ICONDIR, the entries, then the images in order."""
    bodies = [_image_bytes(image) for image in images]
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for image, body in zip(images, bodies):
        width, height, bits = image[0], image[1], image[2]
        out += struct.pack("<BBBBHHII", width & 0xFF, height & 0xFF,
                           (1 << bits) & 0xFF, 0, 1, bits, len(body), offset)
        offset += len(body)
    for body in bodies:
        out += body
    return bytes(out)


def image_offset(data, index):
    """dwImageOffset of directory entry index in the icon file data."""
    return struct.unpack_from("<I", data, 6 + 16 * index + 12)[0]


def with_bit_count(data, index, bits):
    """data with biBitCount of image index changed to bits."""
    out = bytearray(data)
    struct.pack_into("<H", out, image_offset(data, index) + 14, bits)
    return bytes(out)


def with_png_width(data, index, width):
    """data with the width in the IHDR of PNG entry index changed, its
    chunk checksum left as it was: a damaged header."""
    out = bytearray(data)
    struct.pack_into(">I", out, image_offset(data, index) + 16, width)
    return bytes(out)


def with_bytes_in_res(data, index, count):
    """data with dwBytesInRes of directory entry index set to count."""
    out = bytearray(data)
    struct.pack_into("<I", out, 6 + 16 * index + 8, count)
    return bytes(out)


def _mask_bits(mask):
    shift = 0
    while mask and not (mask >> shift) & 1:
        shift += 1
    bits = 0
    while (mask >> (shift + bits)) & 1:
        bits += 1
    return shift, bits


def _placed(value, mask):
    shift, bits = _mask_bits(mask)
    return (value >> (8 - bits)) << shift if bits else 0


def layout_image(width, height, bits, seed, header=40, masks=None,
                 with_mask=True, dir_size=None):
    """A 16- or 32-bit image of the true-colour pattern stored the later
    ways, as a raw entry: an info header of header bytes, with bitfields
    masks (red, green, blue, alpha) when masks is given (inside the header
    when it is longer than 40 bytes, else the first three after it), with
    or without the AND mask, and a directory size of its own (dir_size)."""
    pattern = true_colour_image(width, height, bits, seed)
    pixels, transparent = pattern[4], pattern[5]
    compression = 3 if masks else 0
    info = struct.pack("<IiiHHIIiiII", header, width, 2 * height, 1, bits,
                       compression, 0, 0, 0, 0, 0)
    if header > 40:
        info += struct.pack("<IIII", *(masks or (0, 0, 0, 0)))
        info = info[:header] + bytes(max(0, header - len(info)))
    elif masks:
        info += struct.pack("<III", *masks[:3])
    if masks:
        stride = ((width * bits + 31) // 32) * 4
        xor = bytearray()
        for y in range(height - 1, -1, -1):
            row = bytearray()
            for components in pixels[y * width:(y + 1) * width]:
                word = 0
                for value, mask in zip(components, masks):
                    word |= _placed(value, mask)
                row += word.to_bytes(4, "little")[:bits // 8]
            xor += row + bytes(stride - len(row))
    else:
        xor = _true_colour_rows_bottom_up(width, height, pixels, bits)
    body = info + bytes(xor)
    if with_mask:
        body += _rows_bottom_up(width, height, transparent, 1)
    shown = dir_size or (width, height)
    return (shown[0], shown[1], bits, None, body, None)


def short_table_image(width, height, bits, colours, seed):
    """A 4- or 8-bit pattern image whose colour table holds only colours
    entries (biClrUsed), its pixels reaching past the table, as a raw
    entry."""
    pattern = pattern_image(width, height, bits, seed)
    table = pattern[3][:colours]
    pixels = pattern[4]
    info = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, bits, 0, 0,
                       0, 0, colours, 0)
    body = (info + b"".join(struct.pack("BBBB", b, g, r, 0)
                            for r, g, b in table)
            + _rows_bottom_up(width, height, pixels, bits)
            + _rows_bottom_up(width, height, pattern[5], 1))
    return (width, height, bits, None, body, None)
