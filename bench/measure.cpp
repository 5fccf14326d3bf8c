// Timing summaries and memory figures from the C library and /proc.
#include "measure.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace bench {

double microseconds_since(Clock::time_point from) {
    return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

double percentile(std::vector<double> costs, double p) {
    if (costs.empty())
        return 0;
    // Truncation gives a zero-based rank: 40 costs yield k = 20 for p = 0.5 and k = 39, the
    // largest cost, for p = 0.99. The min keeps p = 1 in range.
    const std::size_t k = std::min(costs.size() - 1, static_cast<std::size_t>(p * costs.size()));
    // Places just the k-th smallest, without a full sort, and reorders only this function's own
    // copy.
    std::nth_element(costs.begin(), costs.begin() + k, costs.end());
    return costs[k];
}

Summary summarise(const std::vector<double>& costs) {
    const double max = costs.empty() ? 0 : *std::max_element(costs.begin(), costs.end());
    return {percentile(costs, 0.5), percentile(costs, 0.99), max};
}

std::vector<double> cheapest_of_each(const std::vector<std::vector<double>>& runs) {
    // Needs at least one run. The first fixes the result's length: extra frames in longer runs are
    // ignored.
    std::vector<double> cheapest = runs.front();
    for (const auto& run : runs)
        for (std::size_t i = 0; i < cheapest.size() && i < run.size(); ++i)
            cheapest[i] = std::min(cheapest[i], run[i]);
    return cheapest;
}

long peak_resident_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this peak in kilobytes, and it does not fall when memory is released.
    return usage.ru_maxrss;
}

long resident_kb() {
    long pages_total = 0;
    long pages_resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2)
        pages_resident = 0;
    std::fclose(f);
    // statm counts pages: with 4096-byte pages, 250 resident ones give 1000.
    return pages_resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long heap_in_use() {
    return static_cast<long>(mallinfo2().uordblks);
}

}  // namespace bench
