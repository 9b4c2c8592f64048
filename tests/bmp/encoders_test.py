"""Holds the reader against two independent BMP encoders and decoders.

Pictures are written by ImageMagick's convert and by Pillow in every BMP form
they can write, decoded by the tool that wrote them, and decoded by us
through bmpcheck; the pixels must be the same. Each case also checks, from
bmpcheck's description, that the file has the form the case is about.

Neither tool writes info headers of other sizes than Windows' nor OS/2 2.x's
64-byte header, so such files are made here from the tools' 40-byte ones by
giving them a longer header, and held against a tool that reads them.

The environment names bmpcheck (BMPCHECK). Fails (never skips) when
convert or Pillow is missing.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

try:
    from PIL import Image
except ImportError:
    sys.exit("encoders_test: Pillow is missing (Debian package python3-pil; tools/setup.sh installs it)")

CONVERT = shutil.which("convert")
if CONVERT is None:
    sys.exit("encoders_test: ImageMagick's convert is missing (tools/setup.sh installs it)")

WIDTH, HEIGHT = 37, 23  # odd, so rows of every depth need padding

TWELVE = [(200, 30, 40), (10, 200, 60), (0, 0, 255), (250, 250, 0), (0, 0, 0), (255, 255, 255),
          (128, 64, 32), (30, 100, 200), (90, 90, 90), (240, 120, 10), (15, 220, 220), (160, 0, 160)]


def make_sources(folder):
    """A picture of many colours and one of twelve, as PPM files."""
    many = Image.new("RGB", (WIDTH, HEIGHT))
    few = Image.new("RGB", (WIDTH, HEIGHT))
    for y in range(HEIGHT):
        for x in range(WIDTH):
            many.putpixel((x, y), ((x * 7 + y * 3) % 256, (x * x + y * 11) % 256, (y * y * 5 + x) % 256))
            few.putpixel((x, y), TWELVE[(x // 3 + y // 2) % len(TWELVE)])
    sources = {"many": os.path.join(folder, "many.ppm"), "few": os.path.join(folder, "few.ppm")}
    many.save(sources["many"])
    few.save(sources["few"])
    return sources


def read_ppm(data):
    """(width, height, RGB bytes) of a binary PPM with maxval 255."""
    fields, position = [], 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        start = position
        while not data[position:position + 1].isspace():
            position += 1
        fields.append(data[start:position])
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not a P6 picture of maxval 255")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[position + 1:position + 1 + width * height * 3]
    return width, height, pixels


# name, source, convert arguments, output prefix, form the file must have.
# ARGB4444 is left out: ImageMagick widens 4-bit channels to 240 at most
# (15 becomes 0xF0, not 0xFF), so the 4-bit channels are held against
# hand-made files in bmp_test instead.
IMAGEMAGICK_CASES = [
    ("im_24_info", "many", ["-type", "TrueColor"], "BMP3:", "24 bits per pixel, uncompressed, bottom-up, 40-byte header"),
    ("im_24_core", "many", ["-type", "TrueColor"], "BMP2:", "24 bits per pixel, uncompressed, bottom-up, 12-byte header"),
    ("im_24_v5", "many", ["-type", "TrueColor"], "BMP:", "24 bits per pixel, uncompressed, bottom-up, 124-byte header"),
    ("im_32_info", "many", ["-alpha", "set", "-define", "bmp3:alpha=true"], "BMP3:",
     "32 bits per pixel, uncompressed, bottom-up, 40-byte header"),
    ("im_32_fields_v5", "many", ["-alpha", "set", "-define", "bmp:subtype=ARGB8888"], "BMP:",
     "32 bits per pixel, bit fields 0x00FF0000 0x0000FF00 0x000000FF, bottom-up, 124-byte header"),
    ("im_16_565", "many", ["-define", "bmp:subtype=RGB565"], "BMP:",
     "16 bits per pixel, bit fields 0x0000F800 0x000007E0 0x0000001F, bottom-up"),
    ("im_16_555", "many", ["-define", "bmp:subtype=RGB555"], "BMP:",
     "16 bits per pixel, bit fields 0x00007C00 0x000003E0 0x0000001F, bottom-up"),
    ("im_8_palette", "many", ["-type", "palette", "-compress", "none"], "BMP3:", "8 bits per pixel, uncompressed"),
    ("im_8_core", "many", ["-type", "palette"], "BMP2:", "8 bits per pixel, uncompressed, bottom-up, 12-byte header"),
    ("im_8_grey", "many", ["-colorspace", "gray", "-type", "palette", "-compress", "none"], "BMP3:",
     "8 bits per pixel, uncompressed"),
    ("im_rle8", "many", ["-type", "palette", "-compress", "RLE"], "BMP3:", "8 bits per pixel, RLE8"),
    ("im_rle8_few_colours", "few", ["-type", "palette", "-compress", "RLE"], "BMP3:", "8 bits per pixel, RLE8"),
    ("im_4_palette", "few", ["-type", "palette", "-compress", "none"], "BMP3:", "4 bits per pixel, uncompressed"),
    ("im_4_core", "few", ["-type", "palette"], "BMP2:", "4 bits per pixel, uncompressed, bottom-up, 12-byte header"),
    ("im_1_bilevel", "many", ["-type", "bilevel"], "BMP3:", "1 bit per pixel, uncompressed"),
]

# name, source, Pillow mode ("P" and a colour count: quantized), form.
PILLOW_CASES = [
    ("pil_24", "many", "RGB", "24 bits per pixel, uncompressed"),
    ("pil_32", "many", "RGBA", "32 bits per pixel, uncompressed"),
    ("pil_8_grey", "many", "L", "8 bits per pixel, uncompressed"),
    ("pil_8_palette", "many", "P256", "8 bits per pixel, uncompressed"),
    ("pil_8_few_colours", "few", "P12", "8 bits per pixel, uncompressed"),
    ("pil_1", "many", "1", "1 bit per pixel, uncompressed"),
]


# The 24 bytes of the OS/2 2.x header past the 40 it shares with Windows':
# units, reserved, recording (bottom-up), rendering (error diffusion), its two
# parameters, colour encoding (RGB) and the writer's own value.
OS2_FIELDS = struct.pack("<HHHHIIII", 0, 0, 0, 1, 10, 20, 0, 0xDEADBEEF)


def with_header_size(data, size, fields_past_40=b""):
    """A BMP file of a 40-byte header given a header of size bytes instead:
    the 40 bytes, then fields_past_40 and zeros; the tables and rows follow
    it and the offset moves with them."""
    old_size, = struct.unpack_from("<I", data, 14)
    if old_size != 40:
        raise ValueError(f"the tool wrote a {old_size}-byte header, not 40")
    offset, = struct.unpack_from("<I", data, 10)
    header = (struct.pack("<I", size) + data[18:54] + fields_past_40).ljust(size, b"\0")[:size]
    rest = data[54:]
    return b"BM" + struct.pack("<IHHI", 14 + size + len(rest), 0, 0, offset - 40 + size) + header + rest


# name, source, how the tool writes the 40-byte file (convert arguments and
# prefix, or a Pillow mode), header size, fields past 40, who decodes the
# longer file ("original": no tool reads it, so the tool's decoding of the
# 40-byte file stands), form. ImageMagick 6 reads the colour table after a
# 64-byte header as 3-byte entries, so only Pillow decodes OS/2's indexed
# pictures; Pillow reads no info header but Windows' and OS/2's sizes.
LONGER_HEADER_CASES = [
    ("os2_8_palette", "many", (["-type", "palette", "-compress", "none"], "BMP3:"), 64, OS2_FIELDS, "pillow",
     "8 bits per pixel, uncompressed, bottom-up, 64-byte OS/2 header"),
    ("os2_4_palette", "few", (["-type", "palette", "-compress", "none"], "BMP3:"), 64, OS2_FIELDS, "pillow",
     "4 bits per pixel, uncompressed, bottom-up, 64-byte OS/2 header"),
    ("os2_1", "many", "1", 64, OS2_FIELDS, "pillow", "1 bit per pixel, uncompressed, bottom-up, 64-byte OS/2 header"),
    ("os2_8_few_colours", "few", "P12", 64, OS2_FIELDS, "pillow",
     "8 bits per pixel, uncompressed, bottom-up, 64-byte OS/2 header"),
    ("os2_rle8", "many", (["-type", "palette", "-compress", "RLE"], "BMP3:"), 64, OS2_FIELDS, "pillow",
     "8 bits per pixel, RLE8, bottom-up, 64-byte OS/2 header"),
    ("os2_24_pillow", "many", "RGB", 64, OS2_FIELDS, "pillow",
     "24 bits per pixel, uncompressed, bottom-up, 64-byte OS/2 header"),
    ("os2_24_imagemagick", "many", (["-type", "TrueColor"], "BMP3:"), 64, OS2_FIELDS, "imagemagick",
     "24 bits per pixel, uncompressed, bottom-up, 64-byte OS/2 header"),
    ("os2_32", "many", "RGBA", 64, OS2_FIELDS, "pillow",
     "32 bits per pixel, uncompressed, bottom-up, 64-byte OS/2 header"),
    ("info_44_8_palette", "many", (["-type", "palette", "-compress", "none"], "BMP3:"), 44, b"", "imagemagick",
     "8 bits per pixel, uncompressed, bottom-up, 44-byte header"),
    ("info_100_rle8", "few", (["-type", "palette", "-compress", "RLE"], "BMP3:"), 100, b"", "imagemagick",
     "8 bits per pixel, RLE8, bottom-up, 100-byte header"),
    ("info_100_24", "many", "RGB", 100, b"", "imagemagick",
     "24 bits per pixel, uncompressed, bottom-up, 100-byte header"),
    ("info_300_4_palette", "few", (["-type", "palette", "-compress", "none"], "BMP3:"), 300, b"", "original",
     "4 bits per pixel, uncompressed, bottom-up, 300-byte header"),
]


def encode_imagemagick(source, arguments, prefix, target):
    subprocess.run([CONVERT, source, *arguments, prefix + target], check=True)


def decode_imagemagick(path):
    ppm = subprocess.run([CONVERT, path, "-alpha", "off", "-depth", "8", "ppm:-"],
                         check=True, capture_output=True).stdout
    return read_ppm(ppm)


def encode_pillow(source, mode, target):
    picture = Image.open(source)
    if mode.startswith("P"):
        picture = picture.quantize(int(mode[1:]))
    else:
        picture = picture.convert(mode)
    picture.save(target, "BMP")


def decode_pillow(path):
    with Image.open(path) as picture:
        rgb = picture.convert("RGB")
        return rgb.width, rgb.height, rgb.tobytes()


def decode_ours(bmpcheck, path, folder):
    ppm_path = os.path.join(folder, "ours.ppm")
    run = subprocess.run([bmpcheck, path, ppm_path], capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError("bmpcheck failed: " + run.stderr.strip())
    with open(ppm_path, "rb") as ppm:
        return run.stdout.strip(), read_ppm(ppm.read())


def first_difference(ours, theirs):
    width, height, mine = ours
    their_width, their_height, their_pixels = theirs
    if (width, height) != (their_width, their_height):
        return f"size {width} x {height}, the tool's {their_width} x {their_height}"
    for i in range(0, len(their_pixels), 3):
        if mine[i:i + 3] != their_pixels[i:i + 3]:
            x, y = (i // 3) % width, (i // 3) // width
            return f"first difference at ({x}, {y}): #{mine[i:i + 3].hex()}, the tool's #{their_pixels[i:i + 3].hex()}"
    if len(mine) != len(their_pixels):
        return f"{len(mine)} bytes of pixels, the tool's {len(their_pixels)}"
    return None


def check(name, path, form, decode, bmpcheck, folder, reference_path=None):
    try:
        description, ours = decode_ours(bmpcheck, path, folder)
    except AssertionError as failure:
        return f"{name}: {failure}"
    if form not in description:
        return f"{name}: the file is '{description}', the case is about '{form}'"
    difference = first_difference(ours, decode(reference_path or path))
    return f"{name}: {difference}" if difference else None


def check_longer_header(case, sources, bmpcheck, folder):
    name, source, encoding, size, fields, decoder, form = case
    original = os.path.join(folder, name + "_40.bmp")
    if isinstance(encoding, str):
        encode_pillow(sources[source], encoding, original)
        original_decode = decode_pillow
    else:
        encode_imagemagick(sources[source], encoding[0], encoding[1], original)
        original_decode = decode_imagemagick
    path = os.path.join(folder, name + ".bmp")
    with open(original, "rb") as written, open(path, "wb") as longer:
        longer.write(with_header_size(written.read(), size, fields))
    if decoder == "original":
        return check(name, path, form, original_decode, bmpcheck, folder, reference_path=original)
    decode = decode_pillow if decoder == "pillow" else decode_imagemagick
    return check(name, path, form, decode, bmpcheck, folder)


class Encoders(unittest.TestCase):
    """Each case: the file has the form it is about, and we decode it as the
    tool that wrote it (or the tool that reads it) does."""

    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.folder = cls.scratch.name
        cls.sources = make_sources(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def setUp(self):
        self.bmpcheck = os.environ.get("BMPCHECK")
        self.assertTrue(self.bmpcheck, "the environment names no bmpcheck (BMPCHECK)")

    def test_imagemagick_pictures(self):
        for name, source, arguments, prefix, form in IMAGEMAGICK_CASES:
            with self.subTest(name):
                path = os.path.join(self.folder, name + ".bmp")
                encode_imagemagick(self.sources[source], arguments, prefix, path)
                self.assertIsNone(check(name, path, form, decode_imagemagick, self.bmpcheck,
                                        self.folder))

    def test_pillow_pictures(self):
        for name, source, mode, form in PILLOW_CASES:
            with self.subTest(name):
                path = os.path.join(self.folder, name + ".bmp")
                encode_pillow(self.sources[source], mode, path)
                self.assertIsNone(check(name, path, form, decode_pillow, self.bmpcheck,
                                        self.folder))

    def test_pictures_given_longer_headers(self):
        for case in LONGER_HEADER_CASES:
            with self.subTest(case[0]):
                self.assertIsNone(check_longer_header(case, self.sources, self.bmpcheck,
                                                      self.folder))


if __name__ == "__main__":
    unittest.main()
