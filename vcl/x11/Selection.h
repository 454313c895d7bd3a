// The X selections (the clipboard, the primary selection and a drop's
// XdndSelection), asked and served by the program itself in transfers of
// any size, driven by the events as they come so the loop goes on
// meanwhile. (Xlib stays out of this header: its macros clash with the
// toolkit's and the library's names. Atoms and times are passed as the
// unsigned long Xlib's Atom and Time are.)
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class TSelection { Primary, Clipboard };

// --- Serving -----------------------------------------------------------------

// Serves text as the selection's owner until another program takes it.
void OfferSelection(TSelection which, std::string text);
// The text served for the selection now; empty when none.
std::string OfferedText(TSelection which);

// --- Receiving: one entry for pastes and drops --------------------------------
//
// Asks a selection's owner for text and reads no more of it than a box can
// use, however much the owner sends, in one answer or in chunks (INCR):
//
//     TSelectionAsk ask;
//     ask.Selection = xdndSelectionAtom;      // or CLIPBOARD, PRIMARY
//     ask.Time = drop.data.l[2];              // the asking event's time
//     ask.Targets = {textPlainUtf8, utf8String};  // the source's, best first
//     ask.MostBytes = BytesThatCanMatter(room);   // vcl/OutsideText.h
//     ReceiveSelection(ask, [](std::optional<std::string> text) {
//         // text: UTF-8 (STRING converted from Latin-1), at most MostBytes
//         // bytes, not yet made valid; nullopt: nothing came.
//     });
//
// done runs exactly once, from the loop: with the text once read, or with
// nullopt when the owner refused every target, answered in no text format,
// stopped answering for 2 s or vanished, or when another ask for the same
// selection replaced this one. Only an answer to the ask still pending
// (this window, selection, target, property and time) is read; any other
// SelectionNotify is dropped. Once MostBytes are in, the transfer is ended
// and its property deleted; later chunks are ignored.
struct TSelectionAsk {
    unsigned long Selection = 0;
    // CurrentTime (0) when no event asks.
    unsigned long Time = 0;
    // Tried in order; empty: the owner's TARGETS are asked first and its
    // UTF8_STRING, STRING and TEXT tried, best first.
    std::vector<unsigned long> Targets;
    std::size_t MostBytes = 0;
};
using TSelectionReceived = std::function<void(std::optional<std::string>)>;

void ReceiveSelection(const TSelectionAsk& ask, TSelectionReceived done);

// A paste: the selection's text as above, asked with the time of the
// user's event; the program's own text is given at once, without the
// server.
void ReceiveSelectionText(TSelection which, std::size_t mostBytes, TSelectionReceived done);

// --- The edit menu's question ---------------------------------------------------

// Whether the clipboard's owner offers text. answer runs once from the
// loop: at once when there is no owner or it is the program's selection
// window, else when the owner's TARGETS come (the toolkit's own copy, too,
// answers from the loop), or with false after a bounded wait. A new
// question replaces one not yet answered, whose answer never runs.
void AskClipboardOffersText(std::function<void(bool)> answer);
void CancelClipboardQuestion();
