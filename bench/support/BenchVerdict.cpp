/*
 * Prints each target's line and counts the misses for the whole process, from which exitCode()
 * gets its status; equality meets a target.
 */
#include "support/BenchVerdict.h"

#include <cstdio>

namespace {
int g_missed = 0;
}

bool BenchVerdict::ratio(const char* what, double value, double atMost, int decimals)
{
    const bool ok = value <= atMost;
    if (!ok)
        ++g_missed;
    std::printf("ratio %s: %.*f (target: at most %.*f) %s\n", what, decimals, value, decimals, atMost,
                ok ? "ok" : "MISSED");
    std::fflush(stdout);
    return ok;
}

int BenchVerdict::missed()
{
    return g_missed;
}
