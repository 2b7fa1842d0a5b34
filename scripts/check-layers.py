#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer above its own.

Layers, bottom to top: common, state (the program-wide state), the areas, shell, app.
An area may include another area sideways, but only its logic headers from logic code;
a logic file (outside a "ui" folder) never includes a window header.

Usage: check-layers.py [SRC_DIR]   (default: the src folder beside this script's folder)
       check-layers.py --self-test [SRC_DIR]: a copy of the tree with one wrong include
       planted must fail, and the tree as it is must pass.
"""
import pathlib
import re
import sys

import source_check

LAYER = {"common": 0, "state": 1, "shell": 3, "app": 4}
AREA_LAYER = 2
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(rel: str) -> int:
    top = rel.split("/", 1)[0]
    return LAYER.get(top, AREA_LAYER)


def is_ui(rel: str) -> bool:
    return "/ui/" in "/" + rel


def check(src: pathlib.Path) -> list:
    problems = []
    folders = {p.name for p in src.iterdir() if p.is_dir()}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src).as_posix()
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            if target.split("/", 1)[0] not in folders:
                continue  # a header of the same folder or of a library
            where = f"{rel}:{number}: includes \"{target}\""
            if layer_of(target) > layer_of(rel):
                problems.append(f"{where}, a layer above its own")
            elif is_ui(target) and not is_ui(rel) and layer_of(rel) < LAYER["app"]:
                problems.append(f"{where}, a window header in window-free code")
    return problems


def self_test(src: pathlib.Path) -> int:
    return source_check.planted_self_test(
        check, src, [("the planted include", "common/log.cpp", '#include "shell/login.h"\n', "")])


def main() -> int:
    return source_check.run(
        check, self_test,
        lambda count: f"{count} include(s) against the layers: common -> state -> areas -> shell -> app",
        lambda src: f"Layers: every include of {src} goes down or sideways")


if __name__ == "__main__":
    sys.exit(main())
