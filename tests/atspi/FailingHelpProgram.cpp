// Numora whose "?" button fails, for the accessibility test of the error
// box: the program's own windows and the library's own box, the way a
// handler that throws brings it up.
#include "app/EntryPoint.h"
#include "app/Unit1.h"
#include "vcl/SysUtils.h"

int ProgramMain() {
    return RunNumora([] {
        CreateNumoraForms();
        Form1->Button2->OnClick = [](TObject*) { throw Exception("Disk on fire"); };
    });
}
