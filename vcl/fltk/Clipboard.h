// The X selections for the edit box: FLTK's side of the X layer's
// transfers (vcl/x11/Selection.h).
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

// Takes the primary selection from the toolkit, which copies a selection
// made with the mouse to it itself, so that the program serves it in any
// size.
void TakeOverPrimaryFromToolkit(const std::string& text);

// Asks the selection's owner for its text, no more than mostBytes of it. receive runs once with the
// text (UTF-8, as the owner sent it, not yet made valid), now or when the transfer has ended; never
// when there is nothing, the owner refuses, or it stalls. A selection the toolkit's own copy holds
// is asked of it through the server too: it answers from the loop.
void RequestSelectionText(TSelection which, std::size_t mostBytes,
                          std::function<void(std::string)> receive);
