"""Both programs under a window manager with a rule for them, as a user can
set one: started as an icon, on another workspace, or maximised. Showing the
window never waits for the window manager: the ticks run from the start, a
close or a signal ends the program at once, bringing the window up shows the
right picture, and restoring a window maximised at its start gives the
described outer size.

Run through tests/e2e/with-xvfb.sh --wm --wm-rules NAME; the environment
names the programs (SEABLIT, SEASLIDE), the rules (SEA_E2E_WM_RULES) and the
source tree (SEA_SOURCE_DIR)."""

import os
import re
import signal
import subprocess
import tempfile
import time
import unittest

import programs
import python_tests
import scenes
import xscreen

RULES = os.environ.get("SEA_E2E_WM_RULES")
# How long a test leaves a program away from the screen: several of
# seaslide's steps, forty of seablit's ticks.
AWAY_SECONDS = 2.0


class Program:
    """How a program is started and what its window is described as."""

    def __init__(self, name, title, outer_size, folder):
        self.name = name
        self.title = title
        self.outer_size = outer_size
        self.folder = folder


def seablit(test):
    return Program("seablit", "Движение судна", (372, 292), scenes.ASSETS)


def seaslide(test):
    folder = tempfile.TemporaryDirectory(prefix="seaslide-e2e-")
    test.addCleanup(folder.cleanup)
    return Program("seaslide", "Form1", (338, 308), folder.name)


def any_window(running, title):
    """The program's window named title, mapped or not."""

    def titled():
        running.assert_running()
        done = subprocess.run(["xdotool", "search", "--class", f"^{running.name}$"],
                              env=xscreen.UTF8, capture_output=True, check=False)
        for window in (int(line) for line in done.stdout.split()):
            if xscreen.utf8_name(window) == title:
                return window
        return None

    return xscreen.wait_for(f'the window "{title}" of {running.name}', titled, 15.0)


def kept_away(window):
    """Whether the window manager keeps the window as the rule asks: as an
    icon, or on the second workspace."""
    if RULES == "iconic":
        return "window state: Iconic" in xscreen.run("xprop", "-id", str(window),
                                                     "WM_STATE").decode()
    desktop = xscreen.property_line(window, "_NET_WM_DESKTOP")
    return desktop.endswith("= 1") and not xscreen.is_mapped(window)


def capture_if_settled(window):
    """A screenshot of the window, or None while a resize races xwd, which
    reads the window's size and then its pixels: brought up for the first
    time, the window gives up its frame's room."""
    try:
        return xscreen.capture(window)
    except RuntimeError:
        return None


def bring_up(test, window):
    """Restores the window, or switches to its workspace, as the user does
    from a task list, and waits until it is on the screen. The first
    workspace is shown again after the test, for the next test's windows to
    open away from it."""
    test.addCleanup(xscreen.run, "wmctrl", "-s", "0")
    xscreen.run("wmctrl", "-i", "-a", hex(window))
    xscreen.wait_for("the window on the screen", lambda: xscreen.is_mapped(window), 5.0)


@python_tests.runs_elsewhere_unless(
    RULES in ("iconic", "other-desktop"),
    "e2e_window_rules_iconic and e2e_window_rules_other-desktop run it, under a rule that keeps "
    "windows away")
class KeptAway(unittest.TestCase):
    """A window the window manager keeps as an icon or on another workspace."""

    def start(self, make_program):
        program = make_program(self)
        running = programs.start(self, program.name, program.folder)
        window = any_window(running, program.title)
        xscreen.wait_for("the rule to keep the window away", lambda: kept_away(window), 5.0)
        return running, window

    def test_closing_or_a_signal_ends_each_program_within_a_second(self):
        ends = {
            "closed from a task list": xscreen.close_through_window_manager,
            "terminated": None,
        }
        for make_program in (seablit, seaslide):
            for how, close in ends.items():
                with self.subTest(program=make_program.__name__, end=how):
                    running, window = self.start(make_program)
                    if close:
                        close(window)
                    else:
                        running.process.send_signal(signal.SIGTERM)
                    self.assertEqual(running.outcome(timeout=1.0), (0, ""))

    def test_seaslide_steps_on_while_away(self):
        running, window = self.start(seaslide)
        time.sleep(AWAY_SECONDS)
        bring_up(self, window)
        shot = xscreen.wait_for("the sea on the screen",
                                lambda: self.slide_shot(window), 5.0)
        scene = scenes.SlideScene(shot.image.size, shot.image.getpixel((0, 0)))
        step = scenes.SLIDE_STEP_SECONDS
        latest = scenes.SLIDE_FIRST_LEFT + scenes.SLIDE_STEP * int(
            (shot.after - running.started) / step)
        since_start = int((shot.before - running.started) / step)
        # A loaded machine may drop steps, but not half of them.
        earliest = scenes.SLIDE_FIRST_LEFT + scenes.SLIDE_STEP * (since_start // 2 - 1)
        left = scene.find_ship(shot.image, latest)
        self.assertIsNotNone(left, "no place of the ship control gives the client area; "
                             f"against {latest}: "
                             f"{scenes.first_difference(shot.image, scene.picture(latest))}")
        self.assertLessEqual(left, latest, "the ship is ahead of the time since start")
        self.assertGreaterEqual(left, earliest, "the ship did not step while away")

    @staticmethod
    def slide_shot(window):
        """A screenshot once the window shows its sea control: openbox
        shrinks the window for a moment while it brings it up."""
        shot = capture_if_settled(window)
        if shot is None:
            return None
        sea_x, sea_y = scenes.SLIDE_SEA_AT
        sea = scenes.load("sea.bmp")
        if shot.image.width < sea_x + sea.width or shot.image.height < sea_y + sea.height:
            return None
        corner = shot.image.getpixel((sea_x + sea.width - 1, sea_y + sea.height - 1))
        return shot if corner == sea.getpixel((sea.width - 1, sea.height - 1)) else None

    def test_seablit_builds_its_scene_when_brought_up(self):
        running, window = self.start(seablit)
        time.sleep(AWAY_SECONDS)
        brought_up = time.monotonic()
        bring_up(self, window)
        scene = scenes.BlitScene()
        left, top, width, height = scenes.BLIT_AREA

        def ship_on_the_sea():
            shot = capture_if_settled(window)
            if shot is None:
                return None
            area = shot.image.crop((left, top, left + width, top + height))
            # The scene is built when the window first shows, so the ship
            # has come in from the left since then, not since the start; the
            # ticks keep their times from the start, so the first may come
            # at once.
            latest = -scene.ship_width + 1 + int(
                (shot.after - brought_up) / scenes.BLIT_STEP_SECONDS)
            x = scene.find_ship(area, latest)
            return (x, latest) if x is not None else None

        x, latest = xscreen.wait_for("the sea with the ship on it", ship_on_the_sea, 5.0)
        self.assertLessEqual(x, latest, "the ship is ahead of the time since the window showed")
        self.assertGreaterEqual(x, -scene.ship_width)


@python_tests.runs_elsewhere_unless(
    RULES == "maximized", "e2e_window_rules_maximized runs it, under the rule that maximises windows")
class MaximizedAtStart(unittest.TestCase):
    def test_restoring_gives_the_described_outer_size(self):
        for make_program in (seablit, seaslide):
            program = make_program(self)
            with self.subTest(program=program.name):
                running = programs.start(self, program.name, program.folder)
                window = running.main_window(program.title)
                xscreen.wait_for("the window maximised", lambda: self.maximized(window), 5.0)
                xscreen.run("wmctrl", "-i", "-r", hex(window), "-b",
                            "remove,maximized_vert,maximized_horz")
                sizes = []

                def described_size():
                    left, top, right, bottom = xscreen.outer_rect(window)
                    sizes.append((right - left, bottom - top))
                    return sizes[-1] == program.outer_size and not self.maximized(window)

                try:
                    xscreen.wait_for(f"the outer size {program.outer_size}", described_size, 5.0)
                except AssertionError as timed_out:
                    raise AssertionError(f"{timed_out}; last seen {sizes[-1]}") from None
                running.stop()

    @staticmethod
    def maximized(window):
        state = xscreen.property_line(window, "_NET_WM_STATE")
        return bool(re.search("MAXIMIZED_VERT", state) and re.search("MAXIMIZED_HORZ", state))


if __name__ == "__main__":
    unittest.main()
