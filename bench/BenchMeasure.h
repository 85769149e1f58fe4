#pragma once

#include <string>
#include <vector>

// Clocks and memory figures for the benchmarks (Linux).
namespace bench {

// Monotonic seconds.
double now();
// CPU seconds used by the calling thread: unlike wall time, barely touched
// by other processes competing for the cores.
double threadCpu();

// Peak resident set size of this process so far (VmHWM), in KiB; 0 if unknown.
long peakRssKib();

struct ChildRun {
    double seconds = 0;
    double cpuSeconds = 0; // user + system time of the child
    long maxRssKib = 0; // the child's own peak RSS, from wait4()
    int exitCode = -1;  // -1 when it did not exit normally
};

// Runs a program (searched in PATH) with its standard output and error sent
// to /dev/null (a peer that warns once per record would otherwise be timed
// writing to a terminal) and measures its wall and CPU time and peak memory.
ChildRun runChild(const std::vector<std::string> &argv);

// The median of a non-empty list of samples.
double median(std::vector<double> samples);

} // namespace bench
