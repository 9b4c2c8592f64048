"""Both programs on a Wayland compositor that draws no frames itself
(weston): libdecor draws them as part of the window, within the described
outer size as a window manager's frame is on X11; the failure box is a
child of the window that cannot be resized; signals and a lost compositor
end the programs as everywhere.

Run through tests/e2e/with-weston.sh. weston has no tree of windows to ask:
windows are found in screenshots by what they show, and what a program
asked of the compositor is read from its protocol log (libwayland's
WAYLAND_DEBUG)."""

import os
import re
import signal
import tempfile
import time
import unittest

import programs
import python_tests
import scenes
import seablit_test
import westonscreen
import xscreen

ON_WESTON = os.environ.get("SEA_E2E_COMPOSITOR") == "weston"
BLIT_OUTER = (372, 292)  # seablit's described outer size
BUTTON_FACE = (212, 208, 200)
SEA_PATCH = 40


def protocol_log(test):
    log = tempfile.NamedTemporaryFile(prefix="wayland-protocol-", suffix=".log")
    test.addCleanup(log.close)
    return log


def read(log):
    with open(log.name, encoding="utf-8", errors="replace") as text:
        return text.read()


def content_origin(shot, sea):
    """Where seablit's client area begins in a screenshot: its picture area,
    which shows the sea from its corner, lies at (8, 8) of it."""
    found = seablit_test.find_sea(shot.image, sea, (0, 0), SEA_PATCH)
    if found is None:
        return None
    left, top = found
    return left - scenes.BLIT_AREA[0], top - scenes.BLIT_AREA[1]


@unittest.skipUnless(ON_WESTON, "needs tests/e2e/with-weston.sh")
class FramedByLibdecor(unittest.TestCase):
    """seablit in the folder of the sample pictures."""

    def setUp(self):
        self.program = programs.start(self, "seablit", scenes.ASSETS)
        sea = scenes.load("sea.bmp")

        def sea_shown():
            shot = westonscreen.capture()
            origin = content_origin(shot, sea)
            return (shot, origin) if origin else None

        self.shot, self.origin = xscreen.wait_for("seablit's sea on the screen", sea_shown, 15.0)

    def test_the_frame_and_the_client_area_keep_the_described_outer_size(self):
        image = self.shot.image
        left, top = self.origin
        width, height = BLIT_OUTER

        def rows_alike(x, y, step, colour):
            rows = 0
            while 0 <= y + rows * step < image.height and \
                    image.getpixel((x, y + rows * step)) == colour:
                rows += 1
            return rows

        # libdecor's title bar lies right above the client area, one colour
        # down its left end; the client area is the window's colour down its
        # right end.
        title = image.getpixel((left + 2, top - 1))
        self.assertNotEqual(title, BUTTON_FACE, "no frame above the client area")
        frame_rows = rows_alike(left + 2, top - 1, -1, title)
        client_rows = rows_alike(left + width - 1, top, 1, BUTTON_FACE)
        self.assertEqual((width, frame_rows + client_rows), (width, height),
                         f"a frame of {frame_rows} rows over a client area of {client_rows}")
        self.assertNotEqual(image.getpixel((left + width, top + 10)), BUTTON_FACE,
                            "the client area is wider than the window")

    def test_ship_crosses_the_sea(self):
        left, top = self.origin
        area = (left + scenes.BLIT_AREA[0], top + scenes.BLIT_AREA[1],
                left + scenes.BLIT_AREA[0] + scenes.BLIT_AREA[2],
                top + scenes.BLIT_AREA[1] + scenes.BLIT_AREA[3])
        scene = scenes.BlitScene()

        def place():
            return scene.find_ship(westonscreen.capture().image.crop(area), 0)

        first = xscreen.wait_for("the ship on the sea", place, 10.0)
        later = xscreen.wait_for("the ship further on", lambda: (lambda p: p if p and p > first
                                                                 else None)(place()), 10.0)
        self.assertGreater(later, first)


@unittest.skipUnless(ON_WESTON, "needs tests/e2e/with-weston.sh")
class SeaslideFramed(unittest.TestCase):
    """seaslide (SEASLIDE names it: the package test runs this case on the
    installed program) shows its sea under libdecor's title bar, slides the
    ship over it step by step, and ends on SIGTERM with 0 and nothing said."""

    def test_the_ship_slides_over_the_sea_under_a_frame(self):
        program = programs.start(self, "seaslide", seablit_test.empty_folder(self))
        sea = scenes.load("sea.bmp")

        def sea_shown():
            shot = westonscreen.capture()
            found = seablit_test.find_sea(shot.image, sea, (0, 0), SEA_PATCH)
            return (shot, found) if found else None

        shot, (sea_x, sea_y) = xscreen.wait_for("seaslide's sea on the screen", sea_shown, 15.0)
        left, top = sea_x - scenes.SLIDE_SEA_AT[0], sea_y - scenes.SLIDE_SEA_AT[1]
        face = shot.image.getpixel((left, top))
        self.assertEqual(face, BUTTON_FACE, "the client area is not the window's colour")
        self.assertNotEqual(shot.image.getpixel((left + 2, top - 1)), BUTTON_FACE,
                            "no frame above the client area")
        # The part of the client area that the sea control takes, with the
        # band above it: what the ship control crosses.
        width = scenes.SLIDE_SEA_AT[0] + scenes.SLIDE_SEA_CONTROL[0]
        height = scenes.SLIDE_SEA_AT[1] + scenes.SLIDE_SEA_CONTROL[1]
        scene = scenes.SlideScene((width, height), face)

        def ship_place():
            client = westonscreen.capture().image.crop((left, top, left + width, top + height))
            guess = scenes.SLIDE_FIRST_LEFT + scenes.SLIDE_STEP * int(
                (time.monotonic() - program.started) / scenes.SLIDE_STEP_SECONDS)
            return scene.find_ship(client, guess)

        first = xscreen.wait_for("the ship over the sea", ship_place, 10.0)
        xscreen.wait_for("the ship a step further on",
                         lambda: (lambda place: place if place and place > first else None)(
                             ship_place()), 10.0)
        program.process.send_signal(signal.SIGTERM)
        self.assertEqual(program.outcome(timeout=5.0), (0, ""))


def toplevels(log_text):
    """Each xdg_toplevel a client made: its title, its parent and the sizes it
    was held between, as the last requests for each set them."""
    found = {}
    for toplevel, request, arguments in re.findall(
            r"-> xdg_toplevel@(\d+)\.(set_title|set_parent|set_min_size|set_max_size)\((.*)\)",
            log_text):
        found.setdefault(toplevel, {})[request] = arguments
    return found


@unittest.skipUnless(ON_WESTON, "needs tests/e2e/with-weston.sh")
class FailureBox(unittest.TestCase):
    def test_the_box_is_the_windows_child_and_keeps_its_size(self):
        log = protocol_log(self)
        program = programs.start(self, "seablit", seablit_test.empty_folder(self),
                                 env=dict(os.environ, WAYLAND_DEBUG="client"), stderr=log)

        def box_sized():
            made = toplevels(read(log))
            box = next((t for t, asked in made.items() if asked.get("set_title") == '"seablit"'),
                       None)
            return (made, box) if box and made[box].get("set_min_size", "0, 0") != "0, 0" else None

        # The box is held to its size once it is first configured.
        made, box = xscreen.wait_for("the failure box held to a size", box_sized, 15.0)
        main = next(t for t, asked in made.items()
                    if asked.get("set_title") == f'"{seablit_test.TITLE}"')
        self.assertEqual(made[box].get("set_parent"), f"xdg_toplevel@{main}")
        self.assertEqual(made[box]["set_min_size"], made[box].get("set_max_size"))
        program.assert_running()

    def test_the_boxs_frame_offers_close_alone(self):
        program = programs.start(self, "seablit", seablit_test.empty_folder(self))

        def box_and_window_bars():
            image = westonscreen.capture().image
            bars = title_bars(image)
            boxes = [bar for bar in bars if seablit_test.ok_button_centre(image.crop(
                (bar[0], bar[1] + BAR_HEIGHT, bar[2], bar[1] + BAR_HEIGHT + 110)))]
            return (image, boxes, bars) if len(bars) == 2 and len(boxes) == 1 else None

        image, boxes, bars = xscreen.wait_for("the window's and the box's title bars",
                                              box_and_window_bars, 15.0)
        window = next(bar for bar in bars if bar not in boxes)
        self.assertEqual(buttons_at_the_right(image, window), [True, True, True],
                         "libdecor's frame of the window: close, maximise, minimise")
        self.assertEqual(buttons_at_the_right(image, boxes[0]), [True, False, False],
                         "the box's frame offers more than closing")
        program.assert_running()


# The title bars libdecor's plugin draws, and ours for the failure box,
# with its look: near black while active, dark grey while not.
BAR_COLOURS = {(8, 7, 6), (48, 48, 48)}
BAR_HEIGHT = 24
BUTTON_WIDTH = 32


def title_bars(image):
    """(left, top, right) of each title bar in the screenshot: a run of a
    bar's colour at least 150 pixels wide in its first row, which no title
    or button symbol reaches, with no bar above it."""
    width, height = image.size
    pixels = image.load()
    bars = []
    for y in range(height):
        x = 0
        while x < width:
            colour = pixels[x, y]
            if colour not in BAR_COLOURS:
                x += 1
                continue
            start = x
            while x < width and pixels[x, y] == colour:
                x += 1
            middle = (start + x) // 2
            if x - start >= 150 and (y == 0 or colour not in (pixels[start, y - 1],
                                                               pixels[middle, y - 1])):
                bars.append((start, y, x))
    return bars


def buttons_at_the_right(image, bar):
    """Whether each of the three button places at the bar's right end, the
    close button's first, shows a symbol (a pixel not of the bar's colour)."""
    left, top, right = bar
    pixels = image.load()
    colour = pixels[left, top]
    return [any(pixels[x, y] != colour
                for x in range(right - (slot + 1) * BUTTON_WIDTH, right - slot * BUTTON_WIDTH)
                for y in range(top + 2, top + BAR_HEIGHT - 2))
            for slot in range(3)]


@unittest.skipUnless(ON_WESTON, "needs tests/e2e/with-weston.sh")
class Signals(unittest.TestCase):
    """A signal ends the session: exit 0 and nothing on stderr, as on X11."""

    def test_hangup_interrupt_and_terminate_end_both_programs_with_0(self):
        sea = scenes.load("sea.bmp")
        programs.assert_each_session_signal_ends_with_0(
            self, (("seablit", scenes.ASSETS), ("seaslide", seablit_test.empty_folder(self))),
            lambda name, _: xscreen.wait_for(f"the sea of {name}", lambda: seablit_test.find_sea(
                westonscreen.capture().image, sea, (0, 0), SEA_PATCH), 15.0))


@python_tests.runs_elsewhere_unless(
    ON_WESTON and os.environ.get("SEA_E2E_STOP_COMPOSITOR") == "yes",
    "stops the compositor: e2e_weston_compositor_lost runs it alone")
class CompositorLost(unittest.TestCase):
    def test_both_programs_end_with_1_and_one_line(self):
        running = []
        for name, folder in (("seablit", scenes.ASSETS), ("seaslide", None)):
            log = protocol_log(self)
            program = programs.start(self, name, folder or seablit_test.empty_folder(self),
                                     env=dict(os.environ, WAYLAND_DEBUG="client"), stderr=log)
            xscreen.wait_for(f"the first picture of {name}",
                             lambda: (program.assert_running() or
                                      re.search(r"wl_surface@\d+\.attach\(wl_buffer@", read(log))),
                             15.0)
            running.append((program, log))
        os.kill(int(os.environ["SEA_E2E_COMPOSITOR_PID"]), signal.SIGKILL)
        for program, log in running:
            with self.subTest(program.name):
                programs.assert_ended_by_lost_display(self, program, lambda: read(log))


if __name__ == "__main__":
    unittest.main()
