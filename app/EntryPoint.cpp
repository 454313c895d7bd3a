#include "app/EntryPoint.h"

#include "app/Unit1.h"
#include "vcl/Vcl.h"

void CreateNumoraForms() {
    Application->CreateForm(Form1);
}

int RunNumora(void (*createForms)()) {
    try {
        try {
            Application->Initialize();
            Application->Title = "Numora 1.0";
            createForms();
            Application->Run();
        } catch (const Exception& error) {
            Application->ShowException(&error);
        }
    } catch (...) {
        // Anything that is not an Exception is shown as one with no text.
        try {
            throw Exception("");
        } catch (const Exception& error) {
            Application->ShowException(&error);
        }
    }
    return 0;
}
