"""What a program costs on a real X server while it animates, next to the
same animation written straight against SDL. Run by bench/onscreen.sh
inside tests/e2e/with-xvfb.sh --wm.

usage: onscreen.py seablit|seaslide|plain SECONDS

For each run: the time from starting the program to the sea on the
screen; the CPU the program and the X server used, in all (from
/proc/<pid>/stat) and as a share of one core once the window settled, from
one second after the start (from the finer /proc/<pid>/task/*/schedstat);
the program's peak resident memory (VmHWM); and the ticks a second, counted
from where screenshots taken every few seconds find the ship. The CPU the program used until its first frame shows how
much of that time is its own work, whatever else the machine is doing."""

import os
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
    "seablit": dict(path=f"{BUILD}/blit/seablit", folder=scenes.ASSETS, sea_at=(8, 8),
                    run=ShipRun, tick_seconds=scenes.BLIT_STEP_SECONDS),
    "seaslide": dict(path=f"{BUILD}/slide/seaslide", folder=None, sea_at=scenes.SLIDE_SEA_AT,
                     run=SlideRun, tick_seconds=scenes.SLIDE_STEP_SECONDS),
    "plain": dict(path=f"{BUILD}/bench/onscreen/plain_sdl_ship", folder=scenes.ASSETS,
                  sea_at=(8, 8), run=ShipRun, tick_seconds=scenes.BLIT_STEP_SECONDS),
}


def measure(name, seconds):
    spec = PROGRAMS[name]
    program_class = os.path.basename(spec["path"])
    xserver = int(os.environ["SEA_E2E_XVFB_PID"])
    with tempfile.TemporaryDirectory(prefix="onscreen-") as empty:
        started = time.monotonic()
        x_at_start = cpu_seconds(xserver)
        process = subprocess.Popen([spec["path"]], cwd=spec["folder"] or empty,
                                   stdout=subprocess.DEVNULL)
        try:
            return observe(process, program_class, spec, seconds, started, x_at_start, xserver)
        finally:
            process.terminate()
            process.wait()


def observe(process, program_class, spec, seconds, started, x_at_start, xserver):
    probe = subprocess.run(
        [f"{BUILD}/bench/onscreen/first_frame", program_class,
         os.path.join(scenes.ASSETS, "sea.bmp"), *map(str, spec["sea_at"])],
        capture_output=True, text=True, check=False)
    if probe.returncode != 0:
        raise RuntimeError(f"{program_class}: {probe.stderr.strip()}")
    first_frame = float(probe.stdout) - started
    startup_cpu = cpu_ms_so_far(process.pid)
    window = xscreen.windows_of_class(program_class)[0]
    time.sleep(max(0.0, started + SETTLE_SECONDS - time.monotonic()))

    run = spec["run"]()
    steady_from = time.monotonic()
    cpu_from, x_from = cpu_ms_so_far(process.pid), cpu_ms_so_far(xserver)
    run.ticks_since_last(window, 0)
    ticks, last = 0, steady_from
    end = started + seconds
    while time.monotonic() < end:
        time.sleep(min(SAMPLE_EVERY_SECONDS, max(0.0, end - time.monotonic())))
        now = time.monotonic()
        ticks += run.ticks_since_last(window, now - last)
        last = now
    steady_ms = (time.monotonic() - steady_from) * 1000
    cpu_to, x_to = cpu_ms_so_far(process.pid), cpu_ms_so_far(xserver)
    program_cpu, x_cpu = cpu_seconds(process.pid), cpu_seconds(xserver)
    return {
        "first frame (ms)": first_frame * 1000,
        "program CPU until then (ms)": startup_cpu,
        "program CPU (s, all)": program_cpu,
        "program CPU (% of a core, settled)": 100 * (cpu_to - cpu_from) / steady_ms,
        "X server CPU (s, all)": x_cpu - x_at_start,
        "X server CPU (% of a core, settled)": 100 * (x_to - x_from) / steady_ms,
        "peak memory (MB)": peak_resident_mb(process.pid),
        "ticks a second": ticks / (last - steady_from),
        "expected ticks a second": 1 / spec["tick_seconds"],
    }


def report(name, seconds, results):
    names = list(results)
    print(f"\nOn Xvfb with openbox for {seconds:g} s each:\n")
    print(f"{'':38}" + "".join(f"{n:>12}" for n in names))
    for key in results[names[0]]:
        print(f"{key:38}" + "".join(f"{results[n][key]:>12.2f}" for n in names))
    mine = results[name]
    checks = [
        ("program under 1% of a core while animating",
         mine["program CPU (% of a core, settled)"] < 1.0),
        ("peak memory under 30 MB", mine["peak memory (MB)"] < 30),
        ("first frame under 150 ms", mine["first frame (ms)"] < 150),
        ("ticks a second as the timer's, within a tick and 1%",
         abs(mine["ticks a second"] / mine["expected ticks a second"] - 1) <
         0.01 + 1 / (mine["expected ticks a second"] * (seconds - SETTLE_SECONDS))),
    ]
    if "plain" in results and name != "plain":
        checks.append(("X server no busier than for the plain SDL program",
                       mine["X server CPU (% of a core, settled)"] <=
                       results["plain"]["X server CPU (% of a core, settled)"]))
    print()
    for what, met in checks:
        print(f"{'met   ' if met else 'MISSED'}  {what}")
    return all(met for _, met in checks)


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in PROGRAMS:
        sys.exit(__doc__)
    name, seconds = sys.argv[1], float(sys.argv[2])
    if seconds < SETTLE_SECONDS + 2:
        sys.exit(f"onscreen: run for at least {SETTLE_SECONDS + 2:g} s")
    results = {name: measure(name, seconds)}
    if name != "plain":
        results["plain"] = measure("plain", seconds)
    sys.exit(0 if report(name, seconds, results) else 3)


if __name__ == "__main__":
    main()
