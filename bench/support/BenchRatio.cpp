/*
 * Prints the verdict lines and counts misses in one process-wide counter that exitCode() turns
 * into the exit status; a value equal to its goal passes.
 */
#include "support/BenchRatio.h"

#include <cstdio>

namespace {

int g_missed = 0;

} // namespace

bool BenchRatio::line(const QString& what, double value, double goal)
{
    // A NaN fails this comparison too, so it counts as missed.
    const bool ok = value <= goal;
    if (!ok)
        ++g_missed;
    // Goals below 0.1 need a third decimal to be read against.
    const int decimals = goal < 0.1 ? 3 : 2;
    std::printf("ratio %s: %.*f (target: at most %.*f) %s\n", qPrintable(what), decimals, value, decimals, goal,
                ok ? "ok" : "MISSED");
    std::fflush(stdout);
    return ok;
}

void BenchRatio::notMeasured(const QString& what, double goal, const QString& why)
{
    // Counted as a miss so that a benchmark without its measurement cannot exit with 0.
    ++g_missed;
    std::printf("ratio %s: not measured, %s (target: at most %.2f) MISSED\n", qPrintable(what), qPrintable(why), goal);
    std::fflush(stdout);
}

int BenchRatio::exitCode()
{
    return g_missed == 0 ? 0 : 1;
}
