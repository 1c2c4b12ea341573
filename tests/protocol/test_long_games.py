"""Games of any length, in both protocols: thousands of half-moves are all
played, the engine answers with a legal move of the side to move at the end,
and the repetition claim comes exactly when it is due where the engine's
record of the game fills up and is compacted."""
import re
import sys

import driver

DANCE = ("g1f3", "g8f6", "f3g1", "f6g8")
LONG = 5000
BEST = re.compile(r"^bestmove (\S+)")
# Black's twenty replies to 1. e4.
AFTER_E4 = {f"{f}7{f}{r}" for f in "abcdefgh" for r in "65"} | {"b8a6", "b8c6", "g8f6", "g8h6"}
# White's twenty first moves.
FIRST = {f"{f}2{f}{r}" for f in "abcdefgh" for r in "34"} | {"b1a3", "b1c3", "g1f3", "g1h3"}


def record_size(engine):
    return 512 if engine.name.startswith("r043") else 1024


def dance(plies):
    return [DANCE[i % 4] for i in range(plies)]


def uci_best(engine, position):
    engine.send_lines(position, "go depth 3")
    return BEST.match(engine.read_until(lambda line: line.startswith("bestmove"))[-1]).group(1)


def uci_long_games(engine, checks):
    engine.send_lines("uci")
    engine.read_until(lambda line: line == "uciok")
    for plies, pawn_move, legal in ((1024, "", FIRST), (record_size(engine), "", FIRST),
                                    (LONG, " e2e4", AFTER_E4), (LONG + 4, "", FIRST)):
        position = "position startpos moves " + " ".join(dance(plies)) + pawn_move
        what = f"{engine.name} {plies} half-moves{pawn_move}"
        checks.equal(f"{what}: every move played", engine.ready(position), [])
        best = uci_best(engine, position)
        checks.true(f"{what}: a legal move of the side to move: {best}", best in legal)
    engine.send_lines("quit")
    checks.equal(f"{engine.name} quit", engine.finish(), (0, []))


def made(moves):
    out = []
    for move in moves:
        out += [f"made move {move}", ""]
    return out


def xboard_long_game(engine, checks):
    engine.answer("xboard", "protover 2", "new", "force")
    # The dance repeats the start position a third time after eight
    # half-moves: the claim comes then, once, however long the game goes on.
    moves = dance(LONG)
    out = engine.answer(*[f"usermove {m}" for m in moves])
    expected = made(moves[:8]) + ["1/2-1/2 {Repetition}"] + made(moves[8:])
    first = next((i for i, (a, b) in enumerate(zip(out, expected)) if a != b), min(len(out), len(expected)))
    checks.equal(f"{engine.name} {LONG} half-moves in force mode: {len(out)} lines, the first difference at {first}",
                 out[first:first + 3], expected[first:first + 3])
    # A pawn move ends the repetitions; the engine plays on at once.
    checks.equal(f"{engine.name} a pawn move after them", engine.answer("usermove e2e4"), made(["e2e4"]))
    engine.send_lines("go")
    reply = engine.read_until(lambda line: line.startswith("move "))[-1][5:]
    checks.true(f"{engine.name} go after {LONG + 1} half-moves: a legal move {reply}", reply in AFTER_E4)
    engine.send_lines("quit")
    checks.equal(f"{engine.name} quit", engine.finish()[0], 0)


def xboard_claim_across_compaction(engine, checks):
    """The pawn move comes five half-moves before the record fills, and the
    dance after it brings its position back a third time three half-moves
    after the record has been compacted."""
    engine.answer("xboard", "protover 2", "new", "force")
    before = dance(record_size(engine) - 6)
    engine.answer(*[f"usermove {m}" for m in before])
    after = ["f6g8", "f3g1", "g8f6", "g1f3"] * 2 + ["f6g8"]
    out = engine.answer("usermove e2e4", *[f"usermove {m}" for m in after])
    checks.equal(f"{engine.name} the claim across the compaction", out,
                 made(["e2e4"] + after[:8]) + ["1/2-1/2 {Repetition}"] + made(after[8:]))
    engine.send_lines("quit")
    checks.equal(f"{engine.name} quit", engine.finish()[0], 0)


if __name__ == "__main__":
    sys.exit(driver.run([uci_long_games, xboard_long_game, xboard_claim_across_compaction]))
