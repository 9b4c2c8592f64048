"""What one tick of seablit costs next to the floor, the same animation
written by hand, on X11 (Xvfb with openbox) and on Wayland (headless sway).
Run by bench/ticks.sh inside tests/e2e/with-xvfb.sh and tests/e2e/with-sway.sh,
the X server named by SEA_E2E_X_DISPLAY.

usage: ticks.py SECONDS RUNS

For each program and display, RUNS times, in an order that turns round each
round: the instructions of the program a tick, from callgrind, counted over
SECONDS once the window is up and divided by the calls of its tick function
meanwhile (callgrind's counters are zeroed when the counting starts and
dumped when it ends); and, in a run without callgrind, the CPU of the
program and of the server over SECONDS, as a share of one core. The figures
are the medians of the runs; seablit's are judged as ratios to the floor's
on the same display."""

import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

import onscreen
import onscreen_wayland

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "e2e_programs"))
import scenes  # noqa: E402
import xscreen  # noqa: E402

BUILD = onscreen.BUILD
WARM_UP_SECONDS = 3.0
INSTRUCTIONS = "instructions a tick"
CPU = "program + server CPU (% of a core)"
TARGET = 1.5

X11_SERVER = int(os.environ["SEA_E2E_XVFB_PID"])
COMPOSITOR = int(os.environ["SEA_E2E_COMPOSITOR_PID"])

# A ship of 1000 x 800 pixels over the sample sea, most of it outside the
# sea and the picture area: a tick's own work must not grow with that part.
LARGE_SHIP_FOLDER = tempfile.mkdtemp(prefix="ticks-large-ship-")


def write_large_ship():
    from PIL import Image, ImageDraw

    ship = Image.new("RGB", (1000, 800), scenes.WHITE)
    draw = ImageDraw.Draw(ship)
    draw.polygon([(50, 40), (950, 40), (850, 300), (150, 300)], fill=(120, 60, 30))
    draw.rectangle([400, 5, 420, 40], fill=(90, 90, 90))
    ship.save(os.path.join(LARGE_SHIP_FOLDER, "ship.bmp"))
    with open(os.path.join(scenes.ASSETS, "sea.bmp"), "rb") as sea, \
            open(os.path.join(LARGE_SHIP_FOLDER, "sea.bmp"), "wb") as copy:
        copy.write(sea.read())


# Each: the program, its tick function as callgrind names it, where it runs
# (environment, how its window is seen), its server and its folder.
RUNS = {
    "seablit on X11": (f"{BUILD}/blit/seablit", "TForm1::Timer1Timer", onscreen_wayland.on_x11,
                       onscreen_wayland.x11_window_shown, X11_SERVER),
    "seablit on X11, 1000 x 800 ship": (
        f"{BUILD}/blit/seablit", "TForm1::Timer1Timer", onscreen_wayland.on_x11,
        onscreen_wayland.x11_window_shown, X11_SERVER, LARGE_SHIP_FOLDER),
    "floor on X11": (f"{BUILD}/bench/onscreen/floor_xcb_ship", "StepShip",
                     onscreen_wayland.on_x11, onscreen_wayland.x11_window_shown, X11_SERVER),
    "seablit on Wayland": (f"{BUILD}/blit/seablit", "TForm1::Timer1Timer",
                           lambda: dict(os.environ), onscreen_wayland.sway_window_shown,
                           COMPOSITOR),
    "floor on Wayland": (f"{BUILD}/bench/onscreen/floor_wayland_ship", "StepShip",
                         lambda: dict(os.environ), onscreen_wayland.sway_window_shown,
                         COMPOSITOR),
}


def calls_of(profile, function):
    """How often callgrind saw function called, in one of its dumps."""
    names = dict(re.findall(r"^c?fn=\((\d+)\) (.+)$", profile, re.MULTILINE))
    ids = {number for number, name in names.items() if function in name}
    return sum(int(calls) for number, calls in
               re.findall(r"^cfn=\((\d+)\).*\ncalls=(\d+)", profile, re.MULTILINE)
               if number in ids)


def started(name, prefix=()):
    path, _, environment, shown, _, *folder = RUNS[name]
    process = subprocess.Popen([*prefix, path], cwd=folder[0] if folder else scenes.ASSETS,
                               env=environment(),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    xscreen.wait_for(f"the window of {name}", lambda: shown(process.pid), 60)
    return process


def stopped(process):
    process.terminate()
    process.wait(timeout=30)


def instructions_a_tick(name, seconds):
    function = RUNS[name][1]
    with tempfile.TemporaryDirectory(prefix="ticks-") as folder:
        out = os.path.join(folder, "callgrind.out")
        process = started(name, ("valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"))
        try:
            time.sleep(WARM_UP_SECONDS)
            subprocess.run(["callgrind_control", "--zero", str(process.pid)], check=True,
                           capture_output=True)
            time.sleep(seconds)
            subprocess.run(["callgrind_control", "--dump", str(process.pid)], check=True,
                           capture_output=True)
        finally:
            stopped(process)
        with open(f"{out}.1", encoding="utf-8", errors="replace") as dump:
            profile = dump.read()
    total = int(re.search(r"^summary: (\d+)", profile, re.MULTILINE).group(1))
    ticks = calls_of(profile, function)
    if ticks == 0:
        raise AssertionError(f"{name}: no call of {function} in the profile")
    return total / ticks


def cpu_share(name, seconds):
    server = RUNS[name][4]
    process = started(name)
    try:
        time.sleep(onscreen.SETTLE_SECONDS)
        start = time.monotonic()
        before = onscreen.cpu_ms_so_far(process.pid) + onscreen.cpu_ms_so_far(server)
        time.sleep(seconds)
        used = onscreen.cpu_ms_so_far(process.pid) + onscreen.cpu_ms_so_far(server) - before
        return 100 * used / ((time.monotonic() - start) * 1000)
    finally:
        stopped(process)


def main():
    seconds, runs = float(sys.argv[1]), int(sys.argv[2])
    write_large_ship()
    names = list(RUNS)
    results = {name: {INSTRUCTIONS: [], CPU: []} for name in names}
    for round_number in range(runs):
        order = names if round_number % 2 == 0 else names[::-1]
        for name in order:
            results[name][INSTRUCTIONS].append(instructions_a_tick(name, seconds))
            results[name][CPU].append(cpu_share(name, seconds))
            print(f"round {round_number + 1}, {name}: "
                  f"{results[name][INSTRUCTIONS][-1]:.0f} instructions a tick, "
                  f"{results[name][CPU][-1]:.2f} % CPU", flush=True)
    medians = {name: {k: statistics.median(v) for k, v in figures.items()}
               for name, figures in results.items()}
    missed = False
    print(f"\nmedians of {runs} runs of {seconds:g} s:")
    for display in ("X11", "Wayland"):
        ours, floor = medians[f"seablit on {display}"], medians[f"floor on {display}"]
        for figure in (INSTRUCTIONS, CPU):
            ratio = ours[figure] / floor[figure]
            judged = figure == INSTRUCTIONS
            missed |= judged and ratio > TARGET
            print(f"  {display}, {figure}: seablit {ours[figure]:.2f}, floor {floor[figure]:.2f}, "
                  f"ratio {ratio:.2f}" + (f" (target at most {TARGET})" if judged else ""))
    large = medians["seablit on X11, 1000 x 800 ship"][INSTRUCTIONS]
    sample = medians["seablit on X11"][INSTRUCTIONS]
    print(f"  X11, a 1000 x 800 ship: {large:.0f} instructions a tick, "
          f"{large / sample:.2f} times the sample ship's")
    sys.exit(3 if missed else 0)


if __name__ == "__main__":
    main()
