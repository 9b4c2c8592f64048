"""seablit on KWin, which offers fractional output scales: the window keeps
its described size in the compositor's units (the viewport's destination)
and draws into buffers of the exact device size at the scale KWin prefers
for it, committing at the pace of KWin's frame callbacks.

Run through tests/e2e/with-kwin.sh. KWin gives no outside tool the
windows or the screen outside a Plasma session: what the program asked of
it is read from the program's protocol log (libwayland's WAYLAND_DEBUG)."""

import os
import re
import tempfile
import time
import unittest

import programs
import scenes
import xscreen

ON_KWIN = os.environ.get("SEA_E2E_COMPOSITOR") == "kwin"
BLIT_UNITS = (372, 292)
# wp_fractional_scale_v1.preferred_scale is the scale times this.
DENOMINATOR = 120


def edge(units, scale):
    """Where an edge at that many units lies in device pixels, as the
    fractional scale protocol rounds a window's buffer."""
    return int(units * scale + 0.5)


class ProtocolLog:
    """What a program sent and heard, from its WAYLAND_DEBUG log."""

    def __init__(self, path):
        with open(path, encoding="utf-8", errors="replace") as log:
            self.text = log.read()

    def preferred_scales(self):
        return [int(v) for v in re.findall(r"wp_fractional_scale_v1@\d+\.preferred_scale\((\d+)\)",
                                           self.text)]

    def after_last_preferred_scale(self):
        at = self.text.rfind(".preferred_scale(")
        return self.text[at:] if at >= 0 else self.text

    def buffers(self, text):
        return [(int(w), int(h)) for w, h in re.findall(
            r"create_buffer\(new id wl_buffer@\d+, 0, (\d+), (\d+), \d+, 1\)", text)]

    def destinations(self, text):
        return [(int(w), int(h)) for w, h in
                re.findall(r"wp_viewport@\d+\.set_destination\((\d+), (\d+)\)", text)]

    def commits(self):
        return len(re.findall(r"-> wl_surface@\d+\.commit\(\)", self.text))


@unittest.skipUnless(ON_KWIN, "needs tests/e2e/with-kwin.sh")
class AtKWinsScale(unittest.TestCase):

    def test_seablit_draws_buffers_of_the_device_size_shown_at_its_size_in_units(self):
        scale = float(os.environ["SEA_E2E_SCALE"])
        log = tempfile.NamedTemporaryFile(prefix="kwin-protocol-", suffix=".log")
        self.addCleanup(log.close)
        program = programs.start(self, "seablit", scenes.ASSETS,
                                 env=dict(os.environ, WAYLAND_DEBUG="client"), stderr=log)

        def animating():
            program.assert_running()
            seen = ProtocolLog(log.name)
            return seen if seen.commits() >= 10 else None

        first = xscreen.wait_for("ten commits", animating, 15.0)
        time.sleep(1.0)
        seen = ProtocolLog(log.name)
        self.assertGreaterEqual(seen.commits() - first.commits(), 10,
                                "fewer than ten commits a second at a tick each 50 ms")

        self.assertEqual(seen.preferred_scales()[-1], round(scale * DENOMINATOR))
        settled = seen.after_last_preferred_scale()
        device = (edge(BLIT_UNITS[0], scale), edge(BLIT_UNITS[1], scale))
        self.assertTrue(seen.buffers(settled), "no buffer at the preferred scale")
        self.assertEqual(set(seen.buffers(settled)), {device})
        self.assertEqual(set(seen.destinations(settled)), {BLIT_UNITS})
        self.assertNotIn("set_buffer_scale", settled,
                         "a buffer scale beside the viewport scales the window twice")
        program.assert_running()


if __name__ == "__main__":
    unittest.main()
