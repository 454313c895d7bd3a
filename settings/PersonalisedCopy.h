// The Options dialog's copy: Numora.exe to Numora2.exe in the current
// directory with the working settings.
#pragma once

#include "settings/CopyWriter.h"

// Reads Numora.exe through ImageBuffer, writes Numora2.exe with
// ConverterState.WorkingSettings and sets ConverterState.CopyFailed to 1 or 0.
void CreatePersonalisedCopy();

extern unsigned char ImageBuffer[kImageBufferSize];
