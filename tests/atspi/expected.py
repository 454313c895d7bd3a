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
