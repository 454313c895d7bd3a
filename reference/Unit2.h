// The About dialog.
#pragma once

#include "vcl/Vcl.h"

class TForm2;
extern TForm2* Form2;
