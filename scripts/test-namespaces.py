#!/usr/bin/env python3
"""Puts everything a test file defines into a namespace named after the file.

Test programs are compiled in batches (several test files in one translation unit), so a
file's helpers, fixtures, constants and tests must not meet those of the other files. Each
tests/**/*_test.cpp gets, after its leading includes, `namespace <file name> {` and at its end
the closing `}  // namespace <file name>`; the anonymous namespaces it used for the same purpose
are folded into it. A file that already has its namespace is left alone, so the script can be
run again after merging other branches.

    python3 scripts/test-namespaces.py [--check] [tests folder]

--check changes nothing and lists the files that break the rule (also a `#define` without an
`#undef` at the file's end, or a `using namespace` outside the file's namespace); its exit
status says whether any did.
"""
import pathlib
import re
import sys

ANON_OPEN = re.compile(r"^namespace\s*\{\s*$")
ANON_CLOSE = re.compile(r"^\}\s*//\s*namespace\s*$")
PREAMBLE = re.compile(r"^\s*($|#include\b|#pragma\b|//)")
TAIL = re.compile(r'^\s*($|#include\s+"[^"]+\.moc")')


def problems(text, name):
    """Breaches of the rule that the script does not mend."""
    found = []
    defined = re.findall(r"^\s*#\s*define\s+(\w+)", text, re.M)
    undone = set(re.findall(r"^\s*#\s*undef\s+(\w+)", text, re.M))
    found += [f"#define {d} without #undef" for d in defined if d not in undone]
    inside = False
    for line in text.splitlines():
        if re.match(rf"^namespace\s+{name}\s*\{{", line):
            inside = True
        elif re.match(rf"^\}}\s*//\s*namespace\s+{name}\s*$", line):
            inside = False
        elif line.startswith("using namespace") and not inside:
            found.append("using namespace outside the file's namespace")
    return found


def wrap(text, name):
    """The text with its namespace, or None when it has one already."""
    if re.search(rf"^namespace\s+{name}\s*\{{", text, re.M):
        return None
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()

    start = 0
    for i, line in enumerate(lines):
        if not PREAMBLE.match(line):
            break
        if line.lstrip().startswith("#"):
            start = i + 1
    end = len(lines)
    while end > start and TAIL.match(lines[end - 1]):
        end -= 1
    head, body, tail = lines[:start], lines[start:end], lines[end:]
    for line in body:
        if re.match(r"^\s*#\s*include\b", line):
            raise SystemExit(f"{name}: an #include after the first definitions; move it up first")

    # Anonymous namespaces only kept the names apart; the file's namespace does that now.
    opens = [i for i, l in enumerate(body) if ANON_OPEN.match(l)]
    closes = [i for i, l in enumerate(body) if ANON_CLOSE.match(l)]
    other = [l for l in body if re.match(r"^namespace\s+\w", l)]
    if opens and len(opens) == len(closes) and not other and all(o < c for o, c in zip(opens, closes)):
        drop = set(opens) | set(closes)
        body = [l for i, l in enumerate(body) if i not in drop]

    # No run of blank lines where a namespace line went, none at either end.
    tidy = []
    for line in body:
        if line.strip() == "" and (not tidy or tidy[-1].strip() == ""):
            continue
        tidy.append(line)
    while tidy and tidy[-1].strip() == "":
        tidy.pop()
    while head and head[-1].strip() == "":
        head.pop()
    while tail and tail[0].strip() == "":
        tail.pop(0)

    out = head + ["", f"namespace {name} {{", ""] + tidy + ["", f"}}  // namespace {name}"]
    if tail:
        out += [""] + tail
    return "\n".join(out) + "\n"


def main():
    args = [a for a in sys.argv[1:] if a != "--check"]
    check = "--check" in sys.argv[1:]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent / "tests")
    bad = 0
    for path in sorted(root.rglob("*_test.cpp")):
        name = path.stem
        text = path.read_text(encoding="utf-8")
        new = wrap(text, name)
        issues = problems(new if new is not None and not check else text, name)
        if check:
            if new is not None:
                issues.insert(0, f"no namespace {name}")
        elif new is not None:
            path.write_text(new, encoding="utf-8")
            print(f"wrapped {path.relative_to(root)}")
        for issue in issues:
            print(f"{path.relative_to(root)}: {issue}")
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
