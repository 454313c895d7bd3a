// The five setting characters, in block order, and when one is on.
#pragma once

enum TSettingSlot { StartWithHex = 0, MonospacedFont, HexPairs, HexUpperCase, BinaryNibbles };

// "1" is on; any other character is off.
inline bool SettingOn(char setting) {
    return setting == '1';
}
