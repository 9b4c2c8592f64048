"""Both programs on a Wayland compositor with no X server: their windows,
the pictures they show at the output's scale and as it changes, hidden
and shown again, the frame the compositor settles on, the failure box,
and every way they end.

Run through tests/e2e/with-sway.sh; the environment names the programs
(SEABLIT, SEASLIDE) and the source tree (SEA_SOURCE_DIR). The compositor
places windows and draws their frames itself, unless told to leave them
to the window, so nothing else here is asked of a window's place or
frame. Sizes and places are in the compositor's units, which the programs
lay out in whatever the output's scale."""

import json
import os
import re
import signal
import tempfile
import time
import unittest

from PIL import Image

import processes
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

    def test_names_itself_and_has_the_described_size(self):
        self.assertEqual(self.window["app_id"], "seablit")
        self.assertEqual(wscreen.client_size(self.window), BLIT_SIZE)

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

    def test_names_itself_and_has_the_described_size(self):
        self.assertEqual(self.window["app_id"], "seaslide")
        self.assertEqual(wscreen.client_size(self.window), SLIDE_SIZE)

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
        # content, once the window has asked for a frame of sway's. The
        # button's frame is a line of output pixels, thinner than a unit at
        # a scale above 1.
        def settled():
            now = wscreen.current(window), wscreen.current(box)
            framed = all(view["border"] == "normal" for view in now)
            return now if framed and seablit_test.ok_button_centre(
                wscreen.capture_pixels(now[1]).image) else None

        window, box = xscreen.wait_for("both windows framed and the box's OK button showing",
                                       settled, 5.0)
        _, window_top, _, _ = wscreen.content_rect(window)
        box_top = box["rect"]["y"] - box["deco_rect"]["height"]
        left, top, width, _ = scenes.BLIT_AREA
        bottom = min(box_top - window_top, top + scenes.BLIT_AREA[3])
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


def sea_difference(window, scale):
    """Where the window's sea, in the picture area's right half (the ship
    is on the left), is not drawn at the output's pixels, each unit of it a
    scale x scale block of the sea picture's colour; None where it is."""
    shot = wscreen.capture_pixels(window).image
    left, top, area_width, area_height = scenes.BLIT_AREA
    if shot.size != (BLIT_SIZE[0] * scale, BLIT_SIZE[1] * scale):
        return f"the window is {shot.size} output pixels"
    half = area_width // 2
    sea = scenes.load("sea.bmp")
    width, height = min(sea.width, area_width) - half, min(sea.height, area_height)
    expected = sea.crop((half, 0, half + width, height)).resize(
        (width * scale, height * scale), Image.Resampling.NEAREST)
    x, y = left + half, top
    shown = shot.crop((x * scale, y * scale, (x + width) * scale, (y + height) * scale))
    return scenes.first_difference(shown, expected)


@unittest.skipUnless(ON_SWAY, "needs tests/e2e/with-sway.sh")
class AtTheOutputsScale(unittest.TestCase):
    """At any output scale a window keeps its described size in the
    compositor's units, as every other window on the desktop does, laid out
    at the design's 96 pixels per inch (no scroll bars, the picture area at
    its described place), and is drawn at the output's pixels: at a scale of
    N each unit of a picture an N x N block of its colour."""

    SEA_PATCH = 40

    def test_seablit_keeps_its_size_and_draws_each_unit_at_the_outputs_pixels(self):
        program = programs.start(self, "seablit", scenes.ASSETS)
        window = program.compositor_window(BLIT_TITLE)
        scale = wscreen.scale()
        self.assertEqual(wscreen.client_size(window), BLIT_SIZE)
        self.assertEqual(wscreen.capture_pixels(window).image.size,
                         (BLIT_SIZE[0] * scale, BLIT_SIZE[1] * scale))

        sea = scenes.load("sea.bmp")
        found = xscreen.wait_for(
            "the sea's top-left corner, pixel for pixel",
            lambda: seablit_test.find_sea(wscreen.capture(window).image, sea, (0, 0),
                                          self.SEA_PATCH), 10.0)
        self.assertEqual(found, scenes.BLIT_AREA[:2])
        left, top, width, height = scenes.BLIT_AREA
        image = wscreen.capture(window).image
        self.assertEqual(seablit_test.colours_outside(image, (left, top, left + width,
                                                              top + height)),
                         {image.getpixel((0, 0))}, "scroll bars, or more, beside the picture area")
        self.assertIsNone(sea_difference(window, scale))

    def test_seaslide_keeps_its_described_size(self):
        program = programs.start(self, "seaslide", empty_folder(self))
        window = program.compositor_window("Form1")
        self.assertEqual(wscreen.client_size(window), SLIDE_SIZE)


def output_name():
    return json.loads(wscreen.run("swaymsg", "-t", "get_outputs"))[0]["name"]


def set_output_scale(scale):
    wscreen.run("swaymsg", "output", output_name(), "scale", str(scale))


@python_tests.runs_elsewhere_unless(
    ON_SWAY and os.environ.get("SEA_E2E_SCALE") == "1",
    "starts at an output scale of 1: e2e_wayland_scale1 runs it")
class ScaleChange(unittest.TestCase):
    """The output's scale changed in the settings while the program runs:
    the window keeps its size and is drawn at the new scale at once."""

    def test_seablit_is_drawn_anew_at_the_new_scale(self):
        program = programs.start(self, "seablit", scenes.ASSETS)
        window = program.compositor_window(BLIT_TITLE)
        # At twice the scale the output is half as many units wide: the
        # window goes where it stays on it.
        wscreen.run("swaymsg", f"[pid={program.process.pid}] move position 0 0")
        self.addCleanup(set_output_scale, 1)
        set_output_scale(2)
        xscreen.wait_for("the window drawn at the output's new scale",
                         lambda: sea_difference(window, 2) is None, 5.0)
        self.assertEqual(wscreen.client_size(wscreen.current(window)), BLIT_SIZE)
        program.assert_running()


def commits(log_file):
    """How many times the program has committed a surface, from its
    WAYLAND_DEBUG log."""
    with open(log_file, encoding="utf-8", errors="replace") as log:
        return sum(1 for line in log if re.search(r"-> wl_surface@\d+\.commit\(\)", line))


@unittest.skipUnless(ON_SWAY, "needs tests/e2e/with-sway.sh")
class Hidden(unittest.TestCase):
    """A window the compositor does not show (sway's scratchpad) gets no
    frame callbacks: its program commits no more, while its ticks go on,
    and shown again it shows the ship where the clock says."""

    def test_commits_stop_while_hidden_and_the_ship_is_where_the_clock_says_after(self):
        log = tempfile.NamedTemporaryFile(prefix="wayland-protocol-", suffix=".log")
        self.addCleanup(log.close)
        program = programs.start(self, "seablit", scenes.ASSETS,
                                 env=dict(os.environ, WAYLAND_DEBUG="client"), stderr=log)
        window = program.compositor_window(BLIT_TITLE)
        scene = scenes.BlitScene()

        def ship_at(view):
            shot = wscreen.capture(view)
            return seablit_test.locate_ship(self, program, scene, seablit_test.area_of(shot), shot)

        before = ship_at(window)
        wscreen.run("swaymsg", f"[pid={program.process.pid}] move scratchpad")
        xscreen.wait_for("the window hidden", lambda: not any(
            view.get("visible") for view in wscreen.windows_of(program.process.pid)), 5.0)
        time.sleep(0.5)
        hidden = commits(log.name)
        time.sleep(2.0)
        self.assertLessEqual(commits(log.name) - hidden, 1,
                             "the program went on committing a hidden window")

        wscreen.run("swaymsg", f"[pid={program.process.pid}] scratchpad show")
        shown = xscreen.wait_for("the window shown again",
                                 lambda: wscreen.window(program.process.pid, BLIT_TITLE), 5.0)

        # The compositor shows the window again before it has drawn the
        # commit the frame callback let go: until then the screen shows the
        # ship where it was hidden.
        def moved_on():
            shot = wscreen.capture(shown)
            guess = int((shot.after - program.started) / scenes.BLIT_STEP_SECONDS)
            x = scene.find_ship(seablit_test.area_of(shot), guess - scene.ship_width)
            return x is not None and x > before + 40

        xscreen.wait_for("the ship moved on while the window was hidden", moved_on, 5.0)
        ship_at(shown)
        program.assert_running()


def dark(colour):
    """libdecor's title bar: near black where active, dark grey where not."""
    return max(colour) < 0x40


@python_tests.runs_elsewhere_unless(
    ON_SWAY and os.environ.get("SEA_E2E_FRAME") == "csd",
    "leaves every later seablit window's frame to it: e2e_wayland_frame_csd runs it alone")
class FrameLeftToTheWindow(unittest.TestCase):
    """sway told to leave the frames of seablit's windows to them (`border
    csd` for its app id) settles on client_side for their decoration once
    they map: the window is framed anew by libdecor, whose title bar shows
    within the described outer size, the content giving it its room."""

    def test_seablit_draws_libdecors_frame_within_its_described_size(self):
        wscreen.run("swaymsg", 'for_window [app_id="seablit"] border csd')
        program = programs.start(self, "seablit", scenes.ASSETS)

        def framed_by_libdecor():
            view = wscreen.window(program.process.pid, BLIT_TITLE)
            if not view or view["border"] != "csd" or wscreen.client_size(view) != BLIT_SIZE:
                return None
            return view if dark(wscreen.capture(view).image.getpixel((BLIT_SIZE[0] // 2, 4))) \
                else None

        view = xscreen.wait_for("libdecor's title bar in the described outer size",
                                framed_by_libdecor, 10.0)
        sea = scenes.load("sea.bmp")
        found = xscreen.wait_for(
            "the sea inside the frame",
            lambda: seablit_test.find_sea(wscreen.capture(view).image, sea, (0, 0), 40), 10.0)
        self.assertGreater(found[1], scenes.BLIT_AREA[1] + 10,
                           "the title bar took no room from the content")
        wscreen.close(program.process.pid)
        self.assertEqual(program.outcome(timeout=5.0), (0, ""))


@unittest.skipUnless(ON_SWAY, "needs tests/e2e/with-sway.sh")
class Arrow(unittest.TestCase):
    """The pointer's arrow comes from the user's cursor theme, loaded alone
    when the pointer first comes over a window, at the window's scale:
    nothing of the theme, nor the library that reads it, before."""

    SIZE = 24

    def test_the_arrow_is_loaded_when_the_pointer_first_comes_at_the_windows_scale(self):
        pointer = wscreen.Pointer()
        self.addCleanup(pointer.close)
        log = tempfile.NamedTemporaryFile(prefix="wayland-protocol-", suffix=".log")
        self.addCleanup(log.close)
        env = dict(os.environ, WAYLAND_DEBUG="client", XCURSOR_THEME="Adwaita",
                   XCURSOR_SIZE=str(self.SIZE))
        program = programs.start(self, "seablit", scenes.ASSETS, env=env, stderr=log)
        window = program.compositor_window(BLIT_TITLE)
        time.sleep(0.3)
        scale = wscreen.scale()
        with open(log.name, encoding="utf-8", errors="replace") as protocol:
            before = protocol.read()
        self.assertNotIn("set_cursor", before)
        self.assertEqual(set(re.findall(r"create_buffer\(new id wl_buffer@\d+, 0, (\d+), (\d+),",
                                        before)),
                         {(str(BLIT_SIZE[0] * scale), str(BLIT_SIZE[1] * scale))},
                         "buffers other than the window's before the pointer came")
        self.assertFalse(processes.maps_library(program.process.pid, "libXcursor"))

        pointer.move_over(window, 200, 150)

        def cursor_set():
            with open(log.name, encoding="utf-8", errors="replace") as protocol:
                text = protocol.read()
            return text if ".set_cursor(" in text else None

        text = xscreen.wait_for("the arrow set", cursor_set, 5.0)
        cursor = re.search(r"wl_pointer@\d+\.set_cursor\(\d+, (wl_surface@\d+), \d+, \d+\)",
                           text).group(1)
        self.assertIn(f"{cursor}.set_buffer_scale({scale})", text)
        side = self.SIZE * scale
        self.assertRegex(text, rf"create_buffer\(new id wl_buffer@\d+, 0, {side}, {side}, "
                               rf"{side * 4}, 0\)", "no ARGB arrow of the scaled size")
        self.assertFalse(processes.maps_library(program.process.pid, "libXcursor"),
                         "libXcursor stays open after the arrow is loaded")
        program.assert_running()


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
