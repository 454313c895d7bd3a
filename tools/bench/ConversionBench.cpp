// Throughput of the text-making and text-to-value steps, beside snprintf and
// strtoul doing the plain formatting and parsing, in the same run. Each call
// takes the next of 1024 spread-out values, so no single text is learnt by
// the branch predictor. Prints one table of medians over the repetitions, in
// CPU time, which others' work on the machine disturbs less than wall time.
#include "convert/TextToValue.h"
#include "convert/ValueText.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kValueCount = 1024;
// Each benchmark runs five times, each for at least a tenth of a second, and the table keeps the
// median of those five.
constexpr int kRepetitions = 5;
constexpr double kMinTimeSeconds = 0.1;
// The shipped settings: hex in pairs, binary in bytes.
constexpr char kHexPairs = '1';
constexpr char kBinaryNibbles = '0';

// Parallel vectors: entry i of each text vector is made from Values[i], so every benchmark reading
// them sees the same 1024 values.
struct TInputs {
    std::vector<std::uint32_t> Values;
    std::vector<std::string> DecimalTexts; // as the boxes show them
    std::vector<std::string> HexTexts;
    std::vector<std::string> BinaryTexts;
    std::vector<std::string> PlainHex; // as strtoul reads them
    std::vector<std::string> PlainBinary;
};

// Built once, on the first call, as a function-local static; main calls it before registering
// anything, so building the inputs never falls inside a timed loop.
const TInputs& Inputs() {
    static const TInputs inputs = [] {
        TInputs made;
        // Xorshift with a fixed nonzero seed: the same 1024 values come up on every run, and the
        // state never reaches zero.
        std::uint32_t state = 2463534242U;
        for (std::size_t i = 0; i < kValueCount; ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // Shift some values down so short texts come up as well.
            std::uint32_t value = state >> (i % 4 * 8);
            TValueTexts texts = ValueTexts(value, kHexPairs, kBinaryNibbles);
            char hex[16];
            // Eight zero-padded digits, since the value fits 32 bits; with the NUL they take 9 of
            // the 16 bytes.
            std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(value));
            std::string binary;
            // All 32 digits, most significant first and with leading zeros, for strtoul's base 2.
            for (int bit = 31; bit >= 0; --bit) {
                binary += ((value >> bit) & 1U) != 0 ? '1' : '0';
            }
            made.Values.push_back(value);
            made.DecimalTexts.push_back(texts.Decimal);
            made.HexTexts.push_back(texts.Hex);
            made.BinaryTexts.push_back(texts.Binary);
            made.PlainHex.push_back(hex);
            made.PlainBinary.push_back(binary);
        }
        return made;
    }();
    return inputs;
}

void MakeTexts(benchmark::State& state) {
    const auto& values = Inputs().Values;
    char decimalText[100];
    char hexText[100];
    char binaryText[200];
    std::size_t i = 0;
    // The index wraps at kValueCount, so successive iterations take successive values and go round
    // all 1024 of them.
    for (auto _ : state) {
        MakeValueTexts(values[i++ % kValueCount], kHexPairs, kBinaryNibbles, decimalText, hexText,
                       binaryText);
        // Without these, the compiler could drop writes to buffers that nothing reads.
        benchmark::DoNotOptimize(decimalText);
        benchmark::DoNotOptimize(hexText);
        benchmark::DoNotOptimize(binaryText);
        benchmark::ClobberMemory();
    }
    // One call per iteration, so the reported rate is calls per second.
    state.SetItemsProcessed(state.iterations());
}

void SnprintfPlain(benchmark::State& state, const char* format) {
    const auto& values = Inputs().Values;
    char text[100];
    std::size_t i = 0;
    for (auto _ : state) {
        // The cast matches the %lu and %08lx formats, which take an unsigned long.
        std::snprintf(text, sizeof text, format,
                      static_cast<unsigned long>(values[i++ % kValueCount]));
        benchmark::DoNotOptimize(text);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void TextToValue(benchmark::State& state, const std::vector<std::string>* texts,
                 std::uint32_t (*textToValue)(std::string_view)) {
    std::size_t i = 0;
    for (auto _ : state) {
        // Passing the result through DoNotOptimize keeps the call from being removed as unused.
        benchmark::DoNotOptimize(textToValue((*texts)[i++ % kValueCount]));
    }
    state.SetItemsProcessed(state.iterations());
}

void Strtoul(benchmark::State& state, const std::vector<std::string>* texts, int base) {
    std::size_t i = 0;
    for (auto _ : state) {
        // strtoul reads up to a NUL, hence c_str(); no end pointer is asked for.
        benchmark::DoNotOptimize(std::strtoul((*texts)[i++ % kValueCount].c_str(), nullptr, base));
    }
    state.SetItemsProcessed(state.iterations());
}

// Keeps the median of each benchmark and prints them as one table.
class TTableReporter : public benchmark::BenchmarkReporter {
  public:
    // Returning true lets the run go on; no context header is printed.
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // With ReportAggregatesOnly each benchmark reports only aggregates such as mean and
            // median, and just the median is kept, as CPU time per iteration in the benchmark's
            // unit.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                rows_.push_back({run.run_name.function_name, run.GetAdjustedCPUTime()});
            }
        }
    }

    void Finalize() override {
        std::printf("Conversion steps: median of %d repetitions, Google Benchmark\n", kRepetitions);
        std::printf("%-48s %13s %12s\n", "", "CPU ns/call", "calls/s");
        for (const TRow& row : rows_) {
            // 1e3 over nanoseconds per call gives millions of calls per second: 20 ns gives 50 M.
            std::printf("%-48s %13.1f %10.1f M\n", row.Name.c_str(), row.Nanoseconds,
                        1e3 / row.Nanoseconds);
        }
    }

  private:
    struct TRow {
        std::string Name;
        double Nanoseconds;
    };
    std::vector<TRow> rows_;
};

// The auto parameter takes both plain functions and capturing lambdas.
void Register(const char* name, auto&& function) {
    benchmark::RegisterBenchmark(name, function)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true)
        ->MinTime(kMinTimeSeconds)
        ->Unit(benchmark::kNanosecond);
}

} // namespace

int main(int argc, char** argv) {
    const TInputs& inputs = Inputs();
    // Names that begin with two spaces print indented under the step above them, as its library
    // baseline.
    Register("text-making: MakeValueTexts, all three texts", MakeTexts);
    Register("  snprintf \"%lu\" (plain decimal)",
             [](benchmark::State& s) { SnprintfPlain(s, "%lu"); });
    Register("  snprintf \"%08lx\" (plain hex)",
             [](benchmark::State& s) { SnprintfPlain(s, "%08lx"); });
    // The lambdas keep a reference to inputs, which stays valid because it refers to the static.
    Register("text-to-value: DecimalTextToValue", [&](benchmark::State& s) {
        TextToValue(s, &inputs.DecimalTexts, DecimalTextToValue);
    });
    Register("  strtoul base 10, same texts",
             [&](benchmark::State& s) { Strtoul(s, &inputs.DecimalTexts, 10); });
    Register("text-to-value: HexTextToValue, \"12 34 56 78\" form",
             [&](benchmark::State& s) { TextToValue(s, &inputs.HexTexts, HexTextToValue); });
    Register("  strtoul base 16, \"12345678\" form",
             [&](benchmark::State& s) { Strtoul(s, &inputs.PlainHex, 16); });
    Register("text-to-value: BinaryTextToValue, bytes form",
             [&](benchmark::State& s) { TextToValue(s, &inputs.BinaryTexts, BinaryTextToValue); });
    Register("  strtoul base 2, 32 plain digits",
             [&](benchmark::State& s) { Strtoul(s, &inputs.PlainBinary, 2); });

    // Command-line benchmark flags are read here, after registration, and the results go to the
    // table reporter; the exit status is 0 whatever was measured.
    benchmark::Initialize(&argc, argv);
    TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
