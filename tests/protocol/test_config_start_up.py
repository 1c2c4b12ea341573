"""veltrun.ini is read at start-up before the tablebases are set up from it:
a directory list naming a damaged table ends the programs that have
tablebases at once, with status 1, while the Chess960 build, which has none,
starts as usual. A long comment line stays one comment: its end is no
setting of its own.

A file that carries a table's name but is not one of the engine's tables
(another engine's compressed table, junk), and anything under such a name
that is not a regular file (a directory, a FIFO, which would keep the start-up
waiting for a writer), is reported at start-up and passed over: the program
goes on and its other tables load, in the working directory and in the
directories of "tbpath" alike; a link to a table serves as the table. A
veltrun.ini that is not a regular file counts as none."""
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
        # Our table's magic, but nothing of a table after it.
        with open(os.path.join(cwd, "tables", "kqk.nbw"), "wb") as f:
            f.write(b"VLTB damaged")
        with open(os.path.join(cwd, "veltrun.ini"), "w") as f:
            f.write(ini_text)
        engine = Engine(path, name, cwd=cwd)
        try:
            engine.close_input()
            return engine.finish()
        finally:
            engine.kill()


# King and rook against king: the table knows the mate in 14 that a search
# of this depth cannot see by itself.
KRK_FEN = "8/8/8/4k3/8/8/8/R3K3 w - - 0 1"
KRK_MATE = "score mate 14"


def compressed_table(path):
    """Bytes of some other engine's table file: no header of ours."""
    with open(path, "wb") as f:
        f.write(bytes((i * 37 + 11) & 0xFF for i in range(5000)))


def junk(path):
    with open(path, "w") as f:
        f.write("not a table\n")


def lay_out(table_dir, foreign, linked=False):
    """Puts the king-and-rook tables, or links to them, and the foreign files into table_dir."""
    os.makedirs(table_dir, exist_ok=True)
    for name in ("krk.nbw", "krk.nbb"):
        if linked:
            os.symlink(os.path.abspath(os.path.join("tb", name)), os.path.join(table_dir, name))
        else:
            shutil.copy(os.path.join("tb", name), table_dir)
    for name, make in foreign:
        make(os.path.join(table_dir, name))


def start_up_and_probe(path, name, cwd, checks, label, expected_messages, has_tablebases):
    """The messages come in the order of the tables the engine looks for."""
    engine = Engine(path, f"{name}/{label}", cwd=cwd)
    try:
        engine.send_lines("uci")
        out = engine.read_until(lambda line: line == "uciok")
        checks.equal(f"{name}, {label}: start-up messages", [line for line in out if line.startswith("Tablebase")],
                     expected_messages if has_tablebases else [])
        checks.equal(f"{name}, {label}: nothing else before the UCI answer",
                     [line for line in out if not line.startswith(("Tablebase", "id ", "option ", "uciok"))], [])
        engine.send_lines(f"position fen {KRK_FEN}", "go depth 6")
        lines = engine.read_until(lambda line: line.startswith("bestmove"))
        found = any(KRK_MATE in line for line in lines)
        checks.equal(f"{name}, {label}: the king-and-rook table answers", found, has_tablebases)
        engine.send_lines("quit")
        status, rest = engine.finish()
        checks.equal(f"{name}, {label}: exit", (status, rest), (0, []))
    finally:
        engine.kill()


def check_start_up(path, name, checks):
    has_tablebases = name != "frc"
    got = start_up(path, name, "; tables\nTBPATH=tables\nhash 1\n")
    expected = ((1, ["Tablebase file tables/kqk.nbw is damaged"]) if has_tablebases
                else (0, []))
    checks.equal(f"{name}: damaged table in the configured directory", got, expected)

    comment = "; " + "." * 77 + "tbpath tables\n"
    checks.equal(f"{name}: long comment", start_up(path, name, comment), (0, []))


def check_foreign_tables(path, name, checks):
    has_tablebases = name != "frc"
    with tempfile.TemporaryDirectory() as cwd:
        lay_out(cwd, [("kqk.nbw.emd", compressed_table), ("kbk.nbb", junk)])
        os.mkdir(os.path.join(cwd, "kpk.nbw"))
        start_up_and_probe(path, name, cwd, checks, "working directory",
                           ["Tablebase file ./kpk.nbw is not a regular file: not used",
                            "Tablebase file ./kbk.nbb has an unknown format: not used",
                            "Tablebase file ./kqk.nbw.emd has an unknown format: not used"], has_tablebases)


def check_foreign_tables_on_the_path(path, name, checks):
    has_tablebases = name != "frc"
    with tempfile.TemporaryDirectory() as cwd:
        lay_out(os.path.join(cwd, "tables"),
                [("kbk.nbw", os.mkfifo), ("kqk.nbw", junk), ("kqk.nbb.emd", compressed_table)], linked=True)
        with open(os.path.join(cwd, "veltrun.ini"), "w") as f:
            f.write("tbpath tables\n")
        start_up_and_probe(path, name, cwd, checks, "tbpath",
                           ["Tablebase file tables/kbk.nbw is not a regular file: not used",
                            "Tablebase file tables/kqk.nbw has an unknown format: not used",
                            "Tablebase file tables/kqk.nbb.emd has an unknown format: not used"],
                           has_tablebases)


def check_fifo_config(path, name, checks):
    with tempfile.TemporaryDirectory() as cwd:
        shutil.copy("data.bin", cwd)
        os.mkfifo(os.path.join(cwd, "veltrun.ini"))
        engine = Engine(path, f"{name}/FIFO veltrun.ini", cwd=cwd)
        try:
            checks.equal(f"{name}: a FIFO veltrun.ini, the answer to a ping", engine.answer(), [])
            engine.send_lines("quit")
            checks.equal(f"{name}: a FIFO veltrun.ini, exit", engine.finish(), (0, []))
        finally:
            engine.kill()


def main():
    checks = Checks()
    for name, path in program_paths().items():
        for check in (check_start_up, check_foreign_tables, check_foreign_tables_on_the_path, check_fifo_config):
            try:
                check(path, name, checks)
            except AssertionError as error:
                checks.failures.append(str(error))
    return checks.report()

if __name__ == "__main__":
    sys.exit(main())
