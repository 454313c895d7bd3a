#include "vcl/x11/FrameHints.h"

#include "vcl/x11/XLayer.h"
#include "vcl/x11/XProperties.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace {

void GiveUp(void* data);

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

// A window waiting for its frame before it maps.
struct TFrameQuestion {
    Window Xid;
    std::function<void(const TRect&)> Answered;
};
std::vector<std::unique_ptr<TFrameQuestion>> questions;
// A window manager that answers does so in a round trip or two; one that
// has not within this will not, and the window maps without a frame known.
constexpr double kFrameWait = 0.2;

Atom Named(const char* name) {
    return XInternAtom(XConnection(), name, False);
}

TFrameQuestion* QuestionFor(Window xid) {
    auto at = std::find_if(questions.begin(), questions.end(),
                           [xid](const auto& q) { return q->Xid == xid; });
    return at == questions.end() ? nullptr : at->get();
}

void Remove(TFrameQuestion* question) {
    XCancel(GiveUp, question);
    questions.erase(std::find_if(questions.begin(), questions.end(),
                                 [question](const auto& q) { return q.get() == question; }));
}

// Takes the question out before answering, so the answer may ask again.
void Answer(TFrameQuestion* question, const TRect& frame) {
    auto answered = std::move(question->Answered);
    Remove(question);
    answered(frame);
}

void GiveUp(void* data) {
    Answer(static_cast<TFrameQuestion*>(data), {});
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

void AskFrameExtents(Window xid, std::function<void(const TRect& frame)> answered) {
    Display* display = XConnection();
    if (!WindowManagerSupports(display, Named("_NET_REQUEST_FRAME_EXTENTS"))) {
        answered({});
        return;
    }
    questions.push_back(std::make_unique<TFrameQuestion>(TFrameQuestion{xid, std::move(answered)}));
    TFrameQuestion* question = questions.back().get();
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = xid;
    message.xclient.message_type = Named("_NET_REQUEST_FRAME_EXTENTS");
    message.xclient.format = 32;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &message);
    XFlush(display);
    XAfter(kFrameWait, GiveUp, question);
}

void ForgetFrameExtents(Window xid) {
    if (TFrameQuestion* question = QuestionFor(xid)) {
        Remove(question);
    }
}

void TakeFrameExtentsEvent(const XEvent& event) {
    if (event.type != PropertyNotify || event.xproperty.state != PropertyNewValue ||
        questions.empty() || event.xproperty.atom != Named("_NET_FRAME_EXTENTS")) {
        return;
    }
    TFrameQuestion* question = QuestionFor(event.xproperty.window);
    if (!question) {
        return;
    }
    std::vector<long> values = WindowProperty32(XConnection(), question->Xid,
                                                "_NET_FRAME_EXTENTS", XA_CARDINAL);
    TRect frame;
    if (values.size() == 4) {
        frame = {static_cast<int>(values[0]), static_cast<int>(values[2]),
                 static_cast<int>(values[1]), static_cast<int>(values[3])};
    }
    Answer(question, frame);
}
