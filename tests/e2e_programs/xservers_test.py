"""Both programs on X servers other than the usual one: one reached over
TCP, as ssh's X forwarding reaches it, where no memory can be shared, and
screens of 15, 16 and 30 bits, each drawn exactly as the same scene at 24
bits quantized to the screen's channels; and a screen of pseudo-colour,
which the programs cannot draw on and say so.

Run through tests/e2e/with-xvfb.sh --depth N [--tcp], which names the
screen's depth (SEA_E2E_DEPTH) and how it is reached (SEA_E2E_X_TRANSPORT)."""

import os
import unittest

import programs
import python_tests
import scenes
import seablit_test
import xscreen

DEPTH = int(os.environ.get("SEA_E2E_DEPTH", "0"))
BITS = scenes.CHANNEL_BITS.get(DEPTH)
BUTTON_FACE = (212, 208, 200)
# Below seaslide's sea control lies a scroll bar while the ship sticks out
# of the window; the scene is compared above it.
SLIDE_ROWS = scenes.SLIDE_SEA_AT[1] + scenes.SLIDE_SEA_CONTROL[1]


def first_pictures(test, program, title, find):
    """The program's client area, captured until find places the moving
    ship in it; the place found and the shot."""
    window = program.main_window(title)

    def found():
        shot = xscreen.capture(window)
        place = find(shot.image)
        return (place, shot) if place is not None else None

    return xscreen.wait_for("a scene the program draws", found, 10.0)


@python_tests.runs_elsewhere_unless(
    BITS is not None, "draws on true colour: the e2e_x_server_* runs at depths 15 to 30 run it")
class ExactOnThisServer(unittest.TestCase):
    def test_seablit_draws_its_scene_in_the_screens_colours(self):
        program = programs.start(self, "seablit", scenes.ASSETS)
        scene = scenes.BlitScene()

        def find(image):
            area = scenes.quantized(seablit_test.area_of(xscreen.Shot(image, 0, 0)), BITS)
            for x in scene.places():
                if scenes.first_difference(area, scenes.quantized(scene.picture(x), BITS)) is None:
                    return x
            return None

        place, shot = first_pictures(self, program, seablit_test.TITLE, find)
        face = scenes.quantized(shot.image.crop((0, 0, 1, 1)), BITS).getpixel((0, 0))
        self.assertEqual(face, scenes.quantized(
            scenes.Image.new("RGB", (1, 1), BUTTON_FACE), BITS).getpixel((0, 0)))
        self.assertIsNotNone(place)

    def test_seaslide_draws_its_controls_in_the_screens_colours(self):
        program = programs.start(self, "seaslide", seablit_test.empty_folder(self))
        scene = None

        def find(image):
            nonlocal scene
            above_bar = (0, 0, image.width, SLIDE_ROWS)
            scene = scene or scenes.SlideScene(image.size, BUTTON_FACE)
            shown = scenes.quantized(image.crop(above_bar), BITS)
            for left in scene.first_pass():
                expected = scenes.quantized(scene.picture(left).crop(above_bar), BITS)
                if scenes.first_difference(shown, expected) is None:
                    return left
            return None

        place, _ = first_pictures(self, program, "Form1", find)
        self.assertIsNotNone(place)


@python_tests.runs_elsewhere_unless(
    DEPTH == 8, "needs a screen of pseudo-colour: e2e_x_server_depth8 runs it")
class UndrawableScreen(unittest.TestCase):
    def test_both_programs_end_with_1_and_one_line_naming_the_depth(self):
        for name in ("seablit", "seaslide"):
            with self.subTest(name):
                program = programs.start(self, name, scenes.ASSETS)
                self.assertEqual(program.outcome(timeout=10.0), (
                    1, f"{name}: cannot draw on the X server's screen: depth 8 in pseudo-colour "
                    "(true colour at depths 15, 16, 24 and 30 is drawn)\n"))


if __name__ == "__main__":
    unittest.main()
