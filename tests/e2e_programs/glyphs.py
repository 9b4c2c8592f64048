"""What a screenshot of text shows of its glyphs: the boxes a font draws for
a character it has no glyph for (.notdef), found as outlines of rectangles
in the ink, and where the ink lies."""



def ink_mask(image, area, darker_than=450):
    """The pixels of area (left, top, right, bottom) darker than the face
    around text: the sum of their channels under darker_than."""
    left, top, right, bottom = area
    return {(x, y) for y in range(top, bottom) for x in range(left, right)
            if sum(image.getpixel((x, y))[:3]) < darker_than}


def notdef_boxes(image, area, tallest_letter=8):
    """The hollow rectangles in the ink of area, of a glyph's size: an
    outline all ink with nothing inside and nothing right above or below
    it, as a font draws a character it has no glyph for (the boxes of
    several such characters side by side touch), as tall as a capital
    letter (tallest_letter) or taller: smaller ones are the counters of
    letters like o, and the hollows inside a CJK character have strokes
    above or below them. Each as (left, top, right, bottom)."""
    ink = ink_mask(image, area)
    found = []
    for x, y in sorted(ink):
        # The top edge from this corner, and the left one.
        widest = 0
        while (x + widest, y) in ink:
            widest += 1
        tallest = 0
        while (x, y + tallest) in ink:
            tallest += 1
        for width in range(3, min(widest, 16) + 1):
            for height in range(tallest_letter, min(tallest, 24) + 1):
                right, bottom = x + width - 1, y + height - 1
                around = sum((column, y - 1) in ink for column in range(x, right + 1)) + \
                    sum((column, bottom + 1) in ink for column in range(x, right + 1))
                if around <= 1 and \
                        all((right, row) in ink for row in range(y, bottom + 1)) and \
                        all((column, bottom) in ink for column in range(x, right + 1)) and \
                        not any((column, row) in ink for column in range(x + 1, right)
                                for row in range(y + 1, bottom)):
                    found.append((x, y, right + 1, bottom + 1))
    return found


def ink_bounds(image, area):
    """The rectangle holding the ink of area, or None."""
    ink = ink_mask(image, area)
    if not ink:
        return None
    xs = [x for x, _ in ink]
    ys = [y for _, y in ink]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1
