"""The table generator run as a person or a script runs it: a directory that
takes no files is refused before any work, each table is written and
reported as soon as it is made, also into a pipe, and a failed write leaves
no short table behind.

Usage: tbgen_command_line.py TBGEN"""
import os
import resource
import signal
import subprocess
import sys
import tempfile

from driver import Checks, Engine

# A guard against a hang, never a bound on speed: the sanitizer build on a
# busy machine makes a three-men table in seconds.
HANG_GUARD = 300

# The files of the three-men tables without pawns, and what kpk adds.
PIECE_TABLES = ["kbk", "knk", "kqk", "krk"]
PIECE_FILES = sorted(f"{table}.{side}" for table in PIECE_TABLES for side in ("nbb", "nbw"))
TABLE_BYTES = 32 + 2 * 40960  # a three-men table without pawns: its header and values


def run(tbgen, args, **options):
    result = subprocess.run([tbgen, *args], capture_output=True, text=True, timeout=HANG_GUARD, **options)
    return result.returncode, result.stdout.splitlines(), result.stderr.splitlines()


def short_write(tbgen, checks):
    """A write that fails halfway, here at a limit on file sizes, keeps the
    tables written before and leaves nothing of the one in hand."""
    limit = TABLE_BYTES + 1000

    def limited():
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)

    with tempfile.TemporaryDirectory() as tables:
        status, out, err = run(tbgen, [tables, "kpk"], preexec_fn=limited)
        checks.equal("short write: status and message", (status, err),
                     (1, [f"tbgen: cannot write {tables}/kpk.nbw: File too large"]))
        checks.equal("short write: count", out[:1], [f"Making 5 tables in {tables}"])
        checks.equal("short write: tables reported", sorted(line.split()[0] for line in out[1:]), PIECE_TABLES)
        checks.equal("short write: files", sorted(os.listdir(tables)), PIECE_FILES)


def refused_directories(tbgen, checks):
    with tempfile.TemporaryDirectory() as base:
        plain = os.path.join(base, "plain")
        with open(plain, "w") as f:
            f.write("not a directory")
        cases = [
            (os.path.join(base, "missing"), "No such file or directory"),
            (plain, "Not a directory"),
            (os.path.join(plain, "below"), "Not a directory"),
        ]
        made = ["plain"]
        # Permission bits do not stop root from writing.
        if os.geteuid() != 0:
            closed = os.path.join(base, "closed")
            os.mkdir(closed, 0o555)
            cases.append((closed, "Permission denied"))
            made.insert(0, "closed")
        for directory, reason in cases:
            status, out, err = run(tbgen, [directory, "all3"])
            checks.equal(f"{directory}: refused before any table",
                         (status, out, err), (1, [], [f"tbgen: cannot write into {directory}: {reason}"]))
        checks.equal("refused directories: nothing made", sorted(os.listdir(base)), made)


def whole_run(tbgen, checks):
    """The count first, then a line for each table; only the tables' files stay."""
    with tempfile.TemporaryDirectory() as tables:
        status, out, err = run(tbgen, [tables, "all3"])
        checks.equal("all3: status", (status, err), (0, []))
        checks.equal("all3: count", out[:1], [f"Making 5 tables in {tables}"])
        checks.equal("all3: table lines", sorted(line.split()[0] for line in out[1:]), sorted(PIECE_TABLES + ["kpk"]))
        checks.equal("all3: files", sorted(os.listdir(tables)), sorted(PIECE_FILES + ["kpk.nbb", "kpk.nbw"]))


def lines_while_running(tbgen, checks):
    """krkn needs krk and knk, made in a fraction of its time: the first of
    them is on disk and reported through the pipe while krkn is being made."""
    with tempfile.TemporaryDirectory() as tables:
        job = Engine(tbgen, "tbgen", [tables, "krkn"])
        try:
            checks.equal("krkn: count", job.read_line(HANG_GUARD), f"Making 3 tables in {tables}")
            first = job.read_line(HANG_GUARD)
            name = first.split()[0] if first else None
            checks.true(f"krkn: first table {first!r}", name in ("krk", "knk"))
            still_running = job.process.poll() is None
            present = sorted(os.listdir(tables))
            checks.true("krkn: the line came at the end of the run", still_running)
            checks.true(f"krkn: {name} not written when reported: {present}",
                        {f"{name}.nbw", f"{name}.nbb"} <= set(present))
            checks.true(f"krkn: written before it was made: {present}", "krkn.nbw" not in present)
            for side in ("nbw", "nbb"):
                path = os.path.join(tables, f"{name}.{side}")
                if os.path.exists(path):
                    checks.equal(f"krkn: size of {name}.{side}", os.path.getsize(path), TABLE_BYTES)
        finally:
            job.kill()


def main():
    tbgen = os.path.abspath(sys.argv[1])
    checks = Checks()
    # First, before the reader threads of the other cases: the size limit is
    # set in the child between fork and exec.
    for case in (short_write, refused_directories, whole_run, lines_while_running):
        try:
            case(tbgen, checks)
        except (AssertionError, subprocess.TimeoutExpired) as error:
            checks.failures.append(f"{case.__name__}: {error}")
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
