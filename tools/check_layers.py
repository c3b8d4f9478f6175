#!/usr/bin/env python3
"""Checks that the folders of src/ keep to their layers.

The layers come from the ```layers block of docs/architecture.md, top layer
first, one line per layer, the folders of a layer separated by blanks. A file
may include files of its own folder, of a folder in a lower layer, or of a
folder beside it in its own layer; no two folders may include each other, and
the includes between folders may not run in a circle. Files outside a
windows/ folder (the models) never include a window.

    check_layers.py ROOT            exits 1 and lists every breach
    check_layers.py ROOT --picture  prints the layer picture of the includes
The test compares the picture in docs/architecture.md with --picture, so the
picture stays what the includes say.
"""
import collections
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def read_layers(root):
    text = open(os.path.join(root, "docs", "architecture.md"), encoding="utf-8").read()
    block = re.search(r"```layers\n(.*?)```", text, re.S)
    if not block:
        sys.exit("docs/architecture.md has no ```layers block")
    lines = [line.split() for line in block.group(1).splitlines() if line.strip()]
    # Top layer first in the file; number them from the ground up.
    return {folder: len(lines) - i for i, line in enumerate(lines) for folder in line}, lines


def source_files(src):
    for folder, _, names in os.walk(src):
        for name in names:
            if name.endswith((".h", ".cpp")):
                yield os.path.relpath(os.path.join(folder, name), src)


def includes(src):
    """(file, included file) for every include of a file under src/ by another."""
    files = set(source_files(src))
    for path in sorted(files):
        with open(os.path.join(src, path), encoding="utf-8", errors="replace") as f:
            for line in f:
                match = INCLUDE.match(line)
                if match and match.group(1) in files:
                    yield path, match.group(1)


def top(path):
    return path.split("/")[0]


def folder_edges(pairs):
    edges = collections.defaultdict(set)
    for source, target in pairs:
        if top(source) != top(target):
            edges[top(source)].add(top(target))
    return edges


def find_cycle(edges):
    state, stack = {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def breaches(src, layer_of):
    pairs = list(includes(src))
    problems = []
    folders = {top(path) for path in source_files(src) if "/" in path}
    for folder in sorted(folders - layer_of.keys()):
        problems.append(f"src/{folder}/ is in no layer of docs/architecture.md")
    for source, target in pairs:
        a, b = top(source), top(target)
        if a != b and a in layer_of and b in layer_of and layer_of[b] > layer_of[a]:
            problems.append(f"src/{source} includes {target}, a layer above it")
    edges = folder_edges(pairs)
    for a in sorted(edges):
        for b in sorted(edges[a]):
            if a < b and a in edges.get(b, ()):
                problems.append(f"src/{a}/ and src/{b}/ include each other")
    cycle = find_cycle(edges)
    if cycle:
        problems.append("includes run in a circle: " + " -> ".join(cycle))
    return problems, edges


def picture(lines, edges):
    out = []
    for i, layer in enumerate(lines):
        if i:
            out.append("    |")
        for folder in layer:
            uses = " ".join(sorted(edges.get(folder, ()))) or "-"
            out.append(f"{folder:<11} uses {uses}")
    return "\n".join(out) + "\n"


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else ".")
    layer_of, lines = read_layers(root)
    problems, edges = breaches(os.path.join(root, "src"), layer_of)
    if "--picture" in sys.argv:
        sys.stdout.write(picture(lines, edges))
        return 0
    for problem in problems:
        print(problem)
    doc = open(os.path.join(root, "docs", "architecture.md"), encoding="utf-8").read()
    drawn = re.search(r"```text\n(.*?)```", doc, re.S)
    if not drawn or drawn.group(1) != picture(lines, edges):
        print("docs/architecture.md: the picture of the layers is not what the includes say; "
              "replace it with the output of tools/check_layers.py . --picture")
        return 1
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
