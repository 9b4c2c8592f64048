"""The X server as a user and the public X tools see it: windows found by
class and name, their properties and places, screenshots, clicks and keys.

Everything goes through xdotool, xprop, xwininfo, xwd and wmctrl, apart
from the programs under test. Screenshots come back as Pillow images."""

import os
import re
import struct
import subprocess
import time

from PIL import Image

UTF8 = dict(os.environ, LC_ALL="C.UTF-8")


def run(*command):
    """The command's standard output; raises when it fails."""
    done = subprocess.run(command, env=UTF8, capture_output=True, check=False)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({done.returncode}): "
                           f"{done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def wait_for(what, probe, timeout=10.0, interval=0.05):
    """Polls probe() until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def windows_of_class(name):
    """Ids of the mapped windows whose WM_CLASS names the program."""
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", f"^{name}$"],
                          env=UTF8, capture_output=True, check=False)
    return [int(line) for line in done.stdout.split()]


def property_line(window, name):
    """xprop's line for one property, e.g. _NET_WM_NAME(UTF8_STRING) = "Form1"."""
    return run("xprop", "-id", str(window), name).decode().strip()


def utf8_name(window):
    """The window's _NET_WM_NAME, decoded, or None when it has none."""
    line = property_line(window, "_NET_WM_NAME")
    match = re.fullmatch(r'_NET_WM_NAME\(UTF8_STRING\) = "(.*)"', line)
    return match.group(1) if match else None


def window_class(window):
    """WM_CLASS as (instance, class), or None."""
    match = re.fullmatch(r'WM_CLASS\(STRING\) = "(.*)", "(.*)"', property_line(window, "WM_CLASS"))
    return (match.group(1), match.group(2)) if match else None


def transient_for(window):
    match = re.search(r"window id # (0x[0-9a-f]+)", property_line(window, "WM_TRANSIENT_FOR"))
    return int(match.group(1), 16) if match else None


def frame_extents(window):
    """(left, right, top, bottom) of the window manager's frame, zeros without one."""
    match = re.search(r"= (\d+), (\d+), (\d+), (\d+)", property_line(window, "_NET_FRAME_EXTENTS"))
    return tuple(int(n) for n in match.groups()) if match else (0, 0, 0, 0)


def geometry(window):
    """(x, y, width, height) of the window's client area on the screen."""
    info = run("xwininfo", "-id", str(window)).decode()

    def field(label):
        return int(re.search(label + r":\s+(-?\d+)", info).group(1))

    return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
            field("Width"), field("Height"))


def outer_rect(window):
    """(left, top, right, bottom) of the window with its frame, on the screen."""
    x, y, width, height = geometry(window)
    left, right, top, bottom = frame_extents(window)
    return (x - left, y - top, x + width + right, y + height + bottom)


def _channel_bits(mask):
    """Where a colour channel's bits lie in a pixel: (shift, count)."""
    shift = (mask & -mask).bit_length() - 1
    return shift, bin(mask).count("1")


def _to_8_bits(value, bits):
    """A channel of any width as 8 bits: its top 8, or its bits followed by
    zeros where it has fewer."""
    return value >> (bits - 8) if bits >= 8 else value << (8 - bits)


def _xwd_image(data):
    """A true-colour XWD dump as an RGB image, every channel as its top 8
    bits (a screen of fewer than 8 bits a channel gives its bits followed by
    zeros). An obscured window comes from xwd in 3-byte pixels, its rows as
    long as for 4-byte ones."""
    header_size, _version, pixmap_format, _depth, width, height = struct.unpack_from(">6I", data)
    fields = struct.unpack_from(">25I", data)
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    start = header_size + colours * 12
    pixels = data[start:start + bytes_per_line * height]
    raw_modes = {(32, 0): "BGRX", (32, 1): "XRGB", (24, 0): "BGR", (24, 1): "RGB"}
    raw_mode = raw_modes.get((bits_per_pixel, byte_order))
    if pixmap_format != 2 or bits_per_pixel not in (16, 24, 32) or 0 in masks:
        raise RuntimeError(f"xwd gave format {pixmap_format}, {bits_per_pixel} bits, "
                           f"masks {[hex(m) for m in masks]}: not true colour")
    if raw_mode and masks == (0xFF0000, 0xFF00, 0xFF):
        return Image.frombuffer("RGB", (width, height), pixels, "raw", raw_mode,
                                bytes_per_line, 1)
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    channels = [_channel_bits(mask) for mask in masks]
    rgb = bytearray()
    for y in range(height):
        row = pixels[y * bytes_per_line:]
        for x in range(width):
            value = int.from_bytes(row[x * step:(x + 1) * step], order)
            rgb += bytes(_to_8_bits((value >> shift) & ((1 << bits) - 1), bits)
                         for shift, bits in channels)
    return Image.frombytes("RGB", (width, height), bytes(rgb))


class Shot:
    """A screenshot and the moments between which it was taken."""

    def __init__(self, image, before, after):
        self.image = image
        self.before = before
        self.after = after

    @property
    def moment(self):
        return (self.before + self.after) / 2


def capture(window=None):
    """What the window's client area (or the whole screen) shows now."""
    before = time.monotonic()
    target = ["-id", str(window)] if window is not None else ["-root"]
    data = run("xwd", "-silent", *target)
    after = time.monotonic()
    return Shot(_xwd_image(data), before, after)


def capture_frame(window):
    """The window with its frame, cut from the whole screen."""
    return capture().image.crop(outer_rect(window))


def click(window, x, y):
    """A left click at (x, y) of the window's client area."""
    run("xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1")


def scroll(window, x, y, button, times):
    """Turns the wheel with the pointer at (x, y): button 5 down, 7 right."""
    run("xdotool", "mousemove", "--window", str(window), str(x), str(y),
        "click", "--repeat", str(times), "--delay", "20", str(button))


def press(window, key):
    """Gives the window the keyboard and presses key on it."""
    run("xdotool", "windowactivate", "--sync", str(window))
    run("xdotool", "key", key)


def close_through_window_manager(window):
    """Asks the window manager to close the window, as its close box does."""
    run("wmctrl", "-i", "-c", hex(window))


def is_mapped(window):
    done = subprocess.run(["xwininfo", "-id", str(window)], env=UTF8, capture_output=True,
                          check=False)
    return done.returncode == 0 and b"IsViewable" in done.stdout
