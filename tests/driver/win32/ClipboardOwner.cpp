// The clipboard as another program holds it: a window of its own on a
// thread of its own that answers the clipboard's messages.
#include "tests/driver/win32/Win32Testing.h"

#include <chrono>
#include <cstring>

TClipboardOwner::TClipboardOwner() {
    thread_ = std::thread([this] {
        HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            window_ = window;
            threadId_ = GetCurrentThreadId();
            ready_ = true;
        }
        started_.notify_all();
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
        }
        if (window) {
            DestroyWindow(window);
        }
    });
    std::unique_lock<std::mutex> lock(mutex_);
    started_.wait(lock, [this] { return ready_; });
}

TClipboardOwner::~TClipboardOwner() {
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

bool TClipboardOwner::Put(const std::wstring& wide) {
    if (!window_) {
        return false;
    }
    // Another program may hold the clipboard open for a moment.
    bool opened = false;
    for (int i = 0; i < 50 && !(opened = OpenClipboard(window_)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!opened) {
        return false;
    }
    bool good = false;
    if (EmptyClipboard()) {
        const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
            GlobalUnlock(memory);
            good = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            if (!good) {
                GlobalFree(memory);
            }
        }
    }
    return CloseClipboard() && good;
}
