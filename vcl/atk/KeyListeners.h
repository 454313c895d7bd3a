// Keys offered to assistive technologies before the program acts on them,
// as toolkits offer theirs: a screen reader hears what is typed, and keeps
// the keys of its own commands from the program.
#pragma once

#include <string>

struct _AtkUtilClass;

// One key press or release, in the window system's terms (X on Linux).
struct TAccessibleKey {
    bool Pressed = true;
    unsigned State = 0;   // the modifier mask
    unsigned Keysym = 0;
    std::string Text;     // what it types when printable, else the key's name
    int TextLength = 0;   // bytes of what the key itself typed
    unsigned Keycode = 0; // the hardware key
    unsigned Time = 0;    // milliseconds, the window system's clock
};

// Gives ATK's utility class the listeners' functions; when the types are
// registered.
void InitKeyListeners(_AtkUtilClass* util);

namespace AtkAdapter {

// Offers the key to the technologies listening; true when one of them took
// it, and the program must not act on it.
bool KeyTaken(const TAccessibleKey& key);

} // namespace AtkAdapter
