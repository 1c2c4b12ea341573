"""Shared by the book protocol tests: a fresh directory for each program,
with the exchange table release 0.4.3 needs, and small game files."""
import os
import resource
import shutil
import subprocess

GAMES = "".join(
    f'[Event "t"]\n[Site "?"]\n[Date "2024.01.01"]\n[Round "{i}"]\n[White "a"]\n[Black "b"]\n'
    f'[Result "1-0"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 1-0\n\n'
    for i in range(3))

LINES = "1. d4!! d5 2. c4! e6 *\n1. c4? e5 *\n"


# A build that runs away is stopped at a file of this size, before it fills the disk.
FILE_SIZE_LIMIT = 64 << 20


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (FILE_SIZE_LIMIT, FILE_SIZE_LIMIT))


def run(program, directory, commands, timeout=60):
    """The program's run as subprocess.run gives it; a program that does not
    end in time is stopped, and its status reads so."""
    try:
        return subprocess.run([program], cwd=directory, input=commands, capture_output=True, text=True,
                              timeout=timeout, preexec_fn=limit_file_size)
    except subprocess.TimeoutExpired as stopped:
        output = stopped.stdout or ""
        if isinstance(output, bytes):
            output = output.decode("latin-1")
        return subprocess.CompletedProcess(stopped.cmd, f"no end within {timeout} s", output, "")


def fresh_directory(parent, name):
    directory = os.path.join(parent, name)
    os.mkdir(directory)
    if os.path.exists("data.bin"):
        shutil.copy("data.bin", directory)
    return directory


def write(directory, name, text):
    with open(os.path.join(directory, name), "w") as f:
        f.write(text)


def build_books(program, directory, failures, label):
    """Builds book.bin from GAMES and tbook.bin from LINES; True when both were made."""
    write(directory, "games.pgn", GAMES)
    write(directory, "lines.txt", LINES)
    built = run(program, directory, "create-book games.pgn\n")
    expected = "18 positions\nWriting to disk ...\nWriting book file ...\nbook.bin created!\n"
    if built.returncode != 0 or built.stdout != expected:
        failures.append(f"{label}: create-book gave status {built.returncode}, output {built.stdout!r}")
        return False
    built = run(program, directory, "create-tbook lines.txt\n")
    expected = ("Creating tournament book.\n6 positions\nWriting to disk ...\nWriting book file ...\n"
                "tbook.bin created!\n")
    if built.returncode != 0 or built.stdout != expected:
        failures.append(f"{label}: create-tbook gave status {built.returncode}, output {built.stdout!r}")
        return False
    return True
