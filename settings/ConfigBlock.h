// The settings block stored in the program's own image: initialised data in
// a section of its own, which the program's link places after all its code
// and data (cmake/ConfigBlockElf.ld, cmake/ConfigBlockPe.ld), so that in the
// file it lies at or beyond the offset where the copy writer starts looking.
#pragma once

#include "settings/BlockLayout.h"

// "CONFIGstart", the five settings, filler, "CONFIGend"; no zero byte.
extern char ConfigBlock[kConfigBlockSize];

// Reads one byte of the loaded block. The read is volatile so that the
// compiler never folds the shipped defaults into the code: a patched copy
// must see its own bytes.
char ConfigBlockByte(int offset);
