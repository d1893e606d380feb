#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The arithmetic both start-up runners (Linux and Windows) report with, so that their figures
// are the same kind of figure.
namespace busdesk::bench {

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline const char* verdict(double ratio, double target) {
    return ratio <= target ? "met" : "MISSED";
}

}  // namespace busdesk::bench
