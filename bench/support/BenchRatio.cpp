#include "support/BenchRatio.h"

#include <cstdio>

namespace {

int g_missed = 0;

} // namespace

bool BenchRatio::line(const QString& what, double value, double goal)
{
    const bool ok = value <= goal;
    if (!ok)
        ++g_missed;
    std::printf("ratio %s: %.2f (target: at most %.2f) %s\n", qPrintable(what), value, goal, ok ? "ok" : "MISSED");
    std::fflush(stdout);
    return ok;
}

void BenchRatio::notMeasured(const QString& what, double goal, const QString& why)
{
    ++g_missed;
    std::printf("ratio %s: not measured, %s (target: at most %.2f) MISSED\n", qPrintable(what), qPrintable(why), goal);
    std::fflush(stdout);
}

int BenchRatio::exitCode()
{
    return g_missed == 0 ? 0 : 1;
}
