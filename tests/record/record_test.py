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


class CommittedPictures(unittest.TestCase):
    """docs/seablit.webp and docs/seaslide.webp open with the ship wholly in
    view, so that a preview showing only the first frame shows it."""

    def first_client_area(self, name):
        with Image.open(os.path.join(scenes.ASSETS, "..", "docs", f"{name}.webp")) as picture:
            picture.seek(0)
            return picture.convert("RGB")

    def test_seablit(self):
        scene = scenes.BlitScene()
        left, top, width, height = scenes.BLIT_AREA
        area = self.first_client_area("seablit").crop((left, top, left + width, top + height))
        ship_x = scene.find_ship(area, 0)
        self.assertIsNotNone(ship_x, "no ship over the sea in the first frame")
        self.assertTrue(0 <= ship_x <= width - scene.ship_width, f"the ship at {ship_x}")

    def test_seaslide(self):
        client = self.first_client_area("seaslide")
        scene = scenes.SlideScene(client.size, client.getpixel((0, 0)))
        ship_width = scenes.load("ship.bmp").width
        # After the first pass the ship control steps from -190 to 310.
        places = [left for left in range(-190, 311, scenes.SLIDE_STEP)
                  if scenes.first_difference(client, scene.picture(left)) is None]
        self.assertEqual(len(places), 1, "the first frame is not one of the ship's places")
        self.assertTrue(0 <= places[0] <= client.width - ship_width, f"the ship at {places[0]}")


if __name__ == "__main__":
    unittest.main()
