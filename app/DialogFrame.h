// The frame and face the program's dialogs share: a fixed dialog border
// with the system menu only, the button face, the dialogs' font.
#pragma once

#include "vcl/Forms.h"

void SetDialogFrame(TForm* form);
