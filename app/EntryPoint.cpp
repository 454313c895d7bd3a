#include "app/EntryPoint.h"

#include "app/ProgramIcon.h"
#include "app/Unit1.h"
#include "reference/Unit2.h"
#include "reference/Unit4.h"
#include "settings/Unit3.h"
#include "vcl/Vcl.h"

void CreateNumoraForms() {
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Application->CreateForm(Form4);
}

int RunNumora(void (*createForms)()) {
    try {
        try {
            Application->Initialize();
            Application->Title = "Numora 1.0";
            Application->SetIcons(ProgramIcons());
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
