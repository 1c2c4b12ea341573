"""The book commands of the xboard loop: "create-book" and "create-tbook"
build the files in the working directory and end the program, "bk" lists
the book moves of the position; the Chess960 build knows none of them."""
import os
import sys
import tempfile

from driver import program_paths
from book_fixture import GAMES, build_books, fresh_directory, run, write


def check_book_program(label, program, parent, failures):
    directory = fresh_directory(parent, label)
    if not build_books(program, directory, failures, label):
        return
    sizes = {name: os.path.getsize(os.path.join(directory, name)) for name in ("book.bin", "tbook.bin")}
    # Six moves of three equal games; the tournament book without its "?" move.
    if sizes != {"book.bin": 6 * 8, "tbook.bin": 5 * 12}:
        failures.append(f"{label}: book sizes {sizes}")
    for leftover in ("book.tmp", "tbook.tmp", "book.tmp.tmp", "tbook.tmp.tmp"):
        if os.path.exists(os.path.join(directory, leftover)):
            failures.append(f"{label}: {leftover} left behind")

    listed = run(program, directory, "xboard\nnew\nbk\nforce\nusermove e2e4\nbk\nquit\n").stdout
    # Release 0.4.3 always asks its tournament book first; the full program
    # only with the "tbook" setting. After 1.e4 only book.bin knows the position.
    first = " d2d4!! \n\n" if label == "r043" else " e2e4 \n\n"
    expected = first + "made move e2e4\n\n e7e5 \n\n"
    if listed != expected:
        failures.append(f"{label}: bk listed {listed!r}, expected {expected!r}")

    missing = run(program, directory, "create-book nothing.pgn\n")
    if missing.returncode != 0 or missing.stdout != "Unable to open nothing.pgn":
        failures.append(f"{label}: missing input gave {missing.returncode}, {missing.stdout!r}")


def check_chess960(program, parent, failures):
    directory = fresh_directory(parent, "frc")
    write(directory, "games.pgn", GAMES)
    result = run(program, directory, "create-book games.pgn\ncreate-tbook games.pgn\nbk\nquit\n")
    made = [n for n in ("book.bin", "tbook.bin", "book.tmp", "tbook.tmp") if os.path.exists(os.path.join(directory, n))]
    if result.returncode != 0 or "created" in result.stdout or made:
        failures.append(f"frc: book commands were not ignored: {result.returncode}, {result.stdout!r}, {made}")


def main():
    failures = []
    with tempfile.TemporaryDirectory() as parent:
        for name, path in program_paths().items():
            if name == "frc":
                check_chess960(path, parent, failures)
            else:
                check_book_program(name, path, parent, failures)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
