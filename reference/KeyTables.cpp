#include "reference/KeyTables.h"

#include <array>
#include <string>
#include <string_view>

namespace {

// Four-entry rows ("Ascii Key Codes", "Scan Codes"): key in 8, code in 3,
// entries 5 apart, 59 characters. The separator lines are placed in the gaps
// this layout leaves, so its widths must not change on their own.
constexpr std::size_t kEntryKeyWidth = 8;
constexpr std::size_t kEntryCodeWidth = 3;
constexpr std::string_view kEntryGap = "     ";

// Code-and-key rows ("Extended Codes") and name-and-description rows ("Win 1",
// "Win 2").
constexpr std::size_t kExtendedCodeWidth = 9;
constexpr std::size_t kExtendedKeyWidth = 12;
constexpr std::size_t kWinNameWidth = 16;

constexpr int kRowStep = 15;

std::string PadRight(std::string_view text, std::size_t width) {
    std::string padded(text);
    if (padded.size() < width) {
        padded.append(width - padded.size(), ' ');
    }
    return padded;
}

std::string PadLeft(std::string_view text, std::size_t width) {
    std::string padded;
    if (text.size() < width) {
        padded.assign(width - text.size(), ' ');
    }
    padded.append(text);
    return padded;
}

struct KeyEntry {
    std::string Key;
    int Code;
};

const std::vector<std::string> kFourEntryColumns = {"Key", "Code", "Key", "Code",
                                                     "Key", "Code", "Key", "Code"};

// Adds a row, its entries in columns of their own.
void AddFourEntryRow(TReferencePage& page, int left, int top,
                     const std::array<KeyEntry, 4>& entries) {
    const int row = static_cast<int>(page.Rows.size());
    std::string text;
    int column = 0;
    for (const KeyEntry& entry : entries) {
        if (!text.empty()) {
            text.append(kEntryGap);
        }
        page.Cells.push_back({row, column++, 1, text.size(), entry.Key.size()});
        text += PadRight(entry.Key, kEntryKeyWidth);
        std::string code = std::to_string(entry.Code);
        text += PadLeft(code, kEntryCodeWidth);
        page.Cells.push_back({row, column++, 1, text.size() - code.size(), code.size()});
    }
    page.Rows.push_back({left, top, text});
}

std::string AsciiKeyText(int code) {
    if (code == 0) {
        return "(none)";
    }
    if (code <= 26) {
        return std::string("Ctrl+") + static_cast<char>('A' + code - 1);
    }
    switch (code) {
    case 27:
        return "Ctrl+[";
    case 28:
        return "Ctrl+\\";
    case 29:
        return "Ctrl+]";
    case 30:
        return "Ctrl+^";
    case 31:
        return "Ctrl+-";
    case 32:
        return "Space";
    case 127:
        return "Ctrl+BS";
    default:
        return std::string(1, static_cast<char>(code));
    }
}

TReferencePage AsciiPage() {
    TReferencePage page{"Ascii Key Codes", {}, {}, kFourEntryColumns, {}, -1};
    for (int r = 0; r < 32; ++r) {
        std::array<KeyEntry, 4> entries;
        for (int column = 0; column < 4; ++column) {
            int code = r + 32 * column;
            entries[column] = {AsciiKeyText(code), code};
        }
        AddFourEntryRow(page, 5, 5 + kRowStep * r, entries);
    }
    for (int left : {100, 210, 320}) {
        page.Lines.push_back({left, 5, 2, 481});
    }
    return page;
}

// Scan code set 1, by code from 1 to 88.
constexpr std::array<std::string_view, 88> kScanKeys = {
    "Esc",   "1",    "2",        "3",        "4",        "5",       "6",       "7",       "8",
    "9",     "0",    "-",        "=",        "BS",       "Tab",     "Q",       "W",       "E",
    "R",     "T",    "Y",        "U",        "I",        "O",       "P",       "[",       "]",
    "Enter", "Ctrl", "A",        "S",        "D",        "F",       "G",       "H",       "J",
    "K",     "L",    ";",        "'",        "`",        "L Shift", "\\",      "Z",       "X",
    "C",     "V",    "B",        "N",        "M",        ",",       ".",       "/",       "R Shift",
    "KP*",   "Alt",  "Space",    "CapsLock", "F1",       "F2",      "F3",      "F4",      "F5",
    "F6",    "F7",   "F8",       "F9",       "F10",      "NumLock", "ScrLock", "Home",    "UpArrow",
    "PgUp",  "KP-",  "L Arrow",  "KP5",      "R Arrow",  "KP+",     "End",     "DnArrow", "PgDn",
    "Ins",   "Del",  "(unused)", "(unused)", "(unused)", "F11",     "F12",
};

TReferencePage ScanPage() {
    TReferencePage page{"Scan Codes", {}, {}, kFourEntryColumns, {}, 0};
    page.Rows.push_back({5, 5, "Scan codes returned by the keyboard hardware"});
    // Four columns of 22 codes each, read down the columns.
    for (int r = 0; r < 22; ++r) {
        std::array<KeyEntry, 4> entries;
        for (int column = 0; column < 4; ++column) {
            int code = r + 1 + 22 * column;
            entries[column] = {std::string(kScanKeys[code - 1]), code};
        }
        AddFourEntryRow(page, 5, 35 + kRowStep * r, entries);
    }
    for (int left : {97, 210, 322}) {
        page.Lines.push_back({left, 35, 2, 330});
    }
    return page;
}

struct ExtendedEntry {
    int Top;
    std::string_view Code;
    std::string_view Key;
    std::string_view Ctrl; // only the four plain keys at the top have one
};

// The groups are not evenly spaced: each horizontal line takes 5 pixels.
constexpr std::array<ExtendedEntry, 31> kExtendedKeys = {{
    {0, "8", "Backspace", "Ctrl+H"},
    {15, "9", "Tab", "Ctrl+I"},
    {30, "13", "Enter", "Ctrl+M"},
    {45, "27", "Escape", "Ctrl+["},
    {65, "3", "Ctrl+@", ""},
    {80, "15", "Shift+Tab  (back tab)", ""},
    {95, "16-25", "Alt+Q to Alt+P (top row of letters)", ""},
    {110, "30-38", "Alt+A to Alt+L (middle row of letters)", ""},
    {125, "44-50", "Alt+Z to Alt+M (bottom row of letters)", ""},
    {140, "59-68", "F1 to F10", ""},
    {160, "82", "Insert", ""},
    {175, "83", "Delete", ""},
    {190, "71", "Home", ""},
    {205, "79", "End", ""},
    {220, "73", "PageUp", ""},
    {235, "81", "PageDown", ""},
    {255, "75", "LeftArrow", ""},
    {270, "77", "RightArrow", ""},
    {285, "72", "UpArrow", ""},
    {300, "80", "DownArrow", ""},
    {320, "84-93", "Shift+F1 to Shift+F10", ""},
    {335, "94-103", "Ctrl+F1 to Ctrl+F10", ""},
    {350, "104-113", "Alt+F1 to Alt+F10", ""},
    {365, "114", "Ctrl+PrintScreen", ""},
    {380, "115", "Ctrl+LeftArrow", ""},
    {395, "116", "Ctrl+RightArrow", ""},
    {410, "117", "Ctrl+End", ""},
    {425, "118", "Ctrl+PageDown", ""},
    {440, "119", "Ctrl+Home", ""},
    {455, "120-131", "Alt+1 to Alt+= (top row of keys)", ""},
    {470, "132", "Ctrl+PageUp", ""},
}};

TReferencePage ExtendedPage() {
    TReferencePage page{"Extended Codes", {}, {}, {"Code", "Key", "Ctrl combination"}, {}, -1};
    for (const ExtendedEntry& entry : kExtendedKeys) {
        const int row = static_cast<int>(page.Rows.size());
        std::string text = PadRight(entry.Code, kExtendedCodeWidth);
        page.Cells.push_back({row, 0, 1, 0, entry.Code.size()});
        // A key without a Ctrl combination runs on over that column.
        page.Cells.push_back({row, 1, entry.Ctrl.empty() ? 2 : 1, text.size(), entry.Key.size()});
        if (entry.Ctrl.empty()) {
            text.append(entry.Key);
        } else {
            text += PadRight(entry.Key, kExtendedKeyWidth);
            page.Cells.push_back({row, 2, 1, text.size(), entry.Ctrl.size()});
            text.append(entry.Ctrl);
        }
        page.Rows.push_back({10, entry.Top, text});
    }
    for (int top : {61, 156, 251, 316}) {
        page.Lines.push_back({1, top, 426, 2});
    }
    return page;
}

struct WinKey {
    std::string_view Name;
    std::string_view Description;
};

constexpr std::array<WinKey, 31> kWin1Keys = {{
    {"VK_LBUTTON", "Left mouse button"},
    {"VK_RBUTTON", "Right mouse button"},
    {"VK_CANCEL", "Control+Break"},
    {"VK_MBUTTON", "Middle mouse button"},
    {"VK_BACK", "Backspace key"},
    {"VK_TAB", "Tab key"},
    {"VK_RETURN", "Enter key"},
    {"VK_SHIFT", "Shift key"},
    {"VK_CONTROL", "Ctrl key"},
    {"VK_MENU", "Alt key"},
    {"VK_PAUSE", "Pause key"},
    {"VK_CAPITAL", "Caps Lock key"},
    {"VK_ESCAPE", "Esc key"},
    {"VK_SPACE", "Space bar"},
    {"VK_PRIOR", "Page Up key"},
    {"VK_NEXT", "Page Down key"},
    {"VK_END", "End key"},
    {"VK_HOME", "Home key"},
    {"VK_LEFT", "Left Arrow key"},
    {"VK_RIGHT", "Right Arrow key"},
    {"VK_UP", "Up Arrow key"},
    {"VK_DOWN", "Down Arrow key"},
    {"VK_SELECT", "Select key"},
    {"VK_PRINT", "Print key (keyboard-specific)"},
    {"VK_EXECUTE", "Execute key"},
    {"VK_SNAPSHOT", "Print Screen key"},
    {"VK_INSERT", "Insert key"},
    {"VK_DELETE", "Delete key"},
    {"VK_HELP", "Help key"},
    {"VK_NUMPAD0 to 9", "(numeric keypad)"},
    {"VK_F1 to 24", "(F1 to F24 keys)  (more on next page!)"},
}};

constexpr std::array<WinKey, 22> kWin2Keys = {{
    {"VK_NUMLOCK", "Num Lock key"},
    {"VK_SCROLL", "Scroll Lock key"},
    {"VK_LWIN", "Left Windows key (Microsoft keyboard)"},
    {"VK_RWIN", "Right Windows key (Microsoft keyboard)"},
    {"VK_APPS", "Applications key (Microsoft keyboard)"},
    {"VK_MULTIPLY", "Multiply key (numeric keypad)"},
    {"VK_ADD", "Add key (numeric keypad)"},
    {"VK_SEPARATOR", "Separator key (numeric keypad)"},
    {"VK_SUBTRACT", "Subtract key (numeric keypad)"},
    {"VK_DECIMAL", "Decimal key (numeric keypad)"},
    {"VK_DIVIDE", "Divide key (numeric keypad)"},
    {"VK_PROCESSKEY", "Process key"},
    {"VK_ATTN", "Attn key"},
    {"VK_CRSEL", "CrSel key"},
    {"VK_EXSEL", "ExSel key"},
    {"VK_EREOF", "Erase EOF key"},
    {"VK_PLAY", "Play key"},
    {"VK_ZOOM", "Zoom key"},
    {"VK_PA1", "PA1 key"},
    {"VK_OEM_CLEAR", "Clear key"},
    {"VK_CLEAR", "Clear key"},
    {"VK_NONAME", "Reserved for future use"},
}};

// Left/right modifier keys, listed under their own sub-heading.
constexpr std::array<WinKey, 6> kWin2KeyStateKeys = {{
    {"VK_LSHIFT", "Left Shift key"},
    {"VK_RSHIFT", "Right Shift key"},
    {"VK_LCONTROL", "Left Ctrl key"},
    {"VK_RCONTROL", "Right Ctrl key"},
    {"VK_LMENU", "Left Alt key"},
    {"VK_RMENU", "Right Alt key"},
}};

const std::vector<std::string> kWinColumns = {"Name", "Description"};

void AddWinRow(TReferencePage& page, const WinKey& key, int top) {
    const int row = static_cast<int>(page.Rows.size());
    std::string text = PadRight(key.Name, kWinNameWidth);
    page.Cells.push_back({row, 0, 1, 0, key.Name.size()});
    page.Cells.push_back({row, 1, 1, text.size(), key.Description.size()});
    text.append(key.Description);
    page.Rows.push_back({10, top, text});
}

TReferencePage Win1Page() {
    TReferencePage page{"Win 1", {}, {}, kWinColumns, {}, -1};
    int top = 5;
    for (const WinKey& key : kWin1Keys) {
        AddWinRow(page, key, top);
        top += kRowStep;
    }
    return page;
}

TReferencePage Win2Page() {
    TReferencePage page{"Win 2", {}, {}, kWinColumns, {}, -1};
    int top = 5;
    for (const WinKey& key : kWin2Keys) {
        AddWinRow(page, key, top);
        top += kRowStep;
    }
    // The sub-heading is a row of the table across both columns, so the rows
    // under it read after it.
    const std::string subHeading = "Keys below only used with GetAsyncKeyState and GetKeyState";
    page.Cells.push_back({static_cast<int>(page.Rows.size()), 0, 2, 0, subHeading.size()});
    page.Rows.push_back({10, 350, subHeading});
    top = 370;
    for (const WinKey& key : kWin2KeyStateKeys) {
        AddWinRow(page, key, top);
        top += kRowStep;
    }
    return page;
}

} // namespace

const std::vector<TReferencePage>& ReferencePages() {
    static const std::vector<TReferencePage> pages = {AsciiPage(), ExtendedPage(), ScanPage(),
                                                      Win1Page(), Win2Page()};
    return pages;
}
