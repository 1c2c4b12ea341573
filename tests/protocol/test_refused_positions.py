"""A set-up the engine refuses never leads to a move of another position:
after a FEN that cannot occur or cannot be read, or a UCI move list with a
move that is not legal, "go" and moves are answered without a move until a
good set-up or "new"."""
import sys

import driver

IMPOSSIBLE = "4k3/8/8/8/8/8/4R3/4K3 w - - 0 1"  # Black, not to move, in check
KING_AND_PAWN = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"
KING_AND_PAWN_MOVES = {"e1d1", "e1d2", "e1f1", "e1f2", "e2e3", "e2e4"}


def xboard(engine, checks):
    engine.answer("xboard", "new", "force")
    refusals = [(IMPOSSIBLE, ["tellusererror Illegal position"]),
                ("4k3/8/8/8/8/8/8/4K2P w", ["tellusererror Illegal position"]),
                ("4k3/8/8/8/8/8/8/4K3 x", ["Error in EPD line3"])]
    for fen, answer in refusals:
        checks.equal(f"{engine.name} setboard {fen}", engine.answer(f"setboard {fen}"), answer)
        # Without a position there is nothing to think about: the ping
        # after "go" comes at once, with no move before it.
        checks.equal(f"{engine.name} go after {fen}", engine.answer("st 1", "go"), ["Error (illegal position): go"])
        checks.equal(f"{engine.name} moves after {fen}", engine.answer("usermove b1c3", "e1e2"),
                     ["Illegal move (illegal position): b1c3", "Illegal move (illegal position): e1e2"])
        checks.equal(f"{engine.name} analyze after {fen}", engine.answer("analyze", "exit"),
                     ["Error (illegal position): analyze"])
    out = engine.answer(f"setboard {KING_AND_PAWN}", "go")
    moves = [line[5:] for line in out if line.startswith("move ")]
    checks.true(f"{engine.name} a good set-up is played again: {out[-2:]}",
                len(moves) == 1 and moves[0] in KING_AND_PAWN_MOVES)
    engine.answer("force", f"setboard {IMPOSSIBLE}")
    out = engine.answer("new", "force", "usermove e2e4")
    checks.equal(f"{engine.name} new ends the refusal", out, ["made move e2e4", ""])


def uci(engine, checks):
    engine.send_lines("uci")
    engine.read_until(lambda line: line == "uciok")
    refusals = [(f"position fen {IMPOSSIBLE}", "info string Illegal position"),
                ("position fen 4k3/8/8/8/8/8/8/4K2P w moves e1e2", "info string Illegal position"),
                ("position fen 4k3/8/8/8/8/8/8/4K3 x", "Error in EPD line3"),
                ("position startpos moves e2e4 e7e5 g1f3 e8e6 b8c6", "Engine received illegal move!")]
    for position, last in refusals:
        out = engine.ready(position)
        checks.equal(f"{engine.name} {position}", out[-1:], [last])
        for go in ("go movetime 500", "go depth 4", "go wtime 1000 btime 1000"):
            engine.send_lines(go)
            checks.equal(f"{engine.name} {go} after {position}", engine.read_line(), "bestmove 0000")
        checks.equal(f"{engine.name} nothing more after {position}", engine.ready(), [])
    engine.ready(f"position fen {KING_AND_PAWN}")
    engine.send_lines("go depth 3")
    best = engine.read_until(lambda line: line.startswith("bestmove"))[-1].split()
    checks.true(f"{engine.name} a good position is searched again: {best}",
                len(best) >= 2 and best[1] in KING_AND_PAWN_MOVES)


def uci_endless(engine, checks):
    """An endless search without a position still answers only when told."""
    engine.send_lines("uci")
    engine.read_until(lambda line: line == "uciok")
    engine.ready(f"position fen {IMPOSSIBLE}")
    checks.equal(f"{engine.name} go infinite waits for stop", engine.ready("go infinite"), [])
    engine.send_lines("stop")
    checks.equal(f"{engine.name} stop answers", engine.read_line(), "bestmove 0000")


if __name__ == "__main__":
    sys.exit(driver.run([xboard, uci, uci_endless]))
