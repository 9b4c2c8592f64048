"""What a program costs on a Wayland compositor (sway, headless, software
rendering) while it animates, next to the same animation written straight
against SDL, which on Wayland presents through SDL's own window
framebuffer: OpenGL on a software renderer where there is no GPU. Run by
bench/onscreen-wayland.sh inside tests/e2e/with-sway.sh.

usage: onscreen_wayland.py seablit|seaslide SECONDS

For each run: the CPU the program and the compositor used as a share of one
core once the window settled (from one second after it showed), and the
program's peak resident memory."""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "e2e_programs"))
import onscreen  # noqa: E402
import scenes  # noqa: E402
import wscreen  # noqa: E402
import xscreen  # noqa: E402

BUILD = onscreen.BUILD
PROGRAMS = {
    "seablit": (f"{BUILD}/blit/seablit", scenes.ASSETS, "Движение судна", {}),
    "seaslide": (f"{BUILD}/slide/seaslide", None, "Form1", {}),
    "plain": (f"{BUILD}/bench/onscreen/plain_sdl_ship", scenes.ASSETS, "plain_sdl_ship",
              {"SDL_FRAMEBUFFER_ACCELERATION": "1", "SDL_VIDEODRIVER": "wayland"}),
}


def measure(name, seconds):
    path, folder, title, extra = PROGRAMS[name]
    compositor = int(os.environ["SEA_E2E_COMPOSITOR_PID"])
    with tempfile.TemporaryDirectory(prefix="onscreen-") as empty:
        process = subprocess.Popen([path], cwd=folder or empty, stdout=subprocess.DEVNULL,
                                   env=dict(os.environ, **extra))
        try:
            xscreen.wait_for(f"the window of {name}",
                             lambda: any(v["pid"] == process.pid for v in wscreen.views()), 15)
            time.sleep(onscreen.SETTLE_SECONDS)
            start = time.monotonic()
            cpu_from, comp_from = onscreen.cpu_ms_so_far(process.pid), onscreen.cpu_ms_so_far(compositor)
            time.sleep(seconds)
            elapsed_ms = (time.monotonic() - start) * 1000
            cpu_to, comp_to = onscreen.cpu_ms_so_far(process.pid), onscreen.cpu_ms_so_far(compositor)
            return {
                "program CPU (% of a core, settled)": 100 * (cpu_to - cpu_from) / elapsed_ms,
                "compositor CPU (% of a core, settled)": 100 * (comp_to - comp_from) / elapsed_ms,
                "peak memory (MB)": onscreen.peak_resident_mb(process.pid),
            }
        finally:
            process.terminate()
            process.wait()


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("seablit", "seaslide"):
        sys.exit(__doc__)
    name, seconds = sys.argv[1], float(sys.argv[2])
    results = {name: measure(name, seconds), "plain": measure("plain", seconds)}
    print(f"\nOn sway (headless, pixman) at scale {wscreen.scale()} for {seconds:g} s each:\n")
    print(f"{'':40}" + "".join(f"{n:>12}" for n in results))
    for key in results[name]:
        print(f"{key:40}" + "".join(f"{results[n][key]:>12.2f}" for n in results))


if __name__ == "__main__":
    main()
