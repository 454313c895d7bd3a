// The Windows entry point of a graphical program: it reads none of its four
// arguments and runs the program's own start.
#include "vcl/Forms.h"

#include <windows.h>

#include <cstdlib>
#include <exception>

namespace {

// Every exception is caught at its event or around the loop; one that is
// not would have nowhere to be shown (the program has no console), so the
// last resort ends the program at once.
[[noreturn]] void EndOnUncaughtException() {
    std::abort();
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::set_terminate(EndOnUncaughtException);
    return ProgramMain();
}
