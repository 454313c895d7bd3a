// Line breaking for the error box: at spaces, within the width, long words
// broken between characters, never inside a multi-byte character.
#include "vcl/TextWrap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One unit a character, as a fixed-pitch face measures.
int CharactersIn(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) {
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

struct TWrap {
    const char* Text;
    int Width;
    const char* Wrapped;
};

const TWrap kWraps[] = {
    {"", 10, ""},
    {"Disk on fire.", 20, "Disk on fire."},
    {"Disk on fire.", 7, "Disk on\nfire."},
    {"Disk on fire.", 5, "Disk\non\nfire."},
    {"Disk on fire.", 4, "Disk\non\nfire\n."},
    {"one two three", 7, "one two\nthree"},
    {"abcdefghij", 4, "abcd\nefgh\nij"},
    {"ab abcdefgh", 4, "ab\nabcd\nefgh"},
    {"keep\nbreaks", 20, "keep\nbreaks"},
    {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9\n\xC3\xA9"},
    {"x", 0, "x"}, // one character always goes on a line
};

} // namespace

TEST(WrapText, BreaksAtSpacesWithinTheWidthAndLongWordsBetweenCharacters) {
    for (const TWrap& wrap : kWraps) {
        EXPECT_EQ(WrapText(wrap.Text, wrap.Width, CharactersIn), wrap.Wrapped)
            << '"' << wrap.Text << "\" at " << wrap.Width;
    }
}

TEST(WrapText, NoLineIsWiderThanTheWidth) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += std::string(static_cast<std::size_t>(i % 13 + 1), 'w') + " ";
    }
    std::string wrapped = WrapText(text, 17, CharactersIn);
    std::size_t start = 0;
    while (start < wrapped.size()) {
        std::size_t end = wrapped.find('\n', start);
        std::string line =
            wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start);
        EXPECT_LE(CharactersIn(line), 17) << line;
        start = end == std::string::npos ? wrapped.size() : end + 1;
    }
}
