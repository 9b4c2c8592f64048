"""seaslide on a real X server with a window manager: its window, the ship
control stepping over the stored sea, and closing.

Run through tests/e2e/with-xvfb.sh --wm; the environment names the program
(SEASLIDE) and the source tree (SEA_SOURCE_DIR)."""

import os
import tempfile
import time
import unittest

import programs
import scenes
import xscreen

MEASURE_SECONDS = 5.0
# From the start the ship control runs clear of the window's right edge for
# eight seconds; the measurement stays inside them.
CLEAR_RUN_SECONDS = 8.0


def locate_ship_control(test, program, scene, shot):
    """The ship control's place in the shot: not ahead of the steps since the
    program started, nor behind half of those since its window showed (the
    exact pace is the virtual clock's to test; a loaded machine may drop
    steps, but only a program that waits on its display loses half)."""
    step = scenes.SLIDE_STEP_SECONDS
    latest = scenes.SLIDE_FIRST_LEFT + scenes.SLIDE_STEP * int(
        (shot.after - program.started) / step)
    since_shown = int((shot.before - program.shown) / step)
    earliest = scenes.SLIDE_FIRST_LEFT + scenes.SLIDE_STEP * (since_shown // 2 - 1)
    left = scene.find_ship(shot.image, latest)
    if left is None:
        test.fail("no place of the ship control gives the client area; against "
                  f"{latest}: {scenes.first_difference(shot.image, scene.picture(latest))}")
    test.assertLessEqual(left, latest, "the ship is ahead of the time since start")
    test.assertGreaterEqual(left, earliest, "the ship lags behind the time since it showed")
    return left


def measure_steps(test, program, capture):
    """Samples the ship control's place from screenshots for a few seconds,
    while it runs clear of the window's edge, and checks that it steps 10
    pixels at a time, never ahead of its timer."""
    first = capture()
    # Above the sea control lies the window's own background.
    scene = scenes.SlideScene(first.image.size, first.image.getpixel((0, 0)))
    samples = [(first.moment, locate_ship_control(test, program, scene, first))]
    while samples[-1][0] - samples[0][0] < MEASURE_SECONDS:
        time.sleep(0.05)
        shot = capture()
        if shot.after - program.started >= CLEAR_RUN_SECONDS:
            break
        samples.append((shot.moment, locate_ship_control(test, program, scene, shot)))
    steps = {left for _, left in samples}
    test.assertGreaterEqual(len(steps), 3, f"the ship took only the places {sorted(steps)}")


@unittest.skipUnless(os.environ.get("SEA_E2E_WM") == "openbox", "needs the window manager")
class SlideWindow(unittest.TestCase):
    """Started from an empty folder: it reads no file."""

    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="seaslide-e2e-")
        self.addCleanup(folder.cleanup)
        self.program = programs.start(self, "seaslide", folder.name)
        self.window = self.program.main_window("Form1")

    def test_names_itself_and_its_program(self):
        self.assertEqual(xscreen.property_line(self.window, "_NET_WM_NAME"),
                         '_NET_WM_NAME(UTF8_STRING) = "Form1"')
        self.assertEqual(xscreen.window_class(self.window), ("seaslide", "seaslide"))

    def test_ship_steps_10_pixels_a_tick_over_the_sea(self):
        measure_steps(self, self.program, lambda: xscreen.capture(self.window))

    def test_closing_through_the_window_manager_ends_it_with_0(self):
        xscreen.close_through_window_manager(self.window)
        self.assertEqual(self.program.outcome(timeout=5.0), (0, ""))


if __name__ == "__main__":
    unittest.main()
