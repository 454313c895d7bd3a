// The converter's one process-wide record. Every unit reads and writes its
// fields directly; it has no behaviour of its own.
#pragma once

#include "settings/SettingSlots.h"

#include <cstdint>

struct TConverterState {
    std::uint32_t CurrentValue = 0;
    std::int8_t ActiveBox = 1; // 1 Decimal, 2 Hex, 3 Binary
    std::uint8_t FirstActivation = 1;
    std::uint8_t CopyFailed = 0;
    char DecimalText[100] = {};
    char HexText[100] = {};
    char BinaryText[200] = {};
    // Slots in block order: StartWithHex, MonospacedFont, HexPairs,
    // HexUpperCase, BinaryNibbles. "1" is on, any other character off.
    char WorkingSettings[5] = {};
};

extern TConverterState ConverterState;
