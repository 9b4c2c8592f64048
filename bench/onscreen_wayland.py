"""What seablit costs natively on Wayland compositors while it animates:
on sway (headless, pixman, scale 1), which draws the frames, and on weston
(headless, pixman), where libdecor draws them, next to what it costs on an
X server (Xvfb with openbox), with the plain SDL program on sway as a peer,
and, where SEA_BEFORE names another build of seablit, that build on both
compositors. Run by bench/onscreen-wayland.sh inside tests/e2e/with-xvfb.sh,
tests/e2e/with-sway.sh and tests/e2e/with-weston.sh, the X server named by
SEA_E2E_X_DISPLAY and sway by SEA_E2E_SWAY_DISPLAY.

usage: onscreen_wayland.py SECONDS RUNS

The runs go one after another, in an order that turns round each round,
RUNS times each, for SECONDS each. For each run: the program's peak
resident memory (VmHWM), and its CPU once its window settled, one second
after it showed (on weston, which lists no windows, two seconds after the
start), as a share of one core. Each figure is the median of the runs; the
targets are ratios of seablit on sway to seablit on X11, so that what else
the machine is doing weighs on both alike. Last, where the memory of
seablit on weston goes beyond its memory on sway: the resident memory of
each mapping (a library, the heap, a memory file) the two runs differ in."""

import os
import re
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


def on_sway():
    return dict(os.environ, WAYLAND_DISPLAY=os.environ["SEA_E2E_SWAY_DISPLAY"],
                XDG_RUNTIME_DIR=os.environ["SEA_E2E_SWAY_RUNTIME"])


def on_weston():
    return dict(os.environ)


def x11_window_shown(pid):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                           env=on_x11(), capture_output=True, check=False)
    return found.returncode == 0


def sway_window_shown(pid):
    return any(view["pid"] == pid for view in wscreen.views())


def weston_window_shown(started):
    return lambda pid: time.monotonic() - started >= 1.0


def plain_on_sway():
    return dict(on_sway(), SDL_VIDEODRIVER="wayland", SDL_FRAMEBUFFER_ACCELERATION="1")


def runs():
    """Each: what it runs, with what environment, and how its window is seen."""
    found = {
        "seablit on X11": (SEABLIT, on_x11, x11_window_shown),
        "seablit on sway": (SEABLIT, on_sway, sway_window_shown),
        "seablit on weston": (SEABLIT, on_weston, None),
        "plain SDL on sway": (PLAIN, plain_on_sway, sway_window_shown),
    }
    if os.environ.get("SEA_BEFORE"):
        found["before on sway"] = (os.environ["SEA_BEFORE"], on_sway, sway_window_shown)
        found["before on weston"] = (os.environ["SEA_BEFORE"], on_weston, None)
    return found


RUNS = runs()

# What seablit on sway may cost, as a share of seablit on X11.
TARGETS = [(PEAK_MEMORY, 1.25), (PROGRAM_SETTLED, 1.0)]


def resident_by_mapping(pid):
    """The resident memory of each mapping of the process, in kB, by what it
    maps: a file, [heap], [anon], a memory file's name."""
    resident = {}
    name = None
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+$", fields[0]):
                name = fields[5] if len(fields) > 5 else "[anon]"
            elif fields[0] == "Rss:":
                resident[name] = resident.get(name, 0) + int(fields[1])
    return resident


def measure(name, seconds):
    path, environment, shown = RUNS[name]
    started = time.monotonic()
    process = subprocess.Popen([path], cwd=scenes.ASSETS, env=environment(),
                               stdout=subprocess.DEVNULL)
    try:
        shown = shown or weston_window_shown(started)
        xscreen.wait_for(f"the window of {name}", lambda: shown(process.pid), 15)
        time.sleep(onscreen.SETTLE_SECONDS)
        start = time.monotonic()
        cpu_from = onscreen.cpu_ms_so_far(process.pid)
        time.sleep(seconds)
        elapsed_ms = (time.monotonic() - start) * 1000
        return {
            PEAK_MEMORY: onscreen.peak_resident_mb(process.pid),
            PROGRAM_SETTLED: 100 * (onscreen.cpu_ms_so_far(process.pid) - cpu_from) / elapsed_ms,
        }, resident_by_mapping(process.pid)
    finally:
        process.terminate()
        process.wait()


def report(seconds, results):
    middle = {name: {key: statistics.median(run[key] for run in runs) for key in runs[0]}
              for name, runs in results.items()}
    x11, sway = "seablit on X11", "seablit on sway"
    print(f"\n{len(results[x11])} runs of {seconds:g} s each, medians:\n")
    print(f"{'':36}" + "".join(f"{name:>20}" for name in RUNS))
    for key in middle[x11]:
        print(f"{key:36}" + "".join(f"{middle[name][key]:>20.2f}" for name in RUNS))
    print("\nRatios:\n")
    pairs = [(sway, x11), (sway, "plain SDL on sway"), ("seablit on weston", sway)]
    if "before on sway" in RUNS:
        pairs += [(sway, "before on sway"), ("seablit on weston", "before on weston")]
    for key in middle[x11]:
        for a, b in pairs:
            print(f"{key:36}{a + ' / ' + b:>48}{middle[a][key] / middle[b][key]:>10.2f}")
    print()
    all_met = True
    for key, bound in TARGETS:
        met = middle[sway][key] <= bound * middle[x11][key]
        print(f"{'met   ' if met else 'MISSED'}  seablit on sway: {key} at most {bound:g} x "
              "on X11")
        all_met = all_met and met
    return all_met


def report_memory(maps):
    """What seablit on weston has resident beyond what it has on sway."""
    weston, sway = maps["seablit on weston"], maps["seablit on sway"]
    differences = {name: weston.get(name, 0) - sway.get(name, 0) for name in {*weston, *sway}}
    print(f"\nseablit on weston beyond sway, at the end of the last runs: "
          f"{sum(weston.values()) / 1024:.1f} MB against {sum(sway.values()) / 1024:.1f} MB\n")
    for name, kb in sorted(differences.items(), key=lambda item: -abs(item[1])):
        if abs(kb) >= 64:
            where = "only on weston" if name not in sway else ""
            print(f"{kb:>+8} kB  {name}  {where}")
    print()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    seconds, rounds = float(sys.argv[1]), int(sys.argv[2])
    names = list(RUNS)
    results = {name: [] for name in names}
    maps = {}
    for round_ in range(rounds):
        for name in names[round_ % len(names):] + names[:round_ % len(names)]:
            figures, maps[name] = measure(name, seconds)
            results[name].append(figures)
            print(f"round {round_ + 1}: {name}: {figures[PROGRAM_SETTLED]:.3f} % of a core, "
                  f"{figures[PEAK_MEMORY]:.1f} MB", file=sys.stderr)
    all_met = report(seconds, results)
    report_memory(maps)
    sys.exit(0 if all_met else 3)


if __name__ == "__main__":
    main()
