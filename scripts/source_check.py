"""The command line of the checks over the source tree (check-layers.py,
check-event-handlers.py): [--self-test] [SRC_DIR], the src folder beside scripts/ by default."""
import pathlib
import sys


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
