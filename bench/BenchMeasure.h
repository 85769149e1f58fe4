#pragma once

#include <string>
#include <vector>

// Clocks and memory figures for the benchmarks (Linux).
namespace bench {

// Monotonic seconds.
double now();

// Peak resident set size of this process so far (VmHWM), in KiB; 0 if unknown.
long peakRssKib();

struct TChildRun {
    double seconds = 0;
    long maxRssKib = 0; // the child's own peak RSS, from wait4()
    int exitCode = -1;  // -1 when it did not exit normally
};

// Runs a program (searched in PATH) with its standard output sent to
// /dev/null and measures its wall time and peak memory.
TChildRun runChild(const std::vector<std::string> &argv);

// The median of a non-empty list of samples.
double median(std::vector<double> samples);

} // namespace bench
