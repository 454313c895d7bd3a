// Basic types of the class library: objects, events, key codes, points.
#pragma once

#include <cstdint>
#include <functional>

using WORD = std::uint16_t;

class TObject {
  public:
    virtual ~TObject() = default;
};

enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
struct TShiftState {
    unsigned Flags = 0;
    bool Contains(TShiftFlag flag) const { return (Flags & flag) != 0; }
};

// What closing a form does, as its OnClose leaves it: caHide (the default)
// hides the form, caNone keeps it open.
enum TCloseAction { caNone, caHide };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

struct TPoint {
    int X = 0;
    int Y = 0;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Windows virtual-key codes, as key handlers see them.
inline constexpr WORD VK_BACK = 8;
inline constexpr WORD VK_TAB = 9;
inline constexpr WORD VK_RETURN = 13;
inline constexpr WORD VK_SHIFT = 16;
inline constexpr WORD VK_CONTROL = 17;
inline constexpr WORD VK_MENU = 18;
inline constexpr WORD VK_PAUSE = 19;
inline constexpr WORD VK_CAPITAL = 20;
inline constexpr WORD VK_ESCAPE = 27;
inline constexpr WORD VK_SPACE = 32;
inline constexpr WORD VK_PRIOR = 33;
inline constexpr WORD VK_NEXT = 34;
inline constexpr WORD VK_END = 35;
inline constexpr WORD VK_HOME = 36;
inline constexpr WORD VK_LEFT = 37;
inline constexpr WORD VK_UP = 38;
inline constexpr WORD VK_RIGHT = 39;
inline constexpr WORD VK_DOWN = 40;
inline constexpr WORD VK_INSERT = 45;
inline constexpr WORD VK_DELETE = 46;
inline constexpr WORD VK_LWIN = 91;
inline constexpr WORD VK_RWIN = 92;
inline constexpr WORD VK_APPS = 93;
inline constexpr WORD VK_NUMPAD0 = 96;
inline constexpr WORD VK_MULTIPLY = 106;
inline constexpr WORD VK_ADD = 107;
inline constexpr WORD VK_SUBTRACT = 109;
inline constexpr WORD VK_DECIMAL = 110;
inline constexpr WORD VK_DIVIDE = 111;
inline constexpr WORD VK_F1 = 112;
inline constexpr WORD VK_F4 = 115;
inline constexpr WORD VK_F10 = 121;
inline constexpr WORD VK_F24 = 135;
// The key that text from an input method comes with, rather than a key of
// its own.
inline constexpr WORD VK_PROCESSKEY = 229;
inline constexpr WORD VK_NUMLOCK = 144;
inline constexpr WORD VK_SCROLL = 145;
