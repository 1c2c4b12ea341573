"""A scripted UCI session, checked line by line: the identity and option
lines, debug echo, options, positions with their moves and refusals, searches
of every kind with their "info" and "bestmove" lines, input during a search,
lines held until a search ends, and the end of the program."""
import re
import sys
import time

import driver

ILLEGAL = "Engine received illegal move!"
BEST = re.compile(r"^bestmove (\S+)(?: ponder (\S+))?$")
# The default clock gives a search 6 s; a zero limit answers within a
# fraction of a second of the engine's own time, also in the sanitizer build
# on a busy machine.
ZERO_LIMIT_CPU = 1


def r043(engine):
    return engine.name.startswith("r043")


def frc(engine):
    return engine.name.startswith("frc")


def identity(engine):
    lines = [f"id name Veltrun{' FRC' if frc(engine) else ''} {'0.4.3' if r043(engine) else '0.4.8'}",
             "id author Pell Vantrop"]
    if r043(engine):
        return lines + [
            "option name Hash type spin default 2 min 1 max 200",
            "option name Style type combo default Active var Normal var Active var Aggressive var Suicidal",
            "option name Selectivity type spin default 2 min 0 max 5",
            "option name Checks in qsearch type check default true",
            "option name Nullmove reduction factor type spin default 3 min 1 max 3",
            "option name Internal iterative deepening type check default true",
            "option name OwnBook type check default false",
            "uciok"]
    lines += [
        "option name Hash type spin default 2 min 1 max 800",
        "option name Style type combo default Active var Normal var Active var Aggressive var Suicidal",
        "option name Selectivity type spin default 6 min 0 max 10",
        "option name Checks in qsearch type check default true",
        "option name Nullmove reduction factor type spin default 3 min 1 max 3",
        "option name Internal iterative deepening type check default true"]
    if frc(engine):
        lines += ["option name FRC type combo default aware var aware",
                  "option name FrcCode type combo default O-O/O-O-O var O-O/O-O-O var k trailing",
                  "option name EncodeWhen type combo default short FRC var short FRC var new FRC var always"]
    else:
        lines.append("option name OwnBook type check default false")
    return lines + ["option name UCI_ShowCurrLine type check default false", "uciok"]


def info_patterns(engine):
    """What a search may print before its "bestmove", in this program's dialect."""
    head = r"info depth \d+ seldepth \d+ time \d+ nodes \d+ score "
    bound = r"(?:upperbound |lowerbound )?"
    root = r"currmovenumber \d+ currmove \S+ "
    pv = r"nps \d+ pv (?:\S+ )*"
    # A root without a legal move has no root move to name.
    cp_root = f"(?:{root})?" if r043(engine) else ""
    patterns = [rf"{head}cp -?\d+ {bound}{cp_root}{pv}", rf"{head}mate -?\d+ {bound}(?:{root})?{pv}",
                r"info depth \d+ seldepth \d+", r"info nodes \d+ nps \d+"]
    if r043(engine):
        patterns += [r"info nodes \d+ currmove \S+ currmovenumber \d+ nps \d+", r"Yes!",
                     r"Playing with increment: -?\d+"]
    else:
        patterns += [r"info currmove \S+ currmovenumber \d+", r"info currline(?: \S+)*"]
    return [re.compile(f"^{p}$") for p in patterns]


def search(engine, checks, what, *lines):
    """Sends lines that end in a "go" and reads up to its "bestmove": every
    line before it must be a thinking line, and the move and its expected
    reply must be the line of the last result. Returns (move, ponder)."""
    engine.send_lines(*lines)
    out = engine.read_until(lambda line: line.startswith("bestmove"))
    patterns = info_patterns(engine)
    strays = [line for line in out[:-1] if not any(p.match(line) for p in patterns)]
    checks.equal(f"{engine.name} {what}: only thinking lines before bestmove", strays, [])
    best = BEST.match(out[-1])
    checks.true(f"{engine.name} {what}: bestmove line {out[-1]!r}", best is not None)
    if best is None:
        return None, None
    results = [line.split(" pv ")[1].split() for line in out[:-1] if " score " in line]
    if results and results[-1]:
        checks.equal(f"{engine.name} {what}: bestmove is the last line's first move", best.group(1),
                     results[-1][0])
        if best.group(2) is not None:
            checks.equal(f"{engine.name} {what}: ponder is its second", best.group(2), results[-1][1])
    return best.group(1), best.group(2)


def ready_in_search(engine, checks, what):
    """"isready" is answered while the search goes on: nothing but thinking lines before "readyok"."""
    patterns = info_patterns(engine)
    strays = [line for line in engine.ready() if not any(p.match(line) for p in patterns)]
    checks.equal(f"{engine.name} {what}", strays, [])


def playable(engine, position, *moves):
    """Whether the moves can be played in that order from the position."""
    joint = " " if " moves " in position else " moves "
    return engine.ready(position + joint + " ".join(moves)) == []


def check_move(engine, checks, what, position, best, ponder):
    checks.true(f"{engine.name} {what}: {best} is legal", best is not None and playable(engine, position, best))
    if ponder is not None:
        checks.true(f"{engine.name} {what}: {ponder} is legal after {best}", playable(engine, position, best, ponder))


def start(engine, checks):
    engine.send_lines("uci")
    checks.equal(f"{engine.name} uci", engine.read_until(lambda line: line == "uciok"), identity(engine))


def session(engine, checks):
    start(engine, checks)
    checks.equal(f"{engine.name} isready", engine.ready(), [])
    checks.equal(f"{engine.name} ignored lines",
                 engine.ready("uci", "stop", "ponderhit", "foo", "", "Quit", "position", "position nonsense",
                              "setoption name Unknown value 3", "setoption name FRC value aware"), [])
    checks.equal(f"{engine.name} debug on echoes", engine.ready("debug on"), ["engine recieved command: isready"])
    checks.equal(f"{engine.name} debug off is echoed", engine.ready("debug off"),
                 ["engine recieved command: debug off"])
    checks.equal(f"{engine.name} options", engine.ready(
        "setoption name Hash value 8", "setoption name hash value 0", "setoption name Style value Aggressive",
        "setoption name Style value Normal", "setoption name Selectivity value 99999999999999999999999",
        "setoption name Selectivity value 5", "setoption name Checks in qsearch value false",
        "setoption name Checks in qsearch value true", "setoption name Internal iterative deepening value false",
        "setoption name Internal iterative deepening value true", "setoption name OwnBook value false",
        "setoption name Nullmove value false", "setoption name Nullmove value true",
        "setoption name Nullmove reduction factor value -99999999999999999999",
        "setoption name Nullmove reduction factor value 3", "setoption name UCI_ShowCurrLine value false"), [])
    checks.equal(f"{engine.name} UCI_ShowCurrLine", engine.ready("setoption name UCI_ShowCurrLine value true"),
                 [] if r043(engine) else ["currline enabled."])
    engine.ready("setoption name UCI_ShowCurrLine value false")

    checks.equal(f"{engine.name} position and moves",
                 engine.ready("ucinewgame", "position startpos moves e2e4 e7e5 g1f3 b8c6 f1b5",
                              "position fen 8/8/8/8/8/8/8/K6k w - moves a1a2 h1g1 a2a3"), [])
    refused = engine.ready("position startpos moves e2e4 e2e4 d2d4")
    checks.true(f"{engine.name} illegal move listing: {refused[:2]} ... {refused[-3:]}",
                refused[:1] == ["Legal moves:"] and "d7d5" in refused and refused[-1] == ILLEGAL
                and (r043(engine) or refused[-2].startswith("Hashkey: ")))
    # The moves before the refused one stay made: black is to move.
    checks.true(f"{engine.name} moves before the refusal stay made",
                any(line == "d7d5" for line in refused) and "e2e4" not in refused)
    checks.true(f"{engine.name} two blanks before moves: none played",
                playable(engine, "position startpos  moves e7e5", "e2e4"))

    position = "position startpos moves e2e4 e7e5"
    best, ponder = search(engine, checks, "go depth", position, "go depth 3")
    check_move(engine, checks, "go depth", position, best, ponder)
    position = "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"
    best, ponder = search(engine, checks, "go movetime", position, "go movetime 300")
    check_move(engine, checks, "go movetime", position, best, ponder)
    best, ponder = search(engine, checks, "go with clocks", position,
                          "go wtime 1000 btime 1000 winc 10 binc 10 movestogo 5")
    check_move(engine, checks, "go with clocks", position, best, ponder)
    # Numbers that do not fit a field: the fixed time still wins and ends the search.
    best, ponder = search(engine, checks, "go with huge numbers", position,
                          "go wtime 99999999999999999999 btime -99999999999999999999 winc 99999999999999999999 "
                          "binc 99999999999999999999 movestogo 99999999999999999999 movetime 200")
    check_move(engine, checks, "go with huge numbers", position, best, ponder)

    for fen in ("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1"):
        checks.equal(f"{engine.name} no legal move in {fen}",
                     search(engine, checks, "no legal move", f"position fen {fen}", "go depth 2"), ("0000", None))

    # Zero limits are limits: no time left, no time to think, no depth to
    # search. The engine answers at once, far within the default clock's
    # seconds of thought.
    position = "position startpos moves e2e4"
    for go in ("go wtime 0 btime 0", "go movetime 0", "go depth 0", "go wtime 0 btime 0 winc 0 binc 0 movestogo 0"):
        cpu = engine.cpu_seconds()
        best, ponder = search(engine, checks, go, position, go)
        cpu = engine.cpu_seconds() - cpu
        check_move(engine, checks, go, position, best, ponder)
        checks.true(f"{engine.name} {go}: answered at once ({cpu:.2f} s of its own time)", cpu < ZERO_LIMIT_CPU)

    engine.send_lines("quit")
    checks.equal(f"{engine.name} quit", engine.finish(), (0, []))


def no_root_move(engine, checks):
    """Mate and stalemate at the root: "bestmove 0000", and the result lines
    name no root move, not even the last one of the search before."""
    start(engine, checks)
    search(engine, checks, "a search before", "position startpos", "go depth 3")
    for fen, score in (("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "mate -0"), ("k7/8/1Q6/8/8/8/8/7K b - - 0 1", "cp 0")):
        engine.send_lines(f"position fen {fen}", "go depth 2")
        # Release 0.4.3 says "Yes!" when the table holds no move of the root.
        out = [line for line in engine.read_until(lambda line: line.startswith("bestmove")) if line != "Yes!"]
        result = re.compile(rf"^info depth [12] seldepth 1 time \d+ nodes \d+ score {score} nps \d+ pv $")
        checks.equal(f"{engine.name} {fen}: lines", [line for line in out if not result.match(line)],
                     ["info depth 2 seldepth 1", "bestmove 0000"])
        checks.equal(f"{engine.name} {fen}: result lines", len([line for line in out if result.match(line)]), 2)
    engine.send_lines("quit")
    checks.equal(f"{engine.name} quit", engine.finish(), (0, []))


def resident_mb(engine):
    with open(f"/proc/{engine.process.pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) // 1024
    return -1


def large_hash_new_game(engine, checks):
    """A table fresh from allocation is zero already: the first "ucinewgame"
    after a large Hash leaves its memory untouched (clearing it again took
    seconds), and a table that has been used is cleared. Release 0.4.3 has
    no "ucinewgame"."""
    if r043(engine):
        return
    start(engine, checks)
    checks.equal(f"{engine.name} Hash 800 and a new game",
                 engine.ready("setoption name Hash value 800", "ucinewgame"), [])
    used = resident_mb(engine)
    checks.true(f"{engine.name} memory touched by the first new game: {used} MB", 0 < used < 200)
    position = "position startpos moves e2e4"
    best, ponder = search(engine, checks, "a search on the large table", position, "go depth 5")
    check_move(engine, checks, "a search on the large table", position, best, ponder)
    checks.equal(f"{engine.name} a new game after the search", engine.ready("ucinewgame"), [])
    best, ponder = search(engine, checks, "a search on the cleared table", position, "go depth 5")
    check_move(engine, checks, "a search on the cleared table", position, best, ponder)
    engine.send_lines("quit")
    checks.equal(f"{engine.name} quit", engine.finish(), (0, []))


def during_a_search(engine, checks):
    start(engine, checks)
    position = "position startpos moves d2d4"
    # Infinite: answered at once meanwhile, one bestmove only on "stop".
    engine.send_lines(position, "go infinite")
    time.sleep(0.3)
    ready_in_search(engine, checks, "isready during go infinite")
    best, ponder = search(engine, checks, "stop", "stop")
    check_move(engine, checks, "stop", position, best, ponder)
    checks.equal(f"{engine.name} nothing after the bestmove of stop", engine.ready(), [])

    # Pondering: "ponderhit" turns it into a timed search, "stop" ends it.
    engine.send_lines(position, "go ponder wtime 600 btime 600")
    time.sleep(0.3)
    ready_in_search(engine, checks, "isready while pondering")
    best, ponder = search(engine, checks, "ponderhit", "ponderhit")
    check_move(engine, checks, "ponderhit", position, best, ponder)
    engine.send_lines(position, "go ponder wtime 600000 btime 600000")
    time.sleep(0.3)
    best, ponder = search(engine, checks, "stop while pondering", "stop")
    check_move(engine, checks, "stop while pondering", position, best, ponder)
    checks.equal(f"{engine.name} nothing after the bestmove of a stopped ponder search", engine.ready(), [])

    # A new position and search sent without "stop" end the infinite one, and
    # wait for it: each "go" has its own bestmove, for its own position.
    engine.send_lines("position startpos", "go infinite")
    time.sleep(0.3)
    engine.send_lines("setoption name Hash value 4", "position startpos moves e2e4", "ucinewgame", "go depth 2")
    first, _ = search(engine, checks, "infinite search ended by a new one")
    second, ponder = search(engine, checks, "the search held behind it")
    check_move(engine, checks, "infinite search ended by a new one", "position startpos", first, None)
    check_move(engine, checks, "the search held behind it", "position startpos moves e2e4", second, ponder)
    checks.equal(f"{engine.name} no third bestmove", engine.ready(), [])

    # The end of input during a search ends the program cleanly.
    engine.send_lines("position startpos", "go infinite")
    time.sleep(0.3)
    engine.close_input()
    status, rest = engine.finish()
    checks.equal(f"{engine.name} end of input during a search", status, 0)
    checks.equal(f"{engine.name} no bestmove after the end of input",
                 [line for line in rest if line.startswith("bestmove")], [])


if __name__ == "__main__":
    sys.exit(driver.run([session, no_root_move, large_hash_new_game, during_a_search]))
