#pragma once

#include <QString>

// The verdict lines every benchmark ends with, and its exit status:
//   ratio <what>: <value> (target: at most <goal>) ok
//   ratio <what>: <value> (target: at most <goal>) MISSED
// A benchmark prints its targets through line() (or notMeasured() when a
// ratio could not be taken) and returns exitCode() from main(): 1 when any
// line was MISSED, 0 when all were ok.
class BenchRatio {
public:
    // Prints the line; true when the value is within the goal.
    static bool line(const QString& what, double value, double goal);
    // A ratio that could not be measured (a missing tool, a failed run):
    // printed as MISSED with the reason.
    static void notMeasured(const QString& what, double goal, const QString& why);
    // 1 when any line was MISSED so far, else 0.
    static int exitCode();
};
