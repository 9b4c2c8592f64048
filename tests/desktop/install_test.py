"""cmake --install into a scratch DESTDIR: the programs and bmpcheck, their
desktop entries (valid, and starting each program where it needs to be),
their icons in the hicolor theme, the sample pictures, the manual pages
(rendering without a warning) and the AppStream files (valid, launching the
installed entries).

Run through tests/e2e/with-xvfb.sh; the environment names the build folder
(SEA_BUILD_DIR) and the source tree (SEA_SOURCE_DIR)."""

import configparser
import filecmp
import os
import re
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

PREFIX = "/usr"
ICON_SIZES = (16, 24, 32, 48)
PROGRAMS = ("seablit", "seaslide")
TITLES = {"seablit": "Движение судна", "seaslide": "Form1"}
MANUAL_PAGES = {"seablit": 6, "seaslide": 6, "bmpcheck": 1}
APPSTREAM_IDS = {program: f"org.example.seaships.{program}" for program in PROGRAMS}
BUILD = os.environ.get("SEA_BUILD_DIR")


def entry(destdir, program):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(os.path.join(destdir, f"usr/share/applications/{program}.desktop"),
                encoding="utf-8")
    return parser["Desktop Entry"]


def window_icon(window):
    """The window's _NET_WM_ICON as an RGBA picture."""
    line = xscreen.run("xprop", "-id", str(window), "-notype", "-f", "_NET_WM_ICON", "32c",
                       "=$0+", "_NET_WM_ICON").decode()
    numbers = [int(n) for n in re.findall(r"\d+", line.split("=", 1)[1])]
    width, height, argb = numbers[0], numbers[1], numbers[2:]
    icon = Image.new("RGBA", (width, height))
    icon.putdata([((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24)
                  for p in argb[:width * height]])
    return icon


def visible_difference(actual, expected):
    """The first pixel where two RGBA pictures differ in alpha, or in colour
    where they are not wholly see-through; None when they agree."""
    for y in range(expected.height):
        for x in range(expected.width):
            a, e = actual.getpixel((x, y)), expected.getpixel((x, y))
            if a[3] != e[3] or (e[3] and a[:3] != e[:3]):
                return f"({x}, {y}): {a}, expected {e}"
    return None


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not BUILD:
            raise AssertionError("the environment names no build folder (SEA_BUILD_DIR)")
        cls.scratch = tempfile.TemporaryDirectory(prefix="seaships-install-")
        cls.destdir = cls.scratch.name
        done = subprocess.run(["cmake", "--install", BUILD, "--prefix", PREFIX],
                              env=dict(os.environ, DESTDIR=cls.destdir), capture_output=True,
                              check=False)
        if done.returncode != 0:
            cls.scratch.cleanup()
            raise AssertionError(f"cmake --install failed: {done.stderr.decode()}")

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def staged(self, path):
        return os.path.join(self.destdir, path.lstrip("/"))

    def test_files_are_in_place(self):
        expected = [f"usr/bin/{p}" for p in PROGRAMS]
        expected += [f"usr/share/applications/{p}.desktop" for p in PROGRAMS]
        expected += [f"usr/share/icons/hicolor/{s}x{s}/apps/{p}.png"
                     for s in ICON_SIZES for p in PROGRAMS]
        expected += ["usr/share/seaships/sea.bmp", "usr/share/seaships/ship.bmp"]
        expected += ["usr/bin/bmpcheck"]
        expected += [f"usr/share/man/man{s}/{p}.{s}.gz" for p, s in MANUAL_PAGES.items()]
        expected += [f"usr/share/metainfo/{i}.metainfo.xml" for i in APPSTREAM_IDS.values()]
        expected += ["usr/share/doc/seaships/copyright", "usr/share/doc/seaships/changelog.gz"]
        for path in expected:
            with self.subTest(path):
                self.assertTrue(os.path.isfile(self.staged(path)))
        for program in PROGRAMS + ("bmpcheck",):
            self.assertTrue(os.access(self.staged(f"usr/bin/{program}"), os.X_OK))
        for picture in ("sea.bmp", "ship.bmp"):
            self.assertTrue(filecmp.cmp(self.staged(f"usr/share/seaships/{picture}"),
                                        os.path.join(scenes.ASSETS, picture), shallow=False))

    def test_entries_validate(self):
        for program in PROGRAMS:
            with self.subTest(program):
                done = subprocess.run(
                    ["desktop-file-validate",
                     self.staged(f"usr/share/applications/{program}.desktop")],
                    capture_output=True, check=False)
                self.assertEqual((done.returncode, done.stdout.decode() + done.stderr.decode()),
                                 (0, ""))

    def test_manual_pages_render_without_warnings_and_name_their_program(self):
        for program, section in MANUAL_PAGES.items():
            with self.subTest(program):
                page = self.staged(f"usr/share/man/man{section}/{program}.{section}.gz")
                done = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page],
                                      env=dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80"),
                                      capture_output=True, check=False)
                self.assertEqual((done.returncode, done.stderr.decode()), (0, ""))
                self.assertIn("DIAGNOSTICS", done.stdout.decode())
                # lexgrog reads the NAME section as whatis and apropos do.
                done = subprocess.run(["lexgrog", page], capture_output=True, check=False)
                self.assertEqual(done.returncode, 0, done.stdout.decode())
                self.assertRegex(done.stdout.decode(), rf'"{program} - \S')

    def test_appstream_files_validate_and_launch_the_installed_entries(self):
        for program, component in APPSTREAM_IDS.items():
            with self.subTest(program):
                path = self.staged(f"usr/share/metainfo/{component}.metainfo.xml")
                done = subprocess.run(["appstreamcli", "validate", "--no-net", path],
                                      capture_output=True, check=False)
                self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())
        # The tree as a whole: each launchable names a desktop entry installed.
        done = subprocess.run(["appstreamcli", "validate-tree", "--no-net", self.destdir],
                              capture_output=True, check=False)
        self.assertEqual(done.returncode, 0, done.stdout.decode() + done.stderr.decode())

    def test_entries_name_the_installed_program_icon_and_folder(self):
        for program in PROGRAMS:
            with self.subTest(program):
                fields = entry(self.destdir, program)
                self.assertEqual(fields["Exec"], f"{PREFIX}/bin/{program}")
                self.assertEqual(fields["TryExec"], fields["Exec"])
                self.assertEqual(fields["Icon"], program)
                self.assertEqual(fields["StartupWMClass"], program)
        # seablit reads its pictures from the folder it is started in.
        self.assertEqual(entry(self.destdir, "seablit")["Path"], f"{PREFIX}/share/seaships")
        self.assertNotIn("Path", entry(self.destdir, "seaslide"))

    def test_icons_are_the_window_icon_at_each_size(self):
        for program in PROGRAMS:
            running = programs.start(self, program, self.staged(f"{PREFIX}/share/seaships"),
                                     path=self.staged(f"{PREFIX}/bin/{program}"))
            on_window = window_icon(running.main_window(TITLES[program]))
            for size in ICON_SIZES:
                with self.subTest(program=program, size=size):
                    path = self.staged(f"usr/share/icons/hicolor/{size}x{size}/apps/{program}.png")
                    icon = Image.open(path)
                    self.assertEqual((icon.format, icon.mode, icon.size),
                                     ("PNG", "RGBA", (size, size)))
                    corners = [icon.getpixel(p)[3] for p in
                               ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1))]
                    self.assertEqual(corners, [0, 0, 0, 0], "the corners are not see-through")
                    self.assertEqual(icon.getpixel((size // 2, size // 2))[3], 255)
                    if size == on_window.width:
                        self.assertIsNone(visible_difference(icon, on_window))
            running.stop()

    def test_seablit_started_as_its_entry_says_shows_the_sea(self):
        fields = entry(self.destdir, "seablit")
        program = programs.start(self, "seablit", self.staged(fields["Path"]),
                                 path=self.staged(fields["Exec"]))
        window = program.main_window(TITLES["seablit"])
        scene = scenes.BlitScene()
        left, top, width, height = scenes.BLIT_AREA

        def sea_shown():
            area = xscreen.capture(window).image.crop((left, top, left + width, top + height))
            guess = -scene.ship_width + int((time.monotonic() - program.started) / 0.05)
            return scene.find_ship(area, guess) is not None

        xscreen.wait_for("the sea and the ship in the picture area", sea_shown, 10.0)


if __name__ == "__main__":
    unittest.main()
