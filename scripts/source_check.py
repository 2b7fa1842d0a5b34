"""The command line of the checks over the source tree (check-layers.py,
check-event-handlers.py): [--self-test] [SRC_DIR], the src folder beside scripts/ by default."""
import pathlib
import shutil
import sys
import tempfile


def run(check, self_test, failed, passed) -> int:
    """check(src) gives the problems found; failed(count) and passed(src) give the last line."""
    args = sys.argv[1:]
    testing = bool(args) and args[0] == "--self-test"
    if testing:
        args = args[1:]
    src = pathlib.Path(args[0]) if args else pathlib.Path(__file__).resolve().parent.parent / "src"
    if testing:
        return self_test(src)
    problems = check(src)
    for p in problems:
        print(p)
    if problems:
        print(failed(len(problems)))
        return 1
    print(passed(src))
    return 0


def planted_self_test(check, src: pathlib.Path, plants) -> int:
    """Each plant (name, file under src, text before, text after) is put into a copy of the
    tree on its own and must be the one problem found, in the file it went into; the tree
    itself must pass first, or a plant could hide behind an old problem."""
    found = check(src)
    if found:
        print("self-test: the tree itself does not pass:", found[:5])
        return 1
    for name, victim, before, after in plants:
        with tempfile.TemporaryDirectory() as tmp:
            copy = pathlib.Path(tmp) / "src"
            shutil.copytree(src, copy)
            target = copy / victim
            target.write_text(before + target.read_text(encoding="utf-8") + after, encoding="utf-8")
            found = check(copy)
        if len(found) != 1 or not found[0].startswith(victim + ":"):
            print(f"self-test: {name} was not caught:", found)
            return 1
        print(f"self-test: {name} is caught: {found[0]}")
    return 0
