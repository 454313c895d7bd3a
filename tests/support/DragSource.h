// Another program dragging text onto the test's display by XDND: it owns
// the drag's selection and answers it the way a test chooses (a type, the
// chunked transfer announcing any size, slowly, stalling or vanishing half
// way), and moves over, leaves and drops on whatever window lies under a
// point as a real source does. Serving runs on a thread of its own with its
// own X connection; the messages are sent from the test's thread on
// another.
#pragma once

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct TDragAnswer {
    // The types offered, in that order (more than three go in XdndTypeList).
    std::vector<std::string> Types = {"UTF8_STRING"};
    // The text: Bytes, repeated to Size bytes when Size is larger.
    std::string Bytes;
    std::size_t Size = 0;
    // The chunked (INCR) transfer, announcing Announces (the true size
    // when not given).
    bool Incremental = false;
    std::optional<long> Announces;
    std::size_t Chunk = 64 * 1024;
    // Waited before each chunk.
    int DelayMs = 0;
    // Stops sending, or destroys its window and leaves the display, once
    // this many chunks are out (never when negative).
    int StallsAfter = -1;
    int VanishesAfter = -1;
    // The protocol version spoken.
    long Version = 5;
};

struct TFinished {
    bool Taken = false;
    std::string Action;
};

class TDragSource {
  public:
    explicit TDragSource(TDragAnswer answer);
    ~TDragSource();
    TDragSource(const TDragSource&) = delete;
    TDragSource& operator=(const TDragSource&) = delete;

    bool Ready() const { return ready_; }
    // Moves the drag to root point x, y: XdndEnter when a new window is
    // under it, then XdndPosition. The XdndStatus answer: whether a drop
    // would be taken, nothing when none came within the time.
    std::optional<bool> MoveTo(int x, int y, int timeoutMs = 2000);
    void Leave();
    void Drop();
    // XdndFinished, once it has come; nothing when not within the time.
    std::optional<TFinished> WaitForFinished(int timeoutMs);
    // The action the last XdndStatus accepted ("" for none).
    std::string StatusAction();
    // The top-level window the drag is over (0 when none).
    unsigned long Target() const { return target_; }
    // Whether the data went out whole, the end of a chunked transfer too.
    bool Delivered() const { return delivered_; }
    int ChunksSent() const { return chunks_; }
    // Whether any request for the drop's data came.
    bool Requested() const { return requested_; }

  private:
    void Serve();
    std::string Piece(std::size_t from, std::size_t size) const;
    std::size_t TotalSize() const;
    void Send(const char* message, long l1, long l2, long l3, long l4);

    TDragAnswer answer_;
    struct _XDisplay* display_ = nullptr; // serving
    struct _XDisplay* control_ = nullptr; // sending the messages
    unsigned long window_ = 0;
    unsigned long target_ = 0;
    unsigned long time_ = 0;
    std::atomic<bool> ready_{false};
    std::atomic<bool> delivered_{false};
    std::atomic<bool> requested_{false};
    std::atomic<int> chunks_{0};
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    int statuses_ = 0;
    bool accepted_ = false;
    std::string statusAction_;
    std::optional<TFinished> finished_;
    std::thread thread_;
};

// Sends the window a SelectionNotify for the drag's selection that answers
// no request, with text in the property it names: a forger.
void ForgeDropAnswer(unsigned long requestor, const std::string& property, const std::string& text);
