"""An assistive technology's edits are the user's: text set into a box
goes in as text from outside does (first line, trimmed, case, limit) and
makes that box the one Convert reads, as typing in it would; the clipboard
commands work; under a modal dialog the main window's boxes refuse every
edit, and each request whose answer is the program's says False."""

import expected as x
import harness
from harness import children, text_of

# Text set, what the Decimal box then holds.
SET = [("255", "255"), ("", ""), ("   ", "   "), ("\n99", ""), ("12\n34", "12"),
       ("4294967295123", "4294967295")]  # cut to MaxLength 10


def test(s):
    app = s.app()
    main = s.form(app, x.MAIN)
    decimal, hex_box, binary, convert, about_button = children(main)

    for text, want in SET:
        decimal.set_text_contents("old")
        decimal.set_text_contents(text)
        s.eq(text_of(decimal), want, f"Decimal box once {text!r} was set")

    # The user types 10 and Enter in the Hex box; then a reader sets the
    # Decimal box, gives it the focus and runs Convert.
    s.focus_window(x.MAIN)
    s.keys("Tab", "1", "0", "Return")
    s.check(s.wait_for(lambda: text_of(decimal) == "16", 3),
            f"Decimal box after 10 and Enter in Hex: {text_of(decimal)!r}")
    decimal.set_text_contents("255")
    s.check(decimal.grab_focus(), "grab_focus on the Decimal box answered False")
    s.act(convert, "click")
    want = list(x.value_texts(255))
    s.check(s.wait_for(lambda: [text_of(b) for b in (decimal, hex_box, binary)] == want, 3),
            f"after a reader's 255 in Decimal and Convert: "
            f"{[text_of(b) for b in (decimal, hex_box, binary)]}, expected {want}")

    # Copy, cut and paste through the program's clipboard.
    hex_box.set_text_contents("")
    decimal.copy_text(0, 2)
    hex_box.paste_text(0)
    s.check(s.wait_for(lambda: text_of(hex_box) == "25", 3),
            f"Hex box after pasting Decimal's first two characters: {text_of(hex_box)!r}")
    decimal.cut_text(0, 1)
    s.eq(text_of(decimal), "55", "Decimal box after cutting its first character")
    hex_box.paste_text(2)
    s.check(s.wait_for(lambda: text_of(hex_box) == "252", 3),
            f"Hex box after pasting the cut character at its end: {text_of(hex_box)!r}")

    # About is modal: nothing of the main window takes an edit, nor moves.
    s.act(about_button, "click")
    about = s.form(app, x.ABOUT)
    before = [text_of(b) for b in (decimal, hex_box, binary)]
    decimal.set_text_contents("77")
    decimal.insert_text(0, "9", 1)
    decimal.delete_text(0, 1)
    hex_box.cut_text(0, 1)
    hex_box.paste_text(0)
    s.pump(0.3)
    s.eq([text_of(b) for b in (decimal, hex_box, binary)], before,
         "the main window's boxes after edits under About")
    # The bridge itself answers True to every editing request and to an
    # action, whatever the program does; the others tell.
    refused = {
        "grab_focus on Decimal": decimal.grab_focus(),
        "set_caret_offset on Decimal": decimal.set_caret_offset(1),
        "set_selection on Decimal": decimal.set_selection(0, 0, 1),
    }
    s.eq({k: v for k, v in refused.items() if v}, {}, "requests under About answered True")
    convert.do_action(0)
    s.pump(0.3)
    s.eq([text_of(b) for b in (decimal, hex_box, binary)], before,
         "the main window's boxes after Convert's action under About")
    s.act(harness.find(about, "push button", "Done!"), "click")
    s.check(s.form_gone(app, x.ABOUT), "About still shows after its Done!")


if __name__ == "__main__":
    harness.run(test)
