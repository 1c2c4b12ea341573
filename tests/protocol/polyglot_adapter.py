"""The engine behind polyglot, as the README sets it up for the xboard GUI:
polyglot speaks UCI with the engine and the xboard protocol with the GUI, so
the engine's UCI identity and options reach the GUI as xboard features, and
a game's moves pass both ways.

Run as: polyglot_adapter.py POLYGLOT --program NAME --NAME PATH"""
import sys
import tempfile

import driver

POLYGLOT = sys.argv.pop(1)


def game_through_polyglot(path, name, checks):
    with tempfile.TemporaryDirectory() as directory:
        engine = driver.Engine(POLYGLOT, name, args=["-noini", "-ec", path, "-ed", directory], cwd=directory)
        try:
            engine.send_lines("xboard", "protover 2")
            features = engine.read_until(lambda line: line == "feature done=1")
            version = "0.4.3" if name.startswith("r043") else "0.4.8"
            checks.true(f"{name}: the engine's name among the features",
                        f'feature myname="Veltrun {version}"' in features)
            checks.true(f"{name}: the engine's options among the features",
                        any(line.startswith('feature option="Style -combo') for line in features))
            engine.send_lines("new", "st 1", "usermove e2e4")
            reply = engine.read_until(lambda line: line.startswith("move "))[-1]
            checks.true(f"{name}: a reply to e2e4: {reply}",
                        reply[5:] in {f"{f}7{f}{r}" for f in "abcdefgh" for r in "65"} |
                        {"b8a6", "b8c6", "g8f6", "g8h6"})
            engine.send_lines("quit")
            checks.equal(f"{name}: quit", engine.finish()[0], 0)
        finally:
            engine.kill()


def main():
    checks = driver.Checks()
    for name, path in driver.program_paths(("full", "r043")).items():
        try:
            game_through_polyglot(path, name, checks)
        except AssertionError as error:
            checks.failures.append(str(error))
    return checks.report()


if __name__ == "__main__":
    sys.exit(main())
