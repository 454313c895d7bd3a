"""What Numora tells an assistive technology while the user works: focus
moves on real Tab keys, text changes by the user and by a conversion,
windows coming and going, a check box checked, a page changed."""

import expected as x
import harness
from harness import children, states

EVENTS = ("object:state-changed:focused", "object:text-changed", "object:state-changed:checked",
          "object:state-changed:selected", "object:selection-changed", "window:activate",
          "window:deactivate", "object:children-changed")

# Key, the control that gains the focus.
TAB_WALK = [("Tab", "Hex"), ("Tab", "Binary"), ("Tab", "Convert"), ("Tab", "?"),
            ("Tab", "Decimal"), ("shift+Tab", "?")]


def kind(event):
    # Details of the signal stay in the type: object:text-changed:insert:system.
    return ":".join(event[0].split(":")[:3])


def test(s):
    app = s.app()
    main = s.form(app, x.MAIN)
    boxes = {c.get_name(): c for c in children(main)}
    log = s.listen(*EVENTS)
    s.focus_window(x.MAIN)

    def expect(what, predicate, timeout=3):
        found = log.wait(predicate, timeout)
        s.check(found, f"no {what}; events seen: {log.events}")
        return found

    for key, name in TAB_WALK:
        log.clear()
        s.keys(key)
        expect(f"focus event on {name!r} after {key}",
               lambda e: kind(e) == "object:state-changed:focused" and e[2] == name and e[3] == 1)
        s.check(s.wait_for(lambda: "focused" in states(boxes[name]), 2),
                f"{name!r} is not focused after {key}: {states(boxes[name])}")
        others = [n for n, c in boxes.items() if n != name and "focused" in states(c)]
        s.eq(others, [], f"other controls focused after {key}")

    # The user types into the Decimal box.
    s.keys("shift+Tab", "shift+Tab", "shift+Tab", "shift+Tab")  # back to Decimal
    s.check(s.wait_for(lambda: "focused" in states(boxes["Decimal"]), 2), "Decimal not focused")
    log.clear()
    s.keys("End", "7")
    expect("text-changed:insert of '7' by the user",
           lambda e: kind(e) == "object:text-changed:insert" and e[2] == "Decimal"
           and e[5] == "7" and e[4] == 1)

    # Typed and deleted inside text that repeats itself: told where the
    # box's caret says, not where comparing the texts would put it.
    boxes["Decimal"].set_text_contents("55")
    s.keys("Home")
    log.clear()
    s.keys("5")
    expect("text-changed:insert of '5' at offset 0 of '55'",
           lambda e: kind(e) == "object:text-changed:insert" and e[2] == "Decimal"
           and (e[3], e[4], e[5]) == (0, 1, "5"))
    log.clear()
    s.keys("Delete")
    expect("text-changed:delete of one character at offset 1 of '555'",
           lambda e: kind(e) == "object:text-changed:delete" and e[2] == "Decimal"
           and (e[3], e[4], e[5]) == (1, 1, "5"))

    # A conversion rewrites the other boxes.
    boxes["Decimal"].set_text_contents("255")
    log.clear()
    s.act(boxes["Convert"], "click")
    for name, text in (("Hex", "00 00 00 ff"), ("Binary", x.value_texts(255)[2])):
        expect(f"text-changed:insert of {text!r} in {name!r} on a conversion",
               lambda e: kind(e) == "object:text-changed:insert" and e[2] == name
               and (e[3], e[4], e[5]) == (0, len(text), text))
    expect("text-changed:delete of the Hex box's old text 'Hex' on a conversion",
           lambda e: kind(e) == "object:text-changed:delete" and e[2] == "Hex"
           and (e[3], e[4]) == (0, 3))

    # A dialog comes and takes the activation.
    log.clear()
    s.act(boxes["?"], "click")
    about = s.form(app, x.ABOUT)
    expect("children-changed:add on the app for About",
           lambda e: kind(e) == "object:children-changed:add" and e[1] == "application"
           and e[5] == f"dialog {x.ABOUT!r}")
    expect("window:activate of About",
           lambda e: kind(e) == "window:activate" and e[2] == x.ABOUT)
    expect("window:deactivate of the main window",
           lambda e: kind(e) == "window:deactivate" and e[2] == x.MAIN)

    s.act(harness.find(about, "push button", "Options"), "click")
    options = s.form(app, x.OPTIONS)
    log.clear()
    s.act(harness.find(options, "check box", x.UPPER_CASE), "toggle")
    expect(f"state-changed:checked on {x.UPPER_CASE!r}",
           lambda e: kind(e) == "object:state-changed:checked" and e[2] == x.UPPER_CASE
           and e[3] == 1)

    log.clear()
    s.act(harness.find(options, "push button", "Done!"), "click")
    def removed():
        return [e for e in log.events
                if kind(e) == "object:children-changed:remove" and e[1] == "application"]

    s.check(s.wait_for(lambda: len(removed()) >= 2, 3),
            f"children-changed:remove on the app for Options and About: {removed()}")
    expect("window:activate of the main window once Options and About close",
           lambda e: kind(e) == "window:activate" and e[2] == x.MAIN)

    s.act(harness.find(s.form(app, x.MAIN), "push button", "?"), "click")
    s.act(harness.find(s.form(app, x.ABOUT), "push button", "Keys"), "click")
    tab_list = children(s.form(app, x.KEYS))[0]
    log.clear()
    s.act(children(tab_list)[2], "switch")
    expect("selection-changed on the page tab list",
           lambda e: kind(e) == "object:selection-changed" and e[1] == "page tab list")
    expect("state-changed:selected on 'Scan Codes'",
           lambda e: kind(e) == "object:state-changed:selected" and e[2] == "Scan Codes"
           and e[3] == 1)
    expect("state-changed:selected off on 'Ascii Key Codes'",
           lambda e: kind(e) == "object:state-changed:selected" and e[2] == "Ascii Key Codes"
           and e[3] == 0)
    log.close()


if __name__ == "__main__":
    harness.run(test)
