// Another program on the test's display, as far as the X selections go: an
// owner of the clipboard or the primary selection that answers the way a
// test chooses (a target, chunks with or without a size, slowly, stalling,
// or not at all), and a reader that asks for a selection as any client
// would. Each has an X connection of its own; the owner runs on its own
// thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <thread>

struct TOwnerAnswer {
    // "CLIPBOARD" or "PRIMARY".
    std::string Selection = "CLIPBOARD";
    // The one text target offered, and the type the answer carries (the
    // target's own when empty).
    std::string Target = "UTF8_STRING";
    std::string Type;
    std::string Bytes;
    // Whether TARGETS is answered (with TARGETS and Target).
    bool ListsTargets = true;
    // The chunked (INCR) transfer, announcing the size or 0.
    bool Incremental = false;
    bool AnnouncesSize = true;
    std::size_t Chunk = 64 * 1024;
    // Waited before each answer and each chunk.
    int DelayMs = 0;
    // Stops sending once half the chunks are out.
    bool StallsHalfWay = false;
    // Takes the selection and never answers anything.
    bool Silent = false;
};

class TClipboardOwner {
  public:
    // Owns the selection once made (Owns() says whether that worked).
    explicit TClipboardOwner(TOwnerAnswer answer);
    ~TClipboardOwner();
    TClipboardOwner(const TClipboardOwner&) = delete;
    TClipboardOwner& operator=(const TClipboardOwner&) = delete;

    bool Owns() const { return owns_; }
    // Whether the data was sent whole (the last, empty chunk too).
    bool Delivered() const { return delivered_; }

  private:
    void Serve();
    TOwnerAnswer answer_;
    // The owner's own X connection and window (Xlib stays out of this
    // header: its macros clash with the program's names).
    struct _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    std::atomic<bool> owns_{false};
    std::atomic<bool> delivered_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// The selection's data in target as a client of its own asks for it,
// following the chunked transfer when the owner uses it; nothing when it is
// refused or not complete within timeoutMs. type gets the type it came as.
std::optional<std::string> ReadSelection(const std::string& selection, const std::string& target,
                                         int timeoutMs, std::string* type = nullptr);
