"""What the programs' windows should show, drawn with Pillow straight from
the sample pictures, and the comparisons that find the ship in a
screenshot."""

import os

from PIL import Image, ImageChops

ASSETS = os.path.join(os.environ.get("SEA_SOURCE_DIR", "."), "assets")
WHITE = (255, 255, 255)

# seablit: the picture area and the ship's run on it.
BLIT_AREA = (8, 8, 326, 241)  # left, top, width, height in the client area
BLIT_SHIP_Y = 100
BLIT_STEP_SECONDS = 0.05

# seaslide: the two picture controls and the ship control's steps.
SLIDE_SEA_AT = (0, 8)
SLIDE_SEA_CONTROL = (329, 249)
SLIDE_SHIP_TOP = 96
SLIDE_SHIP_CONTROL = (169, 73)
SLIDE_FIRST_LEFT = -144
SLIDE_STEP = 10
SLIDE_STEP_SECONDS = 0.3


def load(name):
    return Image.open(os.path.join(ASSETS, name)).convert("RGB")


def key_mask(picture, key):
    """Opaque (255) wherever the picture's colour is not exactly key."""
    bands = [band.point(lambda v, k=k: 0 if v == k else 255)
             for band, k in zip(picture.split(), key)]
    return ImageChops.lighter(ImageChops.lighter(bands[0], bands[1]), bands[2])


class Keyed:
    """A picture to be drawn with one colour see-through."""

    def __init__(self, picture, key):
        self.picture = picture
        self.mask = key_mask(picture, key)

    def draw(self, target, x, y, clip=None):
        """Draws onto target at (x, y), inside clip (left, top, right, bottom) if given."""
        if clip is None:
            target.paste(self.picture, (x, y), self.mask)
            return
        left, top, right, bottom = clip
        part = (max(x, left), max(y, top), min(x + self.picture.width, right),
                min(y + self.picture.height, bottom))
        if part[0] >= part[2] or part[1] >= part[3]:
            return
        inside = (part[0] - x, part[1] - y, part[2] - x, part[3] - y)
        target.paste(self.picture.crop(inside), part[:2], self.mask.crop(inside))


# The bits of red, green and blue of each depth an X screen has in true
# colour.
CHANNEL_BITS = {15: (5, 5, 5), 16: (5, 6, 5), 24: (8, 8, 8), 30: (10, 10, 10)}


def quantized(picture, bits):
    """The picture as a screen of (red, green, blue) bits per channel shows
    it, each channel read back as 8 bits: its top bits, zeros below. The
    layer drops the low bits of a narrower channel and widens a wider one
    without loss."""
    table = []
    for channel in bits:
        keep = 0xFF & ~((1 << max(0, 8 - channel)) - 1)
        table += [value & keep for value in range(256)]
    return picture.point(table)


def first_difference(actual, expected):
    """None when the pictures are equal, else a sentence naming the first
    differing pixel (row by row) and both colours."""
    if actual.size != expected.size:
        return f"size {actual.size}, expected {expected.size}"
    box = ImageChops.difference(actual, expected).getbbox()
    if box is None:
        return None
    left, top, right, _ = box
    for x in range(left, right):
        if actual.getpixel((x, top)) != expected.getpixel((x, top)):
            return (f"first difference at ({x}, {top}): {actual.getpixel((x, top))}, "
                    f"expected {expected.getpixel((x, top))}")
    raise AssertionError("the difference's box has no difference in its top row")


class BlitScene:
    """seablit's picture area: the sea laid on a white picture of the area's
    size, and the ship keyed on its pixel (1, 1)."""

    def __init__(self, area_size=BLIT_AREA[2:]):
        self.sea = load("sea.bmp")
        ship = load("ship.bmp")
        self.ship = Keyed(ship, ship.getpixel((1, 1)))
        self.ship_width = ship.width
        self.area_width = area_size[0]
        self.background = Image.new("RGB", area_size, WHITE)
        self.background.paste(self.sea, (0, 0))

    def picture(self, ship_x):
        area = self.background.copy()
        self.ship.draw(area, ship_x, BLIT_SHIP_Y)
        return area

    def places(self):
        """Every place the ship takes in one crossing, left to right."""
        return range(-self.ship_width, self.area_width + 1)

    def find_ship(self, area, guess):
        """The ship's left edge in a screenshot of the area, trying the
        places nearest guess first; None when no place gives the picture."""
        for x in sorted(self.places(), key=lambda p: abs(p - guess)):
            if first_difference(area, self.picture(x)) is None:
                return x
        return None


class SlideScene:
    """seaslide's client area: the background colour, the sea control and
    over it the ship control, keyed on the picture's bottom-left pixel."""

    def __init__(self, client_size, background):
        sea = load("sea.bmp")
        ship = load("ship.bmp")
        self.ship = Keyed(ship, ship.getpixel((0, ship.height - 1)))
        self.base = Image.new("RGB", client_size, background)
        sea_x, sea_y = SLIDE_SEA_AT
        control = (sea_x, sea_y, sea_x + SLIDE_SEA_CONTROL[0], sea_y + SLIDE_SEA_CONTROL[1])
        self.base.paste(sea.crop((0, 0, min(sea.width, SLIDE_SEA_CONTROL[0]),
                                  min(sea.height, SLIDE_SEA_CONTROL[1]))), control[:2])

    def picture(self, left):
        client = self.base.copy()
        width, height = SLIDE_SHIP_CONTROL
        self.ship.draw(client, left, SLIDE_SHIP_TOP,
                       clip=(left, SLIDE_SHIP_TOP, left + width, SLIDE_SHIP_TOP + height))
        return client

    @staticmethod
    def first_pass():
        """The ship control's places from the start until its first jump back."""
        return range(SLIDE_FIRST_LEFT, 310, SLIDE_STEP)

    def find_ship(self, client, guess):
        for left in sorted(self.first_pass(), key=lambda p: abs(p - guess)):
            if first_difference(client, self.picture(left)) is None:
                return left
        return None
