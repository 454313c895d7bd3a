// Waiting for messages and dispatching them, for the library's loops.
#include "vcl/win32/EventLoop.h"

#include "vcl/Native.h"
#include "vcl/win32/ApplicationWindow.h"
#include "vcl/win32/Keys.h"
#include "vcl/win32/WindowProc.h"

#include <atomic>

namespace {

// One wake-up message in the queue at a time.
std::atomic<bool> wakePending{false};

void Dispatch(MSG& message) {
    if (!PreTranslateKey(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    RethrowPending();
}

} // namespace

void WakeArrived() {
    wakePending = false;
}

namespace Native {

void WaitEvents(double seconds) {
    // One message a call: the library looks at its loop's condition (a
    // modal result, the end of the program) between any two messages, as
    // it would between two events anywhere else.
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        const DWORD timeout =
            seconds >= 4e6 ? INFINITE : static_cast<DWORD>(seconds > 0 ? seconds * 1000.0 : 0.0);
        MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            return;
        }
    }
    Dispatch(message);
}

void Wake() {
    // Before the application window is made no loop is waiting.
    HWND window = MadeApplicationWindow();
    if (window && !wakePending.exchange(true)) {
        PostMessageW(window, kWakeMessage, 0, 0);
    }
}

void DispatchPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        Dispatch(message);
    }
}

} // namespace Native
