#!/usr/bin/env python3
"""Fails when program code includes a header of a part it does not link.

What each part may include is read from the build files, so that the build
and this check share one list:
- a layer is a lifeexp_layer(name links...) call of the top CMakeLists.txt
  and the directory `name`; it may include itself and what it links,
  directly or through another layer;
- a program is an executable whose own code lies outside the layers
  (PROGRAMS below); it may include its own directory and what its
  target_link_libraries(...) call names, with all those link in turn.
Every .h and .cpp file of the repository outside the test code belongs to
exactly one part, compiled or not, or the check fails: a new folder of
program code cannot go unchecked. An include "x/..." (or <x/...>) whose x
is a directory of the repository must name a part that file may include,
and an include that climbs with ".." is refused, since it would slip past.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAYER_CALL = re.compile(r"^\s*lifeexp_layer\(([^)]*)\)", re.MULTILINE)
INCLUDE = re.compile(r'^\s*#\s*include\s*["<]([^">]*)[">]')
CODE_SUFFIXES = (".h", ".hpp", ".c", ".cc", ".cpp")

# The programs: the target, the build file that links it, and its own code
# (a file or a directory).
PROGRAMS = [
    ("lifeexp", "CMakeLists.txt", "main.cpp"),
    ("lifeexp_page", "browser/CMakeLists.txt", "browser"),
]
# Not program code: each of these builds against whatever it tests or measures.
TEST_CODE = ("tests", "bench", "fuzz")


def link_names(words):
    """The project's libraries among the words of a link list, without lifeexp_."""
    return [w[len("lifeexp_"):] for w in words if w.startswith("lifeexp_")]


def read_layers(cmake_text):
    """Maps each layer to the layers it links directly."""
    return {words[0]: link_names(words[1:])
            for words in (call.group(1).split() for call in LAYER_CALL.finditer(cmake_text))}


def program_links(target, cmake_text):
    """The libraries a program's target_link_libraries(...) call names, or None."""
    call = re.search(r"^\s*target_link_libraries\(\s*" + re.escape(target) + r"\s([^)]*)\)",
                     cmake_text, re.MULTILINE)
    return link_names(call.group(1).split()) if call else None


def reachable(layers, starts):
    """The layers that linking `starts` brings in: themselves and all they link."""
    seen, todo = set(), list(starts)
    while todo:
        layer = todo.pop()
        if layer not in seen:
            seen.add(layer)
            todo.extend(layers.get(layer, []))
    return seen


def repository_files():
    """The repository's files, tracked or new, without those git ignores (builds)."""
    listed = subprocess.run(
        ["git", "-C", str(ROOT), "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
        check=True, capture_output=True, text=True).stdout
    return sorted({name for name in listed.split("\0") if name and (ROOT / name).is_file()})


def include_failures(path, allowed, part, folders):
    """One line for each include in `path` that `part` (allowed `allowed`) may not have."""
    failures = []
    for number, line in enumerate((ROOT / path).read_text().splitlines(), start=1):
        match = INCLUDE.match(line)
        if not match:
            continue
        included = match.group(1)
        top = included.split("/")[0]
        where = f"{path}:{number}: includes {included}"
        if ".." in included.split("/"):
            failures.append(f"{where}, out of its directory: name the part (\"console/...\")")
        elif "/" in included and top in folders and top not in allowed:
            failures.append(f"{where}, but {part} links only {', '.join(sorted(allowed))}")
    return failures


def main():
    top_cmake = (ROOT / "CMakeLists.txt").read_text()
    layers = read_layers(top_cmake)
    if not layers:
        print("check_layers: no lifeexp_layer(...) calls found in CMakeLists.txt")
        return 1
    failures = []
    for layer, links in sorted(layers.items()):
        for below in links:
            if layer in reachable(layers, [below]):
                failures.append(f"CMakeLists.txt: layer {layer} links {below}, which links {layer} back")

    # Each part: where its code is, and what it may include.
    parts = {layer: (f"layer {layer}", reachable(layers, [layer])) for layer in layers}
    for target, cmake, code in PROGRAMS:
        links = program_links(target, (ROOT / cmake).read_text())
        if links is None:
            failures.append(f"{cmake}: no target_link_libraries({target} ...) call")
            links = []
        own = {code} if (ROOT / code).is_dir() else set()
        parts[code] = (f"program {target}", own | reachable(layers, links))

    files = repository_files()
    folders = {name.split("/")[0] for name in files if "/" in name}
    checked = 0
    for name in files:
        if not name.endswith(CODE_SUFFIXES):
            continue
        top = name.split("/")[0]
        if top in TEST_CODE:
            continue
        owner = name if name in parts else top
        if owner not in parts:
            failures.append(f"{name}: program code outside every layer and program: make "
                            f"its directory a layer (lifeexp_layer in CMakeLists.txt)")
            continue
        part, allowed = parts[owner]
        failures.extend(include_failures(name, allowed, part, folders))
        checked += 1

    for failure in failures:
        print(failure)
    if not failures:
        print(f"check_layers: {checked} files of {len(parts)} parts include only what they link")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
