"""veltrun.ini's settings reach the programs: the own-book default shows in
the UCI option list, and the null-move reduction in the searches. A value
beyond a key's range leaves the setting as it was; the search reduces by at
most 8 plies, so that veltrun.ini's larger reductions search as 8 does.
Release 0.4.3's "margin" line, whose value nothing read, changes nothing,
and the lines after it are read."""
import os
import re
import shutil
import sys
import tempfile

from driver import Checks, Engine, program_paths

NODES = re.compile(r"^info depth \d+ .*\bnodes (\d+)\b.* pv ")


def started(path, name, cwd, ini_text):
    """The program in cwd with the given veltrun.ini, after "uci"; the option lines it printed."""
    with open(os.path.join(cwd, "veltrun.ini"), "w") as f:
        f.write(ini_text)
    engine = Engine(path, name, cwd=cwd)
    engine.send_lines("uci")
    return engine, [line for line in engine.read_until(lambda line: line == "uciok") if line.startswith("option")]


def own_book_line(options):
    return [line for line in options if line.startswith("option name OwnBook ")]


def search_nodes(engine):
    """The nodes of the last line with a principal variation of a fixed-depth search after 1. e4."""
    engine.send_lines("position startpos moves e2e4", "go depth 7")
    out = engine.read_until(lambda line: line.startswith("bestmove"))
    counts = [int(m.group(1)) for m in map(NODES.match, out) if m]
    return counts[-1] if counts else None


def check_own_book_default(path, name, cwd, checks):
    if name == "frc":
        return
    for ini_text, default in (("", "false"), ("ownbook-default yes\n", "true"), ("ownbook-default Yes\n", "false"),
                              ("margin 5\nownbook-default yes\n", "true")):
        engine, options = started(path, f"{name}/{ini_text!r}", cwd, ini_text)
        try:
            checks.equal(f"{name}: OwnBook after veltrun.ini {ini_text!r}", own_book_line(options),
                         [f"option name OwnBook type check default {default}"])
        finally:
            engine.kill()


def check_null_move_reduction(path, name, cwd, checks):
    nodes = {}
    for ini_text in ("", "R 61\n", "R 8\n", "R 60\n"):
        engine, _ = started(path, f"{name}/{ini_text!r}", cwd, ini_text)
        try:
            nodes[ini_text] = search_nodes(engine)
        finally:
            engine.kill()
    checks.true(f"{name}: a search gives its nodes: {nodes}", None not in nodes.values())
    checks.equal(f"{name}: R 61 is beyond the key's range and leaves the default", nodes["R 61\n"], nodes[""])
    checks.equal(f"{name}: R 60 searches as R 8", nodes["R 60\n"], nodes["R 8\n"])


def main():
    checks = Checks()
    for name, path in program_paths().items():
        for check in (check_own_book_default, check_null_move_reduction):
            with tempfile.TemporaryDirectory() as cwd:
                shutil.copy("data.bin", cwd)
                try:
                    check(path, name, cwd, checks)
                except AssertionError as error:
                    checks.failures.append(str(error))
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
