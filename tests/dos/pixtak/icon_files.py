"""Small Windows icon files for the DOS runs of pixtak.

Each image is stored the classic way: a BITMAPINFOHEADER with twice the
height, a colour table of 2^bits entries, the XOR rows and then the AND
mask rows, both from the bottom row up and padded to whole 32-bit words.
The pixels and the mask follow a pattern that differs with the seed, so
that every image of a file looks different on the screen.
"""

import struct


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
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, bits, 0,
                         0, 0, 0, 0, 0)
    table = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in colours)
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
