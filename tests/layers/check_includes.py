#!/usr/bin/env python3
"""Checks that the #include lines of src/ follow the layers and form no cycle between folders.

A folder is a top folder of src/ (host/ counts by its sub-folders). From the bottom up:
runtime (the BASIC-style runtime), the subsystems (table, chat, speech, sound), the program
(app); the host implements the runtime's and the sound driver's interfaces; main.cpp wires.
"""
import pathlib
import re
import sys

# The folders each folder may include, besides itself.
ALLOWED = {
    "runtime": set(),
    "sound": {"runtime"},
    "speech": {"runtime", "sound"},
    "table": {"runtime", "speech"},
    "chat": {"runtime", "speech"},
    "app": {"runtime", "sound", "speech", "table", "chat"},
    "host/dos": {"runtime"},
    "host/screen": {"runtime"},
    "host/pc": {"runtime", "sound"},
    "host/web": {"runtime", "sound", "host/dos", "host/screen", "host/pc"},
    "host": {"runtime", "sound", "host/dos", "host/screen", "host/pc"},
}
# Both forms: "folder/name.h" and <folder/name.h>; an include names a header of src/ when its
# first folder is one of src/'s (so <sys/stat.h> and <SDL.h> are not).
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)


def folder_of(path):
    parts = pathlib.PurePosixPath(path).parts
    if len(parts) == 1:
        return None  # main.cpp and other files at the top wire everything
    if parts[0] == "host" and len(parts) > 2:
        return "host/" + parts[1]
    return parts[0]


def edges(src):
    folders = {child.name for child in src.iterdir() if child.is_dir()}
    found = {}
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        source = folder_of(file.relative_to(src).as_posix())
        if source is None:
            continue
        for included in INCLUDE.findall(file.read_text(encoding="utf-8")):
            target = folder_of(included)
            if target and target.split("/")[0] in folders and target != source:
                found.setdefault((source, target), []).append(file.relative_to(src).as_posix())
    return found


def cycle(graph):
    """A cycle through the folder graph as a list of folders, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt] if nxt in path else [node, nxt]
            if nxt not in state:
                found = visit(nxt, path + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    found = edges(src)
    problems = []
    for (source, target), files in sorted(found.items()):
        if source not in ALLOWED:
            problems.append(f"{source}/ is no known layer (included {target}/ in {files[0]})")
        elif target not in ALLOWED[source]:
            problems.append(f"{source}/ may not include {target}/ ({', '.join(files)})")
    graph = {}
    for source, target in found:
        graph.setdefault(source, set()).add(target)
    loop = cycle(graph)
    if loop:
        problems.append("include cycle: " + " -> ".join(loop))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
