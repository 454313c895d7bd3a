#include "vcl/x11/FrameHints.h"

#include "vcl/x11/XProperties.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <climits>
#include <cstring>

namespace {

// The atoms every form's window is given, asked for in one round trip at
// the first showing.
struct TFrameAtoms {
    Atom MotifHints, WindowType, TypeDialog, TypeNormal;
};

const TFrameAtoms& FrameAtoms(Display* display) {
    static const TFrameAtoms atoms = [display] {
        char* names[] = {const_cast<char*>("_MOTIF_WM_HINTS"),
                         const_cast<char*>("_NET_WM_WINDOW_TYPE"),
                         const_cast<char*>("_NET_WM_WINDOW_TYPE_DIALOG"),
                         const_cast<char*>("_NET_WM_WINDOW_TYPE_NORMAL")};
        Atom interned[4] = {};
        XInternAtoms(display, names, 4, False, interned);
        return TFrameAtoms{interned[0], interned[1], interned[2], interned[3]};
    }();
    return atoms;
}

// Whether the running window manager says it supports atom.
bool WindowManagerSupports(Display* display, Atom atom) {
    for (long supported :
         WindowProperty32(display, DefaultRootWindow(display), "_NET_SUPPORTED", XA_ATOM)) {
        if (static_cast<Atom>(supported) == atom) {
            return true;
        }
    }
    return false;
}

// The name the running program file goes by, the X instance name.
std::string ProgramName() {
    char path[PATH_MAX] = {};
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return "Numora.exe";
    }
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

} // namespace

void WriteFrameHints(Display* display, Window xid, const TNativeFrame& frame) {
    // Bits as the Motif window manager defines them.
    enum : long {
        kFunctions = 1,
        kDecorations = 2,
        kFuncResize = 2,
        kFuncMove = 4,
        kFuncMinimize = 8,
        kFuncMaximize = 16,
        kFuncClose = 32,
        kDecorBorder = 2,
        kDecorResizeHandle = 4,
        kDecorTitle = 8,
        kDecorMenu = 16,
        kDecorMinimize = 32,
        kDecorMaximize = 64,
    };
    long functions = kFuncMove;
    long decorations = kDecorBorder | kDecorTitle;
    if (frame.Resizable) {
        functions |= kFuncResize;
        decorations |= kDecorResizeHandle;
    }
    if (frame.CloseBox) {
        functions |= kFuncClose;
        decorations |= kDecorMenu;
    }
    if (frame.Minimize) {
        functions |= kFuncMinimize;
        decorations |= kDecorMinimize;
    }
    if (frame.Maximize) {
        functions |= kFuncMaximize;
        decorations |= kDecorMaximize;
    }
    long hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
    const TFrameAtoms& atoms = FrameAtoms(display);
    XChangeProperty(display, xid, atoms.MotifHints, atoms.MotifHints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(hints), 5);
    // A main window is minimised with its dialogs by the window manager,
    // which follows the dialogs' transient-for hint to it.
    Atom type = frame.Dialog ? atoms.TypeDialog : atoms.TypeNormal;
    XChangeProperty(display, xid, atoms.WindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
}

void WriteWindowClass(Display* display, Window xid, const std::string& applicationTitle) {
    std::string instance = ProgramName();
    std::string className = applicationTitle.substr(0, applicationTitle.find(' '));
    if (className.empty()) {
        className = instance;
    }
    std::string classHint = instance + '\0' + className + '\0';
    XChangeProperty(display, xid, XA_WM_CLASS, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(classHint.data()),
                    static_cast<int>(classHint.size()));
}

TRect RequestFrameExtents(Display* display, Window xid) {
    Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
    if (!WindowManagerSupports(display, request)) {
        return {};
    }
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = xid;
    message.xclient.message_type = request;
    message.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(display);
    struct TWanted {
        Window Xid;
        Atom Property;
    } wanted{xid, extents};
    auto isAnswer = [](const XEvent& e, const void* data) {
        auto* w = static_cast<const TWanted*>(data);
        return e.type == PropertyNotify && e.xproperty.window == w->Xid &&
               e.xproperty.atom == w->Property;
    };
    XEvent answer;
    if (!TakeMatchingEvent(display, isAnswer, &wanted, 200, &answer)) {
        return {};
    }
    std::vector<long> values = WindowProperty32(display, xid, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (values.size() != 4) {
        return {};
    }
    return {static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
            static_cast<int>(values[3])};
}
