"""What Numora's four windows hold, as an assistive technology should see
them: roles and names by the AT-SPI's spelling, in the order the forms
create their controls (app/Unit1.cpp, reference/Unit2.cpp,
settings/Unit3.cpp, reference/Unit4.cpp, reference/KeyTables.cpp)."""

APP = "Numora 1.0"  # Application->Title
TOOLKIT = "Numora vcl"

MAIN = "Numora 1.0      www.numora.example"  # the caption, padding trimmed
ABOUT = "Numora 1.0  -  About"
OPTIONS = "Numora 1.0  -  Options"
KEYS = "Numora 1.0  -  Keys"

HELP_DESCRIPTION = "Opens About, and from there Options and the key tables"

# A control on a shown form, on show.
SHOWN = {"enabled", "sensitive", "visible", "showing"}

PAGES = ["Ascii Key Codes", "Extended Codes", "Scan Codes", "Win 1", "Win 2"]

# Options' check boxes in creation order, checked as the shipped settings
# "0110." say: StartWithHex, MonospacedFont, HexPairs, HexUpperCase,
# BinaryNibbles.
CHECK_BOXES = [
    ("Startup with Hex edit box selected", False),
    ("Use Monospaced Font in edit boxes", True),
    ("Display Hex as Pairs", True),
    ("Display Hex in Upper Case", False),
    ("Display Binary in Nibbles", False),
]
UPPER_CASE = "Display Hex in Upper Case"
CREATE = "Create a Personalised Numora"

# The conversion's texts with the shipped settings (hex in pairs, binary in
# bytes), as convert/ValueText.cpp makes them.
def value_texts(value):
    hex_digits = f"{value:08x}"
    bits = f"{value:032b}"
    return (str(value), " ".join(hex_digits[i:i + 2] for i in range(0, 8, 2)),
            " ".join(bits[i:i + 8] for i in range(0, 32, 8)))


def node(role, name, states=(), absent=(), actions=None, description=None, children=None):
    """One accessible: states it must have, states it must not have, its
    actions by name (None: not checked), its children (None: not checked)."""
    return {"role": role, "name": name, "states": set(states), "absent": set(absent),
            "actions": actions, "description": description, "children": children}


def edit(name, focused=False):
    return node("text", name, SHOWN | {"editable", "single-line", "focusable"} |
                ({"focused"} if focused else set()),
                absent=set() if focused else {"focused"}, actions=[])


def button(name, focused=False, description=None):
    return node("push button", name, SHOWN | {"focusable"} | ({"focused"} if focused else set()),
                absent={"checkable", "checked"} | (set() if focused else {"focused"}),
                actions=["click"], description=description)


def label(name):
    return node("label", name, SHOWN, absent={"focusable", "focused"}, actions=[])


def check_box(name, checked, focused=False):
    return node("check box", name,
                SHOWN | {"focusable", "checkable"} | ({"checked"} if checked else set())
                | ({"focused"} if focused else set()),
                absent=(set() if checked else {"checked"}) | (set() if focused else {"focused"}),
                actions=["toggle"])


def form(role, name, active, modal, children):
    return node(role, name, SHOWN | ({"active"} if active else set()) | ({"modal"} if modal else set()),
                absent=(set() if active else {"active"}) | (set() if modal else {"modal"}),
                children=children)


def main_form(active=True, focused="Decimal"):
    return form("frame", MAIN, active, False, [
        edit("Decimal", focused == "Decimal"),
        edit("Hex", focused == "Hex"),
        edit("Binary", focused == "Binary"),
        button("Convert", focused == "Convert"),
        button("?", focused == "?", description=HELP_DESCRIPTION),
    ])


def about_form(active=True):
    return form("dialog", ABOUT, active, True, [
        button("Options", focused=active),
        button("Done!"),
        button("Keys"),
        node("panel", "", SHOWN, absent={"focusable"}, children=[
            node("image", "", SHOWN, absent={"focusable"}),
            label("Numora 1.0"),
            label("\u00a9 2004 Numora Software"),
            label("www.numora.example"),
            label("Decimal-Hex-Binary Converter"),
            label("Version 1.0   April 2004"),
            label("Freeware!"),
            label(""), label(""), label(""),
        ]),
    ])


def options_form():
    boxes = [check_box(name, checked, focused=i == 0)
             for i, (name, checked) in enumerate(CHECK_BOXES)]
    return form("dialog", OPTIONS, True, True, [
        node("grouping", "Config Settings", SHOWN, children=boxes + [button("Done!")]),
        node("grouping", "Make Settings Permanent", SHOWN, children=[
            button(CREATE),
            label("Numora is designed to be a self-contained single file program."),
            label("To make the Settings above become permanent, click the"),
            label("button below and a new version of Numora will be created"),
            label("with the default settings you have selected."),
            label("The new version will be saved as;  Numora2.exe"),
        ]),
    ])


# Each Keys page read as a table: its size, what its columns hold, its
# heading, its first row, and cells by (row, column), a cell that spans
# columns answering for each of them.
FOUR = ["Key", "Code"] * 4
NAME_DESCRIPTION = ["Name", "Description"]
WIN2_HEADING = "Keys below only used with GetAsyncKeyState and GetKeyState"
TABLES = {
    "Ascii Key Codes": {
        "rows": 32, "columns": FOUR, "caption": None,
        "first": ["(none)", "0", "Space", "32", "@", "64", "`", "96"],
        "cells": {(1, 0): "Ctrl+A", (1, 1): "1", (1, 2): "!", (1, 3): "33", (6, 2): "&",
                  (28, 0): "Ctrl+\\", (28, 6): "|", (31, 0): "Ctrl+-", (31, 6): "Ctrl+BS",
                  (31, 7): "127"},
        "spans": {},
    },
    "Extended Codes": {
        "rows": 31, "columns": ["Code", "Key", "Ctrl combination"], "caption": None,
        "first": ["8", "Backspace", "Ctrl+H"],
        "cells": {(3, 2): "Ctrl+[", (4, 1): "Ctrl+@", (5, 1): "Shift+Tab  (back tab)",
                  (6, 0): "16-25", (29, 0): "120-131", (30, 1): "Ctrl+PageUp"},
        # Keys with no Ctrl combination run on over its column.
        "spans": {(4, 1): 2, (5, 1): 2, (30, 1): 2},
    },
    "Scan Codes": {
        "rows": 22, "columns": FOUR, "caption": "Scan codes returned by the keyboard hardware",
        "first": ["Esc", "1", "I", "23", "X", "45", "F9", "67"],
        "cells": {(19, 2): "L Shift", (19, 3): "42", (17, 6): "(unused)", (21, 7): "88",
                  (20, 2): "\\"},
        "spans": {},
    },
    "Win 1": {
        "rows": 31, "columns": NAME_DESCRIPTION, "caption": None,
        "first": ["VK_LBUTTON", "Left mouse button"],
        "cells": {(2, 0): "VK_CANCEL", (2, 1): "Control+Break", (29, 0): "VK_NUMPAD0 to 9",
                  (30, 1): "(F1 to F24 keys)  (more on next page!)"},
        "spans": {},
    },
    "Win 2": {
        "rows": 29, "columns": NAME_DESCRIPTION, "caption": None,
        "first": ["VK_NUMLOCK", "Num Lock key"],
        "cells": {(20, 0): "VK_CLEAR", (21, 1): "Reserved for future use", (22, 0): WIN2_HEADING,
                  (28, 0): "VK_RMENU", (28, 1): "Right Alt key"},
        # The sub-heading is a row across both columns.
        "spans": {(22, 0): 2},
    },
}
