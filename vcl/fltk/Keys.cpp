/*
 * Translates the key and modifiers of the current FLTK event into Windows virtual-key codes and a
 * TShiftState. Letters, digits, keypad digits and function keys are worked out by offset. The
 * remaining keys go through a table, and any key not in it gets 255. ShiftOfEvent reports only
 * Shift, Alt and Ctrl, so Meta shows up only as a key of its own.
 */
#include "vcl/fltk/Keys.h"

#include <FL/Fl.H>

WORD VirtualKeyOfEvent() {
    int key = Fl::event_key();
    // FLTK reports letter keys in lower case, while their virtual-key codes are the upper-case
    // letters: 'q' gives 'Q'.
    if (key >= 'a' && key <= 'z') {
        return static_cast<WORD>(key - 'a' + 'A');
    }
    // Digit keys have virtual-key codes equal to their characters.
    if (key >= '0' && key <= '9') {
        return static_cast<WORD>(key);
    }
    // FL_KP + '7' gives VK_NUMPAD0 + 7.
    if (key >= FL_KP + '0' && key <= FL_KP + '9') {
        return static_cast<WORD>(VK_NUMPAD0 + key - (FL_KP + '0'));
    }
    // FL_F + 1 is F1, so FL_F itself is excluded: FL_F + 3 gives VK_F1 + 2, which is VK_F3.
    if (key > FL_F && key <= FL_F_Last) {
        return static_cast<WORD>(VK_F1 + key - FL_F - 1);
    }
    switch (key) {
    case FL_Enter:
    // Both Enter keys give the same code, so the two can't be told apart afterwards.
    case FL_KP_Enter:
        return VK_RETURN;
    case FL_BackSpace:
        return VK_BACK;
    case FL_Tab:
        return VK_TAB;
    case FL_Escape:
        return VK_ESCAPE;
    case ' ':
        return VK_SPACE;
    case FL_Delete:
        return VK_DELETE;
    case FL_Insert:
        return VK_INSERT;
    case FL_Home:
        return VK_HOME;
    case FL_End:
        return VK_END;
    case FL_Page_Up:
        return VK_PRIOR;
    case FL_Page_Down:
        return VK_NEXT;
    case FL_Left:
        return VK_LEFT;
    case FL_Up:
        return VK_UP;
    case FL_Right:
        return VK_RIGHT;
    case FL_Down:
        return VK_DOWN;
    case FL_Shift_L:
    case FL_Shift_R:
        return VK_SHIFT;
    case FL_Control_L:
    case FL_Control_R:
        return VK_CONTROL;
    case FL_Alt_L:
    case FL_Alt_R:
        return VK_MENU;
    case FL_Meta_L:
        return VK_LWIN;
    case FL_Meta_R:
        return VK_RWIN;
    case FL_Menu:
        return VK_APPS;
    case FL_Caps_Lock:
        return VK_CAPITAL;
    case FL_Num_Lock:
        return VK_NUMLOCK;
    case FL_Scroll_Lock:
        return VK_SCROLL;
    case FL_Pause:
        return VK_PAUSE;
    case FL_KP + '*':
        return VK_MULTIPLY;
    case FL_KP + '+':
        return VK_ADD;
    case FL_KP + '-':
        return VK_SUBTRACT;
    case FL_KP + '.':
        return VK_DECIMAL;
    case FL_KP + '/':
        return VK_DIVIDE;
    case ';':
        return 186;
    case '=':
        return 187;
    case ',':
        return 188;
    case '-':
        return 189;
    case '.':
        return 190;
    case '/':
        return 191;
    case '`':
        return 192;
    case '[':
        return 219;
    case '\\':
        return 220;
    case ']':
        return 221;
    case '\'':
        return 222;
    default:
        // A key without a code of its own still reaches the handler.
        return 255;
    }
}

TShiftState ShiftOfEvent() {
    TShiftState shift;
    // Each modifier is tested on its own, so Ctrl+Shift yields ssShift | ssCtrl.
    if (Fl::event_state(FL_SHIFT)) {
        shift.Flags |= ssShift;
    }
    if (Fl::event_state(FL_ALT)) {
        shift.Flags |= ssAlt;
    }
    if (Fl::event_state(FL_CTRL)) {
        shift.Flags |= ssCtrl;
    }
    return shift;
}
