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

    // Hostile but legal answers.
    // The chunked transfer sends this many bytes of '1' made as it goes
    // (Bytes unused), so the owner holds one chunk, however large.
    std::size_t MadeBytes = 0;
    // The target answered with Items32 format-32 items instead (for
    // TARGETS: that many atoms, Target the last of them); written in
    // parts, so the owner holds one part.
    std::string Items32Target;
    std::size_t Items32 = 0;
    // The format the data is sent in (8, 16 or 32; Bytes as it is).
    int Format = 8;
    // The property written and deleted again before the answer names it.
    bool DeletesBeforeAnswer = false;
    // Before each answer, this many SelectionNotify events to the
    // requestor that answer nothing it asked: another selection, target,
    // property (holding "666") or time, in turn.
    int StrayAnswers = 0;
    // Destroys its window and leaves once half the chunks are out.
    bool VanishesHalfWay = false;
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
    // Whether a request for data (not TARGETS) has been answered.
    bool Answered() const { return answered_; }

  private:
    void Serve();
    TOwnerAnswer answer_;
    // The owner's own X connection and window (Xlib stays out of this
    // header: its macros clash with the program's names).
    struct _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    std::atomic<bool> owns_{false};
    std::atomic<bool> delivered_{false};
    std::atomic<bool> answered_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Two windows of a client of its own taking the selection from each other
// perSecond times a second until destroyed.
class TOwnerChurn {
  public:
    TOwnerChurn(const std::string& selection, int perSecond);
    ~TOwnerChurn();
    TOwnerChurn(const TOwnerChurn&) = delete;
    TOwnerChurn& operator=(const TOwnerChurn&) = delete;
    int Changes() const { return changes_; }

  private:
    std::atomic<bool> stop_{false};
    std::atomic<int> changes_{0};
    std::thread thread_;
};

// The selection's data in target as a client of its own asks for it,
// following the chunked transfer when the owner uses it; nothing when it is
// refused or not complete within timeoutMs. type gets the type it came as.
std::optional<std::string> ReadSelection(const std::string& selection, const std::string& target,
                                         int timeoutMs, std::string* type = nullptr);
