"""Input while the engine searches under xboard: the benchmark started from the
command loop listens like any search ("?" ends the run with its report,
"quit" and the end of input end the program at once), an illegal move
received during an analysis or a ponder search is reported with the game
position, exactly as the same move outside a search, and however many lines
wait for the end of a search, the line that ends it is heard."""
import re
import sys
import time

import driver

BENCH_FIRST = "Running benchmark.  This will take 5 minutes."
BENCH_REPORT = re.compile(r"\d+ nodes searched, \d+\.\d{6} nodes per second\.")
THINKING = re.compile(r"^\d+ -?\d+ \d+ \d+ ")
MOVE = re.compile(r"^(?:[a-h][1-8][a-h][1-8][qrbnQRBN]?|O-O|O-O-O)$")
# The engine's own processor time to answer a line that ends its search, a
# few polls of the input or more, however busy the machine: far below the
# minutes of the searches it ends, far above the work of those polls, also in
# the sanitizer build.
PROMPT_CPU = 20


def start_bench(engine, checks):
    engine.answer("xboard", "protover 2")
    engine.send_lines("bench")
    checks.equal(f"{engine.name} bench: first line", engine.read_line(), BENCH_FIRST)
    # The search is under way once it reports.
    engine.read_until(THINKING.match)


def bench_move_now(engine, checks):
    start_bench(engine, checks)
    engine.send_lines("?")
    out = engine.read_until(lambda line: not THINKING.match(line), cpu=PROMPT_CPU)
    checks.true(f"{engine.name} bench: report after ?: {out[-1]!r}", bool(BENCH_REPORT.fullmatch(out[-1])))
    # The loop goes on, and the engine waits for "go" on the benchmark position.
    checks.equal(f"{engine.name} bench: answers after the run", engine.answer("ping 9"), ["pong 9"])
    engine.send_lines("quit")
    checks.equal(f"{engine.name} bench: quit afterwards", engine.finish(), (0, []))


def bench_quit(engine, checks):
    start_bench(engine, checks)
    engine.send_lines("quit")
    status, rest = engine.finish(cpu=PROMPT_CPU)
    checks.equal(f"{engine.name} bench: quit ends the program", status, 0)
    checks.true(f"{engine.name} bench: no report after quit: {rest[-1:]!r}",
                not any(BENCH_REPORT.fullmatch(line) for line in rest))


def bench_end_of_input(engine, checks):
    start_bench(engine, checks)
    engine.close_input()
    status, rest = engine.finish(cpu=PROMPT_CPU)
    checks.equal(f"{engine.name} bench: the end of input ends the program", status, 0)
    checks.true(f"{engine.name} bench: no report after the end of input: {rest[-1:]!r}",
                not any(BENCH_REPORT.fullmatch(line) for line in rest))


def rejection(engine, move):
    """The engine's answer to an illegal move, without thinking lines."""
    return [line for line in engine.answer(f"usermove {move}") if not THINKING.match(line)]


def listed_moves(lines):
    """The moves of a listing, in the order of the piece lists, which moves
    made and taken back may change, and the lines after them."""
    moves = [line for line in lines[1:] if MOVE.match(line)]
    return sorted(moves), lines[1 + len(moves):]


def check_rejection(engine, checks, what, got, expected):
    checks.true(f"{engine.name} {what}: a listing that ends the rejection: {got[:1]} ... {got[-2:]}",
                got[:1] == ["Legal moves:"] and got[-1:] == ["Illegal move: e2e5"])
    checks.equal(f"{engine.name} {what}: the same text as outside the search", listed_moves(got),
                 listed_moves(expected))


def illegal_move_in_analysis(engine, checks):
    engine.answer("xboard", "protover 2", "new", "force", "usermove d2d4", "usermove d7d5")
    outside = rejection(engine, "e2e5")
    engine.answer("post", "analyze")
    time.sleep(0.5)  # deep in the search, far from its root
    inside = rejection(engine, "e2e5")
    check_rejection(engine, checks, "analysis", inside, outside)
    engine.send_lines("quit")
    checks.equal(f"{engine.name} analysis: quit", engine.finish()[0], 0)


def illegal_move_in_ponder_search(engine, checks):
    engine.answer("xboard", "protover 2", "new", "hard", "post", "st 1")
    engine.send_lines("go")
    lines = engine.read_until(lambda line: line.startswith("Pondering ("))
    checks.true(f"{engine.name} ponder: a move before pondering: {lines[-2:]}",
                any(line.startswith("move ") for line in lines))
    time.sleep(0.5)
    inside = rejection(engine, "e2e5")
    # "force" stops the ponder search and takes the expected reply back: the
    # game position is the one after the engine's move.
    engine.answer("force")
    outside = rejection(engine, "e2e5")
    check_rejection(engine, checks, "ponder", inside, outside)
    engine.send_lines("quit")
    checks.equal(f"{engine.name} ponder: quit", engine.finish()[0], 0)


# More lines than a search would ever need to hold in a real game.
HELD = 40
# The searches that the held lines wait for would run for minutes by
# themselves, far beyond the engine's own time the test gives them, however
# busy the machine is.
SEARCH_SECONDS = 600


def move_now_behind_held_lines(engine, checks):
    """Pings during the engine's own search are answered after its move; a
    "?" behind any number of them still ends the search at once: each line
    takes one poll."""
    engine.answer("xboard", "protover 2", "new", "easy", f"st {SEARCH_SECONDS}")
    engine.send_lines("go")
    engine.read_until(THINKING.match)
    engine.send_lines(*[f"ping {i}" for i in range(HELD)], "?")
    out = engine.read_until(lambda line: line.startswith("move "), cpu=PROMPT_CPU)
    checks.equal(f"{engine.name} nothing but thinking before the move",
                 [line for line in out[:-1] if not THINKING.match(line)], [])
    checks.equal(f"{engine.name} the held pings afterwards, in order",
                 [engine.read_line() for _ in range(HELD)], [f"pong {i}" for i in range(HELD)])
    engine.send_lines("quit")
    checks.equal(f"{engine.name} quit after the held pings", engine.finish(), (0, []))


def stop_behind_held_uci_lines(engine, checks):
    """Option lines that replace the table wait for the end of the search,
    which goes on, however many there are, until "stop"."""
    engine.send_lines("uci")
    engine.read_until(lambda line: line == "uciok")
    engine.send_lines("position startpos", f"go movetime {SEARCH_SECONDS * 1000}")
    engine.send_lines(*["setoption name Hash value 4"] * HELD, "isready")
    out = engine.read_until(lambda line: line == "readyok" or line.startswith("bestmove"), cpu=PROMPT_CPU)
    checks.equal(f"{engine.name} the search goes on behind {HELD} held lines", out[-1], "readyok")
    engine.send_lines("stop")
    engine.read_until(lambda line: line.startswith("bestmove"), cpu=PROMPT_CPU)
    checks.equal(f"{engine.name} the held lines run afterwards", engine.ready(), [])
    engine.send_lines("quit")
    checks.equal(f"{engine.name} quit after the held lines", engine.finish(), (0, []))


if __name__ == "__main__":
    sys.exit(driver.run([bench_move_now, bench_quit, bench_end_of_input, illegal_move_in_analysis,
                         illegal_move_in_ponder_search, move_now_behind_held_lines, stop_behind_held_uci_lines]))
