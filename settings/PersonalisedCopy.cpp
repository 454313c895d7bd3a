#include "settings/PersonalisedCopy.h"

#include "app/ConverterState.h"
#include "settings/ConfigBlock.h"

unsigned char ImageBuffer[kImageBufferSize];

void CreatePersonalisedCopy() {
    // The marker comes from the loaded block, so the program holds no second
    // copy of it that the search could run into.
    char marker[kMarkerLength];
    for (int i = 0; i < kMarkerLength; ++i) {
        marker[i] = ConfigBlockByte(i);
    }
    const bool written =
        WritePersonalisedCopy("Numora.exe", "Numora2.exe", ConverterState.WorkingSettings, marker,
                              ImageBuffer, kImageBufferSize);
    ConverterState.CopyFailed = written ? 0 : 1;
}
