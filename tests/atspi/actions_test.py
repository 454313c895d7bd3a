"""Each control's action does what the user's click does: Convert converts,
"?" opens About, About's buttons open Options and Keys, a check box's toggle
checks it and runs its handler, Options' Done! closes Options and About, a
page tab's switch shows its page."""

import expected as x
import harness
from harness import children, describe, states, text_of


def test(s):
    app = s.app()
    main = s.form(app, x.MAIN)
    decimal, hex_box = children(main)[0], children(main)[1]

    decimal.set_text_contents("255")
    s.act(harness.find(main, "push button", "Convert"), "click")
    s.check(s.wait_for(lambda: text_of(hex_box) == "00 00 00 ff", 3),
            f"Convert's action: Hex box holds {text_of(hex_box)!r}")

    s.act(harness.find(main, "push button", "?"), "click")
    about = s.form(app, x.ABOUT)
    s.act(harness.find(about, "push button", "Options"), "click")
    options = s.form(app, x.OPTIONS)

    # Toggled twice: checked and back, the Hex box's case following.
    upper = harness.find(options, "check box", x.UPPER_CASE)
    for checked, hex_text in ((True, "00 00 00 FF"), (False, "00 00 00 ff")):
        s.act(upper, "toggle")
        s.check(s.wait_for(lambda: ("checked" in states(upper)) == checked, 3),
                f"{x.UPPER_CASE!r} after toggle: states {sorted(states(upper))}, "
                f"expected checked {checked}")
        s.check(s.wait_for(lambda: text_of(hex_box) == hex_text, 3),
                f"Hex box after toggling {x.UPPER_CASE!r} to {checked}: {text_of(hex_box)!r}, "
                f"expected {hex_text!r}")

    s.act(harness.find(options, "push button", "Done!"), "click")
    s.check(s.form_gone(app, x.OPTIONS), "Options still shows after its Done!")
    s.check(s.form_gone(app, x.ABOUT), "About still shows after Options' Done!")
    s.check(s.wait_for(lambda: "active" in states(s.form(app, x.MAIN)), 3),
            "the main window is not active again after Options' Done!")

    s.act(harness.find(s.form(app, x.MAIN), "push button", "?"), "click")
    s.act(harness.find(s.form(app, x.ABOUT), "push button", "Keys"), "click")
    tab_list = children(s.form(app, x.KEYS))[0]
    tabs = children(tab_list)
    for page in ("Scan Codes", "Win 2", "Ascii Key Codes"):
        tab = tabs[x.PAGES.index(page)]
        s.act(tab, "switch")

        def selected():
            return [t.get_name() for t in tabs if "selected" in states(t)]

        s.check(s.wait_for(lambda: selected() == [page], 3),
                f"after switching to {page!r}, selected tabs are {selected()}")
        s.eq(describe(tab_list.get_selected_child(0)), f"page tab {page!r}",
             f"the tab list's selection after switching to {page!r}")
        first = children(tab)[0]
        s.check({"visible", "showing"} <= states(first),
                f"{describe(first)} on page {page!r} after switching to it: {states(first)}")


if __name__ == "__main__":
    harness.run(test)
