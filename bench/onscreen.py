"""What each program costs on a real X server while it animates, next to
the same animation written straight against SDL. Run by bench/onscreen.sh
inside tests/e2e/with-xvfb.sh --wm.

usage: onscreen.py SECONDS RUNS

Where SEA_BEFORE names another build folder, its seablit and seaslide run
in the same rounds ("seablit before", "seaslide before"), for a change's
figures before and after in one run, as ratios; the targets are this
build's alone.

The programs run one after another, in an order that turns round each
round, RUNS times each, for SECONDS each. For each run: the time from
starting the program to the sea on the screen, and the program's CPU until
then; its peak resident memory (VmHWM); the CPU of the program and of the X
server once the window settled, one second after the start, as a share of
one core (from /proc/<pid>/task/*/schedstat; the screenshots that count the
ticks are left out of the X server's); and the ticks a second, from where
those screenshots find the ship. Each program's figures are the medians of
its runs, and each target is a ratio to the plain program's medians, so
that what else the machine is doing weighs on both alike."""

import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "e2e_programs"))
import scenes  # noqa: E402
import xscreen  # noqa: E402

SETTLE_SECONDS = 1.0
SAMPLE_EVERY_SECONDS = 5.0
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
BUILD = os.path.abspath(os.environ.get("SEA_BUILD_DIR", "build"))
# Below the sea control of seaslide lies a horizontal scroll bar while the
# ship sticks out; screenshots are compared above it.
SLIDE_ROWS = scenes.SLIDE_SEA_AT[1] + scenes.SLIDE_SEA_CONTROL[1]

FIRST_FRAME = "first frame (ms)"
STARTUP_CPU = "program CPU until then (ms)"
PEAK_MEMORY = "peak memory (MB)"
PROGRAM_SETTLED = "program CPU (% of a core, settled)"
X_SETTLED = "X server CPU (% of a core, settled)"
BOTH_SETTLED = "program + X server (% of a core, settled)"
BOTH_ALL = "program + X server CPU (s, all)"
TICKS = "ticks a second"

# What a program may cost, as a share of the plain program's cost.
TARGETS = [
    (FIRST_FRAME, 0.7),
    (STARTUP_CPU, 1.0),
    (PEAK_MEMORY, 1.0),
    (BOTH_SETTLED, 0.75),
]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime


def cpu_ms_so_far(pid):
    """The CPU the process's threads have used, to the nanosecond where the
    kernel keeps scheduler statistics (else as /proc/<pid>/stat has it)."""
    total = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
    except FileNotFoundError:
        return cpu_seconds(pid) * 1000
    return total / 1e6


def peak_resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    raise RuntimeError(f"no VmHWM for process {pid}")


class ShipRun:
    """Turns screenshots of seablit's (or the plain program's) picture area
    into a count of ticks: one pixel a tick, round a crossing."""

    def __init__(self):
        self.scene = scenes.BlitScene()
        self.crossing = len(self.scene.places())
        self.place = None

    def ticks_since_last(self, window, seconds):
        left, top, width, height = scenes.BLIT_AREA
        area = xscreen.capture(window).image.crop((left, top, left + width, top + height))
        guess = self.place + round(seconds / scenes.BLIT_STEP_SECONDS) if self.place else 0
        place = self.scene.find_ship(area, guess)
        if place is None:
            raise RuntimeError("no place of the ship gives the picture area")
        ticks = 0 if self.place is None else (place - self.place) % self.crossing
        self.place = place
        return ticks


class SlideRun:
    """The same for seaslide: the ship control's places, from the start,
    through the first pass and then round its cycle."""

    def __init__(self):
        self.places = [scenes.SLIDE_FIRST_LEFT]
        while len(self.places) < 200:
            left = self.places[-1]
            self.places.append((-200 if left > 300 else left) + scenes.SLIDE_STEP)
        self.scene = None
        self.index = None

    def ticks_since_last(self, window, seconds):
        for _ in range(3):
            shot = xscreen.capture(window).image
            shot = shot.crop((0, 0, shot.width, SLIDE_ROWS))
            if self.scene is None:
                self.scene = scenes.SlideScene(shot.size, shot.getpixel((0, 0)))
            start = self.index or 0
            ahead = [i for i in range(start, len(self.places))
                     if scenes.first_difference(shot, self.scene.picture(self.places[i])) is None]
            # Wholly left of the window the ship shows nowhere: look again.
            if ahead and self.places[ahead[0]] + scenes.SLIDE_SHIP_CONTROL[0] > 0:
                ticks = 0 if self.index is None else ahead[0] - self.index
                self.index = ahead[0]
                return ticks
            time.sleep(scenes.SLIDE_STEP_SECONDS)
        raise RuntimeError("no place of the ship control gives the client area")


PROGRAMS = {
    "plain": dict(path=f"{BUILD}/bench/onscreen/plain_sdl_ship", folder=scenes.ASSETS,
                  sea_at=(8, 8), run=ShipRun, tick_seconds=scenes.BLIT_STEP_SECONDS),
    "seablit": dict(path=f"{BUILD}/blit/seablit", folder=scenes.ASSETS, sea_at=(8, 8),
                    run=ShipRun, tick_seconds=scenes.BLIT_STEP_SECONDS),
    "seaslide": dict(path=f"{BUILD}/slide/seaslide", folder=None, sea_at=scenes.SLIDE_SEA_AT,
                     run=SlideRun, tick_seconds=scenes.SLIDE_STEP_SECONDS),
}
BEFORE = os.environ.get("SEA_BEFORE")
if BEFORE:
    PROGRAMS["seablit before"] = dict(PROGRAMS["seablit"],
                                      path=os.path.join(os.path.abspath(BEFORE), "blit/seablit"))
    PROGRAMS["seaslide before"] = dict(
        PROGRAMS["seaslide"], path=os.path.join(os.path.abspath(BEFORE), "slide/seaslide"))


class XServer:
    """The X server's CPU, less what the benchmark's own screenshots cost it."""

    def __init__(self):
        self.pid = int(os.environ["SEA_E2E_XVFB_PID"])
        self.screenshots_ms = 0.0

    def cpu_ms(self):
        return cpu_ms_so_far(self.pid) - self.screenshots_ms

    def count_ticks(self, run, window, seconds):
        before = cpu_ms_so_far(self.pid)
        try:
            return run.ticks_since_last(window, seconds)
        finally:
            self.screenshots_ms += cpu_ms_so_far(self.pid) - before


def measure(name, seconds):
    program = PROGRAMS[name]
    xserver = XServer()
    with tempfile.TemporaryDirectory(prefix="onscreen-") as empty:
        started = time.monotonic()
        x_at_start = cpu_seconds(xserver.pid)
        process = subprocess.Popen([program["path"]], cwd=program["folder"] or empty,
                                   stdout=subprocess.DEVNULL)
        try:
            figures = observe(process, program, seconds, started, xserver)
            figures[BOTH_ALL] = cpu_seconds(process.pid) + cpu_seconds(xserver.pid) - x_at_start
            return figures
        finally:
            process.terminate()
            process.wait()


def first_frame(process, program, started):
    program_class = os.path.basename(program["path"])
    probe = subprocess.run(
        [f"{BUILD}/bench/onscreen/first_frame", program_class,
         os.path.join(scenes.ASSETS, "sea.bmp"), *map(str, program["sea_at"])],
        capture_output=True, text=True, check=False)
    if probe.returncode != 0:
        raise RuntimeError(f"{program_class}: {probe.stderr.strip()}")
    return {FIRST_FRAME: (float(probe.stdout) - started) * 1000,
            STARTUP_CPU: cpu_ms_so_far(process.pid)}


def observe(process, program, seconds, started, xserver):
    figures = first_frame(process, program, started)
    window = xscreen.windows_of_class(os.path.basename(program["path"]))[0]
    time.sleep(max(0.0, started + SETTLE_SECONDS - time.monotonic()))

    run = program["run"]()
    steady_from = time.monotonic()
    cpu_from, x_from = cpu_ms_so_far(process.pid), xserver.cpu_ms()
    xserver.count_ticks(run, window, 0)
    ticks, last = 0, steady_from
    end = started + seconds
    while time.monotonic() < end:
        time.sleep(min(SAMPLE_EVERY_SECONDS, max(0.0, end - time.monotonic())))
        now = time.monotonic()
        ticks += xserver.count_ticks(run, window, now - last)
        last = now
    steady_ms = (time.monotonic() - steady_from) * 1000
    program = 100 * (cpu_ms_so_far(process.pid) - cpu_from) / steady_ms
    x = 100 * (xserver.cpu_ms() - x_from) / steady_ms
    figures.update({
        PEAK_MEMORY: peak_resident_mb(process.pid),
        PROGRAM_SETTLED: program,
        X_SETTLED: x,
        BOTH_SETTLED: program + x,
        TICKS: ticks / (last - steady_from),
    })
    return figures


def medians(runs):
    return {key: statistics.median(run[key] for run in runs) for key in runs[0]}


def ticks_at_rate(name, runs, seconds):
    """Whether every run ticked at its timer's rate, within a tick and 1%."""
    expected = 1 / PROGRAMS[name]["tick_seconds"]
    slack = 0.01 + 1 / (expected * (seconds - SETTLE_SECONDS))
    return all(abs(run[TICKS] / expected - 1) < slack for run in runs)


def report(seconds, results):
    middle = {name: medians(runs) for name, runs in results.items()}
    programs = [name for name in results if name != "plain"]
    runs = len(results["plain"])
    print(f"\nOn Xvfb with openbox, {runs} runs of {seconds:g} s each, medians:\n")
    header = [*results, *(f"{name}/plain" for name in programs)]
    widths = [max(15, len(column) + 2) for column in header]
    print(f"{'':42}" + "".join(f"{column:>{w}}" for column, w in zip(header, widths)))
    for key in middle["plain"]:
        values = [middle[name][key] for name in results]
        values += [middle[name][key] / middle["plain"][key] for name in programs]
        print(f"{key:42}" + "".join(f"{v:>{w}.2f}" for v, w in zip(values, widths)))
    for name in (n for n in programs if n.endswith(" before")):
        after = name.removesuffix(" before")
        print(f"\n{after}, after / before (same run):")
        for key in middle[after]:
            print(f"{key:42}{middle[after][key] / middle[name][key]:>15.2f}")
    print()
    all_met = True
    for name in (n for n in programs if not n.endswith(" before")):
        checks = [(f"{key} at most {bound:g} x the plain program's",
                   middle[name][key] <= bound * middle["plain"][key]) for key, bound in TARGETS]
        checks.append(("ticks a second as the timer's, within a tick and 1%",
                       ticks_at_rate(name, results[name], seconds)))
        for what, met in checks:
            print(f"{'met   ' if met else 'MISSED'}  {name}: {what}")
            all_met = all_met and met
    return all_met


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    seconds, runs = float(sys.argv[1]), int(sys.argv[2])
    if seconds < SETTLE_SECONDS + 2 or runs < 1:
        sys.exit(f"onscreen: run for at least {SETTLE_SECONDS + 2:g} s, at least once")
    results = {name: [] for name in PROGRAMS}
    names = list(PROGRAMS)
    for round_ in range(runs):
        order = names[round_ % len(names):] + names[:round_ % len(names)]
        for name in order:
            figures = measure(name, seconds)
            results[name].append(figures)
            print(f"round {round_ + 1}: {name}: {figures[PROGRAM_SETTLED]:.3f} % of a core, "
                  f"X server {figures[X_SETTLED]:.3f} %", file=sys.stderr)
    sys.exit(0 if report(seconds, results) else 3)


if __name__ == "__main__":
    main()
