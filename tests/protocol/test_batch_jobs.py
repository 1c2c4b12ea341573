"""The batch jobs of the command line: "bench" (and anything beginning with
it) runs the benchmark, "test FILE SECONDS" a test suite, and "test" without
its file or time prints the usage; other command lines start the command
loop. Every job runs with its standard input at an end, which must not cut it
short.

The benchmark searches for five minutes, so only its first line is waited
for: a program that has already ended by then must have ended with its
report and status 0, one that still searches is stopped."""
import os
import re
import shutil
import subprocess
import sys
import tempfile

from driver import Checks, Engine, program_paths

BENCH_FIRST = "Running benchmark.  This will take 5 minutes."
BENCH_REPORT = re.compile(r"\d+ nodes searched, \d+\.\d{6} nodes per second\.")
SUITE_TOTAL = re.compile(r"\d+ nodes searched, \d+\.\d{6} seconds\.")
SUITE_RATE = re.compile(r"\d+\.\d{6} nodes per second\.")
USAGE = "Usage: test FILE SECONDS (SECONDS: the time per move, a positive number)"

POSITIONS = [
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#;",
    "8/8/8/4k3/8/8/4P3/4K3 w - -",
]

# Black's only move takes en passant; without the en-passant square Black is mated.
EP_ONLY = "8/8/6pp/6pk/6Pp/7K/8/8 b - g3"


def start(path, name, args, cwd):
    engine = Engine(path, name, args, cwd)
    engine.close_input()
    return engine


def bench(path, name, cwd, checks, arg):
    engine = start(path, name, [arg], cwd)
    try:
        checks.equal(f"{name} {arg}: first line", engine.read_line(), BENCH_FIRST)
        try:
            status = engine.process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            return
        _, rest = engine.finish()
        checks.equal(f"{name} {arg}: status", status, 0)
        checks.true(f"{name} {arg}: ended without its report: {rest!r}",
                    bool(rest) and BENCH_REPORT.fullmatch(rest[-1]))
    finally:
        engine.kill()


def run_job(path, name, args, cwd, timeout=120):
    engine = start(path, name, args, cwd)
    try:
        return engine.finish(timeout)
    finally:
        engine.kill()


def suites(path, name, cwd, checks):
    with open(os.path.join(cwd, "three.epd"), "w") as f:
        f.write("\n".join(POSITIONS) + "\n")
    status, out = run_job(path, name, ["test", "three.epd", "0.2", "ignored"], cwd)
    checks.equal(f"{name} suite: status", status, 0)
    checks.equal(f"{name} suite: first line", out[:1], ["Time per move: 200"])
    echoed = [line for line in out if line in POSITIONS]
    checks.equal(f"{name} suite: positions searched", echoed, POSITIONS)
    checks.true(f"{name} suite: totals {out[-2:]!r}",
                len(out) >= 2 and SUITE_TOTAL.fullmatch(out[-2]) and SUITE_RATE.fullmatch(out[-1]))

    # A refused line is skipped and counted; an empty line ends the suite.
    with open(os.path.join(cwd, "gaps.epd"), "w") as f:
        f.write(f"{POSITIONS[0]}\njunk\n{POSITIONS[1]}\n\n{POSITIONS[2]}\n")
    status, out = run_job(path, name, ["test", "gaps.epd", "0.2"], cwd)
    checks.equal(f"{name} gaps: status", status, 0)
    checks.equal(f"{name} gaps: positions searched", [line for line in out if line in POSITIONS],
                 POSITIONS[:2])
    checks.true(f"{name} gaps: skip not reported: {out!r}", "Skipped line 2" in out)
    checks.equal(f"{name} gaps: last line", out[-1:], ["Lines skipped: 1"])

    # Lines that end in CR-LF: the last field, here the en-passant square, is
    # read without the line end, also in an EPD line with operations.
    crlf = [EP_ONLY, EP_ONLY + ' bm hxg3; id "en passant";']
    with open(os.path.join(cwd, "crlf.epd"), "w", newline="") as f:
        f.write("".join(line + "\r\n" for line in crlf))
    status, out = run_job(path, name, ["test", "crlf.epd", "0.2"], cwd)
    checks.equal(f"{name} CR-LF: status", status, 0)
    starts = [i for i, line in enumerate(out) if line.rstrip("\r") in crlf]
    checks.equal(f"{name} CR-LF: positions searched", [out[i] for i in starts], [line + "\r" for line in crlf])
    for begin, end in zip(starts, starts[1:] + [len(out)]):
        checks.true(f"{name} CR-LF: {out[begin]!r} searched the en-passant capture: {out[begin + 1:end][:3]!r}",
                    any("hxg3" in line for line in out[begin + 1:end]))

    # A directory is no more a suite than a missing file.
    os.mkdir(os.path.join(cwd, "folder"))
    for suite in ("missing.epd", "folder"):
        status, out = run_job(path, name, ["test", suite, "1"], cwd)
        checks.equal(f"{name} {suite}", (status, out), (1, ["Time per move: 1000", "Failed to open file!"]))
    # A suite without its time, or without its file, gets the usage.
    for args in (["three.epd", "0"], ["three.epd", "-2"], ["three.epd", "ten"], ["three.epd"], []):
        status, out = run_job(path, name, ["test", *args], cwd)
        checks.equal(f"{name} test {args!r}", (status, out), (1, [USAGE]))


def command_loop(path, name, cwd, checks):
    """Command lines that name no job start the loop, which ends at the end of input."""
    for args in (["BENCH"], ["Test", "three.epd", "1"], ["tests", "three.epd", "1"], ["other"]):
        status, out = run_job(path, name, args, cwd, timeout=20)
        checks.equal(f"{name} {args}: loop", (status, out), (0, []))


def main():
    checks = Checks()
    for name, path in program_paths().items():
        with tempfile.TemporaryDirectory() as cwd:
            # veltrun-043 loads its exchange table from its working directory.
            shutil.copy("data.bin", cwd)
            try:
                for arg in ("bench", "benchmark"):
                    bench(path, name, cwd, checks, arg)
                suites(path, name, cwd, checks)
                command_loop(path, name, cwd, checks)
            except AssertionError as error:
                checks.failures.append(str(error))
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
