#!/usr/bin/env python3
"""Fails when a file of a layer includes a header of a layer it does not link.

The layers and what each links are read from the lifeexp_layer(...) calls of
the top CMakeLists.txt, so the build and this check share one list. Every
.h and .cpp file in a layer's directory is checked, compiled or not: an
include "x/..." whose x is a directory of the repository must name the layer
itself or one it links, directly or through another layer.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LAYER_CALL = re.compile(r"^\s*lifeexp_layer\(([^)]*)\)", re.MULTILINE)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]*"')


def read_layers(cmake_text):
    """Maps each layer to the layers it links directly."""
    layers = {}
    for call in LAYER_CALL.finditer(cmake_text):
        words = call.group(1).split()
        layers[words[0]] = [w[len("lifeexp_"):] for w in words[1:] if w.startswith("lifeexp_")]
    return layers


def reachable(layers, start):
    """The layers `start` may include: itself and all it links, transitively."""
    seen, todo = set(), [start]
    while todo:
        layer = todo.pop()
        if layer not in seen:
            seen.add(layer)
            todo.extend(layers.get(layer, []))
    return seen


def main():
    layers = read_layers((ROOT / "CMakeLists.txt").read_text())
    if not layers:
        print("check_layers: no lifeexp_layer(...) calls found in CMakeLists.txt")
        return 1
    folders = {p.name for p in ROOT.iterdir() if p.is_dir() and not p.name.startswith(".")}
    failures = []
    for layer, links in sorted(layers.items()):
        for below in links:
            if layer in reachable(layers, below):
                failures.append(f"CMakeLists.txt: layer {layer} links {below}, which links {layer} back")
        allowed = reachable(layers, layer)
        for path in sorted((ROOT / layer).glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text().splitlines(), start=1):
                match = INCLUDE.match(line)
                if match and match.group(1) in folders and match.group(1) not in allowed:
                    failures.append(
                        f"{path.relative_to(ROOT)}:{number}: includes {match.group(1)}/, but layer "
                        f"{layer} links only {', '.join(sorted(allowed))}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
