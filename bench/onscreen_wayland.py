"""What seablit costs natively on a Wayland compositor (sway, headless,
pixman, scale 1) while it animates, next to what it costs on an X server
(Xvfb with openbox), with the plain SDL program on the compositor as a
peer. Run by bench/onscreen-wayland.sh inside tests/e2e/with-xvfb.sh and
tests/e2e/with-sway.sh, the X server named by SEA_E2E_X_DISPLAY.

usage: onscreen_wayland.py SECONDS RUNS

The three run one after another, in an order that turns round each round,
RUNS times each, for SECONDS each. For each run: the program's peak
resident memory (VmHWM), and its CPU once its window settled, one second
after it showed, as a share of one core. Each figure is the median of the
runs; the targets are ratios of seablit on Wayland to seablit on X11, so
that what else the machine is doing weighs on both alike."""

import os
import statistics
import subprocess
import sys
import time

import onscreen

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "e2e_programs"))
import scenes  # noqa: E402
import wscreen  # noqa: E402
import xscreen  # noqa: E402

BUILD = onscreen.BUILD
SEABLIT = f"{BUILD}/blit/seablit"
PLAIN = f"{BUILD}/bench/onscreen/plain_sdl_ship"
PEAK_MEMORY = onscreen.PEAK_MEMORY
PROGRAM_SETTLED = onscreen.PROGRAM_SETTLED


def on_x11():
    env = {k: v for k, v in os.environ.items() if k != "WAYLAND_DISPLAY"}
    env["DISPLAY"] = os.environ["SEA_E2E_X_DISPLAY"]
    return env


def x11_window_shown(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           env=on_x11(), capture_output=True, check=False)
    return found.returncode == 0


def wayland_window_shown(pid):
    return any(view["pid"] == pid for view in wscreen.views())


# Each: what it runs, with what environment, and how its window is seen.
RUNS = {
    "seablit on X11": (SEABLIT, on_x11, x11_window_shown),
    "seablit on Wayland": (SEABLIT, lambda: dict(os.environ), wayland_window_shown),
    "plain SDL on Wayland": (PLAIN,
                             lambda: dict(os.environ, SDL_VIDEODRIVER="wayland",
                                          SDL_FRAMEBUFFER_ACCELERATION="1"),
                             wayland_window_shown),
}

# What seablit on Wayland may cost, as a share of seablit on X11.
TARGETS = [(PEAK_MEMORY, 1.25), (PROGRAM_SETTLED, 1.0)]


def measure(name, seconds):
    path, environment, shown = RUNS[name]
    process = subprocess.Popen([path], cwd=scenes.ASSETS, env=environment(),
                               stdout=subprocess.DEVNULL)
    try:
        xscreen.wait_for(f"the window of {name}", lambda: shown(process.pid), 15)
        time.sleep(onscreen.SETTLE_SECONDS)
        start = time.monotonic()
        cpu_from = onscreen.cpu_ms_so_far(process.pid)
        time.sleep(seconds)
        elapsed_ms = (time.monotonic() - start) * 1000
        return {
            PEAK_MEMORY: onscreen.peak_resident_mb(process.pid),
            PROGRAM_SETTLED: 100 * (onscreen.cpu_ms_so_far(process.pid) - cpu_from) / elapsed_ms,
        }
    finally:
        process.terminate()
        process.wait()


def report(seconds, results):
    middle = {name: {key: statistics.median(run[key] for run in runs) for key in runs[0]}
              for name, runs in results.items()}
    x11, wayland, plain = list(RUNS)
    print(f"\n{len(results[x11])} runs of {seconds:g} s each, medians:\n")
    columns = [*RUNS, "Wayland/X11", "Wayland/plain"]
    print(f"{'':40}" + "".join(f"{c:>22}" for c in columns))
    for key in middle[x11]:
        values = [middle[name][key] for name in RUNS]
        ratios = [middle[wayland][key] / middle[x11][key], middle[wayland][key] / middle[plain][key]]
        print(f"{key:40}" + "".join(f"{v:>22.2f}" for v in values + ratios))
    print()
    all_met = True
    for key, bound in TARGETS:
        met = middle[wayland][key] <= bound * middle[x11][key]
        print(f"{'met   ' if met else 'MISSED'}  seablit on Wayland: {key} at most {bound:g} x "
              "on X11")
        all_met = all_met and met
    return all_met


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    seconds, runs = float(sys.argv[1]), int(sys.argv[2])
    names = list(RUNS)
    results = {name: [] for name in names}
    for round_ in range(runs):
        for name in names[round_ % len(names):] + names[:round_ % len(names)]:
            figures = measure(name, seconds)
            results[name].append(figures)
            print(f"round {round_ + 1}: {name}: {figures[PROGRAM_SETTLED]:.3f} % of a core, "
                  f"{figures[PEAK_MEMORY]:.1f} MB", file=sys.stderr)
    sys.exit(0 if report(seconds, results) else 3)


if __name__ == "__main__":
    main()
