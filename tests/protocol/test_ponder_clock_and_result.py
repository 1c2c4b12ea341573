"""A ponder hit plays on the clock that the GUI gave last, not on the one the
ponder search started with; and "result" ends the game: the engine stops
thinking or pondering, sends no move, and plays no more until a new game or
set-up, whenever the result arrives."""
import os
import re
import sys

import driver

THINKING = re.compile(r"^(\d+) -?\d+ (\d+) \d+ ")
# The GUI's clock after the ponder hit: 0.4 s.
HIT_CLOCK_CS = 40


def cpu_seconds(engine):
    """The CPU time the engine has used: its own measure of work, whatever
    else loads the machine."""
    with open(f"/proc/{engine.process.pid}/stat") as stat:
        # The command name in brackets may hold blanks; the times follow it.
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def read_move(engine):
    """The lines up to the engine's next move, and the move."""
    lines = engine.read_until(lambda line: line.startswith("move "))
    return lines[-1][5:], lines[:-1]


def not_thinking(lines):
    return [line for line in lines if not THINKING.match(line)]


def made(*moves):
    out = []
    for move in moves:
        out += [f"made move {move}", ""]
    return out


def start_pondering(engine, *setting):
    """The engine answers 1. e4 and ponders; returns the reply it expects."""
    engine.answer("xboard", "protover 2", "new", "hard", "post", *setting)
    engine.send_lines("usermove e2e4")
    line = engine.read_until(lambda line: line.startswith("Pondering ("))[-1]
    return line[len("Pondering ("):-1]


# The clock before the engine's first move, the lines the GUI sends during
# the ponder search before the expected move, and the engine's own count of
# the ponder's time, in centiseconds, by which the new budget has run out.
HIT_CASES = [
    # A minute when the ponder began: its budget was 1.2 s.
    ("a minute, then 0.4 s", ("level 0 1 0", "time 6000", "otim 6000"), (f"time {HIT_CLOCK_CS}", "otim 6000"), 5),
    # A second a move when it began, then 0.4 s and 10 s a move: the
    # increment comes after the engine's move, so its budget is 0.3 s, not
    # the 2.8 s of the increment counted in.
    ("a second a move, then 0.4 s + 10 s", ("st 1",), ("level 0 1 10", f"time {HIT_CLOCK_CS}", "otim 6000"), 35),
]


def hit_on_a_short_clock(engine, checks):
    """The GUI's clock says 0.4 s when the opponent plays the expected move,
    long after the ponder search has used up a budget for it. The engine must
    move at once: its CPU time from the hit to the move stays far below the
    0.4 s; on the budget the ponder began with it searched on past a second."""
    for what, before, during, ponder_cs in HIT_CASES:
        expected = start_pondering(engine, *before)
        # Past the first iteration and past that budget by the engine's own count.
        engine.read_until(lambda line: bool(THINKING.match(line)) and int(THINKING.match(line)[1]) > 1
                          and int(THINKING.match(line)[2]) >= ponder_cs)
        # The clocks first: the poll reads one line at a time, and its
        # searching in between is no part of the move.
        engine.answer(*during)
        cpu = cpu_seconds(engine)
        engine.send_lines(f"usermove {expected}")
        move, lines = read_move(engine)
        used = cpu_seconds(engine) - cpu
        checks.equal(f"{engine.name} {what}: the hit", not_thinking(lines), ["Correct move predicted!"])
        checks.true(f"{engine.name} {what}: {move} took {used:.2f} s of CPU after the hit, on a clock of "
                    f"{HIT_CLOCK_CS / 100} s", used < HIT_CLOCK_CS / 100)
        engine.answer("force")


def result_while_thinking(engine, checks):
    """The result stops the engine's own search, and no move comes: the
    search's fixed 10 s would otherwise run out first."""
    engine.answer("xboard", "protover 2", "new", "easy", "post", "st 10")
    engine.send_lines("go")
    engine.read_until(THINKING.match)
    out = engine.answer("result 0-1 {White resigns}")
    checks.equal(f"{engine.name} thinking: no move after the result", not_thinking(out), [])
    checks.equal(f"{engine.name} thinking: go in the finished game", engine.answer("go"),
                 ["0-1 {White resigns}"])
    checks.equal(f"{engine.name} thinking: White's move is still to come", engine.answer("usermove e2e4"),
                 made("e2e4"))


def result_while_pondering(engine, checks):
    """The result stops the ponder search: the expected move, played now,
    is made as the game's move and gets no answer."""
    expected = start_pondering(engine, "st 1")
    engine.read_until(THINKING.match)
    out = engine.answer("result 1-0 {Black resigns}")
    checks.equal(f"{engine.name} pondering: nothing after the result", not_thinking(out), [])
    checks.equal(f"{engine.name} pondering: the expected move after it",
                 not_thinking(engine.answer(f"usermove {expected}")), made(expected))
    checks.equal(f"{engine.name} pondering: go", engine.answer("go"), ["1-0 {Black resigns}"])


def result_after_the_hit(engine, checks):
    """Once the expected move has come, the result still ends the game: the
    search on it sends no move. Its 10 s leave the result time to arrive."""
    expected = start_pondering(engine, "st 1")
    engine.read_until(THINKING.match)
    out = engine.answer("st 10", f"usermove {expected}", "result 1/2-1/2 {Draw by agreement}")
    checks.equal(f"{engine.name} after the hit: no move after the result", not_thinking(out),
                 ["Correct move predicted!"])
    checks.equal(f"{engine.name} after the hit: go", engine.answer("go"), ["1/2-1/2 {Draw by agreement}"])


def result_while_waiting(engine, checks):
    """A result that comes while the engine waits for the opponent: the
    opponent's next move gets no reply and no ponder search, and "go" gets the
    result. A bare "result" ends the game as well, with no line to repeat.
    The engine plays again after "new" and after "setboard"."""
    engine.answer("xboard", "protover 2", "new", "easy", "st 0.1")
    engine.send_lines("usermove e2e4")
    read_move(engine)
    checks.equal(f"{engine.name} waiting: the result", engine.answer("result 1-0 {Black resigns}"), [])
    checks.equal(f"{engine.name} waiting: a move after it", engine.answer("hard", "usermove g1f3"), made("g1f3"))
    checks.equal(f"{engine.name} waiting: go", engine.answer("go"), ["1-0 {Black resigns}"])
    checks.equal(f"{engine.name} waiting: a bare result", engine.answer("force", "result", "go"), [])
    for setup in ("new", "setboard rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"):
        engine.answer("easy", setup)
        engine.send_lines("go")
        move, _ = read_move(engine)
        checks.true(f"{engine.name} waiting: a move after {setup.split()[0]}: {move}",
                    re.fullmatch(r"[a-h][1-8][a-h][1-8]", move) is not None)


if __name__ == "__main__":
    sys.exit(driver.run([hit_on_a_short_clock, result_while_thinking, result_while_pondering, result_after_the_hit,
                         result_while_waiting]))
