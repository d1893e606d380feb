#pragma once

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace busdesk::bench {

// Prints the runs as the console reporter does and keeps the median real time of each
// benchmark, in nanoseconds, and the median of each of its counters (as "name.counter"), so
// that the figures can be set against their floors afterwards.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    MedianReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const std::string& name = run.run_name.function_name;
                medians[name] = run.GetAdjustedRealTime() /
                                benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
                for (const auto& [counter, value] : run.counters) {
                    medians[name + "." + counter] = value;
                }
            }
        }
    }

    std::map<std::string, double> medians;  // by benchmark name
};

}  // namespace busdesk::bench
