"""Drives a real engine program over its standard input and output.

A test sends command lines and reads the engine's answer line by line; a
"ping" with a fresh number marks the end of an answer, since the engine
answers it only after everything sent before it.

Where the engine must answer within some amount of its own work, a wait is
bounded by the processor time the program uses meanwhile, which other work
on the machine does not stretch, rather than by the wall clock.
"""
import argparse
import os
import queue
import subprocess
import threading
import time

TIMEOUT = 20.0
# A wait bounded by processor time still ends on the wall clock for a
# program that hangs without using any.
HANG_TIMEOUT = 300.0
# How often such a wait looks at the program's processor time.
CPU_CHECK_INTERVAL = 0.05
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

PROGRAMS = ("full", "frc", "r043")


def program_paths(programs=PROGRAMS):
    """The paths of the programs to test, from the command line that CTest
    gives: "--program NAME" (repeatable; by default every program the script
    covers) with the path of each chosen one as "--NAME PATH". CTest runs a
    script once per program, so that the runs go side by side."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", action="append", choices=programs)
    for name in PROGRAMS:
        parser.add_argument("--" + name)
    args = parser.parse_args()
    chosen = args.program or list(programs)
    for name in chosen:
        if getattr(args, name) is None:
            parser.error(f"--{name} PATH is needed")
    return {name: os.path.abspath(getattr(args, name)) for name in chosen}


class Engine:
    def __init__(self, path, name, args=(), cwd=None):
        self.name = name
        self.process = subprocess.Popen(
            [path, *args], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            bufsize=0, cwd=cwd)
        self.lines = queue.Queue()
        self.ping_number = 1000
        self.last_cpu = 0.0
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        pending = b""
        fd = self.process.stdout.fileno()
        while True:
            chunk = os.read(fd, 65536)
            if not chunk:
                break
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                self.lines.put(line.decode("latin-1"))
        if pending:
            self.lines.put(pending.decode("latin-1"))
        self.lines.put(None)

    def send(self, text):
        """Sends text as it is; add the line ends yourself."""
        self.process.stdin.write(text.encode("latin-1"))
        self.process.stdin.flush()

    def send_lines(self, *lines):
        self.send("".join(line + "\n" for line in lines))

    def cpu_seconds(self):
        """The processor time, user and system, the program has used so far."""
        try:
            with open(f"/proc/{self.process.pid}/stat") as stat:
                # The fields after the command name, which may hold blanks.
                fields = stat.read().rsplit(")", 1)[1].split()
        except FileNotFoundError:
            return self.last_cpu  # ended and reaped: its time stays as last seen
        self.last_cpu = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
        return self.last_cpu

    def read_line(self, timeout=TIMEOUT, work=None):
        """The next output line without its line end; None at the end of output.
        With work, the wait is bounded by it instead of by timeout."""
        if work is None:
            try:
                return self.lines.get(timeout=timeout)
            except queue.Empty:
                raise AssertionError(f"{self.name}: no output within {timeout} s")
        while True:
            try:
                line = self.lines.get(timeout=CPU_CHECK_INTERVAL)
            except queue.Empty:
                work.check("no output")
                continue
            work.check(f"{line!r} not")
            return line

    def answer(self, *lines):
        """Sends lines, then a ping, and returns everything printed before its pong."""
        self.ping_number += 1
        pong = f"pong {self.ping_number}"
        self.send_lines(*lines, f"ping {self.ping_number}")
        out = []
        while True:
            line = self.read_line()
            if line is None:
                raise AssertionError(f"{self.name}: output ended before {pong!r}; got {out!r}")
            if line == pong:
                return out
            out.append(line)

    def ready(self, *lines):
        """UCI: sends lines, then "isready", and returns everything printed before "readyok"."""
        self.send_lines(*lines, "isready")
        return self.read_until(lambda line: line == "readyok")[:-1]

    def read_until(self, last, timeout=TIMEOUT, cpu=None):
        """Every output line up to and including the first one that last()
        accepts: each line within timeout seconds, or all of them within cpu
        seconds of the program's processor time."""
        work = None if cpu is None else Work(self, cpu)
        out = []
        while True:
            line = self.read_line(timeout, work)
            if line is None:
                raise AssertionError(f"{self.name}: output ended early; got {out[-5:]!r}")
            out.append(line)
            if last(line):
                return out

    def close_input(self):
        self.process.stdin.close()

    def finish(self, timeout=TIMEOUT, cpu=None):
        """Waits for the program to end, within timeout seconds or within cpu
        seconds of its processor time; returns its exit status and its
        remaining output."""
        try:
            status = self.process.wait(timeout=timeout) if cpu is None else self._wait(Work(self, cpu))
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError(f"{self.name}: did not end within {timeout} s")
        except AssertionError:
            self.process.kill()
            raise
        rest = []
        while True:
            line = self.read_line()
            if line is None:
                return status, rest
            rest.append(line)

    def _wait(self, work):
        while True:
            try:
                return self.process.wait(timeout=CPU_CHECK_INTERVAL)
            except subprocess.TimeoutExpired:
                work.check("did not end")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class Work:
    """A wait that may cost the program at most a given amount of its
    processor time."""

    def __init__(self, engine, cpu):
        self.engine = engine
        self.cpu = cpu
        self.start = engine.cpu_seconds()
        self.deadline = time.monotonic() + HANG_TIMEOUT

    def used(self):
        """The processor seconds the program has used since the wait began."""
        return self.engine.cpu_seconds() - self.start

    def check(self, what):
        used = self.used()
        if used > self.cpu:
            raise AssertionError(f"{self.engine.name}: {what} within {self.cpu} s of its processor time"
                                 f" (used {used:.2f} s)")
        if time.monotonic() > self.deadline:
            raise AssertionError(f"{self.engine.name}: {what} within {HANG_TIMEOUT} s")


class Checks:
    """Collects failures so that one run reports all of them."""

    def __init__(self):
        self.failures = []

    def equal(self, what, got, expected):
        if got != expected:
            self.failures.append(f"{what}:\n  expected {expected!r}\n  got      {got!r}")

    def true(self, what, condition):
        if not condition:
            self.failures.append(what)

    def report(self):
        for failure in self.failures:
            print("FAIL", failure)
        print(f"{'FAILED' if self.failures else 'OK'}: {len(self.failures)} failure(s)")
        return 1 if self.failures else 0


def run(scenarios, programs=PROGRAMS):
    """Runs every scenario (a function(engine, checks)) on the chosen ones of the given programs."""
    paths = program_paths(programs)
    checks = Checks()
    for name, path in paths.items():
        for scenario in scenarios:
            engine = Engine(path, f"{name}/{scenario.__name__}")
            try:
                scenario(engine, checks)
            except AssertionError as error:
                checks.failures.append(str(error))
            finally:
                engine.kill()
    return checks.report()
