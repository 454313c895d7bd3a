// Colours, fonts and key codes shared by the widgets.
#include "vcl/fltk/FltkWidget.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <thread>

#include <cstring>
#include <map>

// Maps the five system colours in the switch to fixed RGB values. Any other value is read as
// packed red in the low byte, green in the next and blue in the third, so 0x00FF8040 gives red
// 0x40, green 0x80 and blue 0xFF. The top byte is dropped.
Fl_Color ToFlColor(TColor color) {
    switch (color) {
    case clBtnFace:
        return fl_rgb_color(212, 208, 200);
    case clWindow:
        return fl_rgb_color(255, 255, 255);
    case clWindowText:
        return fl_rgb_color(0, 0, 0);
    case clBtnShadow:
        return fl_rgb_color(128, 128, 128);
    case clBtnHighlight:
        return fl_rgb_color(255, 255, 255);
    default:
        break;
    }
    auto value = static_cast<std::uint32_t>(color);
    return fl_rgb_color(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

// Gives each distinct style-and-name pair one FLTK font slot for the life of the process. Slots
// are handed out from FL_FREE_FONT upward in the order pairs are first asked for, and later calls
// with the same pair return the same slot. Style bits other than bold and italic do not change the
// result.
Fl_Font ToFlFont(const std::string& name, unsigned style) {
    static std::map<std::string, Fl_Font> registered;
    static int next = FL_FREE_FONT;
    // The first character of an FLTK font name is its style: a space for
    // regular, B bold, I italic, P bold italic. A name is never read as
    // carrying a style of its own.
    char prefix = ' ';
    if ((style & fsBold) && (style & fsItalic)) {
        prefix = 'P';
    } else if (style & fsBold) {
        prefix = 'B';
    } else if (style & fsItalic) {
        prefix = 'I';
    }
    // The prefixed name is both the map key and the name FLTK is given, so bold "Sans" becomes
    // "BSans" and regular "Sans" becomes " Sans", two separate slots.
    std::string key = prefix + name;
    auto found = registered.find(key);
    if (found != registered.end()) {
        return found->second;
    }
    // Each new pair takes the next slot and one strdup'd copy of the key, which this code never
    // frees.
    Fl_Font font = static_cast<Fl_Font>(next++);
    Fl::set_font(font, strdup(key.c_str())); // FLTK keeps the pointer
    registered.emplace(key, font);
    return font;
}

// Adds the alias to fontconfig's current configuration once per process. The flag is set before
// the work, so a second call returns at once.
void EnsureClassicFontAliases() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    // Without this fontconfig falls back to a much wider face for the
    // classic dialog font; Liberation Sans keeps the laid-out widths.
    static const char kAliases[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>MS Sans Serif</family>
    <prefer><family>Liberation Sans</family></prefer>
  </alias>
</fontconfig>)";
    FcInit();
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(), reinterpret_cast<const FcChar8*>(kAliases),
                                   FcFalse);
}

// Turns the key of the current FLTK event into a virtual key code, so it only means something
// while an event is handled. FLTK reports letter keys in lower case, so 'q' (113) becomes 113 - 97
// + 65 = 81, the code of 'Q'. Digits keep their character codes.
WORD VirtualKeyOfEvent() {
    int key = Fl::event_key();
    if (key >= 'a' && key <= 'z') {
        return static_cast<WORD>(key - 'a' + 'A');
    }
    if (key >= '0' && key <= '9') {
        return static_cast<WORD>(key);
    }
    // Keypad digits count up from VK_NUMPAD0: FL_KP + '7' gives VK_NUMPAD0 + 7.
    if (key >= FL_KP + '0' && key <= FL_KP + '9') {
        return static_cast<WORD>(VK_NUMPAD0 + key - (FL_KP + '0'));
    }
    // FL_F itself is excluded because FL_F + n is function key n, so FL_F + 1 gives VK_F1 and FL_F
    // + 12 gives VK_F1 + 11.
    if (key > FL_F && key <= FL_F_Last) {
        return static_cast<WORD>(VK_F1 + key - FL_F - 1);
    }
    switch (key) {
    case FL_Enter:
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
    // Punctuation characters map to fixed numeric codes; characters not listed here, such as '!',
    // fall to the default.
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

// Only Shift, Alt and Ctrl are carried over. Fl::event_state(mask) is nonzero when any bit of the
// mask is held, so either Shift key sets ssShift.
TShiftState ShiftOfEvent() {
    TShiftState shift;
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

bool IsEnterKey() {
    return Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter;
}

// Reads up to 4096 32-bit items of the named property, asking for the given type; anything beyond
// that is ignored. A failed call, an absent property or one of another format gives an empty
// vector. Xlib hands 32-bit items back as an array of long, which is why they are copied as longs.
std::vector<long> WindowProperty32(unsigned long window, const char* property, unsigned long type) {
    std::vector<long> values;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(fl_display, window, XInternAtom(fl_display, property, False), 0, 4096,
                           False, type, &actual, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        auto* longs = reinterpret_cast<long*>(data);
        values.assign(longs, longs + count);
    }
    if (data) {
        XFree(data);
    }
    return values;
}

// Copies the first queued event that matches accepts into event and removes only that one, leaving
// every other event where it was. The queue is checked at least once, even when milliseconds is
// zero or negative.
bool TakeMatchingEvent(bool (*matches)(const void* event, const void* wanted), const void* wanted,
                       int milliseconds, void* event) {
    struct TMatch {
        bool (*Matches)(const void*, const void*);
        const void* Wanted;
    } match{matches, wanted};
    auto test = [](Display*, XEvent* candidate, XPointer data) -> Bool {
        auto* m = reinterpret_cast<TMatch*>(data);
        return m->Matches(candidate, m->Wanted) ? True : False;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!XCheckIfEvent(fl_display, static_cast<XEvent*>(event), test,
                          reinterpret_cast<XPointer>(&match))) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        // XCheckIfEvent never blocks. XSync sends pending requests and reads whatever the server
        // has delivered into the queue before the next check, 2 ms later.
        XSync(fl_display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool ClipboardOffersText(Fl_Widget* requestor) {
    // FLTK's own clipboard_contains() takes up to twenty events off the
    // queue while it waits and drops them: keys and clicks would be lost.
    // This waits for the one answer it asked for and leaves the rest.
    Fl_Window* window = requestor->window();
    // Without a display, a window or its X window, the owner has nowhere to send its answer, so no
    // text is reported.
    if (!fl_display || !window || !fl_xid(window)) {
        return false;
    }
    // FLTK's own record of holding the clipboard (it copies text only);
    // asking ourselves would wait for an answer only our loop could give.
    extern char fl_i_own_selection[2];
    if (fl_i_own_selection[1]) {
        return true;
    }
    Atom clipboard = XInternAtom(fl_display, "CLIPBOARD", False);
    if (XGetSelectionOwner(fl_display, clipboard) == None) {
        return false;
    }
    Atom targets = XInternAtom(fl_display, "TARGETS", False);
    Atom answer = XInternAtom(fl_display, "_NUMORA_CLIPBOARD_TARGETS", False);
    ::Window xid = fl_xid(window);
    // Asks the owner to write its list of targets into the answer property on this window. XFlush
    // sends the request at once rather than at the first XSync of the wait.
    XConvertSelection(fl_display, clipboard, targets, answer, xid, CurrentTime);
    XFlush(fl_display);
    struct TWanted {
        ::Window Window;
        Atom Selection;
        Atom Target;
    } wanted{xid, clipboard, targets};
    auto isAnswer = [](const void* candidate, const void* data) {
        auto* e = static_cast<const XEvent*>(candidate);
        auto* w = static_cast<const TWanted*>(data);
        return e->type == SelectionNotify && e->xselection.requestor == w->Window &&
               e->xselection.selection == w->Selection && e->xselection.target == w->Target;
    };
    XEvent event;
    // After 300 ms without the answer, the clipboard is treated as holding no text.
    if (!TakeMatchingEvent(isAnswer, &wanted, 300, &event)) {
        return false;
    }
    if (event.xselection.property == None) {
        return false;
    }
    bool text = false;
    const Atom utf8 = XInternAtom(fl_display, "UTF8_STRING", False);
    const Atom plain = XInternAtom(fl_display, "TEXT", False);
    // Text is offered when any listed target is UTF8_STRING, STRING or TEXT; an empty or
    // unreadable list gives false.
    for (long atom : WindowProperty32(xid, "_NUMORA_CLIPBOARD_TARGETS", XA_ATOM)) {
        text = text || static_cast<Atom>(atom) == utf8 || static_cast<Atom>(atom) == XA_STRING ||
               static_cast<Atom>(atom) == plain;
    }
    XDeleteProperty(fl_display, xid, answer);
    return text;
}
