"""Both programs on a Wayland compositor with no X server: their windows,
the pictures they show at the output's scale, the failure box, and every
way they end.

Run through tests/e2e/with-sway.sh; the environment names the programs
(SEABLIT, SEASLIDE) and the source tree (SEA_SOURCE_DIR). The compositor
places windows and draws their frames itself, so nothing here is asked of
a window's place or frame."""

import os
import re
import signal
import tempfile
import time
import unittest

from PIL import Image

import programs
import python_tests
import scenes
import seablit_test
import seaslide_test
import wscreen
import xscreen

ON_SWAY = os.environ.get("SEA_E2E_COMPOSITOR") == "sway"
BLIT_TITLE = seablit_test.TITLE
BLIT_SIZE = (372, 292)
SLIDE_SIZE = (338, 308)


def empty_folder(test):
    folder = tempfile.TemporaryDirectory(prefix="wayland-e2e-")
    test.addCleanup(folder.cleanup)
    return folder.name


@unittest.skipUnless(ON_SWAY, "needs tests/e2e/with-sway.sh")
class SeablitWindow(unittest.TestCase):
    """seablit started in the folder of the sample pictures."""

    def setUp(self):
        self.program = programs.start(self, "seablit", scenes.ASSETS)
        self.window = self.program.compositor_window(BLIT_TITLE)

    def test_names_itself_and_has_the_described_size_in_output_pixels(self):
        self.assertEqual(self.window["app_id"], "seablit")
        self.assertEqual(wscreen.client_size(self.window), BLIT_SIZE)

    @unittest.skipUnless(wscreen.scale() == 1, "the picture area is found unscaled")
    def test_ship_crosses_the_sea_a_pixel_a_tick_leaving_no_trace(self):
        seablit_test.measure_crossing(self, self.program, lambda: wscreen.capture(self.window))

    def test_closing_through_the_compositor_ends_it_with_0_within_a_second(self):
        wscreen.close(self.program.process.pid)
        self.assertEqual(self.program.outcome(timeout=1.0), (0, ""))


@unittest.skipUnless(ON_SWAY, "needs tests/e2e/with-sway.sh")
class SeaslideWindow(unittest.TestCase):
    """seaslide started from an empty folder."""

    def setUp(self):
        self.program = programs.start(self, "seaslide", empty_folder(self))
        self.window = self.program.compositor_window("Form1")

    def test_names_itself_and_has_the_described_size_in_output_pixels(self):
        self.assertEqual(self.window["app_id"], "seaslide")
        self.assertEqual(wscreen.client_size(self.window), SLIDE_SIZE)

    @unittest.skipUnless(wscreen.scale() == 1, "the controls are found unscaled")
    def test_ship_steps_10_pixels_a_tick_over_the_sea(self):
        seaslide_test.measure_steps(self, self.program, lambda: wscreen.capture(self.window))

    def test_closing_through_the_compositor_ends_it_with_0(self):
        wscreen.close(self.program.process.pid)
        self.assertEqual(self.program.outcome(timeout=5.0), (0, ""))


def toplevels_by_title(protocol_log):
    """The xdg_toplevel object of each title a client gave, from its
    WAYLAND_DEBUG log, and each toplevel's parent where it set one."""
    titles = dict(re.findall(r'xdg_toplevel@(\d+)\.set_title\("(.*)"\)', protocol_log))
    parents = dict(re.findall(r"xdg_toplevel@(\d+)\.set_parent\(xdg_toplevel@(\d+)\)",
                              protocol_log))
    return {title: (toplevel, parents.get(toplevel)) for toplevel, title in titles.items()}


@unittest.skipUnless(ON_SWAY, "needs tests/e2e/with-sway.sh")
class MissingSea(unittest.TestCase):
    """seablit started in a folder without sea.bmp: the failure box over a
    window that stays. The protocol log (libwayland's WAYLAND_DEBUG) shows
    what the program asked of the compositor."""

    def start(self):
        log = tempfile.NamedTemporaryFile(prefix="wayland-protocol-", suffix=".log")
        self.addCleanup(log.close)
        program = programs.start(self, "seablit", empty_folder(self),
                                 env=dict(os.environ, WAYLAND_DEBUG="client"), stderr=log)
        window = program.compositor_window(BLIT_TITLE)
        box = xscreen.wait_for("the failure box",
                               lambda: wscreen.window(program.process.pid, "seablit"))
        return program, window, box, log.name

    @unittest.skipUnless(wscreen.scale() == 1, "the picture area is found unscaled")
    def test_box_is_the_windows_child_and_the_window_keeps_ticking(self):
        program, window, box, log = self.start()
        with open(log, encoding="utf-8", errors="replace") as protocol:
            toplevels = toplevels_by_title(protocol.read())
        main_toplevel, _ = toplevels[BLIT_TITLE]
        self.assertEqual(toplevels["seablit"][1], main_toplevel,
                         "the box's parent is not the main window")
        self.assertTrue(box["focused"], "the compositor did not give the box the focus")

        # The build failed before drawing anything, so only a tick can give
        # the picture area its white picture; later ticks draw nothing
        # visible, and nothing else changes once the windows have settled:
        # sway maps a window without a frame and frames it, moving its
        # content, once the window has asked for a frame of sway's.
        def settled():
            now = wscreen.current(window), wscreen.current(box)
            framed = all(view["border"] == "normal" for view in now)
            return now if framed and seablit_test.ok_button_centre(
                wscreen.capture(now[1]).image) else None

        window, box = xscreen.wait_for("both windows framed and the box's OK button showing",
                                       settled, 5.0)
        scale = wscreen.scale()
        _, window_top, _, _ = wscreen.content_rect(window)
        box_top = box["rect"]["y"] - box["deco_rect"]["height"]
        left, top, width, _ = scenes.BLIT_AREA
        bottom = min((box_top - window_top) * scale, top + scenes.BLIT_AREA[3])
        above_box = (left, top, left + width, bottom)
        self.assertGreater(above_box[3], above_box[1], "the box covers the picture area")
        white = Image.new("RGB", (above_box[2] - above_box[0], above_box[3] - above_box[1]),
                          scenes.WHITE)

        def white_above_box():
            shot = wscreen.capture(window)
            difference = scenes.first_difference(shot.image.crop(above_box), white)
            return shot if difference is None else None

        first = xscreen.wait_for("the picture area above the box to turn white",
                                 white_above_box, 5.0)
        time.sleep(0.5)
        second = wscreen.capture(window)
        self.assertIsNone(scenes.first_difference(second.image, first.image))
        self.assertTrue(wscreen.is_shown(box["id"]))
        program.assert_running()

    def test_enter_closes_the_box_and_leaves_the_window(self):
        program, window, box, _ = self.start()

        wscreen.press("Return")
        xscreen.wait_for("Enter to close the box", lambda: not wscreen.is_shown(box["id"]), 5.0)
        self.assertTrue(wscreen.is_shown(window["id"]))
        program.assert_running()


@unittest.skipUnless(ON_SWAY, "needs tests/e2e/with-sway.sh")
class AtTheOutputsScale(unittest.TestCase):
    """At an output scale of N the display has 96 x N pixels per inch: the
    window keeps its described size in output pixels (a window of 1/N of it
    in the compositor's units), the controls scale with the font, and the
    pictures are drawn at the output's own pixels, not enlarged."""

    SEA_PATCH = 40

    def test_seablit_scales_its_controls_and_draws_the_sea_sharp(self):
        program = programs.start(self, "seablit", scenes.ASSETS)
        window = program.compositor_window(BLIT_TITLE)
        scale = wscreen.scale()
        self.assertEqual(wscreen.client_size(window), BLIT_SIZE)
        _, _, units_wide, units_high = wscreen.content_rect(window)
        self.assertEqual((units_wide * scale, units_high * scale), BLIT_SIZE)

        sea = scenes.load("sea.bmp")
        found = xscreen.wait_for(
            "the sea's top-left corner, pixel for pixel",
            lambda: seablit_test.find_sea(wscreen.capture(window).image, sea, (0, 0),
                                          self.SEA_PATCH), 10.0)
        # The picture area's left and top edge, 8, scaled by the font's
        # measured height over 13; at 96 dpi it measures 13.
        left, top = found
        self.assertEqual(left, top)
        heights = [m for m in range(10, 80) if round(8 * m / 13) == left]
        self.assertTrue(heights, f"the picture area's corner {left} is not 8 scaled")
        self.assertTrue(all(12 * scale <= m <= 14 * scale for m in heights),
                        f"a corner at {left} means a font {heights} pixels high, not "
                        f"about 13 x {scale}")

    def test_seaslide_keeps_its_described_size_in_output_pixels(self):
        program = programs.start(self, "seaslide", empty_folder(self))
        window = program.compositor_window("Form1")
        self.assertEqual(wscreen.client_size(window), SLIDE_SIZE)


@unittest.skipUnless(ON_SWAY, "needs tests/e2e/with-sway.sh")
class Signals(unittest.TestCase):
    """A signal ends the session: exit 0 and nothing on stderr, as on X11."""

    def test_hangup_interrupt_and_terminate_end_both_programs_with_0(self):
        titles = {"seablit": BLIT_TITLE, "seaslide": "Form1"}
        programs.assert_each_session_signal_ends_with_0(
            self, (("seablit", scenes.ASSETS), ("seaslide", empty_folder(self))),
            lambda name, program: program.compositor_window(titles[name]))


@python_tests.runs_elsewhere_unless(
    ON_SWAY and os.environ.get("SEA_E2E_STOP_COMPOSITOR") == "yes",
    "stops the compositor: e2e_wayland_compositor_lost runs it alone")
class CompositorLost(unittest.TestCase):
    def test_both_programs_end_with_1_and_one_line(self):
        running = [(programs.start(self, "seablit", scenes.ASSETS), BLIT_TITLE),
                   (programs.start(self, "seaslide", empty_folder(self)), "Form1")]
        for program, title in running:
            program.compositor_window(title)
        os.kill(int(os.environ["SEA_E2E_COMPOSITOR_PID"]), signal.SIGKILL)
        for program, _ in running:
            with self.subTest(program.name):
                programs.assert_ended_by_lost_display(self, program)


if __name__ == "__main__":
    unittest.main()
