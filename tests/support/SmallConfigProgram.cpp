// A program far smaller than the scan start that holds the settings block,
// linked with the block's placement as the program is. The placement tests
// read its file to see the link pad the block out to the scan start; it is
// never run.
#include "settings/ConfigBlock.h"

int main() {
    return ConfigBlockByte(kFirstSettingOffset);
}
