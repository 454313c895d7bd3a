// A second X client beside the program: it reads what the window manager
// publishes and asks it for things, as a taskbar or a pager would. No Xlib
// in this header: its macros clash with the program's control names.
#pragma once

#include "vcl/Classes.h"

#include <set>
#include <string>
#include <vector>

using TXWindow = unsigned long;

class TDesktop {
  public:
    TDesktop();
    ~TDesktop();
    TDesktop(const TDesktop&) = delete;
    TDesktop& operator=(const TDesktop&) = delete;
    bool Open() const;

    std::vector<unsigned long> Cardinals(TXWindow window, const char* property,
                                         bool windows = false) const;
    std::vector<std::string> AtomNames(TXWindow window, const char* property) const;
    std::string Text(TXWindow window, const char* property) const;
    // The managed window whose title is caption; 0 when there is none.
    TXWindow Client(const std::string& caption) const;
    std::set<std::string> AllowedActions(TXWindow window) const;
    bool Hidden(TXWindow window) const;
    // Left, right, top, bottom of the frame round the client, as published.
    std::vector<unsigned long> Frame(TXWindow window) const;
    TPoint ClientOrigin(TXWindow window) const;
    // A request to the window manager, as a taskbar sends it.
    void Ask(TXWindow window, const char* type, long first = 0, long second = 0) const;
    // Index in the window manager's stacking order, bottom first; -1 if absent.
    long StackIndex(TXWindow window) const;
    void Iconify(TXWindow window) const;
    // Another program's window, shown; and gone again.
    TXWindow MapOtherWindow(const char* title) const;
    void DestroyWindow(TXWindow window) const;

  private:
    void* display_;
};
