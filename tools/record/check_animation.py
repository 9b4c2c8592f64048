"""Checks an animated WebP picture against the frames it was made from:

    check_animation.py PICTURE INTERVAL_MS MAX_BYTES FRAME...

Played tick by tick (a frame shown for n intervals counts n times), the
picture must give exactly the frames, in order, looping forever, and be
smaller than MAX_BYTES. Exits 1 naming the first fault."""

import os
import sys

from PIL import Image, ImageChops


def ticks(picture, interval):
    """The picture's frames as RGB images, one per interval shown."""
    shown = []
    for index in range(picture.n_frames):
        picture.seek(index)
        picture.load()
        duration = picture.info.get("duration", 0)
        if duration <= 0 or duration % interval:
            raise AssertionError(f"frame {index} lasts {duration} ms, not a multiple of {interval}")
        shown += [picture.convert("RGB")] * (duration // interval)
    return shown


def check(path, interval, max_bytes, frames):
    size = os.path.getsize(path)
    if size >= max_bytes:
        raise AssertionError(f"{size} bytes, not under {max_bytes}")
    with Image.open(path) as picture:
        if picture.format != "WEBP" or picture.info.get("loop") != 0:
            raise AssertionError("not a WebP picture looping forever")
        shown = ticks(picture, interval)
    if len(shown) != len(frames):
        raise AssertionError(f"{len(shown)} ticks long, expected {len(frames)}")
    for tick, (actual, frame) in enumerate(zip(shown, frames)):
        with Image.open(frame) as expected:
            box = ImageChops.difference(actual, expected.convert("RGB")).getbbox()
        if box:
            raise AssertionError(f"tick {tick} differs from {frame} within {box}")


def main():
    path, interval, max_bytes, *frames = sys.argv[1:]
    try:
        check(path, int(interval), int(max_bytes), frames)
    except AssertionError as fault:
        sys.exit(f"{path}: {fault}")


if __name__ == "__main__":
    main()
