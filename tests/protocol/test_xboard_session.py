"""A scripted xboard session, checked line by line: the feature list and the
variants each program plays, set-up,
force mode, moves received (also bare ones), taking moves back, clocks, ping,
the ICS announcement, silent commands, the answer to lines that match no
command, long lines and the end of the program."""
import sys
import time

import driver


def version(engine):
    return "0.4.3" if engine.name.startswith("r043") else "0.4.8"


def name(engine):
    return "Veltrun FRC" if engine.name.startswith("frc") else "Veltrun"


def variants(engine):
    return ["normal", "fischerandom"] if engine.name.startswith("frc") else ["normal"]


def features(engine):
    lines = ["feature done=0", "feature ping=1", "feature setboard=1", "feature san=0",
             "feature usermove=1", "feature time=1", "feature sigint=0", "feature sigterm=0",
             "feature reuse=1", "feature analyze=1", "feature ics=1", "feature colors=0",
             f'feature variants="{",".join(variants(engine))}"',
             f'feature myname="{name(engine)} {version(engine)}"', "feature done=1"]
    if engine.name.startswith("r043"):
        lines.remove("feature done=0")
        lines.remove("feature colors=0")
    return lines


def made(move):
    return [f"made move {move}", ""]


def session(engine, checks):
    checks.equal(f"{engine.name} protover", engine.answer("xboard", "protover 2"), features(engine))
    checks.equal(f"{engine.name} protover ignores its number", engine.answer("protover 17"), features(engine))
    silent = ["accepted ping", "rejected colors", "random", "draw", "result 1-0 {White mates}",
              "post", "nopost", "easy", "hard", "computer", "?", "exit", "", "   ",
              "time 6000", "otim 6000", "level 40 5 0", "level 0 2 12", "level 40 0:30 0", "st 10",
              "time", "otim x", "level", "level 40", "st -5", "time -100", "time 99999999999"]
    checks.equal(f"{engine.name} silent commands", engine.answer(*silent), [])
    checks.equal(f"{engine.name} hint before any engine move", engine.answer("hint"), ["-"])
    unknown = ["foo", "Xboard", "e4", "Nf3", "help", "sd 4", "frobnicate", "e2e9", "edit"]
    checks.equal(f"{engine.name} lines that match no command", engine.answer(*unknown),
                 [f"Error (unknown command): {line}" for line in unknown])

    checks.equal(f"{engine.name} force and moves", engine.answer("new", "force", "usermove e2e4", "usermove e7e5"),
                 made("e2e4") + made("e7e5"))
    checks.equal(f"{engine.name} undo takes back one half-move",
                 engine.answer("undo", "usermove e7e6"), made("e7e6"))
    checks.equal(f"{engine.name} remove takes back two half-moves",
                 engine.answer("remove", "usermove d2d4", "usermove d7d5"), made("d2d4") + made("d7d5"))
    checks.equal(f"{engine.name} undo and remove beyond the set-up are ignored",
                 engine.answer("new", "force", "undo", "remove", "usermove e2e4", "remove", "usermove e7e5"),
                 made("e2e4") + made("e7e5"))
    checks.equal(f"{engine.name} setboard then a move of that position",
                 engine.answer("setboard 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "usermove e2e4"), made("e2e4"))
    checks.equal(f"{engine.name} setboard with Black to move",
                 engine.answer("setboard 4k3/4p3/8/8/8/8/8/4K3 b", "usermove e7e5"), made("e7e5"))

    checks.equal(f"{engine.name} ping with its number", engine.answer("ping 7"), ["pong 7"])
    # Every answer ends its line, also when there is no argument to end it.
    checks.equal(f"{engine.name} ping without an argument", engine.answer("ping"), ["pong "])
    refused = engine.answer("usermove")
    checks.true(f"{engine.name} usermove without a move: {refused[:1]} ... {refused[-2:]}",
                refused[:1] == ["Legal moves:"] and refused[-1:] == ["Illegal move: "])
    checks.equal(f"{engine.name} a blank after usermove", engine.answer("usermove ")[-1:], ["Illegal move: "])

    checks.equal(f"{engine.name} ics off", engine.answer("ics -", "ics"), [])
    checks.equal(f"{engine.name} ics on", engine.answer("ics chessclub.com"),
                 [f"tellics set 1 {name(engine)} version {version(engine)}"])

    # A line longer than any read buffer is read whole: no part of it runs
    # as a command of its own.
    cut_at_255 = "ping 1" + "x" * 249 + "ping 99"
    checks.equal(f"{engine.name} a 262-character line is one line", engine.answer(cut_at_255), ["pong 1" + "x" * 249 + "ping 99"])
    huge = engine.answer("ping 2" + "y" * 100000 + "ping 98")
    checks.true(f"{engine.name} a 100000-character line is one line, kept whole: {[line[:20] for line in huge]}",
                huge == ["pong 2" + "y" * 100000 + "ping 98"])

    engine.send_lines("quit")
    status, rest = engine.finish()
    checks.equal(f"{engine.name} quit", (status, rest), (0, []))


def bare_moves(engine, checks):
    """A coordinate move without "usermove", as a protocol-1 GUI or a person
    at a terminal sends it, is the opponent's move: made in force mode, and
    answered by the engine's move otherwise."""
    checks.equal(f"{engine.name} bare moves in force mode",
                 engine.answer("new", "force", "e2e4", "e7e5", "g1f3"), made("e2e4") + made("e7e5") + made("g1f3"))
    refused = engine.answer("e1e3")
    checks.equal(f"{engine.name} a bare move that is not legal", refused[-1:], ["Illegal move: e1e3"])
    checks.equal(f"{engine.name} a bare promotion",
                 engine.answer("setboard 8/4P1k1/8/8/8/8/8/4K3 w", "e7e8q"), made("e7e8q"))
    # The ping waits for the end of the engine's search.
    out = engine.answer("new", "easy", "st 1", "d2d4")
    checks.true(f"{engine.name} the engine answers a bare move: {out[:2]} ... {out[-1:]}",
                out[:2] == made("d2d4") and out[-1].startswith("move "))
    engine.send_lines("quit")
    checks.equal(f"{engine.name} quit after the game", engine.finish()[0], 0)


def ics_clock(engine, checks):
    """On a server the engine keeps a reserve off its clock, but never off a
    fixed time per move: with "st 2" it still thinks for its two seconds.
    The bound is a lower one, which a busy machine only makes easier."""
    engine.answer("xboard", "ics chessclub.com", "st 2", "new", "easy")
    start = time.monotonic()
    engine.send_lines("go")
    engine.read_until(lambda line: line.startswith("move "))
    elapsed = time.monotonic() - start
    checks.true(f"{engine.name} st 2 in ICS mode thinks over a second, took {elapsed:.2f} s", elapsed >= 1.0)


def variant(engine, checks):
    """A variant the program plays is taken in silence, any other refused
    with the protocol's error line, which repeats the command."""
    for played in variants(engine):
        checks.equal(f"{engine.name} variant {played}", engine.answer("new", f"variant {played}"), [])
        checks.equal(f"{engine.name} variant {played} (CR-LF)", engine.answer(f"variant {played}\r"), [])
    refused = ["suicide", "crazyhouse", "normalish", ""]
    if not engine.name.startswith("frc"):
        refused.append("fischerandom")
    for other in refused:
        command = f"variant {other}".rstrip()
        checks.equal(f"{engine.name} {command!r}", engine.answer("new", command),
                     [f"Error (unsupported variant): {command}"])
    checks.equal(f"{engine.name} variant suicide (CR-LF)", engine.answer("variant suicide\r"),
                 ["Error (unsupported variant): variant suicide"])
    checks.equal(f"{engine.name} the game after a refused variant", engine.answer("force", "usermove e2e4"), made("e2e4"))


def end_of_input(engine, checks):
    checks.equal(f"{engine.name} start", engine.answer("new"), [])
    engine.send("ping 3")  # a last line without a line end still counts
    engine.close_input()
    status, rest = engine.finish()
    checks.equal(f"{engine.name} end of input acts as quit", (status, rest), (0, ["pong 3"]))


def quit_prefix(engine, checks):
    engine.send_lines("quitting now")
    status, rest = engine.finish()
    checks.equal(f"{engine.name} any line beginning with quit", (status, rest), (0, []))


if __name__ == "__main__":
    sys.exit(driver.run([session, bare_moves, ics_clock, variant, end_of_input, quit_prefix]))
