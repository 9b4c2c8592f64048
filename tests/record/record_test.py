"""The recorders show what a user sees: the frame a recorder writes for a
tick equals a screenshot of the real program's client area, taken on a real
X server with a window manager, at the tick the screenshot shows.

Run through tests/e2e/with-xvfb.sh --wm; the environment names the programs
(SEABLIT, SEASLIDE), their recorders (RECORD_SEABLIT, RECORD_SEASLIDE) and
the source tree (SEA_SOURCE_DIR)."""

import os
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e_programs"))
import programs  # noqa: E402
import scenes  # noqa: E402
import xscreen  # noqa: E402


def scratch_folder(test, name):
    folder = tempfile.TemporaryDirectory(prefix=f"record-{name}-")
    test.addCleanup(folder.cleanup)
    return folder.name


def recorded(test, name, tick, frame_extents, pictures=None):
    """What the recorder shows at tick, for a window manager's frame of
    frame_extents (left, right, top, bottom). It records until that tick,
    so its last frame is the one shown then."""
    output = scratch_folder(test, name)
    command = [programs.binary(f"record_{name}"), "--ticks", str(tick),
               "--frame", ",".join(str(side) for side in frame_extents)]
    if pictures:
        command += ["--pictures", pictures]
    done = subprocess.run(command + [output], capture_output=True, check=False)
    test.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace"))
    with open(os.path.join(output, "frames.txt"), encoding="ascii") as listing:
        last = listing.read().split("\n")[-2].split()[0]
    with Image.open(os.path.join(output, last)) as frame:
        return frame.convert("RGB")


def located_shot(window, find_ship, what):
    """The first screenshot of the window's client area in which find_ship
    finds the ship, with the place it found."""

    def attempt():
        shot = xscreen.capture(window)
        place = find_ship(shot)
        return (shot, place) if place is not None else None

    return xscreen.wait_for(what, attempt, timeout=10.0, interval=0.0)


@unittest.skipUnless(os.environ.get("SEA_E2E_WM") == "openbox", "needs the window manager")
class RecordedFrameIsTheScreen(unittest.TestCase):

    def assert_same(self, recorded_frame, shot, what):
        difference = scenes.first_difference(recorded_frame, shot.image)
        self.assertIsNone(difference, f"the recorded frame against the screen, {what}")

    def test_seablit(self):
        program = programs.start(self, "seablit", scenes.ASSETS)
        window = program.main_window("Движение судна")
        scene = scenes.BlitScene()
        left, top, width, height = scenes.BLIT_AREA

        def find_ship(shot):
            area = shot.image.crop((left, top, left + width, top + height))
            guess = -scene.ship_width + int((time.monotonic() - program.started) / 0.05)
            return scene.find_ship(area, guess)

        shot, ship_x = located_shot(window, find_ship, "the ship over the sea")
        # The first crossing: the ship starts at -ShipW and moves a pixel a tick.
        tick = ship_x + scene.ship_width
        frame = recorded(self, "seablit", tick, xscreen.frame_extents(window), scenes.ASSETS)
        self.assert_same(frame, shot, f"the ship at {ship_x}, tick {tick}")

    def test_seaslide(self):
        program = programs.start(self, "seaslide", scratch_folder(self, "seaslide"))
        window = program.main_window("Form1")

        def find_ship(shot):
            scene = scenes.SlideScene(shot.image.size, shot.image.getpixel((0, 0)))
            guess = scenes.SLIDE_FIRST_LEFT + scenes.SLIDE_STEP * int(
                (time.monotonic() - program.started) / scenes.SLIDE_STEP_SECONDS)
            return scene.find_ship(shot.image, guess)

        shot, ship_left = located_shot(window, find_ship, "the ship control over the sea")
        tick = (ship_left - scenes.SLIDE_FIRST_LEFT) // scenes.SLIDE_STEP
        frame = recorded(self, "seaslide", tick, xscreen.frame_extents(window))
        self.assert_same(frame, shot, f"the ship control at {ship_left}, tick {tick}")


if __name__ == "__main__":
    unittest.main()
