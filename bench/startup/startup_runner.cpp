// Runs a start-up program and its floors in turn, many times, and compares them: the median
// wall time and peak memory of each, and the median of the paired ratios (subject over each
// floor, from the runs of the same round). The floors are the empty window and the plain form,
// busdesk's form made the plainest way. Then a few runs more of each, stopped at the first
// paint, show what their memory is at that moment, mapping by mapping: fonts, Qt's libraries,
// the heap, and the rest.
// Usage: startup_runner PAIRS SUBJECT FLOOR [PLAIN_FORM]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "figures.h"

namespace {

using busdesk::bench::median;
using busdesk::bench::verdict;

struct Run {
    double milliseconds = 0;
    long peakKilobytes = 0;
};

Run runOnce(const char* program) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        ::execl(program, program, static_cast<char*>(nullptr));
        std::perror(program);
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        std::perror("wait4");
        std::exit(1);
    }
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end cleanly (status %d)\n", program, status);
        std::exit(1);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

// What a mapping of the process holds, by its path in /proc/PID/smaps.
enum Part { kFonts, kQt, kOtherLibraries, kHeap, kRest, kParts };
constexpr std::array<const char*, kParts> kPartNames = {
    "fonts", "Qt's libraries", "other libraries", "heap and anonymous", "the rest"};

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

Part partOf(std::string_view path) {
    if (path.empty() || path == "[heap]") {
        return kHeap;
    }
    for (const char* font : {".ttf", ".otf", ".ttc", ".pfb", ".pcf", ".pcf.gz"}) {
        if (endsWith(path, font)) {
            return kFonts;
        }
    }
    if (path.find("fontconfig") != std::string_view::npos) {
        return kFonts;  // fontconfig's caches
    }
    const std::string_view file = path.substr(path.rfind('/') + 1);
    if (file.starts_with("libQt6")) {
        return kQt;
    }
    if (file.find(".so") != std::string_view::npos) {
        return kOtherLibraries;
    }
    return kRest;
}

struct Memory {
    std::array<double, kParts> parts{};  // resident KiB
    double peakKilobytes = 0;            // VmHWM
};

// The resident memory of process `pid`, by part.
Memory memoryOf(pid_t pid) {
    Memory memory;
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    Part part = kRest;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            // A mapping's header: address range, permissions, offset, device, inode, path.
            std::string skip, path;
            fields >> skip >> skip >> skip >> skip;
            std::getline(fields >> std::ws, path);
            part = partOf(path);
        } else if (first == "Rss:") {
            double kilobytes = 0;
            fields >> kilobytes;
            memory.parts[part] += kilobytes;
        }
    }
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            std::istringstream(line.substr(6)) >> memory.peakKilobytes;
        }
    }
    return memory;
}

// Runs `program` until it stops itself at its first paint, reads its memory, and ends it.
Memory memoryAtFirstPaint(const char* program) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        std::perror("fork");
        std::exit(1);
    }
    if (pid == 0) {
        ::setenv("BUSDESK_STOP_AT_FIRST_PAINT", "1", 1);
        ::execl(program, program, static_cast<char*>(nullptr));
        std::perror(program);
        std::_Exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) {
        std::fprintf(stderr, "%s did not stop at its first paint (status %d)\n", program, status);
        std::exit(1);
    }
    const Memory memory = memoryOf(pid);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return memory;
}

// The median of each part over a few runs.
Memory medianMemory(const std::vector<Memory>& runs) {
    Memory middle{};
    for (int part = 0; part < kParts; ++part) {
        std::vector<double> values;
        for (const Memory& run : runs) {
            values.push_back(run.parts[part]);
        }
        middle.parts[part] = median(values);
    }
    std::vector<double> peaks;
    for (const Memory& run : runs) {
        peaks.push_back(run.peakKilobytes);
    }
    middle.peakKilobytes = median(peaks);
    return middle;
}

void printMemory(const std::vector<const char*>& programs, const std::vector<const char*>& names,
                 int runs) {
    std::vector<std::vector<Memory>> each(programs.size());
    for (int i = 0; i < runs; ++i) {
        for (std::size_t p = 0; p < programs.size(); ++p) {
            each[p].push_back(memoryAtFirstPaint(programs[p]));
        }
    }
    std::vector<Memory> middle;
    for (const auto& programRuns : each) {
        middle.push_back(medianMemory(programRuns));
    }
    std::printf(
        "\nResident memory at the first paint, KiB (median of %d runs of each; extra is "
        "busdesk's over each):\n",
        runs);
    std::printf("%-20s", "");
    for (const char* name : names) {
        std::printf(" %12s", name);
    }
    for (std::size_t p = 1; p < names.size(); ++p) {
        std::printf(" %12s", "extra");
    }
    std::printf("\n");
    const auto row = [&](const char* what, auto value) {
        std::printf("%-20s", what);
        for (const Memory& m : middle) {
            std::printf(" %12.0f", value(m));
        }
        for (std::size_t p = 1; p < middle.size(); ++p) {
            std::printf(" %+12.0f", value(middle[0]) - value(middle[p]));
        }
        std::printf("\n");
    };
    for (int part = 0; part < kParts; ++part) {
        row(kPartNames[part], [part](const Memory& m) { return m.parts[part]; });
    }
    row("all", [](const Memory& m) {
        double total = 0;
        for (const double kilobytes : m.parts) {
            total += kilobytes;
        }
        return total;
    });
    row("peak (VmHWM)", [](const Memory& m) { return m.peakKilobytes; });
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 4 || argc > 5 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "Usage: %s PAIRS SUBJECT FLOOR [PLAIN_FORM]\n", argv[0]);
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    // busdesk first, then its floors.
    std::vector<const char*> programs(argv + 2, argv + argc);
    std::vector<const char*> names = {"busdesk", "empty window", "plain form"};
    names.resize(programs.size());

    // One round unmeasured, so that each finds the libraries and fonts in the page cache.
    for (const char* program : programs) {
        runOnce(program);
    }

    const std::size_t n = programs.size();
    std::vector<std::vector<Run>> runs(n);
    for (int i = 0; i < pairs; ++i) {
        // Turn about who goes first, so that none always follows another.
        for (std::size_t k = 0; k < n; ++k) {
            const std::size_t p = (static_cast<std::size_t>(i) + k) % n;
            runs[p].push_back(runOnce(programs[p]));
        }
    }

    const auto column = [&](std::size_t p, auto field) {
        std::vector<double> values;
        for (const Run& run : runs[p]) {
            values.push_back(field(run));
        }
        return median(values);
    };
    const auto wall = [](const Run& r) { return r.milliseconds; };
    const auto peak = [](const Run& r) { return static_cast<double>(r.peakKilobytes); };
    std::printf("%-12s %10s %14s\n", "", "wall (ms)", "peak RSS (KiB)");
    for (std::size_t p = 0; p < n; ++p) {
        std::printf("%-12s %10.1f %14.0f\n", names[p], column(p, wall), column(p, peak));
    }
    // Against the empty window, the targets; against the plain form, what busdesk's own code
    // costs beyond the form itself.
    const std::vector<std::pair<double, double>> targets = {{1.05, 1.10}, {1.02, 1.02}};
    for (std::size_t p = 1; p < n; ++p) {
        std::vector<double> timeRatios, memoryRatios;
        for (int i = 0; i < pairs; ++i) {
            timeRatios.push_back(runs[0][i].milliseconds / runs[p][i].milliseconds);
            memoryRatios.push_back(static_cast<double>(runs[0][i].peakKilobytes) /
                                   static_cast<double>(runs[p][i].peakKilobytes));
        }
        const double timeRatio = median(timeRatios);
        const double memoryRatio = median(memoryRatios);
        const auto [timeTarget, memoryTarget] = targets[p - 1];
        std::printf(
            "against the %-12s wall time %.2fx  target <= %.2fx  %-6s  peak memory %.2fx  "
            "target <= %.2fx  %s\n",
            names[p], timeRatio, timeTarget, verdict(timeRatio, timeTarget), memoryRatio,
            memoryTarget, verdict(memoryRatio, memoryTarget));
    }

    printMemory(programs, names, 5);
    return 0;
}
