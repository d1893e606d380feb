// Runs two start-up programs in turn, many times, and compares them: the median wall time and
// peak memory of each, and the median of the paired ratios (subject over floor). Then a few
// runs more of each, stopped at the first paint, show what their memory is at that moment,
// mapping by mapping: fonts, Qt's libraries, the heap, and the rest.
// Usage: startup_runner PAIRS SUBJECT FLOOR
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

void printMemory(const char* subject, const char* floor, int runs) {
    std::vector<Memory> subjectRuns, floorRuns;
    for (int i = 0; i < runs; ++i) {
        subjectRuns.push_back(memoryAtFirstPaint(subject));
        floorRuns.push_back(memoryAtFirstPaint(floor));
    }
    const Memory s = medianMemory(subjectRuns);
    const Memory f = medianMemory(floorRuns);
    std::printf("\nResident memory at the first paint, KiB (median of %d runs of each):\n", runs);
    std::printf("%-20s %10s %10s %10s\n", "", "busdesk", "floor", "extra");
    double subjectTotal = 0;
    double floorTotal = 0;
    for (int part = 0; part < kParts; ++part) {
        std::printf("%-20s %10.0f %10.0f %+10.0f\n", kPartNames[part], s.parts[part], f.parts[part],
                    s.parts[part] - f.parts[part]);
        subjectTotal += s.parts[part];
        floorTotal += f.parts[part];
    }
    std::printf("%-20s %10.0f %10.0f %+10.0f\n", "all", subjectTotal, floorTotal,
                subjectTotal - floorTotal);
    std::printf("%-20s %10.0f %10.0f %+10.0f\n", "peak (VmHWM)", s.peakKilobytes, f.peakKilobytes,
                s.peakKilobytes - f.peakKilobytes);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "Usage: %s PAIRS SUBJECT FLOOR\n", argv[0]);
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    const char* subject = argv[2];
    const char* floor = argv[3];

    // One pair unmeasured, so that both find the libraries and fonts in the page cache.
    runOnce(subject);
    runOnce(floor);

    std::vector<double> subjectMs, floorMs, subjectKb, floorKb, timeRatios, memoryRatios;
    for (int i = 0; i < pairs; ++i) {
        // Turn about who goes first, so that neither always follows the other.
        Run s, f;
        if (i % 2 == 0) {
            s = runOnce(subject);
            f = runOnce(floor);
        } else {
            f = runOnce(floor);
            s = runOnce(subject);
        }
        subjectMs.push_back(s.milliseconds);
        floorMs.push_back(f.milliseconds);
        subjectKb.push_back(static_cast<double>(s.peakKilobytes));
        floorKb.push_back(static_cast<double>(f.peakKilobytes));
        timeRatios.push_back(s.milliseconds / f.milliseconds);
        memoryRatios.push_back(static_cast<double>(s.peakKilobytes) /
                               static_cast<double>(f.peakKilobytes));
    }

    const double timeRatio = median(timeRatios);
    const double memoryRatio = median(memoryRatios);
    std::printf("%-10s %10s %14s\n", "", "wall (ms)", "peak RSS (KiB)");
    std::printf("%-10s %10.1f %14.0f\n", "busdesk", median(subjectMs), median(subjectKb));
    std::printf("%-10s %10.1f %14.0f\n", "floor", median(floorMs), median(floorKb));
    std::printf("start-up ratio, wall time:   %.2fx  target <= 1.05x  %s\n", timeRatio,
                verdict(timeRatio, 1.05));
    std::printf("start-up ratio, peak memory: %.2fx  target <= 1.10x  %s\n", memoryRatio,
                verdict(memoryRatio, 1.10));

    printMemory(subject, floor, 5);
    return 0;
}
