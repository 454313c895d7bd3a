// The program's start, which the platform's entry point runs (main on X,
// wWinMain on Windows, both in the class library's backend).
#include "app/EntryPoint.h"

#include "vcl/Forms.h"

int ProgramMain() {
    return RunNumora(CreateNumoraForms);
}
