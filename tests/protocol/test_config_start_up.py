"""veltrun.ini is read at start-up before the tablebases are set up from it:
a directory list naming a damaged table ends the programs that have
tablebases at once, with status 1, while the Chess960 build, which has none,
starts as usual. A long comment line stays one comment: its end is no
setting of its own."""
import os
import shutil
import sys
import tempfile

from driver import Checks, Engine, program_paths


def start_up(path, name, ini_text):
    """Starts the program in a directory of its own with the given veltrun.ini
    and a damaged table in "tables"; returns its status and output once its
    input has ended."""
    with tempfile.TemporaryDirectory() as cwd:
        shutil.copy("data.bin", cwd)
        os.mkdir(os.path.join(cwd, "tables"))
        with open(os.path.join(cwd, "tables", "kqk.nbw"), "wb") as f:
            f.write(b"not a table")
        with open(os.path.join(cwd, "veltrun.ini"), "w") as f:
            f.write(ini_text)
        engine = Engine(path, name, cwd=cwd)
        try:
            engine.close_input()
            return engine.finish()
        finally:
            engine.kill()


def main():
    checks = Checks()
    for name, path in program_paths().items():
        has_tablebases = name != "frc"
        try:
            got = start_up(path, name, "; tables\nTBPATH=tables\nhash 1\n")
            expected = ((1, ["Tablebase file tables/kqk.nbw has an unknown format"]) if has_tablebases
                        else (0, []))
            checks.equal(f"{name}: damaged table in the configured directory", got, expected)

            comment = "; " + "." * 77 + "tbpath tables\n"
            checks.equal(f"{name}: long comment", start_up(path, name, comment), (0, []))
        except AssertionError as error:
            checks.failures.append(str(error))
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
