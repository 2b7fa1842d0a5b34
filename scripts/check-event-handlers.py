#!/usr/bin/env python3
"""Fails when a widget's own handler of a click, a double click or a key can reach a wait
directly, instead of handing its work on (HandOn / HandedOn in common/ui/widget_events.h).

A wait inside such a handler is a nested event loop under Qt's code: whatever runs in it may
delete the widget, and Qt's handler goes on with it. The rules, over every source file:

  1. A connection from an event signal of a Qt widget, or of a class of the program that
     inherits it (clicked, doubleClicked, activated, pressed, released, returnPressed,
     triggered, editingFinished, item and cell clicks...), has a HandedOn(...) slot, whatever
     the slot does today: a handler that waits nothing now may wait tomorrow, and the rule does
     not depend on following calls.
  2. A window's own event signal of that kind (a label or box that staff click) is emitted
     from inside HandOn(...), so every connection to it is handed on already.
  3. A mouse or key handler (mouse...Event, keyPressEvent, keyReleaseEvent), an event filter
     and what a filter calls for Enter (enterAction) run nothing that waits outside
     HandOn(...): no exec(), no processEvents(), no box (MsgBox), no command (..._Click,
     ..._DblClick, a load).

The program's application object also reports, and the tests fail on, any event loop run while
an input event is being handled (a wait reached through code these rules cannot see).

Usage: check-event-handlers.py [SRC_DIR]
       check-event-handlers.py --self-test [SRC_DIR]: copies of the tree with one fault of each
       kind planted must fail, and the tree as it is must pass.
"""
import pathlib
import re
import sys

import source_check

EVENT_SIGNALS = (
    "clicked|doubleClicked|activated|textActivated|pressed|released|returnPressed|triggered|"
    "itemClicked|itemDoubleClicked|itemActivated|itemPressed|cellClicked|cellDoubleClicked|"
    "cellActivated|cellPressed|sectionClicked|sectionDoubleClicked|sectionPressed|editingFinished|"
    "idClicked|idPressed|buttonClicked|buttonPressed"
)
SIGNAL = re.compile(r"^&(\w+)::(" + EVENT_SIGNALS + r")$")
# Qt classes with signals of those names that are not widgets' input.
NOT_INPUT = {"QSocketNotifier", "QTimer", "QThread", "QProcess", "QSystemTrayIcon"}
EMIT = re.compile(r"\b(?:Q_EMIT|emit)\s+(" + EVENT_SIGNALS + r")\s*\(")
HANDLER = re.compile(
    r"\b(?:\w+::)?(mousePressEvent|mouseReleaseEvent|mouseDoubleClickEvent|keyPressEvent|"
    r"keyReleaseEvent|eventFilter|enterAction)\s*\([^;{)]*\)\s*(?:const\s*)?(?:override\s*)?\{"
)
WAITS = re.compile(r"\b(exec|processEvents|MsgBox|\w+_Click|\w+_DblClick|Load\w*|forceLoad)\s*\(")


def matching(text: str, at: int) -> int:
    """Index of the bracket closing the one at `at` (skipping strings and comments)."""
    pairs = {"(": ")", "[": "]", "{": "}"}
    stack = []
    i = at
    while i < len(text):
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            if i < 0:
                break
            continue
        if c in "\"'":
            j = i + 1
            while j < len(text) and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c in pairs:
            stack.append(pairs[c])
        elif c in ")]}":
            if not stack or stack.pop() != c:
                return -1
            if not stack:
                return i
        i += 1
    return -1


def arguments(text: str, open_at: int):
    """The top-level arguments of the call whose '(' is at open_at, and where it closes."""
    close = matching(text, open_at)
    if close < 0:
        return [], -1
    args, start, i = [], open_at + 1, open_at + 1
    while i < close:
        c = text[i]
        if c in "([{":
            i = matching(text, i) + 1
            continue
        if c in "\"'":
            j = i + 1
            while j < close and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j + 1
            continue
        if c == ",":
            args.append(text[start:i].strip())
            start = i + 1
        i += 1
    args.append(text[start:close].strip())
    return args, close


def without_handed_on(body: str) -> str:
    """The text with the arguments of every HandOn(...) / HandedOn(...) blanked out."""
    out, pos = [], 0
    for m in re.finditer(r"\bHand(?:ed)?On\s*\(", body):
        if m.start() < pos:
            continue
        close = matching(body, m.end() - 1)
        if close < 0:
            break
        out.append(body[pos:m.end()])
        out.append(" " * (close - m.end()))
        pos = close
    out.append(body[pos:])
    return "".join(out)


def line_of(text: str, at: int) -> int:
    return text.count("\n", 0, at) + 1


def own_signals(text: str) -> set:
    """(class, signal) for the event signals that a class of this text declares itself."""
    found = set()
    for m in re.finditer(r"\bclass\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{", text):
        close = matching(text, m.end() - 1)
        body = text[m.end():close] if close > 0 else ""
        at = body.find("Q_SIGNALS:")
        if at < 0:
            continue
        for sig in re.finditer(r"\bvoid\s+(" + EVENT_SIGNALS + r")\s*\(", body[at:]):
            found.add((m.group(1), sig.group(1)))
    return found


def check_text(rel: str, text: str, declared: set) -> list:
    problems = []
    for m in re.finditer(r"\bconnect\s*\(", text):
        args, _ = arguments(text, m.end() - 1)
        if len(args) < 3:
            continue
        s = SIGNAL.match(args[1])
        # A signal that a class of the program declares is emitted handed on (rule 2); any
        # other one of those names is Qt's, emitted inside the widget's handler.
        if not s or (s.group(1), s.group(2)) in declared or s.group(1) in NOT_INPUT:
            continue
        slot = args[-1]
        if not slot.startswith("HandedOn("):
            problems.append(f"{rel}:{line_of(text, m.start())}: {args[1]} is connected to a slot that is not handed on")
    handed = without_handed_on(text)
    for m in EMIT.finditer(handed):
        problems.append(f"{rel}:{line_of(text, m.start())}: {m.group(1)} is emitted outside HandOn")
    for m in HANDLER.finditer(text):
        close = matching(text, m.end() - 1)
        if close < 0:
            continue
        body = without_handed_on(text[m.end():close])
        for w in WAITS.finditer(body):
            # The base class's own handler is Qt's, not a wait.
            if w.group(1) == m.group(1):
                continue
            problems.append(
                f"{rel}:{line_of(text, m.end() + w.start())}: {m.group(1)} calls {w.group(1)}() outside HandOn")
    return problems


def check(src: pathlib.Path) -> list:
    texts = {}
    for path in sorted(src.rglob("*")):
        if path.suffix in (".h", ".cpp") and path.is_file():
            texts[path.relative_to(src).as_posix()] = path.read_text(encoding="utf-8", errors="replace")
    declared = set()
    for text in texts.values():
        declared |= own_signals(text)
    problems = []
    for rel, text in texts.items():
        problems += check_text(rel, text, declared)
    return problems


PLANTS = [
    ("a direct click", "common/ui/grid.cpp",
     "\nstatic void planted(QPushButton* b, QObject* o) {\n"
     "    QObject::connect(b, &QPushButton::clicked, o, [] { MsgBox(QString()); });\n}\n"),
    ("a program's own button class connected straight", "common/ui/grid.cpp",
     "\nstatic void planted(PictureButton* b, QObject* o) {\n"
     "    QObject::connect(b, &PictureButton::clicked, o, [] { MsgBox(QString()); });\n}\n"),
    ("an emit in the handler", "common/ui/click_label.h",
     "\nclass Planted : public QLabel {\n    void mouseReleaseEvent(QMouseEvent*) override { Q_EMIT clicked(); }\n};\n"),
    ("a box in a key handler", "common/ui/grid.cpp",
     "\nvoid Planted::keyPressEvent(QKeyEvent* e) {\n    if (e) MsgBox(QString());\n}\n"),
]


def self_test(src: pathlib.Path) -> int:
    return source_check.planted_self_test(check, src, [(name, victim, "", plant) for name, victim, plant in PLANTS])


def main() -> int:
    return source_check.run(
        check, self_test,
        lambda count: f"{count} widget handler(s) that may wait: hand the work on (HandOn / HandedOn)",
        lambda src: f"Widget handlers: every click and key of {src} hands its waiting work on")


if __name__ == "__main__":
    sys.exit(main())
