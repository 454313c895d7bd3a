#include "vcl/TextWrap.h"

#include "text/Utf8.h"


std::string WrapText(const std::string& text, int maxWidth,
                     const std::function<int(const std::string&)>& widthOf) {
    std::string wrapped;
    std::size_t paragraphStart = 0;
    while (paragraphStart <= text.size()) {
        std::size_t paragraphEnd = text.find('\n', paragraphStart);
        if (paragraphEnd == std::string::npos) {
            paragraphEnd = text.size();
        }
        std::string line;
        std::size_t at = paragraphStart;
        while (at < paragraphEnd) {
            std::size_t wordEnd = text.find(' ', at);
            if (wordEnd == std::string::npos || wordEnd > paragraphEnd) {
                wordEnd = paragraphEnd;
            }
            std::string word = text.substr(at, wordEnd - at);
            std::string candidate = line.empty() ? word : line + " " + word;
            if (line.empty() || widthOf(candidate) <= maxWidth) {
                line = candidate;
            } else {
                wrapped += line + "\n";
                line = word;
            }
            // A word wider than the line is broken between its characters.
            while (widthOf(line) > maxWidth) {
                std::size_t fits = 0;
                std::size_t next = Utf8CharacterLength(line, 0);
                while (next < line.size() && widthOf(line.substr(0, next)) <= maxWidth) {
                    fits = next;
                    next += Utf8CharacterLength(line, next);
                }
                if (fits == 0) {
                    fits = Utf8CharacterLength(line, 0); // one character always goes
                }
                if (fits >= line.size()) {
                    break;
                }
                wrapped += line.substr(0, fits) + "\n";
                line = line.substr(fits);
            }
            at = wordEnd + (wordEnd < paragraphEnd ? 1 : 0);
        }
        wrapped += line;
        if (paragraphEnd >= text.size()) {
            break;
        }
        wrapped += "\n";
        paragraphStart = paragraphEnd + 1;
    }
    return wrapped;
}
