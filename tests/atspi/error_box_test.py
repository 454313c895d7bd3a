"""The library's own error box is in the accessible tree while it is up: a
dialog named by the program's title, with its icon, its message and its OK
button, modal over the main window; OK's action closes it and the main
window is active again.

Run with --exe a Numora whose "?" button throws (FailingHelpProgram.cpp)."""

import expected as x
import harness
from harness import children, describe, states

MESSAGE = "Disk on fire."


def test(s):
    app = s.app()
    main = s.form(app, x.MAIN)
    log = s.listen("object:children-changed", "window:activate")
    s.act(harness.find(main, "push button", "?"), "click")
    box = s.form(app, x.APP)
    s.check(log.wait(lambda e: e[0].startswith("object:children-changed:add")
                     and e[1] == "application" and e[5] == f"dialog {x.APP!r}"),
            f"no children-changed:add on the app for the error box: {log.events}")
    s.expect_tree(lambda: next((f for f in s.forms(app) if f.get_name() == x.APP), None),
                  x.form("dialog", x.APP, True, True, [
                      x.node("image", "", x.SHOWN),
                      x.label(MESSAGE),
                      x.button("OK", focused=True),
                  ]))
    s.eq(sorted(describe(f) for f in s.forms(app)),
         sorted([f"frame {x.MAIN!r}", f"dialog {x.APP!r}"]), "the app's children with the box up")
    # The main window takes nothing while the box is up. (An action's answer
    # is the bridge's own, given before it asks: only the focus is asked.)
    s.check(not children(main)[0].grab_focus(),
            "grab_focus on the Decimal box answered True under the error box")

    ok = harness.find(box, "push button", "OK")
    s.act(ok, "click")
    s.check(s.form_gone(app, x.APP), "the error box still shows after OK's action")
    s.check(s.wait_for(lambda: "active" in states(s.form(app, x.MAIN)), 3),
            "the main window is not active again after the error box")
    s.check(s.wait_for(lambda: "defunct" in states(ok), 3),
            f"the box's OK button is not defunct once the box has gone: {states(ok)}")


if __name__ == "__main__":
    harness.run(test)
