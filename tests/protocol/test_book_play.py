"""The engine plays from a book that "create-book" built in its working
directory: its first move is the book move, announced by the book line. A
promotion in the book is the one the game played (the queen for a record
that names none), and a collection written with glyphs, variations,
comments, "e.p." and castling with zeros gives the moves of its main lines;
a game from a set-up position gives none."""
import os
import sys
import tempfile

from driver import program_paths
from book_fixture import build_books, fresh_directory, run, write

# The Chess960 build has no book.
PROGRAMS = ("full", "r043")


def check_book_program(label, program, parent, failures):
    directory = fresh_directory(parent, label)
    if not build_books(program, directory, failures, label):
        return
    # Release 0.4.3 asks its tournament book first; the full program only
    # with the "tbook" setting, so it plays from book.bin here.
    book_move = "d2d4" if label == "r043" else "e2e4"
    played = run(program, directory, "xboard\nnew\nst 1\ngo\n").stdout
    if f"move {book_move}\n" not in played:
        failures.append(f"{label}: the engine did not play its book move {book_move}: {played!r}")
    if f"0 0 0 0 ({book_move} )\n" not in played:
        failures.append(f"{label}: no book line for {book_move}: {played!r}")
    # As Black after 1.e4 (1.d4 in release 0.4.3) the reply comes from the book too.
    first, reply = ("e2e4", "e7e5") if label == "full" else ("d2d4", "d7d5")
    answered = run(program, directory, f"xboard\nnew\nst 1\nusermove {first}\n").stdout
    if f"move {reply}\n" not in answered:
        failures.append(f"{label}: the engine did not reply {reply} from its book: {answered!r}")


PROMOTION_GAME = ('[Event "t"]\n[Result "1-0"]\n\n'
                  "1. e4 d5 2. exd5 c6 3. dxc6 Nf6 4. cxb7 Nbd7 5. bxa8=N Qb6 1-0\n\n")
BEFORE_PROMOTION = "e2e4 d7d5 e4d5 c7c6 d5c6 g8f6 c6b7 b8d7".split()
# Every run starts the engine's generator elsewhere: enough runs that a
# book choosing among the four promotions would show it.
RUNS = 8
B7, A8 = 49, 56
PROMOTION_BITS = 15 << 17


def book_moves(program, directory, moves, commands):
    """What the engine answers, from its book, after the moves."""
    played = "".join(f"usermove {m}\n" for m in moves)
    return run(program, directory, f"xboard\nnew\nforce\n{played}{commands}quit\n").stdout


def uci_move(program, directory, moves):
    output = run(program, directory, "uci\nsetoption name OwnBook value true\n"
                 f"position startpos moves {' '.join(moves)}\ngo movetime 2000\nquit\n").stdout
    return [line for line in output.splitlines() if line.startswith("bestmove")]


def clear_promotion(directory):
    """Clears the piece of the book's promotion record, as an older record
    has it."""
    path = os.path.join(directory, "book.bin")
    data = bytearray(open(path, "rb").read())
    for at in range(0, len(data), 8):
        code = int.from_bytes(data[at + 4:at + 8], "little")
        if code & 127 == B7 and (code >> 7) & 127 == A8:
            data[at + 4:at + 8] = (code & ~PROMOTION_BITS).to_bytes(4, "little")
    open(path, "wb").write(bytes(data))


def check_promotion(label, program, parent, failures):
    directory = fresh_directory(parent, label + "-promotion")
    write(directory, "games.pgn", PROMOTION_GAME)
    built = run(program, directory, "create-book games.pgn\n")
    if built.returncode != 0:
        failures.append(f"{label}: create-book of the promotion game gave {built.returncode}, {built.stdout!r}")
        return
    # Release 0.4.3 keeps its upper-case promotion letter in UCI.
    uci_knight = "bestmove b7a8N" if label == "r043" else "bestmove b7a8n"
    uci_queen = "bestmove b7a8Q" if label == "r043" else "bestmove b7a8q"
    for record, xboard, uci in (("the knight's", "move b7a8N", uci_knight), ("no piece", "move b7a8Q", uci_queen)):
        if record == "no piece":
            clear_promotion(directory)
        for _ in range(RUNS):
            answered = book_moves(program, directory, BEFORE_PROMOTION, "st 1\ngo\n")
            moves = [line for line in answered.splitlines() if line.startswith("move ")]
            if moves != [xboard] or "0 0 0 0 (b7a8 )\n" not in answered:
                failures.append(f"{label}: a promotion record with {record} played {moves}, expected [{xboard!r}]")
                break
        for _ in range(RUNS // 2):
            moves = uci_move(program, directory, BEFORE_PROMOTION)
            if moves != [uci]:
                failures.append(f"{label}: in UCI a promotion record with {record} gave {moves}, expected [{uci!r}]")
                break


COLLECTION = (
    '[Event "annotated"]\n[Site "?"]\n[Result "1-0"]\n\n'
    "1. e4 $1 c5 (1... e5 2. Nf3 (2. f4 exf4) Nc6) 2. Nf3 ; the usual reply\n"
    "d6 {the Najdorf} 3. d4 cxd4 4. Nxd4 Nf6 5. Nc3 a6 6. Be2 e5 7. Nb3 Be7 8. 0-0 0-0 9. f4 $14 1-0\n\n"
    '[Event "en passant"]\n[Site "?"]\n[Result "0-1"]\n\n'
    "1. e4 Nf6 2. e5 d5 3. exd6 e.p. Qxd6 4. d4 0-1\n\n"
    '[Event "set up"]\n[Site "?"]\n[Result "1-0"]\n[SetUp "1"]\n[FEN "4k3/8/8/8/8/8/5P2/4K3 w - - 0 1"]\n\n'
    "1. f4 Kd7 1-0\n\n")
NAJDORF = "e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6 f1e2 e7e5 d4b3 f8e7 e1g1".split()


def check_collection(label, program, parent, failures):
    directory = fresh_directory(parent, label + "-collection")
    write(directory, "games.pgn", COLLECTION)
    built = run(program, directory, "create-book games.pgn\n")
    expected = ("1 game left out for starting from a set-up position\n24 positions\nWriting to disk ...\n"
                "Writing book file ...\nbook.bin created!\n")
    if (built.returncode, built.stdout) != (0, expected):
        failures.append(f"{label}: create-book of the collection gave {built.returncode}, {built.stdout!r}")
        return
    # The set-up game's f4 is no move of the initial position; Black's
    # moves after a glyph, a variation, a ";" comment and "e.p." are read.
    for moves, listed in (([], " e2e4 \n\n"), (["e2e4"], " g8f6 c7c5 \n\n"),
                          (["e2e4", "c7c5", "g1f3"], " d7d6 \n\n"),
                          (["e2e4", "g8f6", "e4e5", "d7d5", "e5d6"], " d8d6 \n\n"),
                          (NAJDORF, " e8g8 \n\n"), (NAJDORF + ["e8g8"], " f2f4 \n\n")):
        answered = book_moves(program, directory, moves, "bk\n")
        if not answered.endswith(listed):
            failures.append(f"{label}: bk after {' '.join(moves) or 'no move'}: {answered[-40:]!r}, "
                            f"expected {listed!r}")
    # Black castles with zeros from the book.
    answered = book_moves(program, directory, NAJDORF, "st 1\ngo\n")
    if "move e8g8\n" not in answered or "0 0 0 0 (e8g8 )\n" not in answered:
        failures.append(f"{label}: no book reply e8g8 to 8. 0-0: {answered[-80:]!r}")


def main():
    failures = []
    with tempfile.TemporaryDirectory() as parent:
        for name, path in program_paths(PROGRAMS).items():
            check_book_program(name, path, parent, failures)
            check_promotion(name, path, parent, failures)
            check_collection(name, path, parent, failures)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
