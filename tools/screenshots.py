"""Takes the README's pictures of the two programs, each window with its
frame, on a private X server with openbox:

    tests/e2e/with-xvfb.sh --wm -- /usr/bin/python3 tools/screenshots.py BUILD_DIR

writes docs/seablit.png and docs/seaslide.png, once the ship is well in view."""

import os
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e_programs"))
os.environ.setdefault("SEA_SOURCE_DIR", ROOT)
import programs  # noqa: E402
import xscreen  # noqa: E402

# Program, folder to start it in, window title, seconds until the ship is
# whole and near the left of the sea.
SHOTS = [
    ("seablit", "blit", os.path.join(ROOT, "assets"), "Движение судна", 10.0),
    ("seaslide", "slide", None, "Form1", 6.5),
]


def main():
    build = os.path.abspath(sys.argv[1])
    for name, folder, start_in, title, seconds in SHOTS:
        with tempfile.TemporaryDirectory() as empty:
            program = programs.Running(name, start_in or empty,
                                       path=os.path.join(build, folder, name))
            try:
                window = program.main_window(title)
                time.sleep(max(0.0, program.started + seconds - time.monotonic()))
                xscreen.capture_frame(window).save(os.path.join(ROOT, "docs", f"{name}.png"))
            finally:
                program.stop()


if __name__ == "__main__":
    main()
