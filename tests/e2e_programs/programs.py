"""The programs under test, started as a user would start them and always
stopped afterwards."""

import os
import signal
import subprocess
import time
import unittest

import wscreen
import xscreen


def binary(name):
    """The built program, named by the environment variable SEABLIT or SEASLIDE."""
    path = os.environ.get(name.upper())
    if not path or not os.access(path, os.X_OK):
        raise unittest.SkipTest(f"set {name.upper()} to the built {name}")
    return path


class Running:
    """One run of a program in a folder, with the moment it was started."""

    def __init__(self, name, folder, env=None, path=None, stderr=subprocess.PIPE):
        self.name = name
        self.started = time.monotonic()
        self.shown = None
        self.process = subprocess.Popen([path or binary(name)], cwd=folder, env=env,
                                        stdout=subprocess.PIPE, stderr=stderr)

    def main_window(self, title, timeout=15.0):
        """The program's window named title, once it is on the screen."""

        def titled():
            self.assert_running()
            for window in xscreen.windows_of_class(self.name):
                if xscreen.utf8_name(window) == title:
                    return window
            return None

        window = xscreen.wait_for(f'the window "{title}" of {self.name}', titled, timeout)
        self.shown = time.monotonic()
        return window

    def compositor_window(self, title, timeout=15.0):
        """The program's window named title in a Wayland compositor's tree,
        which holds it once it shows its first picture, as soon as sway has
        framed it: sway maps a window without a frame and frames it, moving
        its content down, once the window asks for a frame of sway's."""

        def titled():
            self.assert_running()
            view = wscreen.window(self.process.pid, title)
            return view if view and view["border"] == "normal" else None

        view = xscreen.wait_for(f'the window "{title}" of {self.name}', titled, timeout)
        self.shown = time.monotonic()
        return view

    def assert_running(self):
        status = self.process.poll()
        if status is not None:
            _, errors = self.process.communicate()
            message = errors.decode(errors="replace") if errors else ""
            raise AssertionError(f"{self.name} ended with {status}: {message}")

    def outcome(self, timeout):
        """The exit status and what went to stderr, once the program ends
        within timeout seconds."""
        try:
            status = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.name} still runs {timeout} s later") from None
        return status, self.process.stderr.read().decode() if self.process.stderr else ""

    def stop(self):
        """Ends the program if it still runs; its output is then of no interest."""
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        if self.process.stderr:
            self.process.stderr.close()


def start(test, name, folder, env=None, path=None, stderr=subprocess.PIPE):
    """Starts the program (the built one unless path is given) for one test
    case, and stops it when the case ends."""
    program = Running(name, folder, env, path, stderr)
    test.addCleanup(program.stop)
    return program


LOST_DISPLAY = "{}: the connection to the display was lost: {}"


def assert_ended_by_lost_display(test, program, errors=None,
                                 reason="the compositor closed the connection"):
    """The program ended with status 1 and said so, and why, in one line on
    stderr: errors, where its stderr went elsewhere, or else what it wrote
    there.
    Lines of libwayland's protocol log (WAYLAND_DEBUG), stamped "[", are
    not the program's own."""
    status, written = program.outcome(timeout=5.0)
    text = written if errors is None else errors()
    said = [line for line in text.split("\n") if line and not line.startswith("[")]
    test.assertEqual((status, said), (1, [LOST_DISPLAY.format(program.name, reason)]))


def assert_each_session_signal_ends_with_0(test, runs, shown):
    """Each of SIGHUP, SIGINT and SIGTERM, sent to each program once its
    window is shown (shown(name, program) waits for it), ends the program
    with status 0 and nothing on stderr. runs: (name, folder) pairs."""
    for name, folder in runs:
        for sent in (signal.SIGHUP, signal.SIGINT, signal.SIGTERM):
            with test.subTest(program=name, signal=sent.name):
                program = start(test, name, folder)
                shown(name, program)
                program.process.send_signal(sent)
                test.assertEqual(program.outcome(timeout=5.0), (0, ""))
