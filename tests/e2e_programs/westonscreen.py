"""weston as a user and its public tools see it: the whole output as
weston's screenshooter writes it (weston runs with --debug for that), and
the programs' windows found in it by what they show. weston has no way to
list or close windows from outside."""

import glob
import os
import subprocess
import tempfile
import time

from PIL import Image

from xscreen import Shot


def capture():
    """What the output shows now, in output pixels."""
    with tempfile.TemporaryDirectory(prefix="weston-shot-") as folder:
        before = time.monotonic()
        subprocess.run(["weston-screenshooter"], cwd=folder, check=True, timeout=10,
                       capture_output=True)
        after = time.monotonic()
        written = glob.glob(os.path.join(folder, "*.png"))
        if len(written) != 1:
            raise AssertionError(f"weston-screenshooter wrote {written}")
        with Image.open(written[0]) as shot:
            return Shot(shot.convert("RGB"), before, after)
