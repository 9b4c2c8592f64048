"""seablit's failure box in the user's language and script, on an X server
with the fonts of each script the test set-up installs: the C library's
message in the locale's language, in a path of folders named in the
locale's script, every character drawn (no font's box for a glyph it
lacks), all of the text inside the box, the box mirrored in a right-to-left
language; and the line on standard error as it always is.

Run through tests/e2e/with-xvfb.sh --wm; the environment names the program
(SEABLIT)."""

import os
import random
import shutil
import signal
import string
import subprocess
import tempfile
import unittest

import glyphs
import programs
import seablit_test
import xscreen

# locale, a folder's name in its script, whether the box is mirrored
CASES = [
    ("ja_JP.UTF-8", "\u8239\u306e\u753b\u50cf", False),
    ("ar_EG.UTF-8", "\u0635\u0648\u0631 \u0627\u0644\u0633\u0641\u064a\u0646\u0629", True),
    ("hi_IN.UTF-8", "\u091c\u0939\u093e\u091c\u093c \u0915\u0940 "
                    "\u0924\u0938\u094d\u0935\u0940\u0930\u0947\u0902", False),
]
# A character of the last plane, for private use, which no installed font
# has: the one place the box must draw a font's box, which shows that the
# search for boxes finds them.
NO_FONT_HAS = "x\U0010fffdy"


def system_text(locale, error_number):
    """The C library's text for the error, in the locale's language, as
    the program gives it: without its full stops."""
    done = subprocess.run(
        ["/usr/bin/python3", "-c",
         "import locale, os, sys; locale.setlocale(locale.LC_ALL, ''); "
         f"sys.stdout.buffer.write(os.strerror({error_number}).encode())"],
        env=dict(os.environ, LC_ALL=locale), capture_output=True, check=True)
    return done.stdout.decode().rstrip(". ")


def letters_only_folder(test):
    """A scratch folder with no digit in its path, which the box shows: a
    hinted "0" is as hollow and as tall as a font's box."""
    base = os.path.realpath(tempfile.gettempdir())
    while True:
        name = os.path.join(base, "seablit-scripts-" + "".join(
            random.choice(string.ascii_lowercase) for _ in range(10)))
        try:
            os.mkdir(name)
        except FileExistsError:
            continue
        test.addCleanup(shutil.rmtree, name)
        return name


def red(pixel):
    r, g, b = pixel[:3]
    return r > 180 and g < 90 and b < 90


@unittest.skipUnless(os.environ.get("SEA_E2E_WM") == "openbox", "needs the window manager")
class FailureBoxInEveryScript(unittest.TestCase):
    def show_box(self, locale, folder_name):
        folder = os.path.join(letters_only_folder(self), folder_name)
        os.mkdir(folder)
        program = programs.start(self, "seablit", folder,
                                 env=dict(os.environ, LANG=locale, LC_ALL=locale))
        program.main_window(seablit_test.TITLE)

        def box_up():
            for candidate in xscreen.windows_of_class("seablit"):
                if xscreen.utf8_name(candidate) == "seablit":
                    return candidate
            return None

        box = xscreen.wait_for("the failure box", box_up)

        def painted():
            shot = xscreen.capture(box).image
            icon = any(red(shot.getpixel((x, y))) for y in range(12, 44)
                       for x in range(0, shot.width, 2))
            return shot if icon and seablit_test.ok_button_centre(shot) else None

        return program, folder, xscreen.wait_for("the box painted", painted, 5.0)

    def test_every_character_is_drawn_inside_the_box(self):
        for locale, folder_name, mirrored in CASES:
            with self.subTest(locale=locale):
                program, folder, image = self.show_box(locale, folder_name)
                _, button_y = seablit_test.ok_button_centre(image)
                text_area = (0, 0, image.width, button_y - 14)
                self.assertEqual(glyphs.notdef_boxes(image, text_area), [],
                                 "a font's box for a missing glyph")
                left, _, right, _ = glyphs.ink_bounds(image, text_area)
                self.assertGreater(left, 2, "ink at the box's left edge")
                self.assertLess(right, image.width - 2, "ink at the box's right edge")
                icon = [x for y in range(12, 44) for x in range(image.width)
                        if red(image.getpixel((x, y)))]
                self.assertTrue(icon, "no stop icon")
                icon_on_right = min(icon) > image.width // 2
                self.assertEqual(icon_on_right, mirrored, "the box is mirrored the wrong way")
                program.process.send_signal(signal.SIGTERM)
                self.assertEqual(program.outcome(5.0),
                                 (0, f'seablit: Cannot open file "{folder}/sea.bmp". '
                                     f"{system_text(locale, 2)}.\n"))

    def test_a_character_no_font_has_is_the_one_box_found(self):
        program, _, image = self.show_box("C.UTF-8", NO_FONT_HAS)
        _, button_y = seablit_test.ok_button_centre(image)
        self.assertEqual(len(glyphs.notdef_boxes(image, (0, 0, image.width, button_y - 14))), 1)
        program.stop()


if __name__ == "__main__":
    unittest.main()
