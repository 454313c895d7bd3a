// A bench build of the Windows program: the program itself, started as
// Numora.exe starts it, with the end of each start-up phase marked
// (vcl/win32/bench/Phases.h): the entry point reached, the application
// readied (initialised, titled, its icons loaded), and each of the four
// forms made. The bench (tools/bench/WineWindowBench.cpp) adds the time
// before the entry point and from the last form to the window's map.
#include "app/EntryPoint.h"
#include "app/Unit1.h"
#include "reference/Unit2.h"
#include "reference/Unit4.h"
#include "settings/Unit3.h"
#include "vcl/Vcl.h"
#include "vcl/win32/bench/Phases.h"

#include <windows.h>

namespace {

// CreateNumoraForms, in its order, with the marks between.
void CreateFormsMarked() {
    MarkPhase("library");
    Application->CreateForm(Form1);
    MarkPhase("Form1");
    Application->CreateForm(Form2);
    MarkPhase("Form2");
    Application->CreateForm(Form3);
    MarkPhase("Form3");
    Application->CreateForm(Form4);
    MarkPhase("Form4");
    WritePhases();
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    MarkPhase("entry");
    return RunNumora(CreateFormsMarked);
}
