// Reads back every 32-bit value in every layout: the Decimal box's text gives
// the value back, the Hex box's text in lower and upper case, the Binary
// box's text, with hex pairs and binary nibbles each on and off. It runs the
// core as the box steps do: MakeValueTexts into the state's buffers, the box
// holding its own copy of a buffer's text, that text copied back into the
// buffer and the text-to-value step run on it.
//
// The four layouts hold only four distinct hex and binary texts per value:
// the hex text is made from the value and the pairs setting alone, the
// binary text from the value and the nibbles setting alone, the decimal text
// from the value alone. So the texts of pairs-and-nibbles off and of both on
// are every text the four layouts show, and the proof makes and reads back
// those two for every value. That the two mixed layouts show the same texts
// again is checked byte for byte on one value in kMixedLayoutSampling,
// spread over the whole range, since making them for every value would
// double the run for texts already proven.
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

constexpr TLayout kPlainLayout = {'0', '0'};
constexpr TLayout kGroupedLayout = {'1', '1'};
constexpr TLayout kPairsInBytesLayout = {'1', '0'};
constexpr TLayout kPlainInNibblesLayout = {'0', '1'};
constexpr std::uint32_t kMixedLayoutSampling = 16;

struct TFailure {
    std::uint32_t value;
    TLayout layout;
    std::string box;
    std::string text;
    std::string problem;
};

struct TSliceResult {
    std::uint64_t valuesChecked = 0;
    std::uint64_t textsReadBack = 0;
    std::uint64_t mixedLayoutsCompared = 0;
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

// Spreads the sampled values over every bit pattern rather than one stride.
bool IsMixedLayoutSample(std::uint32_t value) {
    return value * 2654435761U % kMixedLayoutSampling == 0;
}

// The three boxes as one run of MakeValueTexts and the box steps leave them.
struct TBoxes {
    TBoxText<100> decimal;
    TBoxText<100> hex;
    TBoxText<100> hexUpper;
    TBoxText<200> binary;
};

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
        Display(value, kPlainLayout, plain_);
        Display(value, kGroupedLayout, grouped_);

        // The decimal text is the same in every layout; it is read back
        // twice only if that ever stops being so.
        ReadBack(value, kPlainLayout, "Decimal", plain_.decimal, state_.DecimalText,
                 DecimalTextToValue);
        if (grouped_.decimal.View() != plain_.decimal.View()) {
            ReadBack(value, kGroupedLayout, "Decimal", grouped_.decimal, state_.DecimalText,
                     DecimalTextToValue);
        }
        for (const auto& [layout, boxes] :
             {std::pair{kPlainLayout, &plain_}, std::pair{kGroupedLayout, &grouped_}}) {
            ReadBack(value, layout, "Hex", boxes->hex, state_.HexText, HexTextToValue);
            // A text without letters is the same in both cases.
            if (boxes->hexUpper.View() != boxes->hex.View()) {
                ReadBack(value, layout, "Hex (upper case)", boxes->hexUpper, state_.HexText,
                         HexTextToValue);
            }
            ReadBack(value, layout, "Binary", boxes->binary, state_.BinaryText, BinaryTextToValue);
        }

        if (IsMixedLayoutSample(value)) {
            CompareMixedLayout(value, kPairsInBytesLayout, grouped_.hex, plain_.binary);
            CompareMixedLayout(value, kPlainInNibblesLayout, plain_.hex, grouped_.binary);
        }
    }

    // MakeValueTexts into the state's buffers and each box given its copy.
    void Display(std::uint32_t value, TLayout layout, TBoxes& boxes) {
        state_.CurrentValue = value;
        state_.WorkingSettings[HexPairs] = layout.hexPairs;
        state_.WorkingSettings[BinaryNibbles] = layout.binaryNibbles;
        MakeValueTexts(state_.CurrentValue, state_.WorkingSettings[HexPairs],
                       state_.WorkingSettings[BinaryNibbles], state_.DecimalText, state_.HexText,
                       state_.BinaryText);
        SetBoxText(boxes.decimal, state_.DecimalText);
        SetBoxText(boxes.hex, state_.HexText);
        SetBoxTextInUpperCase(boxes.hexUpper, state_.HexText);
        SetBoxText(boxes.binary, state_.BinaryText);
    }

    // Reads the box's text back through the notation's buffer, as the box
    // steps do.
    template <std::size_t N>
    void ReadBack(std::uint32_t value, TLayout layout, const char* box, const TBoxText<N>& boxText,
                  char (&buffer)[N], std::uint32_t (*textToValue)(std::string_view)) {
        ++result_.textsReadBack;
        CopyTextIntoBuffer(boxText.View(), buffer, N);
        // The parsers end the text at its first NUL, so the whole buffer as
        // the view reads exactly what the zero-terminated text would, without
        // measuring it first.
        const std::uint32_t readBack = textToValue(std::string_view(buffer, N));
        if (readBack != value) {
            RecordFailure({value, layout, box, std::string(boxText.View()),
                           "reads back as " + std::to_string(readBack)});
        }
    }

    // A mixed layout must show the hex text of its pairs setting and the
    // binary text of its nibbles setting exactly as read back above.
    void CompareMixedLayout(std::uint32_t value, TLayout layout, const TBoxText<100>& hex,
                            const TBoxText<200>& binary) {
        ++result_.mixedLayoutsCompared;
        Display(value, layout, mixed_);
        if (mixed_.decimal.View() != plain_.decimal.View()) {
            RecordFailure({value, layout, "Decimal", std::string(mixed_.decimal.View()),
                           "differs from the text read back"});
        }
        if (mixed_.hex.View() != hex.View()) {
            RecordFailure({value, layout, "Hex", std::string(mixed_.hex.View()),
                           "differs from the text read back"});
        }
        if (mixed_.binary.View() != binary.View()) {
            RecordFailure({value, layout, "Binary", std::string(mixed_.binary.View()),
                           "differs from the text read back"});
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
    TBoxes plain_ = {};
    TBoxes grouped_ = {};
    TBoxes mixed_ = {};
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
    std::cout << "Reading back " << limit << " values in every layout on " << threadCount
              << " threads" << std::endl;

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
        total.textsReadBack += result.textsReadBack;
        total.mixedLayoutsCompared += result.mixedLayoutsCompared;
        total.failures.insert(total.failures.end(), result.failures.begin(), result.failures.end());
    }
    std::sort(total.failures.begin(), total.failures.end(),
              [](const TFailure& a, const TFailure& b) { return a.value < b.value; });
    if (total.failures.size() > static_cast<std::size_t>(kFailuresKept)) {
        total.failures.resize(kFailuresKept);
    }

    const int failureCount = failuresFound.load();
    std::ostringstream summary;
    summary << "values checked:  " << total.valuesChecked << " of " << limit << "\n";
    summary << "texts read back: " << total.textsReadBack
            << " (decimal; hex in both cases and binary, each grouped and plain)\n";
    summary << "mixed layouts:   " << total.mixedLayoutsCompared
            << " compared byte for byte with the texts read back (1 value in "
            << kMixedLayoutSampling << ")\n";
    if (failureCount >= kFailuresKept) {
        summary << "failures:        " << kFailuresKept << " or more (stopped at the "
                << kFailuresKept << "th)\n";
    } else {
        summary << "failures:        " << failureCount << "\n";
    }
    for (const TFailure& failure : total.failures) {
        summary << "  value " << failure.value << ", hex pairs " << failure.layout.hexPairs
                << ", binary nibbles " << failure.layout.binaryNibbles << ": " << failure.box
                << " box \"" << failure.text << "\" " << failure.problem << "\n";
    }
    char secondsText[32];
    std::snprintf(secondsText, sizeof secondsText, "%.1f", seconds);
    summary << "threads:         " << threadCount << "\n";
    summary << "wall clock:      " << secondsText << " s\n";
    summary << "result:          " << (failureCount == 0 ? "PASS" : "FAIL") << "\n";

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
