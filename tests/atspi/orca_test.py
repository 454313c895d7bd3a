"""A screen reader's walk through Numora with real keys: Orca 43 with its
speech output off and its debug log on, the user going through the main
window's five controls, About, Options' check boxes and the Keys dialog's
five pages. Every control's name and role must be in what Orca says.

What Orca said on the walk is kept in orca-walk.txt in the --out folder."""

import os
import re
import shutil
import subprocess
import sys
import time

import expected as x
import harness

HERE = os.path.dirname(os.path.abspath(__file__))
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)' ?(?:\{.*\})?$")
# Orca reads the focused control as "name role", a check box's state after.
UNCHECKED, CHECKED = "check box not checked", "check box checked"


def box(name):
    return f"{name} {dict(x.CHECK_BOXES)[name] and CHECKED or UNCHECKED}"


def first_row(page):
    """A Keys page's first row: its cells said one after another."""
    return tuple(x.TABLES[x.PAGES[page]]["first"])


def said_in_turn(said, cells):
    # Orca ends an utterance with a full stop unless it ends in a symbol.
    words = [line[:-1] if line.endswith(".") else line for line in said]
    return any(words[i:i + len(cells)] == list(cells) for i in range(len(words)))


# Keys, the window a window manager would give the focus after them (none
# runs here), and what Orca must say: each string in one of its utterances,
# each tuple in utterances one after another.
VALUE = x.value_texts(255)
WALK = [
    ((), x.MAIN, [f"{x.MAIN} frame", "Decimal text"]),
    # Typed over the selected placeholder, each key echoed, then converted.
    (("2", "5", "5", "Return"), None, ["2 ", "5 ", "return "]),
    # Where Am I (the desktop layout's keypad Enter), which Orca keeps.
    (("KP_Enter",), None, ["Decimal", "255"]),
    (("Tab",), None, ["Hex text", VALUE[1]]),
    (("Tab",), None, ["Binary text", VALUE[2]]),
    (("Tab",), None, ["Convert push button"]),
    (("Tab",), None, ["? push button", x.HELP_DESCRIPTION]),
    (("Tab",), None, ["Decimal text", VALUE[0]]),
    (("shift+Tab",), None, ["? push button"]),
    (("space",), x.ABOUT, [f"{x.ABOUT} dialog", "Options push button"]),
    (("space",), x.OPTIONS, [f"{x.OPTIONS} dialog", box("Startup with Hex edit box selected")]),
    (("Tab",), None, [box("Use Monospaced Font in edit boxes")]),
    (("Tab",), None, [box("Display Hex as Pairs")]),
    (("Tab",), None, [box("Display Binary in Nibbles")]),
    (("Tab",), None, ["Done! push button"]),
    (("Tab",), None, [box("Display Hex in Upper Case")]),
    (("Tab",), None, [f"{x.CREATE} push button"]),
    (("shift+Tab",), None, [box("Display Hex in Upper Case")]),
    (("shift+Tab",), None, ["Done! push button"]),
    (("space",), x.MAIN, [f"{x.MAIN} frame", "? push button"]),  # Options and About close
    (("space",), x.ABOUT, [f"{x.ABOUT} dialog", "Options push button"]),
    (("Tab",), None, ["Done! push button"]),
    (("Tab",), None, ["Keys push button"]),
    # Each page read from its first row, cell by cell, on opening and after
    # every switch.
    (("space",), x.KEYS, [f"{x.KEYS} dialog", f"{x.PAGES[0]} page tab", first_row(0)]),
    (("ctrl+Tab",), None, [f"{x.PAGES[1]} page tab", first_row(1)]),
    (("ctrl+Tab",), None, [f"{x.PAGES[2]} page tab", first_row(2)]),
    (("Right",), None, [f"{x.PAGES[3]} page tab", first_row(3)]),
    (("Right",), None, [f"{x.PAGES[4]} page tab", first_row(4)]),
    (("Left",), None, [f"{x.PAGES[3]} page tab", first_row(3)]),
]
STEP_TIMEOUT = 4


class OrcaLog:
    def __init__(self, path):
        self.path = path
        self.offset = 0

    def lines(self):
        try:
            with open(self.path, errors="replace") as f:
                return f.read().splitlines()
        except OSError:
            return []

    def speech(self, start=0):
        return [m.group(1) for line in self.lines()[start:] if (m := SPEECH.search(line))]

    def mark(self):
        self.offset = len(self.lines())

    def said_since_mark(self):
        return self.speech(self.offset)


def test(s):
    prefs = os.path.join(s.root, "orca-prefs")
    os.mkdir(prefs, 0o700)
    log = OrcaLog(os.path.join(s.root, "orca-debug.log"))
    orca = s.spawn("orca", [sys.executable, os.path.join(HERE, "orca_line_buffered.py"),
                            "-u", prefs, "--debug-file", log.path, "-d", "speech",
                            "-d", "braille"], kill=True)
    started = time.monotonic()
    if not s.wait_for(lambda: any("Startup complete" in line for line in log.lines()), 10,
                      interval=0.05):
        s.fail(f"Orca did not start within 10 s (running: {orca.poll() is None})")
    s.note(f"Orca ready after {time.monotonic() - started:.2f} s")
    # The user starts Numora with the screen reader running.
    log.mark()
    s.start_numora()
    s.app()

    def heard(wanted):
        said = log.said_since_mark()
        return [w for w in wanted if not (said_in_turn(said, w) if isinstance(w, tuple)
                                          else any(w in line for line in said))]

    marks = []
    for step, (keys, window, wanted) in enumerate(WALK):
        if step:
            log.mark()
        what = " ".join(keys) or f"focus to {window!r}"
        marks.append((what, log.offset))
        s.keys(*keys)
        if window:
            s.focus_window(window)
        s.wait_for(lambda: not heard(wanted), STEP_TIMEOUT, interval=0.05)
        missing = heard(wanted)
        s.check(not missing, f"after {what}: Orca did not say {missing}; "
                             f"it said {log.said_since_mark()}")
    s.pump(0.3)
    # Orca waits in ATSPI's C loop, so its Python handler of SIGTERM runs
    # only once an event calls back into it: a key press. The log is
    # written line by line, so a kill loses nothing of it.
    orca.terminate()
    s.keys("shift")
    try:
        orca.wait(3)
    except subprocess.TimeoutExpired:
        s.note("Orca did not end within 3 s of SIGTERM: killed")
        orca.kill()
        orca.wait()

    lines = log.lines()
    out = os.path.join(s.args.out, "orca-walk.txt")
    with open(out, "w") as f:
        f.write("# What Orca 43 said on the accessibility tests' walk through Numora\n")
        for i, (keys, offset) in enumerate(marks):
            end = marks[i + 1][1] if i + 1 < len(marks) else len(lines)
            f.write(f"# {keys}\n")
            for line in lines[offset:end]:
                if m := SPEECH.search(line):
                    f.write(f"SPEECH OUTPUT: '{m.group(1)}'\n")
    s.note(f"Orca's speech on the walk: {out}")
    if s.failures:
        shutil.copy(log.path, os.path.join(s.args.out, "orca-debug.log"))
        s.note(f"Orca's debug log: {os.path.join(s.args.out, 'orca-debug.log')}")


if __name__ == "__main__":
    harness.run(test, programs=("orca",), limit=100, start_numora=False)
