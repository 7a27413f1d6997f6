// This process's CPU time: the X server's share is not in it, and it is steadier than the
// clock on a loaded machine.
#ifndef BRENVIK_TESTS_BENCH_CPU_TIME_H
#define BRENVIK_TESTS_BENCH_CPU_TIME_H

#include <time.h>

inline double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

#endif
