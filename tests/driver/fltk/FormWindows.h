// The X windows behind the library's forms, for the test driver only.
#pragma once

#include <X11/X.h>

class TForm;

// The X window of a form while it is shown, else 0. On the GUI thread.
Window XWindowOfForm(const TForm* form);
