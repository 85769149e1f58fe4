/*
 * Takes times from the kernel's clocks and peak memory from its accounting: /proc for this
 * process, wait4() for a child. runChild() reads now() before the fork and after the reaping, so
 * its wall time includes starting the program.
 */
#include "bench/BenchMeasure.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>


namespace bench {

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double threadCpu()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

long peakRssKib()
{
    std::FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kib = 0;
    // strtol skips the blanks after the six-character label and stops at the unit.
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kib;
}

ChildRun runChild(const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);

    ChildRun run;
    const double start = now();
    const pid_t pid = fork();
    // A failed fork or wait returns the defaults, whose exitCode of -1 marks the run as failed.
    if (pid < 0)
        return run;
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            dup2(devNull, STDOUT_FILENO);
            dup2(devNull, STDERR_FILENO);
        }
        execvp(args[0], args.data());
        // Reached only if the exec failed; _exit leaves stdio buffers copied from the parent
        // unflushed, so nothing is printed twice.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives this child's usage alone, where RUSAGE_CHILDREN would mix in earlier runs.
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = now() - start;
    run.maxRssKib = usage.ru_maxrss; // KiB on Linux
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    // For 1, 2, 3, 10 this is (2 + 3) / 2 = 2.5.
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
}

} // namespace bench
