"""A FEN whose last field ends the line, with LF or CR-LF: that field is read
without the line end, whichever field it is (the side letter, the castling
rights, the en-passant square), in "setboard" and in UCI "position fen"."""
import sys

import driver

# Black's only legal move is the en-passant capture h4g3; without the
# en-passant square Black is mated.
EP_ONLY = "8/8/6pp/6pk/6Pp/7K/8/8 b - g3"
OPENING_EP = "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3"


def frc(engine):
    return engine.name.startswith("frc")


def setboard_cases(engine):
    """(what, FEN without line end, move of that position)"""
    cases = [
        ("en-passant square last", OPENING_EP, "d4e3"),
        ("the only move is en passant", EP_ONLY, "h4g3"),
        ("castling rights last", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq", "e1g1"),
        ("castling rights last, Black's long", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq", "e8c8"),
        ("side letter last", "4k3/8/8/8/8/8/4P3/4K3 w", "e2e4"),
    ]
    if frc(engine):
        # Shredder-FEN letters: the field's last letter grants Black's long castling.
        cases.append(("rook files last", "1r3kr1/8/8/8/8/8/8/1R3KR1 b GBgb", "O-O-O"))
    return cases


def setboard(engine, checks):
    engine.answer("xboard", "new", "force")
    for what, fen, move in setboard_cases(engine):
        for end, text in (("LF", fen), ("CR-LF", fen + "\r")):
            checks.equal(f"{engine.name} {what} ({end}): set-up", engine.answer(f"setboard {text}"), [])
            checks.equal(f"{engine.name} {what} ({end}): {move}", engine.answer(f"usermove {move}"),
                         [f"made move {move}", ""])


def uci_position(engine, checks):
    engine.send_lines("uci")
    engine.read_until(lambda line: line == "uciok")
    for end, text in (("LF", EP_ONLY), ("CR-LF", EP_ONLY + "\r"), ("CR-LF after counters", EP_ONLY + " 0 1\r")):
        engine.send_lines(f"position fen {text}", "go depth 1")
        out = engine.read_until(lambda line: line.startswith("bestmove"))
        checks.equal(f"{engine.name} position fen ({end}): the en-passant capture",
                     out[-1].split()[:2], ["bestmove", "h4g3"])


if __name__ == "__main__":
    sys.exit(driver.run([setboard, uci_position]))
