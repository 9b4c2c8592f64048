"""bmpcheck from the outside: what it prints, the PPM it writes, and the
message alone on the last line of standard error when loading fails; and
that it reads its file once, so that files which can be read only once
(standard input, a named pipe) are described from the bytes it decoded,
and that it waits for a named pipe's writer as any program does.

The environment names the program (BMPCHECK)."""

import errno
import os
import signal
import struct
import subprocess
import tempfile
import time
import unittest

from processes import has_open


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


TWO_BY_TWO_PPM = b"P6\n2 2\n255\n" + bytes(range(7, 13)) + bytes(range(1, 7))
TWO_BY_TWO_LINE = "2 x 2, 24 bits per pixel, uncompressed, bottom-up, 40-byte header"
# Never waited for longer: a bmpcheck that reads a pipe until it ends waits
# for ever on one whose writer stays.
LIMIT_SECONDS = 30


def run_on(bmpcheck, folder, name, **stdin):
    """bmpcheck NAME out.ppm, with standard input as given; its stdout, or
    why it failed."""
    ppm = os.path.join(folder, "out.ppm")
    if os.path.exists(ppm):
        os.remove(ppm)
    try:
        run = subprocess.run([bmpcheck, name, ppm], cwd=folder, capture_output=True, timeout=LIMIT_SECONDS,
                             **stdin)
    except subprocess.TimeoutExpired:
        return None, f"did not end within {LIMIT_SECONDS} s"
    if run.returncode != 0:
        return None, f"exit code {run.returncode}: {run.stderr.decode().strip()}"
    with open(ppm, "rb") as written:
        return run.stdout.decode().strip(), written.read()


def read_once_problems(bmpcheck, folder):
    """Standard input from a file and from a pipe, and a named pipe whose
    writer stays open after the picture and more data."""
    path = os.path.join(folder, "once.bmp")
    with open(path, "wb") as out:
        out.write(TWO_BY_TWO)
    results = {}
    with open(path, "rb") as stdin:
        results["stdin_from_a_file"] = run_on(bmpcheck, folder, "/dev/stdin", stdin=stdin)
    results["stdin_from_a_pipe"] = run_on(bmpcheck, folder, "/dev/stdin", input=TWO_BY_TWO)
    fifo = os.path.join(folder, "fifo.bmp")
    os.mkfifo(fifo)
    # Opened for reading and writing, the pipe has a writer from the start,
    # so neither this open nor bmpcheck's waits for the other.
    writer = os.open(fifo, os.O_RDWR)
    try:
        os.write(writer, TWO_BY_TWO + b"data after the picture")
        results["named_pipe"] = run_on(bmpcheck, folder, "fifo.bmp")
    finally:
        os.close(writer)
    problems = []
    for name, (line, ppm) in results.items():
        if line is None:
            problems.append(f"{name}: {ppm}")
        elif line != TWO_BY_TWO_LINE or ppm != TWO_BY_TWO_PPM:
            problems.append(f"{name}: printed '{line}' and wrote {ppm!r}")
    return problems


def late_writer_problems(bmpcheck, folder):
    """A named pipe that bmpcheck opens before its writer does, as with
    `(sleep 1; cat picture.bmp > pipe.bmp) & bmpcheck pipe.bmp`: the writer
    opens it once bmpcheck has (or waits in open), writes the picture and
    closes it."""
    fifo = os.path.join(folder, "late.bmp")
    ppm = os.path.join(folder, "late.ppm")
    os.mkfifo(fifo)
    process = subprocess.Popen([bmpcheck, "late.bmp", ppm], cwd=folder, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE)
    try:
        deadline = time.monotonic() + LIMIT_SECONDS
        writer = None
        while writer is None and process.poll() is None and time.monotonic() < deadline:
            try:
                # Without a reader, opening for writing alone fails at once.
                writer = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
            except OSError as error:
                if error.errno != errno.ENXIO:
                    raise
                time.sleep(0.01)
        if writer is not None:
            try:
                os.write(writer, TWO_BY_TWO)
            except BrokenPipeError:
                pass
            finally:
                os.close(writer)
        stdout, stderr = process.communicate(timeout=LIMIT_SECONDS)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return [f"did not end within {LIMIT_SECONDS} s"]
    if process.returncode != 0:
        return [f"exit code {process.returncode}: {stderr.decode().strip()}"]
    line = stdout.decode().strip()
    with open(ppm, "rb") as written:
        got = written.read()
    if line != TWO_BY_TWO_LINE or got != TWO_BY_TWO_PPM:
        return [f"printed '{line}' and wrote {got!r}"]
    return []


def unwritten_pipe_problems(bmpcheck, folder):
    """A named pipe that nobody writes to: bmpcheck waits for its writer,
    and SIGINT or SIGTERM ends it there."""
    problems = []
    for sent in (signal.SIGINT, signal.SIGTERM):
        fifo = os.path.join(folder, f"unwritten-{sent.name}.bmp")
        os.mkfifo(fifo)
        process = subprocess.Popen([bmpcheck, fifo], cwd=folder, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        try:
            deadline = time.monotonic() + LIMIT_SECONDS
            while not has_open(process.pid, fifo) and time.monotonic() < deadline:
                time.sleep(0.01)
            process.send_signal(sent)
            process.communicate(timeout=LIMIT_SECONDS)
            if process.returncode != -sent:
                problems.append(f"{sent.name}: exit code {process.returncode}")
        except subprocess.TimeoutExpired:
            problems.append(f"{sent.name}: still waits {LIMIT_SECONDS} s later")
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    return problems


class Bmpcheck(unittest.TestCase):
    def setUp(self):
        self.bmpcheck = os.environ.get("BMPCHECK")
        self.assertTrue(self.bmpcheck, "the environment names no bmpcheck (BMPCHECK)")
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = os.path.realpath(folder.name)

    def test_prints_the_picture_or_the_message_and_writes_its_pixels(self):
        for case in CASES:
            with self.subTest(case[0]):
                self.assertEqual(run_case(self.bmpcheck, self.folder, case), [])

    def test_reads_files_that_can_be_read_once(self):
        self.assertEqual(read_once_problems(self.bmpcheck, self.folder), [])

    def test_waits_for_a_named_pipes_writer_that_comes_late(self):
        self.assertEqual(late_writer_problems(self.bmpcheck, self.folder), [])

    def test_a_named_pipe_without_a_writer_ends_on_sigint_and_sigterm(self):
        self.assertEqual(unwritten_pipe_problems(self.bmpcheck, self.folder), [])


if __name__ == "__main__":
    unittest.main()
