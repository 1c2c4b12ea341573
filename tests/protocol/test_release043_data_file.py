"""veltrun-043 cannot start without its exchange-table file: run from a
directory without "data.bin" it says so and ends with status 1, whatever the
command line, before it reads anything."""
import subprocess
import sys
import tempfile

from driver import program_paths

PROGRAMS = ("r043",)


def main():
    program = program_paths(PROGRAMS)["r043"]
    failures = []
    with tempfile.TemporaryDirectory() as empty_dir:
        for argv in ([], ["bench"], ["test", "x.epd", "1"]):
            result = subprocess.run([program, *argv], cwd=empty_dir, input="quit\n",
                                    capture_output=True, text=True, timeout=30)
            if result.returncode != 1 or result.stdout != "data.bin file not found!\n":
                failures.append(f"{argv}: status {result.returncode}, output {result.stdout!r}")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
