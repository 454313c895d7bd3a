// Another program asking for the program's selections as a hostile but
// legal client may: many requests that never take their answers, a flood
// of them, or answers asked into a window of the program's own. It has an
// X connection of its own and runs on its own thread from construction
// until it has sent what it was told to, or is destroyed.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

struct TRequestPlan {
    std::string Selection = "CLIPBOARD";
    std::string Target = "STRING";
    // Requests sent at once; with FloodMs, sent as fast as the server
    // takes them for that long instead.
    int Count = 1;
    int FloodMs = 0;
    // The flood's rate.
    int PerSecond = 10000;
    // Asked into the first shown window of this process (the program's
    // main window), not one of the requestor's own.
    bool IntoProgramWindow = false;
};

class THostileRequestor {
  public:
    explicit THostileRequestor(TRequestPlan plan);
    ~THostileRequestor();
    THostileRequestor(const THostileRequestor&) = delete;
    THostileRequestor& operator=(const THostileRequestor&) = delete;

    // Waits until every request is sent.
    void Finish();
    int Sent() const { return sent_; }
    // Answers seen for its own window: refused (property None) or not.
    int Refused() const { return refused_; }
    int Answered() const { return answered_; }

  private:
    void Run();
    TRequestPlan plan_;
    std::atomic<int> sent_{0}, refused_{0}, answered_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Readers (windows of one client, asking in the targets in turn) asking
// for the selection at once and
// taking every chunk; how many got exactly size bytes, each of them
// `byte` (counted as they come, not kept), within timeoutMs.
int ReadAtOnce(const std::string& selection, const std::vector<std::string>& targets, int readers,
               std::size_t size, char byte, int timeoutMs);
