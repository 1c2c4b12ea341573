"""The book commands of the xboard loop: "create-book" and "create-tbook"
build the files in the working directory and end the program, "bk" lists
the book moves of the position; the Chess960 build knows none of them. A
build replaces a book only with a whole one that holds a move."""
import os
import sys
import tempfile

from driver import program_paths
from book_fixture import GAMES, LINES, build_books, fresh_directory, run, write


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
    if missing.returncode != 0 or missing.stdout != "Unable to open nothing.pgn\n":
        failures.append(f"{label}: missing input gave {missing.returncode}, {missing.stdout!r}")


def expect(failures, what, got, expected):
    if got != expected:
        failures.append(f"{what}: expected {expected!r}, got {got!r}")


def file_bytes(directory, name):
    with open(os.path.join(directory, name), "rb") as f:
        return f.read()


def check_book_replacement(label, program, parent, failures):
    """A temporary file left by an earlier build is started afresh, and only
    a whole book with a move replaces the book there is; each build says
    what became of it."""
    directory = fresh_directory(parent, label + "-replace")
    write(directory, "games.pgn", GAMES)
    write(directory, "lines.txt", LINES)
    write(directory, "empty.pgn", "")
    for command, temporary, book, size, first_line in (
            ("create-book games.pgn", "book.tmp", "book.bin", 6 * 8, ""),
            ("create-tbook lines.txt", "tbook.tmp", "tbook.bin", 5 * 12, "Creating tournament book.\n")):
        with open(os.path.join(directory, temporary), "wb") as f:
            f.write(b"\x01\x02\x03")
        write(directory, book, "an old book")
        built = run(program, directory, command + "\n")
        positions = "18" if book == "book.bin" else "6"
        expect(failures, f"{label}: {command} over a stale {temporary}", (built.returncode, built.stdout),
               (0, f"{first_line}{positions} positions\nWriting to disk ...\nWriting book file ...\n{book} created!\n"))
        expect(failures, f"{label}: {book} built from the input", os.path.getsize(os.path.join(directory, book)), size)
        left = [n for n in ("book.tmp", "tbook.tmp", "book.tmp.tmp", "tbook.tmp.tmp")
                if os.path.exists(os.path.join(directory, n))]
        expect(failures, f"{label}: temporary files left after {command}", left, [])

    for command, book, first_line in (("create-book empty.pgn", "book.bin", ""),
                                      ("create-tbook empty.pgn", "tbook.bin", "Creating tournament book.\n")):
        before = file_bytes(directory, book)
        built = run(program, directory, command + "\n")
        expect(failures, f"{label}: {command} over a book", (built.returncode, built.stdout),
               (0, f"{first_line}0 positions\nWriting to disk ...\nWriting book file ...\nThe new book is empty\n"
                   f"{book} left as it was\n"))
        expect(failures, f"{label}: {book} after an empty build", file_bytes(directory, book), before)

    # Where there is no book yet, an empty one is written.
    os.remove(os.path.join(directory, "book.bin"))
    built = run(program, directory, "create-book empty.pgn\n")
    expect(failures, f"{label}: empty build without a book", (built.stdout.splitlines()[-1:],
                                                               file_bytes(directory, "book.bin")),
           (["book.bin created!"], b""))


def check_broken_line(label, program, parent, failures):
    """An annotated line that breaks off without its "*" costs only itself."""
    directory = fresh_directory(parent, label + "-broken")
    write(directory, "lines.txt", "1. e4 Qh9\n1. d4!! d5 *\n1. c4! e5 *\n")
    write(directory, "veltrun.ini", "tbook yes\n")
    built = run(program, directory, "create-tbook lines.txt\n")
    expect(failures, f"{label}: create-tbook with a broken line", built.stdout,
           "Creating tournament book.\n5 positions\nWriting to disk ...\nWriting book file ...\ntbook.bin created!\n")
    listed = run(program, directory, "xboard\nbk\nquit\n").stdout
    expect(failures, f"{label}: bk after the broken line", listed, " d2d4!! c2c4! e2e4 \n\n")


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
                check_book_replacement(name, path, parent, failures)
                check_broken_line(name, path, parent, failures)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
