#!/usr/bin/env python3
"""Lists the loops of calls between the engine's source files: file A calls
file B when A's object refers to a function that B's object defines. A loop
is a set of files each of which reaches every other through such calls (a
strongly connected component of the call graph); every file outside a loop
can be read and changed without the files that call it.

    tools/call_loops.py BUILD_DIR [PROGRAM]

reads the objects of PROGRAM (veltrun by default: veltrun, veltrun-frc or
veltrun-043) from a configured and built CMake tree, e.g. build/release, and
prints each loop with its files and the calls within it. A file that only
takes a function's address (a seam's function pointer set to it) reaches it
through the pointer, not by a call of its own; such a link is marked "by
address". Objects left in the tree by sources that have since gone are not
read. The exit status is 0; the figures are for reading, not for a limit."""
import os
import subprocess
import sys


def source_dir(build_dir):
    """The source tree of a configured CMake tree; None when it cannot tell."""
    try:
        with open(os.path.join(build_dir, "CMakeCache.txt")) as cache:
            for line in cache:
                if line.startswith("CMAKE_HOME_DIRECTORY:"):
                    return line.split("=", 1)[1].strip()
    except OSError:
        pass
    return None


def objects(build_dir, program):
    """The objects of the program by source file, and how many were left out
    because their source file is gone."""
    root = os.path.join(build_dir, "CMakeFiles", f"{program}-engine.dir")
    if not os.path.isdir(root):
        sys.exit(f"no objects of {program} in {build_dir}: build it first")
    sources = source_dir(build_dir)
    found, stale = {}, 0
    for directory, _, files in os.walk(root):
        for name in files:
            if name.endswith(".cpp.o"):
                path = os.path.join(directory, name)
                source = os.path.relpath(path, root)[:-len(".o")]
                if sources is not None and not os.path.exists(os.path.join(sources, source)):
                    stale += 1
                    continue
                found[source] = path
    return found, stale


def symbols(path):
    """The functions the object defines and the symbols it refers to."""
    out = subprocess.run(["nm", path], capture_output=True, text=True, check=True).stdout
    defined, used = set(), set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 2 and parts[0] == "U":
            used.add(parts[1])
        elif len(parts) == 3 and parts[1] == "T":
            defined.add(parts[2])
    return defined, used


def called(path):
    """The symbols the object calls (or jumps to), as against those whose
    address it only takes."""
    out = subprocess.run(["readelf", "-rW", path], capture_output=True, text=True, check=True).stdout
    calls = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 5 and parts[2].endswith("PLT32"):
            calls.add(parts[4])
    return calls


def loops(graph):
    """Strongly connected components of more than one file (Tarjan)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for succ in sorted(graph[node]):
            if succ not in index:
                visit(succ)
                low[node] = min(low[node], low[succ])
            elif succ in on_stack:
                low[node] = min(low[node], index[succ])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return found


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    program = sys.argv[2] if len(sys.argv) == 3 else "veltrun"
    files, stale = objects(sys.argv[1], program)
    defined_in, uses, calls = {}, {}, {}
    for source, path in files.items():
        defined, used = symbols(path)
        uses[source] = used
        calls[source] = called(path)
        for symbol in defined:
            defined_in[symbol] = source
    graph, by_call = {}, {}
    for source, used in uses.items():
        targets = {s: defined_in[s] for s in used if s in defined_in and defined_in[s] != source}
        graph[source] = set(targets.values())
        by_call[source] = {target for s, target in targets.items() if s in calls[source]}
    found = loops(graph)
    in_loops = sum(len(component) for component in found)
    left_out = f" ({stale} object(s) of removed sources left out)" if stale else ""
    print(f"{program}: {len(files)} files, {in_loops} of them in {len(found)} call loop(s){left_out}")
    for component in found:
        members = set(component)
        print(f"\nloop of {len(component)} files:")
        for source in component:
            callees = [c if c in by_call[source] else f"{c} (by address)" for c in sorted(graph[source] & members)]
            print(f"  {source} -> {', '.join(callees)}")


if __name__ == "__main__":
    main()
