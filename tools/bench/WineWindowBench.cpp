// Start-up of the Windows program under Wine against two floors, the same
// toolchain and runtime each: the program's main window written by hand on
// the Win32 API (vcl/win32/bench/MainWindow.cpp: the same frame, boxes,
// buttons, fonts, resources and manifest), the fair floor, and a bare Win32
// window (vcl/win32/bench/BareWindow.cpp). All three are started in turn in
// one prefix on one private Xvfb with the wineserver already running, so
// that they meet the same server, the same caches and the same machine load:
//   bench_wine_window NUMORA_EXE MAIN_WINDOW_EXE BARE_WINDOW_EXE [RUNS]
//
// The clock starts just before fork() and stops when the program's first
// window of real size is mapped; then the program's resident memory is read,
// and the processor time it and the wineserver spent so far. When the build
// folder holds the bench builds with their start-up phases marked
// (numora_phases.exe, main_window_phases.exe: vcl/win32/bench/Phases.h),
// they take their turns in the same rounds and a table of the phases
// follows. Wine maps its own 1 x 1 windows too (the
// input method's, and Numora's title-carrying application window), which
// are not what the user waits for. With no window manager (Managed=N) every
// map reaches us through SubstructureNotify on the root.
#include "tools/bench/PrivateScreen.h"
#include "tools/bench/ResidentMemory.h"
#include "tools/bench/Summary.h"
#include "tools/bench/WinePrefix.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kDefaultRuns = 30;
constexpr int kWarmUpRuns = 2;
constexpr double kMapTimeoutMs = 10000;
// Numora against the hand-written main window.
constexpr double kTarget = 1.05;
// Resident memory at the map, MB above the hand-written main window's.
constexpr double kMemoryTarget = 0.3;

// Wine's performance counter reads the clock of NowMs, in 100 ns.
constexpr double kCounterTicksPerMs = 10000;

// Processor time of every thread of a process so far, in ms: the
// scheduler's own count, which waiting for a busy machine does not add to.
double CpuMs(pid_t pid) {
    double total = 0;
    std::error_code error;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double ns = 0;
        if (schedstat >> ns) {
            total += ns / 1e6;
        }
    }
    return total;
}

// The wineserver of this prefix (wineserver64 on a 64-bit host), found by
// its environment.
pid_t FindWineserver(const std::string& prefix) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) {
            continue;
        }
        std::ifstream comm(entry.path() / "comm");
        std::string command;
        if (!std::getline(comm, command) || command.rfind("wineserver", 0) != 0) {
            continue;
        }
        std::ifstream environ(entry.path() / "environ", std::ios::binary);
        std::string variable;
        while (std::getline(environ, variable, '\0')) {
            if (variable == "WINEPREFIX=" + prefix) {
                return static_cast<pid_t>(std::atoi(name.c_str()));
            }
        }
    }
    return -1;
}

// Waits until the wineserver has finished with the program killed last
// (its windows, its handles), at most a second: a start made while it still
// tears down the one before is slowed by however much that one left, and
// each program would be measured partly by the program it follows.
void Settle(pid_t server) {
    constexpr double kQuietMs = 0.3;
    for (int look = 0; server > 0 && look < 50; ++look) {
        const double before = CpuMs(server);
        usleep(20000);
        if (CpuMs(server) - before < kQuietMs) {
            return;
        }
    }
}

// One start: ms to the map (< 0 if none), resident bytes then, processor
// ms of the program and of the wineserver by then, and the phases the
// program marked, by name, in ms since the start.
struct TStart {
    double Ms = -1;
    double Resident = -1;
    double CpuMs = 0;
    double ServerCpuMs = 0;
    std::vector<std::pair<std::string, double>> Phases;
    std::map<std::string, double> PhaseResident;
};

class TBench {
  public:
    explicit TBench(TPrivateScreen& screen) : screen_(screen) {}

    // From exec to the first real window mapped. A program that marks its
    // phases writes them to phasesFile.
    TStart StartOnce(const std::string& program, const std::string& phasesFile, pid_t server) {
        screen_.Drain();
        TStart result;
        if (!phasesFile.empty()) {
            std::filesystem::remove(phasesFile);
        }
        const double serverBefore = server > 0 ? CpuMs(server) : 0;
        const double start = NowMs();
        TProcessOptions options;
        options.Input = TStream::Inherited;
        if (!phasesFile.empty()) {
            options.Environment.push_back({"NUMORA_PHASES", phasesFile});
        }
        const pid_t pid = screen_.Start({"wine", program}, options);
        if (pid < 0) {
            return result;
        }
        if (screen_.WaitForMap(pid, start + kMapTimeoutMs, true) != None) {
            result.Ms = NowMs() - start;
            result.Resident = ResidentBytes(pid);
            result.CpuMs = CpuMs(pid);
            result.ServerCpuMs = server > 0 ? CpuMs(server) - serverBefore : 0;
        }
        screen_.Stop(pid);
        if (!phasesFile.empty() && result.Ms > 0) {
            ReadPhases(phasesFile, start, result);
        }
        // Lets the server take down the killed process's windows before the
        // next start, so no late event of this run is taken for the next.
        usleep(150000);
        screen_.Drain();
        return result;
    }

  private:
    static void ReadPhases(const std::string& file, double start, TStart& result) {
        std::ifstream marks(file);
        std::string name;
        double counter = 0, resident = 0;
        while (marks >> name >> counter >> resident) {
            result.Phases.emplace_back(name, counter / kCounterTicksPerMs - start);
            result.PhaseResident[name] = resident;
        }
    }

    TPrivateScreen& screen_;
};

long FileSize(const std::string& path) {
    struct stat facts {};
    return stat(path.c_str(), &facts) == 0 ? static_cast<long>(facts.st_size) : -1;
}

struct TProgram {
    const char* Name;
    std::string Path;
    std::vector<double> Times; // by round; < 0 where it mapped nothing
    TSummary Stats;
    std::vector<TStart> Starts; // by round
    bool MarksPhases = false;
};

// The median of one figure over the starts that mapped a window.
template <typename Figure> double MedianOf(const TProgram& program, Figure figure) {
    std::vector<double> values;
    for (const TStart& start : program.Starts) {
        if (start.Ms > 0) {
            values.push_back(figure(start));
        }
    }
    return Summarise(values).Median;
}

// The phases of a marked program: each one's length, ending at its mark
// (the first at the entry point, the last at the map).
std::vector<std::pair<std::string, double>> PhaseLengths(const TStart& start) {
    std::vector<std::pair<std::string, double>> lengths;
    double previous = 0;
    for (const auto& [name, at] : start.Phases) {
        lengths.emplace_back(name, at - previous);
        previous = at;
    }
    if (!start.Phases.empty()) {
        lengths.emplace_back("map", start.Ms - previous);
    }
    return lengths;
}

double MedianPhase(const TProgram& program, const std::string& name) {
    std::vector<double> values;
    for (const TStart& start : program.Starts) {
        for (const auto& [phase, ms] : PhaseLengths(start)) {
            if (phase == name && start.Ms > 0) {
                values.push_back(ms);
            }
        }
    }
    return values.empty() ? -1 : Summarise(values).Median;
}

double MedianPhaseResident(const TProgram& program, const std::string& name) {
    std::vector<double> values;
    for (const TStart& start : program.Starts) {
        auto at = start.PhaseResident.find(name);
        if (at != start.PhaseResident.end() && start.Ms > 0) {
            values.push_back(at->second);
        } else if (name == "map" && start.Ms > 0) {
            values.push_back(start.Resident);
        }
    }
    return values.empty() ? -1 : Summarise(values).Median;
}

std::string Signed(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%+.2f", value);
    return text;
}

void PrintPhases(const TProgram& numora, const TProgram& floor) {
    struct TRow {
        const char* Phase;
        const char* Label;
    };
    constexpr TRow kRows[] = {
        {"entry", "process start: exec to the entry point"},
        {"library", "library start-up"},
        {"Form1", "Form1 made (the main window)"},
        {"Form2", "Form2 made (About)"},
        {"Form3", "Form3 made (Options)"},
        {"Form4", "Form4 made (Keys)"},
        {"map", "shown: to the window mapped"},
    };
    std::printf("Start-up phases of the bench builds (the same programs, phases marked),\n"
                "medians of %zu runs; resident memory at each phase's end\n",
                numora.Starts.size());
    std::printf("%-40s %9s %9s %7s  %8s %8s %7s\n", "", "Numora", "by hand", "more", "Numora",
                "by hand", "more");
    std::printf("%-40s %9s %9s %7s  %8s %8s %7s\n", "phase", "ms", "ms", "ms", "MB", "MB", "MB");
    // The known phases by their labels; any other phase a bench build marks
    // (a finer look at one) in the order it came.
    std::vector<TRow> rows;
    for (const TProgram* program : {&numora, &floor}) {
        for (const TStart& start : program->Starts) {
            for (const auto& [name, at] : start.Phases) {
                (void)at;
                bool listed = false;
                for (const TRow& row : rows) {
                    listed = listed || name == row.Phase;
                }
                if (!listed) {
                    const char* label = nullptr;
                    for (const TRow& row : kRows) {
                        if (name == row.Phase) {
                            label = row.Label;
                        }
                    }
                    rows.push_back({name.c_str(), label ? label : name.c_str()});
                }
            }
            if (!start.Phases.empty()) {
                break;
            }
        }
    }
    rows.push_back(kRows[std::size(kRows) - 1]);
    for (const TRow& row : rows) {
        const double a = MedianPhase(numora, row.Phase);
        const double b = MedianPhase(floor, row.Phase);
        const double ma = MedianPhaseResident(numora, row.Phase);
        const double mb = MedianPhaseResident(floor, row.Phase);
        auto cell = [](double value, double scale) {
            char text[16];
            if (value < 0) {
                std::snprintf(text, sizeof text, "-");
            } else {
                std::snprintf(text, sizeof text, "%.2f", value / scale);
            }
            return std::string(text);
        };
        std::printf("%-40s %9s %9s %7s  %8s %8s %7s\n", row.Label, cell(a, 1).c_str(),
                    cell(b, 1).c_str(), a < 0 ? "-" : Signed(a - std::max(b, 0.0)).c_str(),
                    cell(ma, 1e6).c_str(), cell(mb, 1e6).c_str(),
                    ma < 0 || mb < 0 ? "-" : Signed((ma - mb) / 1e6).c_str());
    }
    std::printf("%-40s %9.2f %9.2f %7.2f\n", "exec to the window mapped",
                MedianOf(numora, [](const TStart& s) { return s.Ms; }),
                MedianOf(floor, [](const TStart& s) { return s.Ms; }),
                MedianOf(numora, [](const TStart& s) { return s.Ms; }) -
                    MedianOf(floor, [](const TStart& s) { return s.Ms; }));
}

// The median over the rounds of a / b, each round's pair started one right
// after the other: steadier than a ratio of medians when the machine's load
// drifts during the run.
double PairedRatio(const TProgram& a, const TProgram& b) {
    std::vector<double> ratios;
    for (std::size_t round = 0; round < a.Times.size() && round < b.Times.size(); ++round) {
        if (a.Times[round] > 0 && b.Times[round] > 0) {
            ratios.push_back(a.Times[round] / b.Times[round]);
        }
    }
    return Summarise(ratios).Median;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s NUMORA_EXE MAIN_WINDOW_EXE BARE_WINDOW_EXE [RUNS]\n",
                     argv[0]);
        return 2;
    }
    const std::string numora = std::filesystem::absolute(argv[1]).string();
    const std::string build = std::filesystem::path(numora).parent_path().string();
    std::vector<TProgram> programs = {
        {"Numora.exe", numora, {}, {}, {}, false},
        {"main window", std::filesystem::absolute(argv[2]).string(), {}, {}, {}, false},
        {"bare window", std::filesystem::absolute(argv[3]).string(), {}, {}, {}, false},
    };
    // The bench builds that mark their phases, when the build folder has them.
    const std::string numoraPhases = build + "/numora_phases.exe";
    const std::string floorPhases =
        std::filesystem::path(programs[1].Path).parent_path().string() + "/main_window_phases.exe";
    const bool phases =
        std::filesystem::exists(numoraPhases) && std::filesystem::exists(floorPhases);
    if (phases) {
        programs.push_back({"Numora phases", numoraPhases, {}, {}, {}, true});
        programs.push_back({"by hand phases", floorPhases, {}, {}, {}, true});
    }
    const int kPrograms = static_cast<int>(programs.size());
    const int runs = std::max(argc > 4 ? std::atoi(argv[4]) : kDefaultRuns, 1);

    // One prefix for all.
    TWinePrefix prefix;
    if (!prefix.Make(build, "bench")) {
        return 1;
    }
    const std::string phasesFile = prefix.Path() + ".phases";
    TPrivateScreen screen;
    if (!screen.Open()) {
        return 1;
    }
    prefix.StartServer();
    const pid_t server = FindWineserver(prefix.Path());

    TBench bench(screen);
    std::size_t lost = 0;
    for (int run = -kWarmUpRuns; run < runs; ++run) {
        // Each round starts every program, the first one rotating, so that
        // none always follows the same other.
        const int first = ((run % kPrograms) + kPrograms) % kPrograms;
        for (int turn = 0; turn < kPrograms; ++turn) {
            TProgram& program = programs[(first + turn) % kPrograms];
            TStart start =
                bench.StartOnce(program.Path, program.MarksPhases ? phasesFile : "", server);
            Settle(server);
            if (run < 0) {
                continue;
            }
            lost += start.Ms < 0;
            program.Times.push_back(start.Ms);
            program.Starts.push_back(std::move(start));
        }
    }

    std::error_code ignored;
    std::filesystem::remove(phasesFile, ignored);

    bool complete = true;
    for (TProgram& program : programs) {
        std::vector<double> mapped;
        for (double ms : program.Times) {
            if (ms > 0) {
                mapped.push_back(ms);
            }
        }
        complete = complete && !mapped.empty();
        program.Stats = Summarise(mapped);
    }
    std::printf("Windows program under Wine: exec to first window, median of %d runs each,\n"
                "rotating, one prefix, wineserver running, private Xvfb, no window manager;\n"
                "processor time of the program's threads and of the wineserver until the map,\n"
                "resident memory at the map (1 MB = 10^6 bytes)\n",
                runs);
    std::printf("%-15s %10s %17s %9s %9s %8s\n", "", "median ms", "quartiles", "cpu ms",
                "server ms", "MB");
    for (const TProgram& program : programs) {
        std::printf("%-15s %10.2f %8.2f..%-8.2f %9.2f %9.2f %8.2f\n", program.Name,
                    program.Stats.Median, program.Stats.Low, program.Stats.High,
                    MedianOf(program, [](const TStart& s) { return s.CpuMs; }),
                    MedianOf(program, [](const TStart& s) { return s.ServerCpuMs; }),
                    MedianOf(program, [](const TStart& s) { return s.Resident; }) / 1e6);
    }
    std::printf("%-40s %6s %7s %7s   %s\n", "Numora.exe against", "ratio", "paired", "cpu",
                "target");
    auto cpu = [](const TStart& s) { return s.CpuMs + s.ServerCpuMs; };
    for (int floor = 1; floor < 3; ++floor) {
        const TProgram& against = programs[floor];
        const double ratio =
            against.Stats.Median > 0 ? programs[0].Stats.Median / against.Stats.Median : 0;
        std::printf("%-40s %6.2f %7.2f %7.2f",
                    floor == 1 ? "  the hand-written main window (floor)"
                               : "  the bare Win32 window",
                    ratio, PairedRatio(programs[0], against),
                    MedianOf(programs[0], cpu) / std::max(MedianOf(against, cpu), 1e-9));
        if (floor == 1) {
            std::printf("   <= %.2f  %s", kTarget, ratio <= kTarget ? "met" : "missed");
        }
        std::printf("\n");
    }
    std::printf("%-40s %6.2f %7.2f %7.2f\n", "the main window against the bare window",
                programs[2].Stats.Median > 0 ? programs[1].Stats.Median / programs[2].Stats.Median
                                             : 0,
                PairedRatio(programs[1], programs[2]),
                MedianOf(programs[1], cpu) / std::max(MedianOf(programs[2], cpu), 1e-9));
    const double moreMemory = (MedianOf(programs[0], [](const TStart& s) { return s.Resident; }) -
                               MedianOf(programs[1], [](const TStart& s) { return s.Resident; })) /
                              1e6;
    std::printf("Numora.exe resident memory at the map above the main window's: %+.2f MB"
                " (target +%.1f MB) %s\n",
                moreMemory, kMemoryTarget, moreMemory <= kMemoryTarget ? "met" : "missed");
    std::printf("Numora.exe (PE32+) file size: %ld bytes (limit 700000)\n", FileSize(numora));
    if (phases) {
        std::printf("\n");
        PrintPhases(programs[3], programs[4]);
    }
    if (lost > 0) {
        std::printf("%zu of %d starts mapped no window and were left out\n", lost,
                    kPrograms * runs);
    }
    return complete ? 0 : 1;
}
