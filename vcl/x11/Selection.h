// The X selections (the clipboard and the primary selection), asked and
// served by the program itself in transfers of any size, driven by the
// events as they come so the loop goes on meanwhile. (Xlib stays out of
// this header: its macros clash with the toolkit's and the library's names.)
#pragma once

#include <functional>
#include <string>

enum class TSelection { Primary, Clipboard };

// Serves text as the selection's owner until another program takes it.
void OfferSelection(TSelection which, std::string text);
// The text served for the selection now; empty when none.
std::string OfferedText(TSelection which);
// Whether the program's own selection window owns the selection.
bool OwnsSelection(TSelection which);

// Asks the selection's owner for its text. receive runs once with the text
// (UTF-8, as the owner sent it, not yet made valid) when the transfer has
// ended; never when there is no owner, it refuses, or it stalls. A new
// request replaces one still under way.
void ReceiveSelectionText(TSelection which, std::function<void(std::string)> receive);

// Whether the clipboard's owner offers text, asked of it; toolkitWindow is
// a window whose ownership counts as the program's own (text only).
bool ClipboardOffersText(unsigned long toolkitWindow);
