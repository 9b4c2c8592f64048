"""seablit on a real X server: its window, the ship it composes, the failure
box, closing, a 120-dpi display and no display at all.

Run through tests/e2e/with-xvfb.sh; the environment names the program
(SEABLIT) and the source tree (SEA_SOURCE_DIR)."""

import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from PIL import Image

import processes
import programs
import scenes
import xscreen

TITLE = "Движение судна"
MEASURE_SECONDS = 5.0
# Loaded with the first text the program shapes: a window of pictures alone
# shapes none, the failure box its message.
SHAPING_LIBRARIES = ("libraqm", "libharfbuzz", "libunibreak")


def area_of(shot):
    left, top, width, height = scenes.BLIT_AREA
    return shot.image.crop((left, top, left + width, top + height))


def empty_folder(test):
    folder = tempfile.TemporaryDirectory(prefix="seablit-e2e-")
    test.addCleanup(folder.cleanup)
    return folder.name


def renamed_copy(test, program, name):
    """A copy of program called name, in a folder of its own."""
    copy = os.path.join(empty_folder(test), name)
    shutil.copy(program, copy)
    return copy


def colours_outside(image, inner):
    """The colours of image outside the rectangle inner (left, top, right, bottom)."""
    around = image.copy()
    around.paste(image.getpixel((0, 0)), inner)
    return {colour for _, colour in around.getcolors(around.width * around.height)}


def locate_ship(test, program, scene, area, shot):
    """The ship's place in the picture area of the shot, checked against the
    time: it cannot be ahead of the ticks since the program started, nor
    behind half of those since its window showed. The exact pace is the
    virtual clock's to test; on a real screen a loaded machine may drop
    ticks, but only a program that waits on its display loses half."""
    step = scenes.BLIT_STEP_SECONDS
    latest = -scene.ship_width + int((shot.after - program.started) / step)
    since_shown = int((shot.before - program.shown) / step)
    earliest = -scene.ship_width + since_shown // 2 - 2
    x = scene.find_ship(area, latest)
    if x is None:
        difference = scenes.first_difference(area, scene.picture(latest))
        test.fail(f"no place of the ship gives the picture area; against x = {latest}: "
                  f"{difference}")
    test.assertLessEqual(x, latest, "the ship is ahead of the time since start")
    test.assertGreaterEqual(x, earliest, "the ship lags behind the time since it showed")
    return x


def measure_crossing(test, program, capture):
    """Samples the ship's place from screenshots of the client area for a
    few seconds and checks that it crosses the sea one pixel a tick, never
    ahead of its timer, with nothing around the picture area but the
    window's colour."""
    scene = scenes.BlitScene()
    first = capture()
    left, top, area_width, area_height = scenes.BLIT_AREA
    width, height = first.image.size
    test.assertEqual(colours_outside(first.image, (left, top, left + area_width,
                                                   top + area_height)),
                     {first.image.getpixel((0, 0))},
                     f"the {width}x{height} client area around the picture area is not "
                     "one colour")
    samples = [(first.moment, locate_ship(test, program, scene, area_of(first), first))]
    while samples[-1][0] - samples[0][0] < MEASURE_SECONDS:
        time.sleep(0.1)
        shot = capture()
        samples.append((shot.moment, locate_ship(test, program, scene, area_of(shot), shot)))
    test.assertGreater(samples[-1][1], samples[0][1], "the ship did not move")


def find_sea(image, sea, corner, patch_side):
    """Where the sea picture's top-left corner lies in the image, found by a
    patch of the sea at corner (x, y) of the picture, or None."""
    px, py = corner
    patch = sea.crop((px, py, px + patch_side, py + patch_side))
    row = patch.crop((0, 0, patch_side, 1)).tobytes()
    for y in range(image.height - patch_side):
        line = image.crop((0, y, image.width, y + 1)).tobytes()
        at = line.find(row)
        while at >= 0:
            x = at // 3
            if at % 3 == 0 and scenes.first_difference(
                    image.crop((x, y, x + patch_side, y + patch_side)), patch) is None:
                return x - px, y - py
            at = line.find(row, at + 1)
    return None


@unittest.skipUnless(os.environ.get("SEA_E2E_WM") == "openbox", "needs the window manager")
class SeaWindow(unittest.TestCase):
    """Started in the folder of the sample pictures, on a desktop."""

    def setUp(self):
        self.program = programs.start(self, "seablit", scenes.ASSETS)
        self.window = self.program.main_window(TITLE)

    def test_names_itself_and_its_program(self):
        self.assertEqual(xscreen.property_line(self.window, "_NET_WM_NAME"),
                         f'_NET_WM_NAME(UTF8_STRING) = "{TITLE}"')
        self.assertEqual(xscreen.window_class(self.window), ("seablit", "seablit"))

    def test_ship_crosses_the_sea_a_pixel_a_tick_leaving_no_trace(self):
        measure_crossing(self, self.program, lambda: xscreen.capture(self.window))

    def test_maps_no_shaping_library_while_it_draws_no_text(self):
        xscreen.wait_for("the sea", lambda: find_sea(xscreen.capture(self.window).image,
                                                     scenes.load("sea.bmp"), (0, 0), 40), 5.0)
        for library in SHAPING_LIBRARIES:
            self.assertFalse(processes.maps_library(self.program.process.pid, library), library)

    def test_closing_through_the_window_manager_ends_it_with_0_within_a_second(self):
        xscreen.close_through_window_manager(self.window)
        self.assertEqual(self.program.outcome(timeout=1.0), (0, ""))


@unittest.skipUnless(os.environ.get("SEA_E2E_WM") == "openbox", "needs the window manager")
class SeaFromAPipeWithoutAWriter(unittest.TestCase):
    """sea.bmp a named pipe that no program ever writes to: the window comes
    up and waits for the sea, and each signal that ends a session still ends
    the program at once with status 0, as the manual says."""

    def test_each_session_signal_ends_it_with_0(self):
        for sent in (signal.SIGHUP, signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=sent.name):
                folder = empty_folder(self)
                shutil.copy(os.path.join(scenes.ASSETS, "ship.bmp"), folder)
                pipe = os.path.join(os.path.realpath(folder), "sea.bmp")
                os.mkfifo(pipe)
                program = programs.start(self, "seablit", folder)
                program.main_window(TITLE)
                xscreen.wait_for("seablit to open the pipe",
                                 lambda: processes.has_open(program.process.pid, pipe), 15.0)
                program.process.send_signal(sent)
                self.assertEqual(program.outcome(timeout=5.0), (0, ""))


def ok_button_centre(box_image):
    """The middle of the box's OK button, the lowest frame of long black
    lines, or None while the box shows none."""
    rows = []
    for y in range(box_image.height // 2, box_image.height):
        run_start, longest = None, (0, 0)
        for x in range(box_image.width + 1):
            black = x < box_image.width and box_image.getpixel((x, y)) == (0, 0, 0)
            if black and run_start is None:
                run_start = x
            elif not black and run_start is not None:
                longest = max(longest, (x - run_start, run_start))
                run_start = None
        if longest[0] >= 40:
            rows.append((y, longest[1], longest[1] + longest[0]))
    if len(rows) < 2:
        return None
    (top, left, right), (bottom, _, _) = rows[0], rows[-1]
    return (left + right) // 2, (top + bottom) // 2


def click_ok(box):
    centre = xscreen.wait_for("an OK button with a black frame in the box",
                              lambda: ok_button_centre(xscreen.capture(box).image), 5.0)
    xscreen.click(box, *centre)


@unittest.skipUnless(os.environ.get("SEA_E2E_WM") == "openbox", "needs the window manager")
class MissingSea(unittest.TestCase):
    """Started in a folder without sea.bmp: the failure box over a window
    that stays."""

    def start(self):
        self.folder = empty_folder(self)
        program = programs.start(self, "seablit", self.folder)
        window = program.main_window(TITLE)

        def box_up():
            for candidate in xscreen.windows_of_class("seablit"):
                if xscreen.utf8_name(candidate) == "seablit":
                    return candidate
            return None

        return program, window, xscreen.wait_for("the failure box", box_up)

    def test_box_belongs_to_the_window_which_keeps_ticking(self):
        program, window, box = self.start()
        self.assertEqual(xscreen.transient_for(box), window)
        # The build failed before drawing anything, so only a tick can give
        # the picture area its white picture; later ticks draw nothing
        # visible, and nothing else changes.
        _, y, _, _ = xscreen.geometry(window)
        _, box_top, _, _ = xscreen.outer_rect(box)
        left, top, width, _ = scenes.BLIT_AREA
        above_box = (left, top, left + width, box_top - y)
        self.assertGreater(above_box[3], above_box[1], "the box covers the picture area")
        white = Image.new("RGB", (above_box[2] - above_box[0], above_box[3] - above_box[1]),
                          scenes.WHITE)

        def white_above_box():
            shot = xscreen.capture(window)
            difference = scenes.first_difference(shot.image.crop(above_box), white)
            return shot if difference is None else None

        first = xscreen.wait_for("the picture area above the box to turn white",
                                 white_above_box, 5.0)
        time.sleep(0.5)
        second = xscreen.capture(window)
        self.assertIsNone(scenes.first_difference(second.image, first.image))
        self.assertTrue(xscreen.is_mapped(box))
        program.assert_running()

    def test_the_box_loads_the_shaping_libraries_for_its_text(self):
        program, _, _ = self.start()
        for library in SHAPING_LIBRARIES:
            self.assertTrue(processes.maps_library(program.process.pid, library), library)

    def test_the_message_also_goes_to_standard_error_as_one_line(self):
        program, _, _ = self.start()
        folder = os.path.realpath(self.folder)
        program.process.send_signal(signal.SIGTERM)
        status, errors = program.outcome(5.0)
        self.assertEqual((status, errors),
                         (0, f'seablit: Cannot open file "{folder}/sea.bmp". '
                             "No such file or directory.\n"))

    def test_ok_and_enter_close_the_box_and_leave_the_window(self):
        ways = {
            "clicking OK": click_ok,
            "pressing Enter": lambda box: xscreen.press(box, "Return"),
        }
        for way, close in ways.items():
            with self.subTest(way):
                program, window, box = self.start()
                close(box)
                xscreen.wait_for("the box to close", lambda: not xscreen.is_mapped(box), 5.0)
                self.assertTrue(xscreen.is_mapped(window))
                program.assert_running()
                program.stop()


@unittest.skipUnless(os.environ.get("SEA_E2E_DPI") == "120", "needs a 120-dpi display")
class At120Dpi(unittest.TestCase):
    """The controls scaled by the window font's measured height, the window
    not, so the picture area outgrows it and scroll bars appear."""

    SEA_PATCH = 40

    def setUp(self):
        self.program = programs.start(self, "seablit", scenes.ASSETS)
        self.window = self.program.main_window(TITLE)
        self.sea = scenes.load("sea.bmp")

    def find_sea(self, image, corner):
        return find_sea(image, self.sea, corner, self.SEA_PATCH)

    def sea_in_view(self, what, corner, placed=lambda sea: True):
        """The window's picture and the sea's place in it, once the patch at
        corner shows and the place is as placed() wants it."""

        def found():
            image = xscreen.capture(self.window).image
            sea = self.find_sea(image, corner)
            return (image, sea) if sea is not None and placed(sea) else None

        return xscreen.wait_for(what, found, 10.0)

    def test_controls_scale_with_the_font_and_scroll_bars_appear(self):
        self.assertEqual(xscreen.geometry(self.window), (241, 190, 372, 292))
        _, (left, top) = self.sea_in_view("the sea's top-left corner on the screen", (0, 0))
        self.assertEqual(left, top, "the picture area's left and top are scaled alike")

        xscreen.scroll(self.window, 100, 50, 5, 12)
        xscreen.scroll(self.window, 100, 50, 7, 12)
        corner = (self.sea.width - self.SEA_PATCH, self.sea.height - self.SEA_PATCH)
        image, (sea_x, sea_y) = self.sea_in_view(
            "both scroll bars to take the wheel", corner,
            lambda sea: sea[0] < left and sea[1] < top)
        dx, dy = left - sea_x, top - sea_y

        # Below and right of the sea the area's white picture reaches to the
        # control's edges, beyond which lie the scroll bars.
        below_sea = sea_y + self.sea.height + 2
        right = sea_x + self.sea.width
        while image.getpixel((right, below_sea)) == scenes.WHITE:
            right += 1
        bottom = below_sea
        while image.getpixel((sea_x + self.sea.width + 2, bottom)) == scenes.WHITE:
            bottom += 1
        edges = (left, top, right + dx, bottom + dy)
        scales = [m for m in range(14, 40)
                  if edges == tuple(round(e * m / 13) for e in (8, 8, 8 + 326, 8 + 241))]
        self.assertEqual(len(scales), 1,
                         f"picture area edges {edges}: not 8, 8, 334, 249 scaled by one "
                         "measured text height over 13")


class NoDisplay(unittest.TestCase):
    def test_one_line_and_failure_status(self):
        # The program signs its message with its file's name, as its title
        # and its windows' class take it, so a renamed copy signs with the
        # new name.
        seablit = programs.binary("seablit")
        renamed = renamed_copy(self, seablit, "Harbour.Blit")
        cases = {
            "no DISPLAY": (seablit, None, {},
                           "seablit: cannot open a display: neither WAYLAND_DISPLAY nor DISPLAY is set\n"),
            "no server": (seablit, ":1999", {},
                          "seablit: cannot open a display: cannot connect to :1999: "
                          "Connection refused\n"),
            "renamed": (renamed, None, {}, "Harbour: cannot open a display: neither WAYLAND_DISPLAY nor DISPLAY is set\n"),
        }
        for case, (program, display, more_env, message) in cases.items():
            with self.subTest(case):
                env = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                if display:
                    env["DISPLAY"] = display
                env.update(more_env)
                done = subprocess.run([program], cwd=scenes.ASSETS, env=env,
                                      capture_output=True, timeout=30, check=False)
                self.assertEqual(done.stderr.decode(), message)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, b"")


if __name__ == "__main__":
    unittest.main()
