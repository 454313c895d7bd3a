"""The tree an assistive technology reads of each of Numora's windows: roles,
names, states, actions and the order of every control, the dialogs opened
through their buttons' actions as a screen-reader user would."""

import expected as x
import harness
from harness import children, describe, states


def keys_form():
    """The Keys dialog's page tabs, the first on show; their pages' controls
    are checked apart (they come from the key tables)."""
    tabs = [x.node("page tab", name, x.SHOWN | {"selectable"} | ({"selected"} if i == 0 else set()),
                   absent=set() if i == 0 else {"selected"}, actions=["switch"])
            for i, name in enumerate(x.PAGES)]
    return x.form("dialog", x.KEYS, True, True, [
        x.node("page tab list", "", x.SHOWN | {"focusable", "focused"}, children=tabs)])


def check_pages(s, tab_list):
    """Each page holds its heading (a label), if it has one, its table and
    its separator lines (panels); only the page on show shows them. The
    tables are read in keys_test.py."""
    for i, tab in enumerate(children(tab_list)):
        name = tab.get_name()
        controls = children(tab)
        roles = [c.get_role_name() for c in controls]
        heading = x.TABLES[name]["caption"]
        want = (["label"] if heading else []) + ["table"]
        s.eq(roles[:len(want)], want, f"page {name!r}: its first children")
        s.check(all(r == "panel" for r in roles[len(want):]),
                f"page {name!r}: children {roles}, expected panels after its table")
        if heading:
            s.eq(controls[0].get_name(), heading, f"page {name!r}: its heading")
        on_show = i == 0
        for control in controls:
            have = states(control)
            if on_show:
                s.check(x.SHOWN <= have, f"{describe(control)} on the page on show has {have}")
            else:
                s.check(not have & {"visible", "showing"},
                        f"{describe(control)} on page {name!r}, not on show, has {have}")
    s.eq(tab_list.get_n_selected_children(), 1, "page tabs selected")
    s.eq(describe(tab_list.get_selected_child(0)), "page tab 'Ascii Key Codes'", "selected page")


def test(s):
    app = s.app()
    s.eq(app.get_role_name(), "application", "the app's role")
    s.eq(app.get_name(), x.APP, "the app's name")
    s.eq(app.get_toolkit_name(), x.TOOLKIT, "the toolkit's name")

    def forms():
        return sorted(describe(f) for f in s.forms(app))

    def form(name):
        return lambda: next((f for f in s.forms(app) if f.get_name() == name), None)

    s.expect_tree(form(x.MAIN), x.main_form())
    s.eq(forms(), [f"frame {x.MAIN!r}"], "the app's children at start")
    main = form(x.MAIN)()
    edit_interfaces = set(children(main)[0].get_interfaces())
    s.check({"Text", "EditableText", "Component"} <= edit_interfaces,
            f"the Decimal box's interfaces: {sorted(edit_interfaces)}")

    # The boxes keep their names whatever they hold.
    decimal = children(main)[0]
    decimal.set_text_contents("4660")
    s.act(children(main)[3], "click")
    hex_box = children(main)[1]
    s.check(s.wait_for(lambda: harness.text_of(hex_box) == "00 00 12 34", 3),
            f"Hex box after converting 4660: {harness.text_of(hex_box)!r}")
    s.expect_tree(form(x.MAIN), x.main_form())

    s.act(harness.find(main, "push button", "?"), "click")
    s.expect_tree(form(x.ABOUT), x.about_form())
    s.expect_tree(form(x.MAIN), x.main_form(active=False, focused=None))
    s.eq(forms(), sorted([f"frame {x.MAIN!r}", f"dialog {x.ABOUT!r}"]), "forms with About open")

    s.act(harness.find(form(x.ABOUT)(), "push button", "Options"), "click")
    s.expect_tree(form(x.OPTIONS), x.options_form())
    s.expect_tree(form(x.ABOUT), x.about_form(active=False))

    s.act(harness.find(form(x.OPTIONS)(), "push button", "Done!"), "click")
    s.check(s.form_gone(app, x.OPTIONS) and s.form_gone(app, x.ABOUT),
            f"Options' Done! left {forms()}")

    s.act(harness.find(form(x.MAIN)(), "push button", "?"), "click")
    s.act(harness.find(s.form(app, x.ABOUT), "push button", "Keys"), "click")
    if s.expect_tree(form(x.KEYS), keys_form()):
        check_pages(s, children(form(x.KEYS)())[0])
    s.expect_tree(form(x.ABOUT), x.about_form(active=False))


if __name__ == "__main__":
    harness.run(test)
