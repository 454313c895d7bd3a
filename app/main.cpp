// The entry point: title, the four windows in their order, the message loop.
#include "app/Unit1.h"
#include "vcl/Vcl.h"

int main() {
    try {
        try {
            Application->Initialize();
            Application->Title = "Numora 1.0";
            Application->CreateForm(Form1);
            Application->Run();
        } catch (const Exception& error) {
            Application->ShowException(&error);
        }
    } catch (...) {
        try {
            throw Exception("");
        } catch (const Exception& error) {
            Application->ShowException(&error);
        }
    }
    return 0;
}
