"""Result lines at the top of a turn (mate of either side, stalemate,
repetition, fifty moves, a dead position), announced once and again after
moves are taken back; "go" in a finished game, answered by its result, and
play going on after a claimed draw; the illegal-move listing; and the
refusal of game moves beyond the record stack."""
import sys

import driver

START_MOVES = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
               "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"}


def made(*moves):
    out = []
    for move in moves:
        out += [f"made move {move}", ""]
    return out


def positions(engine, checks):
    cases = [
        ("White mated", "8/8/8/8/8/2k5/1q6/K7 w", ["0-1 {Mate}"]),
        ("Black mated", "k7/1Q6/1K6/8/8/8/8/8 b", ["1-0 {Mate}"]),
        ("stalemate", "k7/8/1Q6/8/8/8/8/7K b", ["1/2-1/2 {Stalemate}"]),
        ("kings alone", "8/8/8/8/8/8/8/K6k w", ["1/2-1/2 {Material}"]),
        ("a bishop alone", "7k/8/8/8/8/8/8/KB6 w", ["1/2-1/2 {Material}"]),
        ("a knight alone", "7k/8/8/8/8/8/8/KN6 b", ["1/2-1/2 {Material}"]),
        ("a rook is enough", "7k/8/8/8/8/8/8/KR6 w", []),
        ("a pawn is enough", "8/8/8/8/8/8/P7/K6k w", []),
    ]
    for what, fen, expected in cases:
        checks.equal(f"{engine.name} {what}", engine.answer(f"setboard {fen}"), expected)
        checks.equal(f"{engine.name} {what} is announced once", engine.answer("hint"), ["-"])


def repetition(engine, checks):
    shuffle = ["g1f3", "g8f6", "f3g1", "f6g8"] * 2
    checks.equal(f"{engine.name} seven shuffling moves",
                 engine.answer("new", "force", *[f"usermove {m}" for m in shuffle[:7]]), made(*shuffle[:7]))
    checks.equal(f"{engine.name} the start position for the third time", engine.answer("usermove f6g8"),
                 made("f6g8") + ["1/2-1/2 {Repetition}"])
    checks.equal(f"{engine.name} announced once", engine.answer("usermove g1f3"), made("g1f3"))
    # Taking moves back lets the game go on, and it can end again.
    checks.equal(f"{engine.name} after remove", engine.answer("remove"), [])
    checks.equal(f"{engine.name} and again", engine.answer("usermove f6g8"), made("f6g8") + ["1/2-1/2 {Repetition}"])


def fifty_moves(engine, checks):
    # The rooks walk cycles of seven and eight squares, so no position comes
    # back within the hundred half-moves. White's rook ends on b3, Black's on c6.
    white = ["a3", "b3", "c3", "d3", "e3", "f3", "g3"]
    black = ["a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6"]
    moves = []
    for i in range(50):
        moves.append(white[i % 7] + white[(i + 1) % 7])
        moves.append(black[i % 8] + black[(i + 1) % 8])
    first = engine.answer("setboard k7/pppppppp/r7/8/8/R7/PPPPPPPP/K7 w", *[f"usermove {m}" for m in moves[:-1]])
    checks.equal(f"{engine.name} 99 half-moves", first, made(*moves[:-1]))
    checks.equal(f"{engine.name} the hundredth", engine.answer(f"usermove {moves[-1]}"),
                 made(moves[-1]) + ["1/2-1/2 {50 moves}"])


def engine_move(engine, checks, what):
    """Sends "go" and reads up to the engine's move, which must come before any result line."""
    engine.send_lines("go")
    out = engine.read_until(lambda line: line.startswith(("move ", "1-0 ", "0-1 ", "1/2-1/2 ")))
    checks.true(f"{engine.name} {what}: a move after go, got {out[-1]!r}", out[-1].startswith("move "))


def go_in_a_finished_game(engine, checks):
    """"go" where the result stands answers with the result line, once for
    each "go", and the engine makes no move there."""
    cases = [
        ("White mated", "8/8/8/8/8/2k5/1q6/K7 w", "0-1 {Mate}"),
        ("stalemate", "k7/8/1Q6/8/8/8/8/7K b", "1/2-1/2 {Stalemate}"),
        ("kings alone", "8/8/8/8/8/8/8/K6k w", "1/2-1/2 {Material}"),
    ]
    engine.answer("easy", "st 0.1")
    for what, fen, result in cases:
        checks.equal(f"{engine.name} {what}", engine.answer(f"setboard {fen}"), [result])
        checks.equal(f"{engine.name} {what}: go", engine.answer("go"), [result])
        checks.equal(f"{engine.name} {what}: nothing until asked", engine.answer("hint"), ["-"])
        checks.equal(f"{engine.name} {what}: go again", engine.answer("go"), [result])


def play_on_after_repetition(engine, checks):
    """A move that keeps the result keeps the game over; an irreversible
    move leads on, and the engine plays again."""
    shuffle = ["g1f3", "g8f6", "f3g1", "f6g8"] * 2
    engine.answer("easy", "st 0.1")
    checks.equal(f"{engine.name} repetition", engine.answer("new", "force", *[f"usermove {m}" for m in shuffle]),
                 made(*shuffle) + ["1/2-1/2 {Repetition}"])
    checks.equal(f"{engine.name} a move into another repetition", engine.answer("usermove g1f3"), made("g1f3"))
    checks.equal(f"{engine.name} go there", engine.answer("go"), ["1/2-1/2 {Repetition}"])
    checks.equal(f"{engine.name} an irreversible move", engine.answer("force", "usermove e7e5"), made("e7e5"))
    engine_move(engine, checks, "after the repetition")


def play_on_after_fifty_moves(engine, checks):
    fifty_moves(engine, checks)
    engine.answer("easy", "st 0.1")
    checks.equal(f"{engine.name} a rook move keeps the draw", engine.answer("usermove b3c3"), made("b3c3"))
    checks.equal(f"{engine.name} go there", engine.answer("go"), ["1/2-1/2 {50 moves}"])
    checks.equal(f"{engine.name} a pawn move", engine.answer("force", "usermove h7h5"), made("h7h5"))
    engine_move(engine, checks, "after the fifty moves")


def illegal_move(engine, checks):
    out = engine.answer("new", "force", "usermove e2e5")
    checks.true(f"{engine.name} listing starts: {out[:1]}", out[:1] == ["Legal moves:"])
    checks.equal(f"{engine.name} listed moves", set(out[1:21]), START_MOVES)
    if engine.name.startswith("r043"):
        tail = out[21:]
    else:
        board = out[21:38]
        checks.true(f"{engine.name} board diagram: {board}",
                    len(board) == 17 and all(line.startswith(("+---", "|")) for line in board))
        checks.true(f"{engine.name} hash key: {out[38:39]}", len(out) > 38 and out[38].startswith("Hashkey: "))
        tail = out[39:]
    checks.equal(f"{engine.name} rejection line", tail, ["Illegal move: e2e5"])
    checks.equal(f"{engine.name} position unchanged", engine.answer("usermove e2e4"), made("e2e4"))


def record_limit(engine, checks):
    """Moves go on past the record's size; a move taken back after it has
    been compacted is taken back as any other."""
    plies = 512 if engine.name.startswith("r043") else 1024
    shuffle = ["g1f3", "g8f6", "f3g1", "f6g8"]
    moves = [shuffle[i % 4] for i in range(plies + 50)]
    out = engine.answer("new", "force", *[f"usermove {m}" for m in moves])
    checks.equal(f"{engine.name} moves past the size of the record",
                 [line for line in out if line.startswith(("made move", "Illegal"))], [f"made move {m}" for m in moves])
    # The draw announced long ago is announced again once the game goes on
    # from an earlier position.
    checks.equal(f"{engine.name} taking one back", engine.answer("undo", f"usermove {moves[-1]}"),
                 ["1/2-1/2 {50 moves}"] + made(moves[-1]))


if __name__ == "__main__":
    sys.exit(driver.run([positions, repetition, fifty_moves, go_in_a_finished_game, play_on_after_repetition,
                         play_on_after_fifty_moves, illegal_move, record_limit]))
