"""The boxes' text as an assistive technology reads and writes it: numbers
set into the Decimal box and converted through the Convert button's action,
read back from all three boxes; offsets counted in characters."""

import expected as x
import harness
from harness import children, text_of

# Decimal text set, the value the conversion reads from it.
CONVERSIONS = [
    ("255", 255),
    ("4294967295", 4294967295),
    ("0", 0),
    ("4294967296", 4294967295),  # clamped
    ("1\u00bd2", 12),  # the non-digit is skipped
]


def test(s):
    app = s.app()
    main = s.form(app, x.MAIN)
    boxes = children(main)[:3]
    convert = children(main)[3]
    s.eq([text_of(b) for b in boxes], ["Decimal", "Hex", "Binary"], "the boxes' texts at start")

    for text, value in CONVERSIONS:
        boxes[0].set_text_contents(text)
        s.eq(text_of(boxes[0]), text, f"Decimal box once {text!r} was set")
        s.act(convert, "click")
        want = list(x.value_texts(value))
        got = s.wait_for(lambda: [text_of(b) for b in boxes] == want, 3)
        s.check(got, f"boxes after converting {text!r}: {[text_of(b) for b in boxes]}, "
                     f"expected {want}")
        s.eq([b.get_name() for b in boxes], ["Decimal", "Hex", "Binary"],
             f"the boxes' names after converting {text!r}")
    # A box's text is one run of attributes: a screen reader reads the text
    # run by run (Orca reads nothing of a box whose run at 0 is empty).
    for b in boxes:
        run = b.get_attribute_run(0, False)
        s.eq((run.start_offset, run.end_offset), (0, b.get_character_count()),
             f"the attribute run at offset 0 of {b.get_name()!r}")

    # Offsets and counts are characters, not bytes.
    binary = boxes[2]
    binary.set_text_contents("10\u00bd01")
    s.eq(binary.get_character_count(), 5, "characters in '10\u00bd01'")
    s.eq(binary.get_text(2, 3), "\u00bd", "character 2 of '10\u00bd01'")
    s.eq(binary.get_text(3, 5), "01", "characters 3 to 5 of '10\u00bd01'")
    s.eq(binary.get_character_at_offset(2), ord("\u00bd"), "character at offset 2")
    # The length of what is inserted is in bytes, as in ATK.
    binary.insert_text(3, "\u00e9", len("\u00e9".encode()))
    s.eq(text_of(binary), "10\u00bd\u00e901", "after inserting '\u00e9' at offset 3")
    binary.delete_text(2, 4)
    s.eq(text_of(binary), "1001", "after deleting characters 2 to 4")


if __name__ == "__main__":
    harness.run(test)
