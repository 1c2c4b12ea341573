"""The engine plays from a book that "create-book" built in its working
directory: its first move is the book move, announced by the book line."""
import sys
import tempfile

from driver import program_paths
from book_fixture import build_books, fresh_directory, run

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


def main():
    failures = []
    with tempfile.TemporaryDirectory() as parent:
        for name, path in program_paths(PROGRAMS).items():
            check_book_program(name, path, parent, failures)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
