// The error box's text: a full stop is added when the message is not empty
// and its last character's code is above that of ".".
#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TBoxText {
    const char* Message;
    const char* Shown;
};

const TBoxText kTexts[] = {
    {"", ""},
    {".", "."},  // the full stop itself: not above it
    {"!", "!"},  // below "."
    {"?", "?."}, // above
    {")", ")"},  // below
    {"Disk on fire", "Disk on fire."},
    {"Version 9", "Version 9."}, // digits are above "."
    {"a", "a."},
    {"Done -", "Done -"},            // "-" is just below "."
    {"Done /", "Done /."},           // "/" is just above
    {"caf\xC3\xA9", "caf\xC3\xA9."}, // a multi-byte character's code is above
    {"\xE2\x82\xAC", "\xE2\x82\xAC."},
};

} // namespace

TEST(ExceptionBoxText, AddsAFullStopOnlyAfterACharacterAboveIt) {
    for (const TBoxText& text : kTexts) {
        EXPECT_EQ(ExceptionBoxText(text.Message), text.Shown) << '"' << text.Message << '"';
    }
}
