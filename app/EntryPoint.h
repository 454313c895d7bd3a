// The program's start-up and shutdown, apart from main() itself so that the
// error handling around it can be exercised.
#pragma once

// Creates the four windows in their order.
void CreateNumoraForms();

// Readies the application, names it, creates the windows with createForms
// and runs the message loop. Anything that escapes is shown in the error box.
// Returns 0 on every path.
int RunNumora(void (*createForms)());
