// The input marker: VK_F24, which nothing uses, with its serial number in
// the event's extra information. The hook sees every message the GUI thread
// takes from its queue, in whichever loop, and hides the marker from the
// program.
#include "tests/driver/win32/Win32Testing.h"

namespace {

std::atomic<ULONG_PTR> lastInputMarker{0};

} // namespace

LRESULT CALLBACK WatchInputMarkers(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        auto* message = reinterpret_cast<MSG*>(lParam);
        if ((message->message == WM_KEYDOWN || message->message == WM_KEYUP) &&
            message->wParam == VK_F24) {
            const auto extra = static_cast<ULONG_PTR>(GetMessageExtraInfo());
            if ((extra & 0xFFFF0000u) == kMarkerTag) {
                if (message->message == WM_KEYUP) {
                    lastInputMarker = extra & 0xFFFFu;
                }
                message->message = WM_NULL;
            }
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

ULONG_PTR LastInputMarker() {
    return lastInputMarker;
}
