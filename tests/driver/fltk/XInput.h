// Real input through XTest on a connection of the test's own.
#pragma once

#include <X11/Xlib.h>

#include <string>

class TXInput {
  public:
    explicit TXInput(Display* display) : display_(display) {}
    void MovePointer(int x, int y);
    void Button(int button, bool press);
    // A key by keysym name or character, with "ctrl", "alt", "shift" held.
    bool Key(const std::string& keyName, const std::string& modifiers);
    // Printable ASCII text, key by key.
    bool Type(const std::string& text);

  private:
    unsigned KeycodeFor(KeySym keysym, bool& needsShift);
    void SendKey(unsigned keycode, bool press);
    Display* display_;
};
