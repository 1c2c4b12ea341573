"""The book commands of the xboard loop: "create-book" and "create-tbook"
build the files in the working directory and end the program, "bk" lists
the book moves of the position; the Chess960 build knows none of them. A
build replaces a book only with a whole one that holds a move, leaves no
empty book where there was none, and ends with status 1 when it makes none.
Its temporary files are started afresh whatever stands under their names, a
link into a device included; book files that are not regular files (a FIFO
would keep the start-up waiting) are no books."""
import os
import stat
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
    if missing.returncode != 1 or missing.stdout != "Unable to open nothing.pgn\n":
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
               (1, f"{first_line}0 positions\nWriting to disk ...\nWriting book file ...\nThe new book is empty\n"
                   f"{book} left as it was\n"))
        expect(failures, f"{label}: {book} after an empty build", file_bytes(directory, book), before)

    # Where there is no book yet, an empty book is left nowhere, and no
    # build says it created one.
    for command, book, first_line in (("create-book empty.pgn", "book.bin", ""),
                                      ("create-tbook empty.pgn", "tbook.bin", "Creating tournament book.\n")):
        os.remove(os.path.join(directory, book))
        built = run(program, directory, command + "\n")
        expect(failures, f"{label}: {command} without a book",
               (built.returncode, built.stdout, os.path.exists(os.path.join(directory, book))),
               (1, f"{first_line}0 positions\nWriting to disk ...\nWriting book file ...\nThe new book is empty\n", False))
        left = [n for n in ("book.tmp", "tbook.tmp", "book.tmp.tmp", "tbook.tmp.tmp")
                if os.path.exists(os.path.join(directory, n))]
        expect(failures, f"{label}: temporary files left after {command} without a book", left, [])


def check_build_failures(label, program, parent, failures):
    """A build that makes no book ends with status 1, whatever stopped it."""
    cases = [
        ("missing input", "create-book nothing.pgn", [], "Unable to open nothing.pgn\n"),
        ("input a directory", "create-book games.d", ["games.d/"], "Unable to read games.d\n"),
        ("book.tmp a directory", "create-book games.pgn", ["book.tmp/"], "Unable to create book.tmp\n"),
        ("tbook.tmp.tmp a directory", "create-tbook lines.txt", ["tbook.tmp.tmp/"],
         "Creating tournament book.\n2 positions\nWriting to disk ...\nUnable to write tbook.tmp\n"),
        ("book.bin a directory", "create-book games.pgn", ["book.bin/"],
         "6 positions\nWriting to disk ...\nWriting book file ...\nUnable to write book.bin\n"
         "book.bin left as it was\n"),
    ]
    for what, command, directories, expected in cases:
        directory = fresh_directory(parent, f"{label}-fails-{what.replace(' ', '-')}")
        write(directory, "games.pgn", GAMES[:GAMES.index("[Event", 1)])
        write(directory, "lines.txt", "1. e4 e5 *\n")
        for name in directories:
            os.mkdir(os.path.join(directory, name))
        built = run(program, directory, command + "\n")
        expect(failures, f"{label}: {what}", (built.returncode, built.stdout), (1, expected))


def is_device(path):
    return stat.S_ISCHR(os.stat(path).st_mode)


def check_links_and_fifos(label, program, parent, failures):
    """Links into devices under the temporary files' and the book's names are
    removed, not written through nor read from (/dev/full reads zeros without
    end); a FIFO under a book's name is no book, and a build replaces it."""
    for command, temporary, book, size, first_line, positions in (
            ("create-book games.pgn", "book.tmp", "book.bin", 6 * 8, "", "18"),
            ("create-tbook lines.txt", "tbook.tmp", "tbook.bin", 5 * 12, "Creating tournament book.\n", "6")):
        directory = fresh_directory(parent, f"{label}-links-{book}")
        write(directory, "games.pgn", GAMES)
        write(directory, "lines.txt", LINES)
        os.symlink("/dev/full", os.path.join(directory, temporary))
        os.symlink("/dev/null", os.path.join(directory, temporary + ".tmp"))
        os.symlink("/dev/null", os.path.join(directory, book))
        built = run(program, directory, command + "\n")
        expect(failures, f"{label}: {command} over links into devices", (built.returncode, built.stdout),
               (0, f"{first_line}{positions} positions\nWriting to disk ...\nWriting book file ...\n{book} created!\n"))
        result = os.path.join(directory, book)
        expect(failures, f"{label}: {book} over a link", (os.path.islink(result), os.path.getsize(result)),
               (False, size))
        expect(failures, f"{label}: files left by {command}", sorted(os.listdir(directory)),
               sorted(["data.bin", "games.pgn", "lines.txt", book] if os.path.exists("data.bin")
                      else ["games.pgn", "lines.txt", book]))
        expect(failures, f"{label}: the devices after {command}", (is_device("/dev/full"), is_device("/dev/null")),
               (True, True))

    directory = fresh_directory(parent, label + "-fifos")
    write(directory, "games.pgn", GAMES)
    write(directory, "veltrun.ini", "tbook yes\n")
    for book in ("book.bin", "tbook.bin"):
        os.mkfifo(os.path.join(directory, book))
    listed = run(program, directory, "xboard\nbk\nping 1\nquit\n")
    expect(failures, f"{label}: bk with FIFO books", (listed.returncode, listed.stdout), (0, " \n\npong 1\n"))
    built = run(program, directory, "create-book games.pgn\n")
    expect(failures, f"{label}: create-book over a FIFO book.bin", (built.returncode, built.stdout.splitlines()[-1:],
                                                                    os.path.getsize(os.path.join(directory, "book.bin"))),
           (0, ["book.bin created!"], 6 * 8))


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
                check_build_failures(name, path, parent, failures)
                check_links_and_fifos(name, path, parent, failures)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
