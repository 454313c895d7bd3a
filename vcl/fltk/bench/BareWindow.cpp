// The floor the toolkit allows: one window, one input and one button, built
// and shown the plainest way FLTK offers. The start-up benchmark runs it
// beside Numora.exe; its sizes match the main window and its Decimal box and
// Convert button, so both put the same area on the screen.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

int main() {
    Fl_Window window(369, 238, 376, 56, "bare FLTK window");
    Fl_Input input(5, 5, 121, 22);
    Fl_Button button(265, 5, 81, 21, "Convert");
    window.end();
    window.show();
    return Fl::run();
}
