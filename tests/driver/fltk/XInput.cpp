#include "tests/driver/fltk/XInput.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <vector>

namespace {

KeySym KeysymForChar(char c) {
    switch (c) {
    case ' ':
        return XK_space;
    case '\n':
        return XK_Return;
    default:
        break;
    }
    char name[2] = {c, 0};
    KeySym keysym = XStringToKeysym(name);
    if (keysym == NoSymbol) {
        // Punctuation goes by its Latin-1 code, which is its keysym.
        keysym = static_cast<unsigned char>(c);
    }
    return keysym;
}

} // namespace

void TXInput::MovePointer(int x, int y) {
    XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
    XSync(display_, False);
}

void TXInput::Button(int button, bool press) {
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), press ? True : False,
                         CurrentTime);
    XSync(display_, False);
}

bool TXInput::Key(const std::string& keyName, const std::string& modifiers) {
    KeySym keysym = XStringToKeysym(keyName.c_str());
    if (keysym == NoSymbol && keyName.size() == 1) {
        keysym = KeysymForChar(keyName[0]);
    }
    if (keysym == NoSymbol) {
        return false;
    }
    bool needsShift = false;
    unsigned code = KeycodeFor(keysym, needsShift);
    if (code == 0) {
        return false;
    }
    std::vector<unsigned> held;
    auto hold = [&](const char* name, KeySym sym) {
        if (modifiers.find(name) != std::string::npos) {
            held.push_back(XKeysymToKeycode(display_, sym));
        }
    };
    hold("ctrl", XK_Control_L);
    hold("alt", XK_Alt_L);
    if (needsShift && modifiers.find("shift") == std::string::npos) {
        held.push_back(XKeysymToKeycode(display_, XK_Shift_L));
    }
    hold("shift", XK_Shift_L);
    for (unsigned h : held) {
        SendKey(h, true);
    }
    SendKey(code, true);
    SendKey(code, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        SendKey(*it, false);
    }
    return true;
}

bool TXInput::Type(const std::string& text) {
    for (char c : text) {
        bool needsShift = false;
        unsigned code = KeycodeFor(KeysymForChar(c), needsShift);
        if (code == 0) {
            return false;
        }
        unsigned shift = XKeysymToKeycode(display_, XK_Shift_L);
        if (needsShift) {
            SendKey(shift, true);
        }
        SendKey(code, true);
        SendKey(code, false);
        if (needsShift) {
            SendKey(shift, false);
        }
    }
    return true;
}

unsigned TXInput::KeycodeFor(KeySym keysym, bool& needsShift) {
    KeyCode code = XKeysymToKeycode(display_, keysym);
    needsShift = false;
    if (code != 0 && XkbKeycodeToKeysym(display_, code, 0, 0) != keysym &&
        XkbKeycodeToKeysym(display_, code, 0, 1) == keysym) {
        needsShift = true;
    }
    return code;
}

void TXInput::SendKey(unsigned keycode, bool press) {
    XTestFakeKeyEvent(display_, keycode, press ? True : False, CurrentTime);
    XSync(display_, False);
}
