// Runs a Windows start-up program and its two floors in turn, many times, and compares them: the
// floor, an empty window with one label, and the plain form, busdesk's form made the plainest
// way. Each reports from
// inside its process: its own work (from its earliest initialiser to the end of its first
// paint), the whole start (from the process's creation), its peak working set, and the end of
// each stage of its start. Under Wine, making a process costs far more than on Windows and the
// same for both, so the ratio judged is that of the programs' own work, as the median of the
// pair-by-pair ratios; the whole start is printed beside it. Each pair is run with an EMPTY
// process (no window, the floor's DLLs), and each whole start less the empty one's gives what
// the program's DLLs and own work cost together; the DLLs a program imports are loaded before
// any of its code runs, so its own work cannot count them.
// Given a DETAILED subject too (the subject with its inner stages marked), it runs that a few
// times more and prints where the subject's own work goes.
// Usage: startup_runner_win PAIRS SUBJECT FLOOR PLAIN_FORM EMPTY [DETAILED]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../figures.h"

namespace {

using busdesk::bench::median;
using busdesk::bench::verdict;

constexpr int kDetailedRuns = 7;

struct Run {
    double ownMs = 0;
    double wholeMs = 0;
    double peakKilobytes = 0;
    std::vector<std::pair<std::string, double>> stages;  // in order, ms since the clock started
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "%s (error %lu)\n", what.c_str(), GetLastError());
    std::exit(1);
}

// Starts `program`, reads its report from its standard output until it ends, and checks it
// ended cleanly.
Run runOnce(const std::string& program) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    if (!CreatePipe(&reader, &writer, &inherited, 0)) {
        fail("CreatePipe");
    }
    SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writer;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string commandLine = "\"" + program + "\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
        fail("cannot start " + program);
    }
    CloseHandle(writer);
    CloseHandle(process.hThread);

    std::string report;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(reader, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        report.append(buffer, got);
    }
    CloseHandle(reader);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);

    Run run;
    std::istringstream lines(report);
    std::string word;
    bool figures = false;
    while (lines >> word) {
        if (word == "own") {
            lines >> run.ownMs >> word >> run.wholeMs >> word >> run.peakKilobytes;
            figures = true;
        } else if (word == "stage") {
            std::string name;
            double ms = 0;
            lines >> name >> ms;
            run.stages.emplace_back(name, ms);
        }
    }
    if (exitCode != 0 || !figures) {
        std::fprintf(stderr, "%s did not end cleanly at its first paint (exit code %lu): %s\n",
                     program.c_str(), exitCode, report.c_str());
        std::exit(1);
    }
    return run;
}

template <typename Field>
std::vector<double> each(const std::vector<Run>& runs, Field field) {
    std::vector<double> values;
    values.reserve(runs.size());
    for (const Run& run : runs) {
        values.push_back(field(run));
    }
    return values;
}

std::vector<double> ratios(const std::vector<Run>& subject, const std::vector<Run>& floor,
                           double Run::*field) {
    std::vector<double> values;
    for (std::size_t i = 0; i < subject.size(); ++i) {
        values.push_back(subject[i].*field / floor[i].*field);
    }
    return values;
}

// How long each stage took (from the end of the one before), median over the runs, in the
// order of the first run.
void printStages(const char* name, const std::vector<Run>& runs) {
    std::vector<double> beforeClock;
    std::map<std::string, std::vector<double>> lengths;
    for (const Run& run : runs) {
        beforeClock.push_back(run.wholeMs - run.ownMs);
        double before = 0;
        for (const auto& [stage, ms] : run.stages) {
            lengths[stage].push_back(ms - before);
            before = ms;
        }
    }
    std::printf("%s: before-the-clock %.1f |", name, median(beforeClock));
    for (const auto& [stage, ms] : runs.front().stages) {
        std::printf("  %s %.2f", stage.c_str(), median(lengths[stage]));
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 6 || argc > 7 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "Usage: %s PAIRS SUBJECT FLOOR PLAIN_FORM EMPTY [DETAILED]\n",
                     argv[0]);
        return 2;
    }
    const int pairs = std::atoi(argv[1]);
    // busdesk, its two floors, then the empty process.
    const std::vector<std::string> programs = {argv[2], argv[3], argv[4]};
    const std::vector<const char*> names = {"busdesk", "floor", "plain form"};
    const std::string empty = argv[5];

    // One round unmeasured, so that each finds its files in the page cache.
    for (const std::string& program : programs) {
        runOnce(program);
    }
    runOnce(empty);

    std::vector<std::vector<Run>> runs(programs.size());
    std::vector<Run> emptyRuns;
    for (int i = 0; i < pairs; ++i) {
        // Turn about who goes first, so that none always follows another.
        for (std::size_t k = 0; k < programs.size(); ++k) {
            const std::size_t p = (static_cast<std::size_t>(i) + k) % programs.size();
            runs[p].push_back(runOnce(programs[p]));
        }
        emptyRuns.push_back(runOnce(empty));
    }

    std::printf("%-12s %14s %16s %20s\n", "", "own work (ms)", "whole start (ms)",
                "peak working set (KiB)");
    const auto row = [](const char* name, const std::vector<Run>& of) {
        std::printf("%-12s %14.1f %16.1f %20.0f\n", name,
                    median(each(of, [](const Run& r) { return r.ownMs; })),
                    median(each(of, [](const Run& r) { return r.wholeMs; })),
                    median(each(of, [](const Run& r) { return r.peakKilobytes; })));
    };
    for (std::size_t p = 0; p < programs.size(); ++p) {
        row(names[p], runs[p]);
    }
    row("empty", emptyRuns);

    // Against the floor, the targets; against the plain form, what busdesk's own code costs
    // beyond the form itself.
    const std::vector<std::pair<double, double>> targets = {{1.05, 1.10}, {1.02, 1.02}};
    for (std::size_t p = 1; p < programs.size(); ++p) {
        const std::vector<Run>& subject = runs[0];
        const std::vector<Run>& floor = runs[p];
        std::vector<double> pastEmptyRatios;
        for (int i = 0; i < pairs; ++i) {
            pastEmptyRatios.push_back((subject[i].wholeMs - emptyRuns[i].wholeMs) /
                                      (floor[i].wholeMs - emptyRuns[i].wholeMs));
        }
        const double timeRatio = median(ratios(subject, floor, &Run::ownMs));
        const double wholeRatio = median(ratios(subject, floor, &Run::wholeMs));
        const double memoryRatio = median(ratios(subject, floor, &Run::peakKilobytes));
        const auto [timeTarget, memoryTarget] = targets[p - 1];
        std::printf("\nagainst the %s:\n", names[p]);
        std::printf(
            "  start-up ratio, wall time:   %.2fx  target <= %.2fx  %s  (own work; whole start "
            "%.2fx)\n",
            timeRatio, timeTarget, verdict(timeRatio, timeTarget), wholeRatio);
        std::printf("  start-up ratio, peak memory: %.2fx  target <= %.2fx  %s\n", memoryRatio,
                    memoryTarget, verdict(memoryRatio, memoryTarget));
        std::printf(
            "  start-up ratio, whole start less an empty process's (the DLLs counted): %.2fx\n",
            median(pastEmptyRatios));
    }

    std::printf(
        "\nThe start by stages, ms each (median): process creation and the imported DLLs "
        "before the clock, then the own work\n");
    printStages("busdesk   ", runs[0]);
    printStages("floor     ", runs[1]);
    printStages("plain form", runs[2]);
    printStages("empty     ", emptyRuns);
    if (argc == 7) {
        std::vector<Run> detailedRuns;
        detailedRuns.reserve(kDetailedRuns);
        for (int i = 0; i < kDetailedRuns; ++i) {
            detailedRuns.push_back(runOnce(argv[6]));
        }
        std::printf(
            "busdesk's own work in detail (%d runs, marked by hooks that cost time of "
            "their own):\n",
            kDetailedRuns);
        printStages("busdesk   ", detailedRuns);
    }
    return 0;
}
