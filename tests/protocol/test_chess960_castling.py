"""Chess960 castling over xboard in veltrun-frc: positions set up with
"setboard", castlings received as "usermove" in their own text and in
squares, taken back with "undo", refused when illegal, and the board after
each shown by "diagram"."""
import sys

import driver

PROGRAMS = ("frc",)

SEPARATOR = "+---+---+---+---+---+---+---+---+"


def diagram(placement):
    """The board diagram of a FEN placement, as the engine draws it."""
    lines = []
    for rank_index, rank in enumerate(placement.split("/")):
        rank_number = 7 - rank_index
        cells = []
        for c in rank:
            if c.isdigit():
                cells.extend([None] * int(c))
            else:
                cells.append(c)
        row = ""
        for file_number, man in enumerate(cells):
            if man is None:
                row += "| . " if (file_number + rank_number) % 2 == 0 else "|   "
            elif man.isupper():
                row += f"| {man} "
            else:
                row += f"|={man.upper()}="
        lines += [SEPARATOR, row + "|"]
    return lines + [SEPARATOR]


def made(move):
    return [f"made move {move}", ""]


def refused(answer, move):
    """Whether the answer is the listing of a refused move ending in its rejection."""
    return len(answer) > 2 and answer[0] == "Legal moves:" and answer[-1] == f"Illegal move: {move}"


def listed_moves(answer):
    return answer[1:answer.index(SEPARATOR)]


def king_beside_rook(engine, checks):
    engine.answer("xboard", "protover 2")
    fen = "1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w KQkq - 0 1"
    checks.equal("short castling with the king beside its rook",
                 engine.answer(f"setboard {fen}", "usermove o-o", "diagram"),
                 made("o-o") + diagram("1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1"))
    checks.equal("black long castling",
                 engine.answer("usermove O-O-O", "diagram"),
                 made("O-O-O") + diagram("2kr2r1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1"))
    checks.equal("undo puts king and rook back",
                 engine.answer("undo", "diagram"), diagram("1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1"))
    answer = engine.answer("usermove 0-0")
    checks.true(f"digits are no castling: {answer}", refused(answer, "0-0"))
    checks.true(f"the listing writes both castlings: {answer}",
                refused(answer, "0-0") and listed_moves(answer)[-2:] == ["O-O", "O-O-O"])
    checks.equal("the castling still there after the refusal",
                 engine.answer("usermove o-O-o", "diagram"),
                 made("o-O-o") + diagram("2kr2r1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1"))


def king_stays(engine, checks):
    engine.answer("xboard")
    checks.equal("short castling given by the king's squares, the king on g1",
                 engine.answer("setboard r5kr/pppppppp/8/8/8/8/PPPPPPPP/R5KR w KQkq", "usermove g1g1", "diagram"),
                 made("g1g1") + diagram("r5kr/pppppppp/8/8/8/8/PPPPPPPP/R4RK1"))
    checks.equal("long castling from g8",
                 engine.answer("usermove O-O-O", "diagram"),
                 made("O-O-O") + diagram("2kr3r/pppppppp/8/8/8/8/PPPPPPPP/R4RK1"))
    # King b1, rook a1: b1c1 is the ordinary king move, the castling is O-O-O.
    checks.equal("b1c1 moves the king alone",
                 engine.answer("setboard rk5r/pppppppp/8/8/8/8/PPPPPPPP/RK5R w KQkq", "usermove b1c1", "diagram"),
                 made("b1c1") + diagram("rk5r/pppppppp/8/8/8/8/PPPPPPPP/R1K4R"))
    checks.equal("O-O-O from b1 moves both",
                 engine.answer("undo", "usermove O-O-O", "diagram"),
                 made("O-O-O") + diagram("rk5r/pppppppp/8/8/8/8/PPPPPPPP/2KR3R"))


def rights_and_legality(engine, checks):
    engine.answer("xboard")
    engine.answer("setboard 1r3kr1/pppppppp/8/8/8/8/PPPPPPPP/1R3KR1 w KQkq", "usermove f1e1", "usermove f8e8",
                  "usermove e1f1", "usermove e8f8")
    for move in ("O-O", "O-O-O"):
        answer = engine.answer(f"usermove {move}")
        checks.true(f"{move} after the king has moved: {answer}", refused(answer, move))
    # The rook on b1 hides c1 from the rook on a1 only until it has moved.
    answer = engine.answer("setboard 4k3/8/8/8/8/8/8/rR2K3 w Q", "usermove O-O-O")
    checks.true(f"no castling into the check of the rook behind: {answer}", refused(answer, "O-O-O"))
    checks.equal("standard castling after a new game",
                 engine.answer("new", "force", "usermove g2g3", "usermove g7g6", "usermove f1g2", "usermove f8g7",
                               "usermove g1f3", "usermove g8f6", "usermove e1g1", "usermove O-O", "diagram"),
                 sum((made(m) for m in ("g2g3", "g7g6", "f1g2", "f8g7", "g1f3", "g8f6", "e1g1", "O-O")), []) +
                 diagram("rnbq1rk1/ppppppbp/5np1/8/8/5NP1/PPPPPPBP/RNBQ1RK1"))


def shredder_fen(engine, checks):
    """Castling fields that name the rooks' files, after a game that left the
    standard castling squares in force."""
    engine.answer("xboard", "new", "force", "usermove e2e4", "usermove e7e5")
    fen = "qrkbnrbn/pppppppp/8/8/8/8/PPPPPPPP/QRKBNRBN w FBfb - 0 1"
    checks.equal("both long castlings of a Shredder-FEN start",
                 engine.answer(f"setboard {fen}", "usermove e2e3", "usermove e7e6", "usermove d1e2",
                               "usermove d8e7", "usermove O-O-O", "usermove O-O-O", "diagram"),
                 sum((made(m) for m in ("e2e3", "e7e6", "d1e2", "d8e7", "O-O-O", "O-O-O")), []) +
                 diagram("q1krnrbn/ppppbppp/4p3/8/8/4P3/PPPPBPPP/Q1KRNRBN"))
    # Later in a game, with one of White's rights gone.
    fen = "1r1k1r2/pppppppp/8/8/8/8/PPPPPPPP/1R1K1R2 b Ffb - 6 17"
    checks.equal("Black castles short, then White",
                 engine.answer(f"setboard {fen}", "usermove O-O", "usermove O-O", "diagram"),
                 made("O-O") + made("O-O") + diagram("1r3rk1/pppppppp/8/8/8/8/PPPPPPPP/1R3RK1"))
    answer = engine.answer(f"setboard {fen}", "usermove O-O", "usermove O-O-O")
    checks.true(f"the right the field left out: {answer}", refused(answer[2:], "O-O-O"))
    # The same men without the field's rights: nothing of the earlier set-up castles.
    for field in ("-", "Ha", "Dd"):
        answer = engine.answer(f"setboard 1r1k1r2/pppppppp/8/8/8/8/PPPPPPPP/1R1K1R2 w {field} - 0 1",
                               "usermove O-O")
        checks.true(f"castling field {field}: {answer}", refused(answer, "O-O"))


def x_fen(engine, checks):
    """K and Q name the outermost rook; an inner rook that castles is named by its file."""
    engine.answer("xboard", "force")
    checks.equal("the inner rook named by its file castles",
                 engine.answer("setboard 4k3/pppppppp/8/8/8/8/8/4K1RR w G - 0 1", "usermove O-O", "diagram"),
                 made("O-O") + diagram("4k3/pppppppp/8/8/8/8/8/5RKR"))
    answer = engine.answer("setboard 4k3/pppppppp/8/8/8/8/8/4K1RR w K - 0 1", "usermove O-O")
    checks.true(f"K: the outer rook's castling is blocked by the inner one: {answer}", refused(answer, "O-O"))
    checks.equal("K: once the inner rook has gone the outer one castles",
                 engine.answer("usermove g1g4", "usermove a7a6", "usermove O-O", "diagram"),
                 made("g1g4") + made("a7a6") + made("O-O") + diagram("4k3/1ppppppp/p7/8/6R1/8/8/5RK1"))
    answer = engine.answer("setboard 4k3/pppppppp/8/8/8/8/8/4K1RR w G - 0 1", "usermove g1g4", "usermove a7a6",
                           "usermove O-O")
    checks.true(f"G: the inner rook's right goes with it: {answer}", refused(answer[4:], "O-O"))


def main():
    return driver.run((king_beside_rook, king_stays, rights_and_legality, shredder_fen, x_fen), programs=PROGRAMS)


if __name__ == "__main__":
    sys.exit(main())
