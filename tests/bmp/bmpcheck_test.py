#!/usr/bin/python3
"""bmpcheck from the outside: what it prints, the PPM it writes, and the
message alone on the last line of standard error when loading fails.

usage: bmpcheck_test.py BMPCHECK
"""

import os
import struct
import subprocess
import sys
import tempfile


def bmp24(width, height, rows_bottom_up):
    """A 24-bit file; rows given bottom row first as lists of (r, g, b)."""
    stride = (width * 3 + 3) // 4 * 4
    data = b""
    for row in rows_bottom_up:
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        data += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 54 + len(data), 0, 0, 54) + header + data


TWO_BY_TWO = bmp24(2, 2, [[(1, 2, 3), (4, 5, 6)], [(7, 8, 9), (10, 11, 12)]])
HUGE = b"BM" + struct.pack("<IHHI", 60, 0, 0, 54) + struct.pack(
    "<IiiHHIIiiII", 40, 100000, 100000, 1, 24, 0, 0, 0, 0, 0, 0) + bytes(6)

# name, file contents (None: no file), exit code, last line of stdout or
# stderr, PPM expected (None: none asked for)
CASES = [
    ("picture", TWO_BY_TWO, 0, "2 x 2, 24 bits per pixel, uncompressed, bottom-up, 40-byte header",
     b"P6\n2 2\n255\n" + bytes(range(7, 13)) + bytes(range(1, 7))),
    ("empty_file", b"", 0, "0 x 0, empty file", b"P6\n0 0\n255\n"),
    ("missing_file", None, 1, 'Cannot open file "{folder}/case.bmp". No such file or directory', None),
    ("not_bm", b"XY" + TWO_BY_TWO[2:], 1, "Bitmap image is not valid", None),
    ("five_bytes", b"BM\0\0\0", 1, "Stream read error", None),
    ("huge", HUGE, 1, "Out of memory", None),
]


def run_case(bmpcheck, folder, case):
    name, contents, code, line, ppm = case
    for leftover in ("case.bmp", "out.ppm"):
        if os.path.exists(os.path.join(folder, leftover)):
            os.remove(os.path.join(folder, leftover))
    if contents is not None:
        with open(os.path.join(folder, "case.bmp"), "wb") as out:
            out.write(contents)
    environment = dict(os.environ, LC_ALL="C")
    run = subprocess.run([bmpcheck, "case.bmp", "out.ppm"], cwd=folder, env=environment,
                         capture_output=True, text=True)
    problems = []
    if run.returncode != code:
        problems.append(f"exit code {run.returncode}, expected {code}")
    shown = (run.stdout if code == 0 else run.stderr).rstrip("\n").split("\n")[-1]
    expected_line = line.format(folder=os.path.realpath(folder))
    if shown != expected_line:
        problems.append(f"printed '{shown}', expected '{expected_line}'")
    if ppm is not None:
        with open(os.path.join(folder, "out.ppm"), "rb") as written:
            got = written.read()
        if got != ppm:
            problems.append(f"PPM {got!r}, expected {ppm!r}")
    return [f"{name}: {p}" for p in problems]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    bmpcheck = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        folder = os.path.realpath(folder)
        for case in CASES:
            failures += run_case(bmpcheck, folder, case)
    for failure in failures:
        print("FAILED", failure)
    print(f"{len(CASES)} cases, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
