// The X selections for the edit box: FLTK's side of the X layer's
// transfers (vcl/x11/Selection.h), where FLTK's own copy of a selection
// has to be told apart from the program's.
#pragma once

#include "vcl/x11/Selection.h"

#include <FL/Fl_Window.H>

#include <functional>
#include <string>

// Hands FLTK's X events to the X layer first and lends it FLTK's
// connection and timers; done once, when the display opens.
void JoinXLayer();

// Whether the clipboard holds text, asked of its owner as a paste asks:
// answer runs once, at once or when the owner has answered (or has not
// within a bounded wait). window is the asking widget's window.
void AskClipboardOffersText(Fl_Window* window, std::function<void(bool)> answer);

// Takes the primary selection over from the toolkit when its own copy has
// just taken it (a drag or double-click selection), so it is served by
// OfferSelection in any size.
void TakeOverPrimaryFromToolkit(const std::string& text);

// Asks the selection's owner for its text, no more than mostBytes of it. receive runs once with the
// text (UTF-8, as the owner sent it, not yet made valid), now or when the transfer has ended; never
// when there is nothing, the owner refuses, or it stalls. False when the toolkit's own copy holds
// the selection: then Fl::paste delivers it in-process.
bool RequestSelectionText(TSelection which, std::size_t mostBytes,
                          std::function<void(std::string)> receive);
