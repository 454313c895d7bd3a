"""The boxes' text as an assistive technology reads and writes it: numbers
set into the Decimal box and converted through the Convert button's action,
read back from all three boxes; offsets counted in characters; words,
sentences and lines; where each character is on the screen, and which
character is at a point."""

import time
import warnings

import expected as x
import harness
from harness import children, text_of

HEX = "00 00 00 ff"
# Offset, boundary, which unit (0 at, 1 after, -1 before), the unit's text
# and offsets in HEX; sentences in "1. 2! 3".
UNITS = [
    (4, "WORD_START", 0, ("00 ", 3, 6)),
    (4, "WORD_START", 1, ("00 ", 6, 9)),
    (4, "WORD_START", -1, ("00 ", 0, 3)),
    (2, "WORD_START", 0, ("00 ", 0, 3)),  # a space belongs to the word before
    (10, "WORD_START", 0, ("ff", 9, 11)),
    (11, "WORD_START", 0, ("ff", 9, 11)),  # the end: the last word
    (10, "WORD_START", 1, ("", 11, 11)),
    (0, "WORD_START", -1, ("", 0, 0)),
    (4, "WORD_END", 0, (" 00", 2, 5)),
    (0, "WORD_END", 0, ("00", 0, 2)),
    (4, "CHAR", 0, ("0", 4, 5)),
    (4, "CHAR", 1, (" ", 5, 6)),
    (4, "CHAR", -1, ("0", 3, 4)),
    (4, "LINE_START", 0, (HEX, 0, 11)),
    (4, "LINE_END", 0, (HEX, 0, 11)),
    (4, "LINE_START", 1, ("", 11, 11)),
]
SENTENCES = "1. 2! 3"
SENTENCE_UNITS = [
    (4, "SENTENCE_START", 0, ("2! ", 3, 6)),
    (0, "SENTENCE_START", 1, ("2! ", 3, 6)),
    (6, "SENTENCE_START", 0, ("3", 6, 7)),
    (4, "SENTENCE_END", 0, (" 2!", 2, 5)),
]
# Offset, granularity, the string at it in HEX.
GRANULES = [(4, "WORD", ("00 ", 3, 6)), (9, "WORD", ("ff", 9, 11)), (2, "CHAR", (" ", 2, 3)),
            (5, "LINE", (HEX, 0, 11)), (5, "SENTENCE", (HEX, 0, 11)),
            (5, "PARAGRAPH", (HEX, 0, 11))]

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

    units(s, boxes)
    extents(s, boxes)


def units(s, boxes):
    Atspi = s.Atspi
    decimal, hex_box = boxes[0], boxes[1]
    hex_box.set_text_contents(HEX)

    # The boundary calls are deprecated for new readers; Orca 43 uses them.
    warnings.simplefilter("ignore", DeprecationWarning)

    def read(box, offset, boundary, which):
        kind = getattr(Atspi.TextBoundaryType, boundary)
        get = {0: box.get_text_at_offset, 1: box.get_text_after_offset,
               -1: box.get_text_before_offset}[which]
        got = get(offset, kind)
        return (got.content, got.start_offset, got.end_offset)

    for offset, boundary, which, want in UNITS:
        s.eq(read(hex_box, offset, boundary, which), want,
             f"{boundary} {['before', 'at', 'after'][which + 1]} offset {offset} of {HEX!r}")
    for offset, granularity, want in GRANULES:
        got = hex_box.get_string_at_offset(offset, getattr(Atspi.TextGranularity, granularity))
        s.eq((got.content, got.start_offset, got.end_offset), want,
             f"string of {granularity} at offset {offset} of {HEX!r}")
    decimal.set_text_contents(SENTENCES)
    for offset, boundary, which, want in SENTENCE_UNITS:
        s.eq(read(decimal, offset, boundary, which), want,
             f"{boundary} {['before', 'at', 'after'][which + 1]} offset {offset} of {SENTENCES!r}")


def extents(s, boxes):
    """Each character's cell lies in its box, left of the next, and the
    point at its centre is that character; a range's extents span its
    characters, however far its end is asked."""
    screen = s.Atspi.CoordType.SCREEN
    binary = boxes[2]
    binary.set_text_contents(x.value_texts(255)[2])
    for box in boxes:
        text = text_of(box)
        outer = box.get_extents(screen)
        cells = [box.get_character_extents(i, screen) for i in range(len(text))]
        for i, cell in enumerate(cells):
            inside = (cell.width > 0 and cell.height > 0 and cell.x >= outer.x
                      and cell.y >= outer.y and cell.y + cell.height <= outer.y + outer.height)
            s.check(inside, f"{box.get_name()!r} character {i} at {cell_of(cell)}, "
                            f"outside the box {cell_of(outer)}")
            if i:
                s.eq(cell.x, cells[i - 1].x + cells[i - 1].width,
                     f"{box.get_name()!r} character {i}'s left edge")
            if cell.x + cell.width // 2 < outer.x + outer.width:
                s.eq(box.get_offset_at_point(cell.x + cell.width // 2,
                                             cell.y + cell.height // 2, screen), i,
                     f"{box.get_name()!r} offset at the centre of character {i}")
        s.eq(box.get_offset_at_point(outer.x + 1, outer.y - 5, screen), -1,
             f"{box.get_name()!r} offset at a point above the box")
        start = time.monotonic()
        whole = box.get_range_extents(0, 2 ** 31 - 1, screen)
        took = time.monotonic() - start
        s.check(took < 0.2, f"{box.get_name()!r} range extents to 2^31 - 1 took {took:.3f} s")
        last = cells[-1]
        s.eq(cell_of(whole), (cells[0].x, cells[0].y, last.x + last.width - cells[0].x,
                              cells[0].height), f"{box.get_name()!r} extents of the whole text")
        window = box.get_character_extents(1, s.Atspi.CoordType.WINDOW)
        form = box.get_parent().get_extents(screen)
        s.eq((window.x, window.y), (cells[1].x - form.x, cells[1].y - form.y),
             f"{box.get_name()!r} character 1 in window coordinates")


def cell_of(rect):
    return (rect.x, rect.y, rect.width, rect.height)


if __name__ == "__main__":
    harness.run(test)
