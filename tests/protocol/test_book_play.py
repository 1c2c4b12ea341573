"""Books built by "create-book" and "create-tbook" in a fresh directory are
played from: the engine's first move comes from the book, "bk" lists the
book moves, and the Chess960 build knows none of these commands."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

GAMES = "".join(
    f'[Event "t"]\n[Site "?"]\n[Date "2024.01.01"]\n[Round "{i}"]\n[White "a"]\n[Black "b"]\n'
    f'[Result "1-0"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n\n'
    for i in range(3))

LINES = "1. d4!! d5 2. c4! e6 *\n1. c4? e5 *\n"


def run(program, directory, commands, timeout=60):
    return subprocess.run([program], cwd=directory, input=commands, capture_output=True, text=True,
                          timeout=timeout)


def fresh_directory(parent, program_path, name):
    directory = os.path.join(parent, name)
    os.mkdir(directory)
    # Release 0.4.3 needs its exchange table beside it.
    data = os.path.join(os.path.dirname(program_path), "data.bin")
    if os.path.exists("data.bin"):
        shutil.copy("data.bin", directory)
    elif os.path.exists(data):
        shutil.copy(data, directory)
    return directory


def check_book_program(name, program, parent, failures):
    directory = fresh_directory(parent, program, name)
    with open(os.path.join(directory, "games.pgn"), "w") as f:
        f.write(GAMES)
    built = run(program, directory, "create-book games.pgn\n")
    expected = "18 positions\nWriting to disk ...\nWriting book file ...\nbook.bin created!\n"
    if built.returncode != 0 or not built.stdout.endswith(expected):
        failures.append(f"{name}: create-book gave status {built.returncode}, output {built.stdout!r}")
        return
    if os.path.getsize(os.path.join(directory, "book.bin")) != 6 * 8:
        failures.append(f"{name}: book.bin has {os.path.getsize(os.path.join(directory, 'book.bin'))} bytes")
    for leftover in ("book.tmp", "tbook.tmp", "book.tmp.tmp"):
        if os.path.exists(os.path.join(directory, leftover)):
            failures.append(f"{name}: {leftover} left behind")

    # The only book move of the start position, and then Black's reply.
    played = run(program, directory, "xboard\nnew\nbk\nst 1\ngo\n", timeout=60)
    out = played.stdout
    if " e2e4 \n\n" not in out:
        failures.append(f"{name}: bk listing missing: {out!r}")
    if "move e2e4\n" not in out:
        failures.append(f"{name}: the engine did not play its book move: {out!r}")
    if "0 0 0 0 (e2e4 )\n" not in out:
        failures.append(f"{name}: no book line: {out!r}")
    reply = run(program, directory, "xboard\nnew\nforce\nusermove e2e4\nbk\nquit\n")
    if " e7e5 \n\n" not in reply.stdout:
        failures.append(f"{name}: bk after 1.e4: {reply.stdout!r}")

    # The tournament book: "?" moves are left out, the weights marked.
    with open(os.path.join(directory, "lines.txt"), "w") as f:
        f.write(LINES)
    built = run(program, directory, "create-tbook lines.txt\n")
    if built.returncode != 0 or "tbook.bin created!\n" not in built.stdout:
        failures.append(f"{name}: create-tbook gave {built.returncode}, {built.stdout!r}")
        return
    ini = "" if name == "r043" else "tbook y\n"
    with open(os.path.join(directory, "veltrun.ini"), "w") as f:
        f.write(ini)
    listed = run(program, directory, "xboard\nnew\nbk\nquit\n")
    if " d2d4!! \n\n" not in listed.stdout:
        failures.append(f"{name}: tournament bk listing: {listed.stdout!r}")
    played = run(program, directory, "xboard\nnew\nst 1\ngo\n")
    if "move d2d4\n" not in played.stdout:
        failures.append(f"{name}: the engine did not play its tournament book move: {played.stdout!r}")


def check_chess960(program, parent, failures):
    directory = fresh_directory(parent, program, "frc")
    with open(os.path.join(directory, "games.pgn"), "w") as f:
        f.write(GAMES)
    result = run(program, directory, "create-book games.pgn\ncreate-tbook games.pgn\nbk\nquit\n")
    if result.returncode != 0 or "created" in result.stdout or os.path.exists(
            os.path.join(directory, "book.bin")):
        failures.append(f"frc: book commands were not ignored: {result.returncode}, {result.stdout!r}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--full", required=True)
    parser.add_argument("--frc", required=True)
    parser.add_argument("--r043", required=True)
    args = parser.parse_args()
    failures = []
    with tempfile.TemporaryDirectory() as parent:
        check_book_program("full", args.full, parent, failures)
        check_book_program("r043", args.r043, parent, failures)
        check_chess960(args.frc, parent, failures)
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
