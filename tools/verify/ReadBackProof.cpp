// Reads back every 32-bit value in every layout: the Decimal box's text gives
// the value back, the Hex box's text in lower and upper case, the Binary
// box's text, with hex pairs and binary nibbles each on and off. It runs the
// core as the box steps do: MakeValueTexts into the state's buffers, the box
// holding its own copy of a buffer's text, that text copied back into the
// buffer and the text-to-value step run on it.
//
// Usage: numora_verify [summary-file]. NUMORA_VERIFY_LIMIT=<count> checks
// only the values below <count>, for a quick run.

#include "app/ConverterState.h"
#include "convert/TextToValue.h"
#include "convert/ValueText.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr std::uint64_t kAllValues = std::uint64_t{1} << 32;
constexpr int kFailuresKept = 10;
constexpr int kProgressSteps = 16;
// Workers report progress once per chunk, so the shared counter stays out of
// the inner loop.
constexpr std::uint64_t kChunk = 1 << 16;

struct TLayout {
    char hexPairs;
    char binaryNibbles;
};

constexpr int kLayoutCount = 4;
constexpr TLayout kLayouts[kLayoutCount] = {{'0', '0'}, {'1', '0'}, {'0', '1'}, {'1', '1'}};

struct TFailure {
    std::uint32_t value;
    TLayout layout;
    std::string box;
    std::string text;
    std::uint32_t readBack;
};

struct TSliceResult {
    std::uint64_t valuesChecked = 0;
    std::uint64_t checksMade = 0;
    std::uint64_t textsParsed = 0;
    std::vector<TFailure> failures;
};

std::atomic<std::uint64_t> valuesDone{0};
std::atomic<int> failuresFound{0};
std::atomic<bool> stopRequested{false};

// A box keeps its own copy of the text it was given, as a string with its
// length; reading it back starts from that copy, not from the buffer.
template <std::size_t N> struct TBoxText {
    char text[N];
    std::size_t length;

    std::string_view View() const { return {text, length}; }
};

template <std::size_t N> void SetBoxText(TBoxText<N>& box, const char* text) {
    box.length = std::strlen(text);
    std::memcpy(box.text, text, box.length + 1);
}

// What the Hex box shows while its letter case is upper: every letter
// raised, nothing else changed.
template <std::size_t N> void SetBoxTextInUpperCase(TBoxText<N>& box, const char* text) {
    std::size_t length = 0;
    for (; text[length] != '\0'; ++length) {
        const char c = text[length];
        box.text[length] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    box.text[length] = '\0';
    box.length = length;
}

class TSliceProof {
  public:
    explicit TSliceProof(TSliceResult& result) : result_(result) {}

    void Run(std::uint64_t first, std::uint64_t end) {
        for (std::uint64_t chunkStart = first; chunkStart < end; chunkStart += kChunk) {
            const std::uint64_t chunkEnd = std::min(end, chunkStart + kChunk);
            for (std::uint64_t value = chunkStart; value < chunkEnd; ++value) {
                if (stopRequested.load(std::memory_order_relaxed)) {
                    return;
                }
                CheckValue(static_cast<std::uint32_t>(value));
                ++result_.valuesChecked;
            }
            valuesDone.fetch_add(chunkEnd - chunkStart, std::memory_order_relaxed);
        }
    }

  private:
    void CheckValue(std::uint32_t value) {
        for (int layout = 0; layout < kLayoutCount; ++layout) {
            state_.CurrentValue = value;
            state_.WorkingSettings[HexPairs] = kLayouts[layout].hexPairs;
            state_.WorkingSettings[BinaryNibbles] = kLayouts[layout].binaryNibbles;
            MakeValueTexts(state_.CurrentValue, state_.WorkingSettings[HexPairs],
                           state_.WorkingSettings[BinaryNibbles], state_.DecimalText,
                           state_.HexText, state_.BinaryText);
            SetBoxText(decimalBoxes_[layout], state_.DecimalText);
            SetBoxText(hexBoxes_[layout], state_.HexText);
            SetBoxTextInUpperCase(hexUpperBoxes_[layout], state_.HexText);
            SetBoxText(binaryBoxes_[layout], state_.BinaryText);

            CheckBox(value, layout, "Decimal", decimalBoxes_, state_.DecimalText,
                     DecimalTextToValue);
            CheckBox(value, layout, "Hex", hexBoxes_, state_.HexText, HexTextToValue);
            CheckBox(value, layout, "Hex (upper case)", hexUpperBoxes_, state_.HexText,
                     HexTextToValue);
            CheckBox(value, layout, "Binary", binaryBoxes_, state_.BinaryText, BinaryTextToValue);
        }
    }

    // Reads the box's text back through the notation's buffer, as the box
    // steps do. A text that is byte for byte one already read back for this
    // value in an earlier layout (the decimal text always, the hex text when
    // only the nibbles differ, the binary text when only the pairs differ)
    // needs no second parse: the parsers depend on nothing but the text.
    template <std::size_t N>
    void CheckBox(std::uint32_t value, int layout, const char* box,
                  const TBoxText<N> (&boxes)[kLayoutCount], char (&buffer)[N],
                  std::uint32_t (*textToValue)(std::string_view)) {
        ++result_.checksMade;
        for (int earlier = 0; earlier < layout; ++earlier) {
            if (boxes[earlier].View() == boxes[layout].View()) {
                return;
            }
        }
        ++result_.textsParsed;
        CopyTextIntoBuffer(boxes[layout].View(), buffer, N);
        const std::uint32_t readBack = textToValue(buffer);
        if (readBack != value) {
            RecordFailure(
                {value, kLayouts[layout], box, std::string(boxes[layout].View()), readBack});
        }
    }

    void RecordFailure(TFailure failure) {
        if (failuresFound.fetch_add(1) >= kFailuresKept - 1) {
            stopRequested = true;
        }
        if (result_.failures.size() < static_cast<std::size_t>(kFailuresKept)) {
            result_.failures.push_back(std::move(failure));
        }
    }

    TSliceResult& result_;
    TConverterState state_;
    // The texts the three boxes were given, one set per layout.
    TBoxText<100> decimalBoxes_[kLayoutCount] = {};
    TBoxText<100> hexBoxes_[kLayoutCount] = {};
    TBoxText<100> hexUpperBoxes_[kLayoutCount] = {};
    TBoxText<200> binaryBoxes_[kLayoutCount] = {};
};

bool ReadLimit(std::uint64_t& limit) {
    limit = kAllValues;
    const char* text = std::getenv("NUMORA_VERIFY_LIMIT");
    if (text == nullptr || *text == '\0') {
        return true;
    }
    const char* textEnd = text + std::strlen(text);
    const auto [end, error] = std::from_chars(text, textEnd, limit);
    return error == std::errc{} && end == textEnd && limit > 0 && limit <= kAllValues;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t limit = 0;
    if (!ReadLimit(limit)) {
        std::cerr << "NUMORA_VERIFY_LIMIT must be a count from 1 to " << kAllValues << "\n";
        return 2;
    }
    const unsigned threadCount = std::max(2U, std::thread::hardware_concurrency());
    std::cout << "Reading back " << limit << " values in 4 layouts on " << threadCount << " threads"
              << std::endl;

    const auto start = std::chrono::steady_clock::now();
    std::vector<TSliceResult> results(threadCount);
    std::atomic<unsigned> threadsFinished{0};
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < threadCount; ++t) {
        const std::uint64_t first = limit * t / threadCount;
        const std::uint64_t end = limit * (t + 1) / threadCount;
        threads.emplace_back([&results, &threadsFinished, t, first, end] {
            TSliceProof(results[t]).Run(first, end);
            ++threadsFinished;
        });
    }

    // Progress every sixteenth of the range.
    int stepsShown = 0;
    while (threadsFinished < threadCount) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::uint64_t done = valuesDone.load(std::memory_order_relaxed);
        while (stepsShown < kProgressSteps - 1 &&
               done >= limit * static_cast<std::uint64_t>(stepsShown + 1) / kProgressSteps) {
            ++stepsShown;
            std::printf("  %2d/%d  %10llu values  %7.1f s\n", stepsShown, kProgressSteps,
                        static_cast<unsigned long long>(done), SecondsSince(start));
            std::fflush(stdout);
        }
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    const double seconds = SecondsSince(start);

    TSliceResult total;
    for (TSliceResult& result : results) {
        total.valuesChecked += result.valuesChecked;
        total.checksMade += result.checksMade;
        total.textsParsed += result.textsParsed;
        total.failures.insert(total.failures.end(), result.failures.begin(), result.failures.end());
    }
    std::sort(total.failures.begin(), total.failures.end(),
              [](const TFailure& a, const TFailure& b) { return a.value < b.value; });
    if (total.failures.size() > static_cast<std::size_t>(kFailuresKept)) {
        total.failures.resize(kFailuresKept);
    }

    const int failureCount = failuresFound.load();
    std::ostringstream summary;
    summary << "values checked: " << total.valuesChecked << " of " << limit << "\n";
    summary << "checks made:    " << total.checksMade << " (4 box texts in each of 4 layouts)\n";
    summary << "texts parsed:   " << total.textsParsed
            << " (the rest are byte for byte texts already read back)\n";
    if (failureCount >= kFailuresKept) {
        summary << "failures:       " << kFailuresKept << " or more (stopped at the "
                << kFailuresKept << "th)\n";
    } else {
        summary << "failures:       " << failureCount << "\n";
    }
    for (const TFailure& failure : total.failures) {
        summary << "  value " << failure.value << ", hex pairs " << failure.layout.hexPairs
                << ", binary nibbles " << failure.layout.binaryNibbles << ": " << failure.box
                << " box \"" << failure.text << "\" reads back as " << failure.readBack << "\n";
    }
    char secondsText[32];
    std::snprintf(secondsText, sizeof secondsText, "%.1f", seconds);
    summary << "threads:        " << threadCount << "\n";
    summary << "wall clock:     " << secondsText << " s\n";
    summary << "result:         " << (failureCount == 0 ? "PASS" : "FAIL") << "\n";

    std::cout << summary.str();
    if (argc > 1) {
        std::ofstream file(argv[1]);
        file << summary.str();
        if (!file) {
            std::cerr << "could not write " << argv[1] << "\n";
            return 1;
        }
    }
    return failureCount == 0 && total.valuesChecked == limit ? 0 : 1;
}
