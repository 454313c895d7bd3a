// The X selections (the clipboard and the primary selection) for the edit
// box: asked and served by the backend itself, in transfers of any size,
// without blocking the event loop and without losing events.
#pragma once

#include <FL/Fl_Window.H>

#include <functional>
#include <string>

enum class TSelection { Primary, Clipboard };

// Whether the clipboard holds text, asked of its owner as a paste asks;
// window is the asking widget's window.
bool ClipboardOffersText(Fl_Window* window);

// Serves text as the selection's owner until another program takes it.
void OfferSelection(TSelection which, std::string text);
// Takes the primary selection over from the toolkit when its own copy has
// just taken it (a drag or double-click selection), so it is served by
// OfferSelection in any size.
void TakeOverPrimaryFromToolkit(const std::string& text);

// Asks the selection's owner for its text. receive runs once with the text
// (UTF-8, as the owner sent it, not yet made valid), now or when the
// transfer has ended; never when there is nothing, the owner refuses, or it
// stalls. False when the toolkit's own copy holds the selection: then
// Fl::paste delivers it in-process.
bool RequestSelectionText(TSelection which, std::function<void(std::string)> receive);
