#!/usr/bin/env python3
"""Lists the loops of calls between the engine's source files: file A calls
file B when A's object refers to a function that B's object defines. A loop
is a set of files each of which reaches every other through such calls (a
strongly connected component of the call graph); every file outside a loop
can be read and changed without the files that call it.

    tools/call_loops.py BUILD_DIR [PROGRAM]

reads the objects of PROGRAM (veltrun by default: veltrun, veltrun-frc or
veltrun-043) from a configured and built CMake tree, e.g. build/release, and
prints each loop with its files and the calls within it. The exit status is
0; the figures are for reading, not for a limit."""
import os
import subprocess
import sys


def objects(build_dir, program):
    root = os.path.join(build_dir, "CMakeFiles", f"{program}-engine.dir")
    if not os.path.isdir(root):
        sys.exit(f"no objects of {program} in {build_dir}: build it first")
    found = {}
    for directory, _, files in os.walk(root):
        for name in files:
            if name.endswith(".cpp.o"):
                path = os.path.join(directory, name)
                found[os.path.relpath(path, root)[:-len(".o")]] = path
    return found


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
    files = objects(sys.argv[1], program)
    defined_in, uses = {}, {}
    for source, path in files.items():
        defined, used = symbols(path)
        uses[source] = used
        for symbol in defined:
            defined_in[symbol] = source
    graph = {source: {defined_in[s] for s in used if s in defined_in and defined_in[s] != source}
             for source, used in uses.items()}
    found = loops(graph)
    in_loops = sum(len(component) for component in found)
    print(f"{program}: {len(files)} files, {in_loops} of them in {len(found)} call loop(s)")
    for component in found:
        members = set(component)
        print(f"\nloop of {len(component)} files:")
        for source in component:
            callees = sorted(graph[source] & members)
            print(f"  {source} -> {', '.join(callees)}")


if __name__ == "__main__":
    main()
