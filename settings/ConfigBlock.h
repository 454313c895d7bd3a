// The settings block stored in the program's own image. It is initialised
// data in a section of its own, behind a pad of 0x50000 stored non-zero
// bytes, so that in the file it lies at or beyond the offset where the copy
// writer starts looking for it.
#pragma once

#include "settings/BlockLayout.h"

struct TConfigSection {
    unsigned char Pad[kConfigPadSize];
    char ConfigBlock[kConfigBlockSize]; // "CONFIGstart" 5 settings, filler, "CONFIGend"
};

extern TConfigSection ConfigSection;

// Reads one byte of the loaded block. The read is volatile so that the
// compiler never folds the shipped defaults into the code: a patched copy
// must see its own bytes.
char ConfigBlockByte(int offset);
