// Runs two start-up programs in turn, many times, and compares them: the median wall time and
// peak memory of each, and the median of the paired ratios (subject over floor).
// Usage: startup_runner PAIRS SUBJECT FLOOR
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

const char* verdict(double ratio, double target) {
    return ratio <= target ? "met" : "MISSED";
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
    std::printf("ratio, wall time:   %.3fx  target <= 1.05x  %s\n", timeRatio,
                verdict(timeRatio, 1.05));
    std::printf("ratio, peak memory: %.3fx  target <= 1.10x  %s\n", memoryRatio,
                verdict(memoryRatio, 1.10));
    return 0;
}
