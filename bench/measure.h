// Wall-clock costs, their summaries and the process's memory, for the benchmark's figures.
#pragma once

#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

double microseconds_since(Clock::time_point from);

struct Summary {
    double median;
    double p99;
    double max;
};

// The value below which the fraction `p` (0 to 1) of `costs` lies; 0 for no costs.
double percentile(std::vector<double> costs, double p);
Summary summarise(const std::vector<double>& costs);

// Runs of the same deterministic frames differ only by what the machine did meanwhile, so
// the cheapest of each frame across runs is its own cost.
std::vector<double> cheapest_of_each(const std::vector<std::vector<double>>& runs);

long peak_resident_kb();
long resident_kb();
// Bytes the allocator has handed out and not yet taken back.
long heap_in_use();

}  // namespace bench
