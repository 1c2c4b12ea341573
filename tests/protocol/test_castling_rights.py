"""Castling rights come from the FEN's castling field in both releases, over
xboard "setboard" and UCI "position fen": a king and rooks on their squares
castle only with the letters that grant it. Release 0.4.3's "mirror" hands
each side's rights to the other."""
import sys

import driver

PROGRAMS = ("full", "r043")

NO_RIGHTS = "4k3/8/8/8/8/8/8/R3K2R w - - 0 1"
SEPARATOR = "+---+---+---+---+---+---+---+---+"


def listing(answer):
    """The moves of a refusal's "Legal moves:" listing."""
    if not answer or answer[0] != "Legal moves:":
        return None
    end = next((i for i, line in enumerate(answer) if line == SEPARATOR or line.startswith("Illegal")
                or line.startswith("Engine received")), len(answer))
    return answer[1:end]


def refused_without_castling(checks, what, answer, last_line, castlings):
    moves = listing(answer)
    checks.true(f"{what}: refused, got {answer[-3:]!r}", moves is not None and answer[-1] == last_line)
    if moves is not None:
        checks.equal(f"{what}: castlings listed", [m for m in castlings if m in moves], [])
        checks.true(f"{what}: the king's other moves listed", any(m[:2] in ("e1", "e8") for m in moves))


def xboard_set_up(engine, checks):
    engine.answer("xboard", "force")
    answer = engine.answer(f"setboard {NO_RIGHTS}", "usermove e1g1")
    refused_without_castling(checks, "setboard without rights, e1g1", answer, "Illegal move: e1g1",
                             ["e1g1", "e1c1"])
    answer = engine.answer(f"setboard {NO_RIGHTS}", "usermove e1c1")
    refused_without_castling(checks, "setboard without rights, e1c1", answer, "Illegal move: e1c1",
                             ["e1g1", "e1c1"])
    # Only the letter given grants its right.
    checks.equal("K grants the short castling",
                 engine.answer("setboard 4k3/8/8/8/8/8/8/R3K2R w K - 0 1", "usermove e1g1"),
                 ["made move e1g1", ""])
    answer = engine.answer("setboard 4k3/8/8/8/8/8/8/R3K2R w K - 0 1", "usermove e1c1")
    refused_without_castling(checks, "K grants no long castling", answer, "Illegal move: e1c1", ["e1c1"])
    checks.equal("the start position still castles",
                 engine.answer("new", "force", "usermove g1f3", "usermove g8f6", "usermove g2g3", "usermove g7g6",
                               "usermove f1g2", "usermove f8g7", "usermove e1g1", "usermove e8g8"),
                 sum((["made move " + m, ""] for m in ("g1f3", "g8f6", "g2g3", "g7g6", "f1g2", "f8g7", "e1g1",
                                                      "e8g8")), []))


def uci_position(engine, checks):
    engine.send_lines("uci")
    engine.read_until(lambda line: line == "uciok")
    answer = engine.ready(f"position fen {NO_RIGHTS} moves e1g1")
    refused_without_castling(checks, "UCI position without rights", answer, "Engine received illegal move!",
                             ["e1g1", "e1c1"])
    checks.equal("UCI position with Q castles long",
                 engine.ready("position fen 4k3/8/8/8/8/8/8/R3K2R w Q - 0 1 moves e1c1 e8f7"), [])


def mirror(engine, checks):
    engine.answer("xboard", "force")
    # Black's rights on a board that mirrors into White's king and rooks.
    checks.equal("mirrored rights castle",
                 engine.answer("setboard r3k2r/8/8/8/8/8/8/4K3 b q", "mirror", "usermove e1c1"),
                 ["made move e1c1", ""])
    answer = engine.answer("setboard r3k2r/8/8/8/8/8/8/4K3 b q", "mirror", "usermove e1g1")
    refused_without_castling(checks, "a right not held is not mirrored into one", answer, "Illegal move: e1g1",
                             ["e1g1"])
    answer = engine.answer(f"setboard {NO_RIGHTS}", "mirror", "usermove e8g8")
    refused_without_castling(checks, "mirror of a set-up without rights", answer, "Illegal move: e8g8",
                             ["e8g8", "e8c8"])
    # Rights lost in play stay lost on the other side of the board: White's
    # king went out and back, Black's queen's rook moved.
    engine.answer("setboard r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "usermove e1d1", "usermove a8b8", "usermove d1e1",
                  "mirror")
    answer = engine.answer("usermove e1c1")
    refused_without_castling(checks, "a moved rook's right, mirrored", answer, "Illegal move: e1c1", ["e1c1"])
    checks.equal("the right kept, mirrored", engine.answer("usermove e1g1"), ["made move e1g1", ""])
    answer = engine.answer("usermove e8g8")
    refused_without_castling(checks, "a moved king's rights, mirrored", answer, "Illegal move: e8g8",
                             ["e8g8", "e8c8"])


def main():
    status = driver.run((xboard_set_up, uci_position), programs=PROGRAMS)
    if "r043" in driver.program_paths(PROGRAMS):
        status = driver.run((mirror,), programs=("r043",)) or status
    return status


if __name__ == "__main__":
    sys.exit(main())
