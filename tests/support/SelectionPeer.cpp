#include "tests/support/SelectionPeer.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <poll.h>
#include <thread>

void AwaitEvents(Display* display, int ms) {
    if (XPending(display)) {
        return;
    }
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, ms);
}

void SleepMs(int ms) {
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

XSelectionEvent AnswerFor(const XSelectionRequestEvent& request) {
    XSelectionEvent answer{};
    answer.type = SelectionNotify;
    answer.requestor = request.requestor;
    answer.selection = request.selection;
    answer.target = request.target;
    answer.time = request.time;
    answer.property = request.property != None ? request.property : request.target;
    return answer;
}

void SendAnswer(Display* display, XSelectionEvent& answer) {
    XSendEvent(display, answer.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&answer));
    XFlush(display);
}

void StartChunks(Display* display, std::vector<TChunkedSend>& sends, const XSelectionEvent& answer,
                 Atom type, long size) {
    // The requestor's deletions ask for the chunks.
    XSelectInput(display, answer.requestor, PropertyChangeMask);
    XChangeProperty(display, answer.requestor, answer.property,
                    XInternAtom(display, "INCR", False), 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    TChunkedSend send;
    send.Requestor = answer.requestor;
    send.Property = answer.property;
    send.Type = type;
    sends.push_back(send);
}

TChunkedSend* ChunkAsked(std::vector<TChunkedSend>& sends, const XEvent& event) {
    if (event.type != PropertyNotify || event.xproperty.state != PropertyDelete) {
        return nullptr;
    }
    auto at = std::find_if(sends.begin(), sends.end(), [&](const TChunkedSend& s) {
        return s.Requestor == event.xproperty.window && s.Property == event.xproperty.atom;
    });
    return at == sends.end() ? nullptr : &*at;
}

void SendChunk(Display* display, TChunkedSend& send, const char* data, std::size_t size) {
    XChangeProperty(display, send.Requestor, send.Property, send.Type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data), static_cast<int>(size));
    send.Sent += size;
    ++send.Chunks;
    XFlush(display);
}

void EndChunks(std::vector<TChunkedSend>& sends, const TChunkedSend& send) {
    sends.erase(sends.begin() + (&send - sends.data()));
}

bool TakeProperty(Display* display, Window window, Atom property, std::string& data, Atom& type,
                  int& format) {
    long offset = 0;
    unsigned long after = 0;
    type = None;
    do {
        unsigned long count = 0;
        unsigned char* part = nullptr;
        if (XGetWindowProperty(display, window, property, offset, 64 * 1024, False,
                               AnyPropertyType, &type, &format, &count, &after,
                               &part) != Success) {
            return false;
        }
        if (part) {
            const std::size_t unit = format == 8    ? 1
                                     : format == 16 ? sizeof(short)
                                                    : sizeof(long);
            data.append(reinterpret_cast<const char*>(part), count * unit);
            offset += static_cast<long>(count * static_cast<unsigned long>(format) / 32);
            XFree(part);
        }
    } while (after > 0);
    XDeleteProperty(display, window, property);
    return type != None;
}
