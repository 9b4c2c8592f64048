"""What it costs seablit to put its first picture on a Wayland compositor,
next to the plain SDL program on the same compositor (and, where
SEA_BEFORE names another build of seablit, that build in the same run). Run
by bench/onscreen-wayland.sh inside tests/e2e/with-sway.sh.

usage: startup_wayland.py RUNS

Each program starts RUNS times, in turns, in the folder of the sample
pictures, with libwayland's protocol log on a pipe (WAYLAND_DEBUG), which
is read as it comes: its first commit of a buffer is the first frame. Per
start, three figures, each from a start of its own, the program stopped
at its first frame: the time from starting it (the log's cost included,
alike for all); the instructions it ran until then, under callgrind (not
for SDL, whose OpenGL start-up under valgrind takes minutes); and the files
of icon themes it opened until then, under strace. Prints the medians and
seablit's ratios to the others."""

import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "e2e_programs"))
import scenes  # noqa: E402

BUILD = os.path.abspath(os.environ.get("SEA_BUILD_DIR", "build"))
FIRST_COMMIT = re.compile(r"-> wl_surface@\d+\.commit\(\)")
ATTACH = re.compile(r"-> wl_surface@\d+\.attach\(wl_buffer@")

FIRST_FRAME = "first frame (ms)"
INSTRUCTIONS = "instructions until then (M)"
THEME_FILES = "icon theme files opened until then"


def programs():
    runs = {"seablit": f"{BUILD}/blit/seablit"}
    if os.environ.get("SEA_BEFORE"):
        runs["seablit before"] = os.environ["SEA_BEFORE"]
    runs["plain SDL"] = f"{BUILD}/bench/onscreen/plain_sdl_ship"
    return runs


def environment(name):
    # One theme for every run, whatever the machine makes its default.
    env = dict(os.environ, WAYLAND_DEBUG="client", XCURSOR_THEME="Adwaita")
    if name == "plain SDL":
        env.update(SDL_VIDEODRIVER="wayland", SDL_FRAMEBUFFER_ACCELERATION="1")
    return env


def until_first_frame(command, name):
    """Starts the command, reads its protocol log until its first commit of
    a buffer, stops it there; the seconds it took."""
    started = time.monotonic()
    process = subprocess.Popen(command, cwd=scenes.ASSETS, env=environment(name), text=True,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    attached = False
    try:
        for line in process.stderr:
            attached = attached or bool(ATTACH.search(line))
            if attached and FIRST_COMMIT.search(line):
                return time.monotonic() - started
        raise RuntimeError(f"{name} ended before its first frame")
    finally:
        process.send_signal(signal.SIGTERM)
        process.stderr.close()
        process.wait(timeout=60)


def first_frame_ms(path, name):
    return 1000 * until_first_frame([path], name)


def instructions_m(path, name):
    with tempfile.TemporaryDirectory(prefix="startup-") as folder:
        out = os.path.join(folder, "callgrind.out")
        until_first_frame(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", path],
                          name)
        with open(out) as profile:
            for line in profile:
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1]) / 1e6
    raise RuntimeError(f"callgrind left no totals for {name}")


def theme_files(path, name):
    with tempfile.TemporaryDirectory(prefix="startup-") as folder:
        out = os.path.join(folder, "strace.out")
        until_first_frame(["strace", "-f", "-qq", "-e", "trace=open,openat", "-o", out, path],
                          name)
        with open(out) as trace:
            return sum(1 for line in trace if "/icons/" in line and "ENOENT" not in line)


MEASURES = [(FIRST_FRAME, first_frame_ms), (INSTRUCTIONS, instructions_m),
            (THEME_FILES, theme_files)]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    runs = int(sys.argv[1])
    names = list(programs())
    results = {name: {key: [] for key, _ in MEASURES} for name in names}
    for round_ in range(runs):
        for name in names[round_ % len(names):] + names[:round_ % len(names)]:
            for key, measure in MEASURES:
                if key == INSTRUCTIONS and name == "plain SDL":
                    continue
                results[name][key].append(measure(programs()[name], name))
            print(f"start-up round {round_ + 1}: {name}: "
                  f"{results[name][FIRST_FRAME][-1]:.1f} ms", file=sys.stderr)
    report(runs, results)


def report(runs, results):
    names = list(results)
    print(f"\nStarting on sway, {runs} starts each, medians:\n")
    others = names[1:]
    print(f"{'':40}" + "".join(f"{n:>18}" for n in names)
          + "".join(f"{'seablit/' + n:>24}" for n in others))
    for key, _ in MEASURES:
        middle = [statistics.median(results[n][key]) if results[n][key] else None for n in names]
        cells = "".join(f"{'':>18}" if m is None else f"{m:>18.1f}" for m in middle)
        ratios = "".join(f"{'':>24}" if m in (None, 0) else f"{middle[0] / m:>24.2f}"
                         for m in middle[1:])
        print(f"{key:40}{cells}{ratios}")
    print()


if __name__ == "__main__":
    main()
