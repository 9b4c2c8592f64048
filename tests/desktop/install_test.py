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
from xml.etree import ElementTree

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e_programs"))
import programs  # noqa: E402
import scenes  # noqa: E402
import xscreen  # noqa: E402

PREFIX = "/usr"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
PROGRAMS = ("seablit", "seaslide")
TITLES = {"seablit": "Движение судна", "seaslide": "Form1"}
MANUAL_PAGES = {"seablit": 6, "seaslide": 6, "bmpcheck": 1}
# The AppStream id is the program's name, as its desktop entry's, its
# windows' class and its Wayland app_id are: no domain is claimed. The
# validator's one warning about that is expected, and no other.
APPSTREAM_IDS = {program: program for program in PROGRAMS}
APPSTREAM_EXPECTED = "cid-desktopapp-is-not-rdns"
SOURCE = os.environ.get("SEA_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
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


def icon_distance(first, second):
    """How unlike two RGBA pictures of one size are: the mean over their
    pixels of the largest difference in a channel, colours weighted by
    opacity (0 for the same picture, up to 255)."""
    total = 0
    for a, b in zip(first.getdata(), second.getdata()):
        total += max([abs(a[3] - b[3])] +
                     [abs(a[c] * a[3] - b[c] * b[3]) // 255 for c in range(3)])
    return total / (first.width * first.height)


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
        expected = [f"usr/games/{p}" for p in PROGRAMS]
        expected += [f"usr/share/applications/{p}.desktop" for p in PROGRAMS]
        expected += [f"usr/share/icons/hicolor/{s}x{s}/apps/{p}.png"
                     for s in ICON_SIZES for p in PROGRAMS]
        expected += ["usr/share/seaships/sea.bmp", "usr/share/seaships/ship.bmp"]
        expected += ["usr/games/bmpcheck"]
        expected += [f"usr/share/man/man{s}/{p}.{s}.gz" for p, s in MANUAL_PAGES.items()]
        expected += [f"usr/share/metainfo/{i}.metainfo.xml" for i in APPSTREAM_IDS.values()]
        expected += [f"usr/share/icons/hicolor/scalable/apps/{p}.svg" for p in PROGRAMS]
        for path in expected:
            with self.subTest(path):
                self.assertTrue(os.path.isfile(self.staged(path)))
        for program in PROGRAMS + ("bmpcheck",):
            self.assertTrue(os.access(self.staged(f"usr/games/{program}"), os.X_OK))
        for picture in ("sea.bmp", "ship.bmp"):
            self.assertTrue(filecmp.cmp(self.staged(f"usr/share/seaships/{picture}"),
                                        os.path.join(scenes.ASSETS, picture), shallow=False))
        # Debian's copyright and changelog go into the package alone.
        self.assertFalse(os.path.exists(self.staged("usr/share/doc/seaships")))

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
        def findings(command):
            done = subprocess.run(command, capture_output=True, check=False)
            lines = (done.stdout.decode() + done.stderr.decode()).split("\n")
            return [line for line in lines if line[:2] in ("E:", "W:")
                    and APPSTREAM_EXPECTED not in line]

        for program, component in APPSTREAM_IDS.items():
            with self.subTest(program):
                path = self.staged(f"usr/share/metainfo/{component}.metainfo.xml")
                self.assertEqual(findings(["appstreamcli", "validate", "--no-net", path]), [])
        # The tree as a whole: each launchable names a desktop entry installed.
        self.assertEqual(findings(["appstreamcli", "validate-tree", "--no-net", self.destdir]),
                         [])

    def test_appstream_release_is_the_changelogs_version_and_date(self):
        with open(os.path.join(SOURCE, "debian", "changelog"), encoding="utf-8") as changelog:
            text = changelog.read()
        version = re.match(r"seaships \(([^)]+)\)", text).group(1)
        date = re.search(r"^ -- .*>  (.*)$", text, re.MULTILINE).group(1)
        day = time.strftime("%Y-%m-%d", time.strptime(date, "%a, %d %b %Y %H:%M:%S %z"))
        self.assertEqual(version, os.environ["SEA_VERSION"], "debian/changelog's top entry is "
                         "not the version of project() in CMakeLists.txt")
        for program, component in APPSTREAM_IDS.items():
            with self.subTest(program):
                release = ElementTree.parse(
                    self.staged(f"usr/share/metainfo/{component}.metainfo.xml")).find(
                    "releases/release")
                self.assertEqual((release.get("version"), release.get("date")), (version, day))

    def test_entries_name_the_installed_program_icon_and_folder(self):
        for program in PROGRAMS:
            with self.subTest(program):
                fields = entry(self.destdir, program)
                self.assertEqual(fields["Exec"], f"{PREFIX}/games/{program}")
                self.assertEqual(fields["TryExec"], fields["Exec"])
                self.assertEqual(fields["Icon"], program)
                self.assertEqual(fields["StartupWMClass"], program)
        # seablit reads its pictures from the folder it is started in.
        self.assertEqual(entry(self.destdir, "seablit")["Path"], f"{PREFIX}/share/seaships")
        self.assertNotIn("Path", entry(self.destdir, "seaslide"))

    def theme_icon(self, program, size):
        return Image.open(self.staged(
            f"usr/share/icons/hicolor/{size}x{size}/apps/{program}.png"))

    def test_icons_are_see_through_around_an_opaque_picture_at_each_size(self):
        for program in PROGRAMS:
            for size in ICON_SIZES:
                with self.subTest(program=program, size=size):
                    icon = self.theme_icon(program, size)
                    self.assertEqual((icon.format, icon.mode, icon.size),
                                     ("PNG", "RGBA", (size, size)))
                    corners = [icon.getpixel(p)[3] for p in
                               ((0, 0), (size - 1, 0), (0, size - 1), (size - 1, size - 1))]
                    self.assertEqual(corners, [0, 0, 0, 0], "the corners are not see-through")
                    self.assertEqual(icon.getpixel((size // 2, size // 2))[3], 255)

    def test_each_window_shows_its_programs_icon_and_not_the_others(self):
        # The theme's icons are shrunk from a larger drawing, so their edges
        # are smooth where the window's are not: alike, not equal.
        for program in PROGRAMS:
            running = programs.start(self, program, self.staged(f"{PREFIX}/share/seaships"),
                                     path=self.staged(f"{PREFIX}/games/{program}"))
            on_window = window_icon(running.main_window(TITLES[program]))
            running.stop()
            for theirs in PROGRAMS:
                with self.subTest(window=program, icon=theirs):
                    distance = icon_distance(on_window, self.theme_icon(theirs, on_window.width))
                    if theirs == program:
                        self.assertLess(distance, 12)
                    else:
                        self.assertGreater(distance, 40)

    def test_scalable_icons_draw_the_same_pictures(self):
        for program in PROGRAMS:
            with self.subTest(program):
                svg = self.staged(f"usr/share/icons/hicolor/scalable/apps/{program}.svg")
                root = ElementTree.parse(svg).getroot()
                self.assertEqual(root.get("viewBox"), "0 0 48 48")
                with tempfile.TemporaryDirectory() as scratch:
                    drawn = os.path.join(scratch, "drawn.png")
                    subprocess.run(["rsvg-convert", "-w", "64", "-h", "64", "-o", drawn, svg],
                                   check=True, capture_output=True)
                    distance = icon_distance(Image.open(drawn).convert("RGBA"),
                                             self.theme_icon(program, 64))
                self.assertLess(distance, 12)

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
