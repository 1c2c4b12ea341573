"""The engine thinks and moves under xboard: within its clock at every time
control, with pondering (hit and miss) and analysis, and with its thinking
lines in console and xboard form."""
import os
import re
import time

from driver import Engine, program_paths, Checks

XBOARD_LINE = re.compile(r"^\d+ -?\d+ \d+ \d+ ")
CONSOLE_LINE = re.compile(r"^ ?\d+ {4}.{8} +[0-9.:]+ +\d+ ")


class Referee:
    """A second engine in force mode replays every move: a move it does not
    take as legal is reported."""

    def __init__(self, path, name):
        self.engine = Engine(path, name + "/referee")
        self.engine.answer("xboard", "new", "force")

    def accepts(self, move):
        out = self.engine.answer("usermove " + move)
        return out == [f"made move {move}", ""]

    def close(self):
        self.engine.kill()


def read_move(engine, seconds, seen=None):
    """Reads up to the engine's next "move" line; returns the move and the
    lines before it."""
    lines = []
    while True:
        line = engine.read_line(timeout=seconds)
        if line is None:
            raise AssertionError(f"{engine.name}: output ended; got {lines!r}")
        if line.startswith("move "):
            return line[5:], lines
        lines.append(line)


def timed_move(engine, *lines, seconds=60):
    """Sends lines that end in "go"; returns the engine's move, the lines before
    it, the seconds it took and the processor seconds the engine used
    meanwhile."""
    cpu = engine.cpu_seconds()
    engine.send_lines(*lines)
    sent = time.monotonic()
    move, before = read_move(engine, seconds)
    return move, before, time.monotonic() - sent, engine.cpu_seconds() - cpu


def read_past_thinking(engine, seconds=10):
    """The next line that is not a thinking line."""
    while True:
        line = engine.read_line(timeout=seconds)
        if line is None or not XBOARD_LINE.match(line):
            return line


# The engine reads its clock at its input polls, every 5000 nodes: in a build
# that checks every position they come so far apart that it can overrun its
# clock by one of them. An engine that spent an increment it does not have
# yet, or ignored its clock, still overruns by far more.
POLL_ALLOWANCE_MS = 500 if os.environ.get("VELTRUN_CHECKED_BUILD") == "1" else 0


def play_on_clock(path, name, checks, setting, clock_cs, moves, charge=False):
    """The engine plays both sides by "go" after "go"; each move must come
    legal and within the clock it was given, counted in the engine's own time,
    which a busy machine does not stretch; the clock is charged as a GUI
    charges it, by the wall clock."""
    engine = Engine(path, f"{name}/{setting[0]}")
    referee = Referee(path, engine.name)
    try:
        engine.answer("xboard", "protover 2", "new", "easy", *setting)
        left = clock_cs
        for i in range(moves):
            move, lines, used, cpu = timed_move(engine, f"time {left}", f"otim {left}", "go",
                                                seconds=left / 100 + 5)
            checks.true(f"{engine.name}: move {i + 1} ({move}) took {cpu * 1000:.0f} ms of its own time"
                        f" of {left * 10} ms", cpu * 1000 < left * 10 + POLL_ALLOWANCE_MS)
            checks.true(f"{engine.name}: move {i + 1} {move} is not legal", referee.accepts(move))
            checks.true(f"{engine.name}: no thinking line before move {i + 1}: {lines!r}",
                        any(XBOARD_LINE.match(line) for line in lines))
            if charge:
                left -= int(used * 100)
    finally:
        engine.kill()
        referee.close()


def time_controls(path, name, checks):
    # A tiny clock with a large increment: the increment is not there yet.
    play_on_clock(path, name, checks, ("level 0 0:01 5",), 50, 4)
    play_on_clock(path, name, checks, ("st 1",), 100, 2)
    # "sd" is no command of this engine: the clock still rules.
    play_on_clock(path, name, checks, ("level 0 0:02 0", "sd 3"), 200, 6)
    play_on_clock(path, name, checks, ("level 40 0:05 0",), 500, 10, charge=True)


# A middlegame far from any book line, Black to move.
MIDDLEGAME = "r1b2rk1/pp1n1ppp/2p1pn2/q7/1bPP4/2N1PN2/PPQ2PPP/R1B1KB1R b - - 3 8"


def own_clock(path, name, checks):
    """"time" is the engine's clock and "otim" the opponent's, whatever colour
    the engine plays when they arrive: a "go" that changes its colour takes
    its clock along, and a large clock of the opponent's is not spent. A
    negative "time" means the engine is over its time: it moves at once."""
    engine = Engine(path, f"{name}/own_clock")
    referee = Referee(path, engine.name)
    try:
        referee.engine.answer(f"setboard {MIDDLEGAME}")
        engine.answer("xboard", "protover 2", "easy", "level 0 5 0", f"setboard {MIDDLEGAME}")
        steps = (("Black with no time left", 2, ("time -500", "otim 30000", "go")),
                 ("White, taken with 3 s", 3, ("time 300", "otim 30000", "go")),
                 ("Black again, taken with 2.5 s", 2.5, ("force", "time 250", "otim 30000", "go")))
        for what, seconds, lines in steps:
            move, _, _, cpu = timed_move(engine, *lines)
            checks.true(f"{engine.name}: {what}: {move} took {cpu:.1f} s of its own time", cpu < seconds)
            checks.true(f"{engine.name}: {what}: {move} is not legal", referee.accepts(move))
    finally:
        engine.kill()
        referee.close()


def fractional_seconds(path, name, checks):
    """Increments and fixed times in decimal seconds are used, to the
    millisecond: a whole-number reading would make them 0 and the engine
    would move at once."""
    engine = Engine(path, f"{name}/fractional_seconds")
    try:
        engine.answer("xboard", "protover 2", "easy", "level 0 0:10 0.1", f"setboard {MIDDLEGAME}")
        _, before, _, _ = timed_move(engine, "time 1000", "otim 1000", "go")
        if name == "r043":
            checks.true(f"{engine.name}: increment announced: {before[:2]!r}",
                        "Playing with increment: 100" in before)
        # 1 s and 0.9 s a move: a quarter of a second is planned at least.
        # The engine thinks at least that long by the clock, and, however
        # busy the machine, no longer than its time by its own work.
        engine.answer("level 0 0:01 0.9", f"setboard {MIDDLEGAME}")
        _, _, used, cpu = timed_move(engine, "time 100", "otim 100", "go")
        checks.true(f"{engine.name}: with 1 s + 0.9 s the move took {used:.2f} s, {cpu:.2f} s of its own",
                    0.25 <= used and cpu < 1)
        # Half a second a move: the engine thinks for it.
        engine.answer("st 0.5", f"setboard {MIDDLEGAME}")
        _, _, used, cpu = timed_move(engine, "go")
        checks.true(f"{engine.name}: st 0.5 took {used:.2f} s, {cpu:.2f} s of its own", 0.3 <= used and cpu < 5)
    finally:
        engine.kill()


def start_game(engine):
    """The engine plays White's first move and ponders; returns its move and
    the reply it expects."""
    engine.answer("xboard", "protover 2", "new", "hard", "post", "st 1")
    engine.send_lines("go")
    move, _ = read_move(engine, 10)
    line = engine.read_line()
    if not line.startswith("Pondering ("):
        raise AssertionError(f"{engine.name}: no pondering after {move}: {line!r}")
    return move, line[len("Pondering ("):-1]


def ponder_hit(path, name, checks):
    engine = Engine(path, f"{name}/ponder_hit")
    referee = Referee(path, engine.name)
    try:
        first, expected = start_game(engine)
        time.sleep(0.3)
        engine.send_lines(f"usermove {expected}")
        checks.equal(f"{engine.name}: answer to the expected move", read_past_thinking(engine),
                     "Correct move predicted!")
        move, lines = read_move(engine, 10)
        checks.true(f"{engine.name}: a made-move line for the expected move: {lines!r}",
                    not any(line.startswith("made move") for line in lines))
        for m in (first, expected, move):
            checks.true(f"{engine.name}: {m} is not legal", referee.accepts(m))
    finally:
        engine.kill()
        referee.close()


def ponder_miss(path, name, checks):
    engine = Engine(path, f"{name}/ponder_miss")
    referee = Referee(path, engine.name)
    try:
        first, expected = start_game(engine)
        other = "h7h6" if expected == "a7a6" else "a7a6"
        engine.send_lines(f"usermove {other}")
        checks.equal(f"{engine.name}: answer to another move", read_past_thinking(engine),
                     "Failed to predict move.")
        cpu = engine.cpu_seconds()
        move, _ = read_move(engine, 10)
        cpu = engine.cpu_seconds() - cpu
        checks.true(f"{engine.name}: the search after a miss took its own second, not {cpu:.1f} s",
                    cpu < 5)
        for m in (first, other, move):
            checks.true(f"{engine.name}: {m} is not legal", referee.accepts(m))
    finally:
        engine.kill()
        referee.close()


def analysis(path, name, checks):
    """Analysis runs until told otherwise; "." shows its status, a move
    restarts it on the new position, and "exit" leaves it, so that the
    engine plays again after "go"."""
    engine = Engine(path, f"{name}/analysis")
    try:
        engine.answer("xboard", "protover 2", "new", "force", "post", "analyze")
        time.sleep(0.3)
        status = engine.answer(".")
        checks.true(f"{engine.name}: status line: {status!r}",
                    any(re.match(r"^stat01: \d+ \d+ \d+ \d+ 20 [a-h][1-8][a-h][1-8]", s) for s in status))
        checks.true(f"{engine.name}: thinking lines in analysis: {status!r}",
                    any(XBOARD_LINE.match(s) for s in status))
        engine.answer("usermove e2e4")
        time.sleep(0.3)
        status = engine.answer(".")
        checks.true(f"{engine.name}: status after 1.e4: {status!r}",
                    any(re.match(r"^stat01: \d+ \d+ \d+ \d+ 20 ", s) for s in status))
        engine.send_lines("exit", "st 1", "go")
        move, _ = read_move(engine, 10)
        checks.true(f"{engine.name}: Black's move after analysis: {move}", re.match(r"^[a-h]7[a-h][56]$|^[bg]8", move))
        out = engine.answer(".")
        checks.true(f"{engine.name}: status outside analysis: {out!r}", not any(s.startswith("stat01") for s in out))
    finally:
        engine.kill()


def console_lines(path, name, checks):
    """Before "xboard" the thinking comes in the console form; a ping sent
    while the engine thinks is answered after its move."""
    engine = Engine(path, f"{name}/console")
    try:
        engine.answer("new", "easy", "st 1")
        engine.send_lines("go", "ping 77")
        move, lines = read_move(engine, 10)
        checks.true(f"{engine.name}: console thinking lines: {lines!r}", any(CONSOLE_LINE.match(l) for l in lines))
        checks.equal(f"{engine.name}: pong after the move", engine.read_line(), "pong 77")
    finally:
        engine.kill()


def main():
    checks = Checks()
    for name, path in program_paths().items():
        for scenario in (time_controls, own_clock, fractional_seconds, ponder_hit, ponder_miss,
                         analysis, console_lines):
            try:
                scenario(path, name, checks)
            except AssertionError as error:
                checks.failures.append(str(error))
    return checks.report()


if __name__ == "__main__":
    raise SystemExit(main())
