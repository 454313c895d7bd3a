// The Windows entry point of a graphical program: it reads none of its four
// arguments and runs the program's own start.
#include "vcl/Forms.h"

#include <windows.h>

#include <cstdlib>

// Every exception is caught at its event or around the loop, so the
// runtime's own last-resort handler, which prints the demangled type name
// to a console this program does not have, would only add 37 KB of
// demangler to a file that must stay small.
namespace __gnu_cxx {
void __verbose_terminate_handler() {
    std::abort();
}
} // namespace __gnu_cxx

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return ProgramMain();
}
