"""veltrun-043 reads its exchange table from "data.bin" in the working
directory, or else from the one the build puts beside the program. Without
either it says so and ends with status 1, whatever the command line, before
it reads anything; a data.bin that does not read whole up to its end marker
is refused the same way, with a message naming the file and the fault, even
when a sound one lies beside the program. So is anything there that is not a
regular file: a FIFO would keep the program waiting for a writer."""
import os
import shutil
import subprocess
import sys
import tempfile

from driver import program_paths

PROGRAMS = ("r043",)


def run(program, cwd, argv=(), commands="quit\n"):
    try:
        result = subprocess.run([program, *argv], cwd=cwd, input=commands, capture_output=True, text=True,
                                timeout=60)
    except subprocess.TimeoutExpired as stopped:
        return "no end within 60 s", stopped.stdout
    return result.returncode, result.stdout


def main():
    program = program_paths(PROGRAMS)["r043"]
    sound = open(os.path.join(os.path.dirname(program), "data.bin"), "rb").read()
    failures = []

    def check(what, got, expected):
        if got != expected:
            failures.append(f"{what}: expected {expected!r}, got {got!r}")

    with tempfile.TemporaryDirectory() as empty_dir:
        # From any directory: the file beside the program serves.
        check("beside the program", run(program, empty_dir, commands="ping 7\nquit\n"), (0, "pong 7\n"))

        # A copy of the program with no data.bin anywhere.
        alone = os.path.join(empty_dir, "alone")
        os.mkdir(alone)
        shutil.copy(program, alone)
        lonely = os.path.join(alone, os.path.basename(program))
        for argv in ([], ["bench"], ["test", "x.epd", "1"]):
            check(f"no data.bin, {argv}", run(lonely, empty_dir, argv), (1, "data.bin file not found!\n"))
        with open(os.path.join(empty_dir, "data.bin"), "wb") as f:
            f.write(sound)
        check("data.bin in the working directory", run(lonely, empty_dir, commands="ping 8\nquit\n"),
              (0, "pong 8\n"))
        # A link to a sound file serves as the file itself.
        os.rename(os.path.join(empty_dir, "data.bin"), os.path.join(empty_dir, "sound.bin"))
        os.symlink("sound.bin", os.path.join(empty_dir, "data.bin"))
        check("data.bin a link to a sound file", run(lonely, empty_dir, commands="ping 9\nquit\n"),
              (0, "pong 9\n"))

    faults = [
        ("a directory", lambda path: os.mkdir(path), "it is a directory"),
        ("empty", lambda path: open(path, "wb").close(), "it ends before its end marker"),
        ("cut short", lambda path: open(path, "wb").write(sound[:len(sound) // 2]), "it ends before its end marker"),
        ("without its end marker", lambda path: open(path, "wb").write(sound[:-1]), "it ends before its end marker"),
        ("no end marker in two tables' worth", lambda path: open(path, "wb").write(bytes(2 * 851968)),
         "it has no end marker"),
        ("a read that fails", lambda path: os.symlink("/proc/self/mem", path), "it cannot be read"),
        ("a FIFO", os.mkfifo, "it is not a regular file"),
        ("a link to a device", lambda path: os.symlink("/dev/zero", path), "it is not a regular file"),
    ]
    for what, make, fault in faults:
        with tempfile.TemporaryDirectory() as cwd:
            make(os.path.join(cwd, "data.bin"))
            for argv in ([], ["bench"]):
                check(f"data.bin {what}, {argv}", run(program, cwd, argv), (1, f"Cannot load data.bin: {fault}\n"))

    for failure in failures:
        print("FAIL", failure)
    print(f"{'FAILED' if failures else 'OK'}: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
