"""A Wayland compositor as a user and the public tools see it: windows
found in sway's tree by program and title, their sizes, screenshots taken
with grim, keys typed with wtype, closing through sway.

Places and sizes in sway's tree are in the compositor's units, the
programs' own; grim's screenshots are in output pixels, SEA_E2E_SCALE of
them to a unit each way, and are given in both."""

import io
import json
import os
import subprocess
import time

from PIL import Image

from xscreen import Shot, run, wait_for  # noqa: F401  (shared with the X tests)


def scale():
    """The output's scale as sway has it now: a test may change it."""
    return int(json.loads(run("swaymsg", "-t", "get_outputs"))[0]["scale"])


def views():
    """Every window in sway's tree, as sway describes it."""
    found = []

    def walk(node):
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            if child.get("pid"):
                found.append(child)
            walk(child)

    walk(json.loads(run("swaymsg", "-t", "get_tree")))
    return found


def windows_of(pid):
    return [view for view in views() if view["pid"] == pid]


def window(pid, title):
    """The program's window of that title, or None."""
    for view in windows_of(pid):
        if view["name"] == title:
            return view
    return None


def content_rect(view):
    """(x, y, width, height) of the window's own surface, in units, without
    the compositor's frame."""
    outer, inner = view["rect"], view["window_rect"]
    return (outer["x"] + inner["x"], outer["y"] + inner["y"], inner["width"], inner["height"])


def client_size(view):
    """The window's size in units."""
    _, _, width, height = content_rect(view)
    return width, height


def current(view):
    """The window as sway describes it now: the compositor may have moved
    it since it was first found."""
    for now in views():
        if now["id"] == view["id"]:
            return now
    raise AssertionError(f"the window {view['name']!r} is gone")


def capture_pixels(view):
    """What the window shows now, in output pixels, from a screenshot of the
    whole output, taken while the window stayed in one place."""
    for _ in range(10):
        place = content_rect(current(view))
        before = time.monotonic()
        data = run("grim", "-t", "ppm", "-")
        after = time.monotonic()
        if content_rect(current(view)) == place:
            break
    screen = Image.open(io.BytesIO(data)).convert("RGB")
    x, y, width, height = (side * scale() for side in place)
    return Shot(screen.crop((x, y, x + width, y + height)), before, after)


def capture(view):
    """What the window shows now, a pixel for each unit: at a scale of N
    one output pixel of each N x N block (Pillow's nearest), where the
    tests at that scale check what the blocks show."""
    shot = capture_pixels(view)
    if scale() == 1:
        return shot
    width, height = shot.image.size
    units = shot.image.resize((width // scale(), height // scale()), Image.Resampling.NEAREST)
    return Shot(units, shot.before, shot.after)


def close(pid):
    """Asks the compositor to close the program's windows, as a close
    button or key binding does."""
    run("swaymsg", f"[pid={pid}] kill")


def press(key):
    """Types the key (an XKB name such as Return) into the focused window,
    through a virtual keyboard that exists only while wtype runs: the key
    goes down a while after the keyboard appears and wtype stays a while
    after, so that the program has taken the keyboard up (it learns of it
    through the seat) before the key comes and keeps it until the key has
    gone."""
    run("wtype", "-s", "300", "-k", key, "-s", "200")


def is_shown(view_id):
    return any(view["id"] == view_id for view in views())


class Pointer:
    """A pointer of our own on sway, which has no input devices
    (tests/e2e/virtual_pointer, named by SEA_VIRTUAL_POINTER), there until
    closed; moved in the output's pixels."""

    def __init__(self):
        self.process = subprocess.Popen([os.environ["SEA_VIRTUAL_POINTER"]], text=True,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.expect("ready")

    def expect(self, answer):
        said = self.process.stdout.readline().strip()
        if said != answer:
            raise AssertionError(f"virtual_pointer said {said!r}, not {answer!r}")

    def move_over(self, view, x, y):
        """To (x, y) units into the window."""
        left, top, _, _ = content_rect(current(view))
        self.process.stdin.write(f"move {(left + x) * scale()} {(top + y) * scale()}\n")
        self.process.stdin.flush()
        self.expect("ok")

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=10)
