// What the test's own X clients of the selections (the clipboard owner,
// the drag source, the readers) share: waiting on their connection,
// answering a request, sending in chunks, reading a property whole.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <string>
#include <vector>

// Waits up to ms for the connection to have events.
void AwaitEvents(Display* display, int ms);
// Sleeps ms, when positive.
void SleepMs(int ms);

// The answer to request, naming the property it asked for (its target, for
// a client that names none); property None refuses.
XSelectionEvent AnswerFor(const XSelectionRequestEvent& request);
void SendAnswer(Display* display, XSelectionEvent& answer);

// A chunked (INCR) transfer under way to a requestor.
struct TChunkedSend {
    Window Requestor = None;
    Atom Property = None;
    Atom Type = None;
    std::size_t Sent = 0;
    int Chunks = 0;
};
// Announces a transfer of size bytes of type in chunks into the property
// the answer names, and keeps it in sends.
void StartChunks(Display* display, std::vector<TChunkedSend>& sends, const XSelectionEvent& answer,
                 Atom type, long size);
// The transfer whose requestor has just deleted its property, asking for
// the next chunk; nothing for any other event.
TChunkedSend* ChunkAsked(std::vector<TChunkedSend>& sends, const XEvent& event);
// Sends the next chunk of the transfer (an empty one ends it).
void SendChunk(Display* display, TChunkedSend& send, const char* data, std::size_t size);
// Takes an ended transfer out of sends.
void EndChunks(std::vector<TChunkedSend>& sends, const TChunkedSend& send);

// Reads the window's property whole, in parts, and deletes it: its data as
// Xlib gives it (shorts and longs for formats 16 and 32), its type and
// format. False when it is absent or cannot be read.
bool TakeProperty(Display* display, Window window, Atom property, std::string& data, Atom& type,
                  int& format);
