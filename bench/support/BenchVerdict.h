#pragma once

// How every benchmark ends: each target is one line
//
//     ratio <what>: <value> (target: at most <goal>) ok        (or MISSED)
//
// printed through ratio(), and the program exits with exitCode(): 0 when
// every target was met, 1 when any was missed.
class BenchVerdict {
public:
    // Prints the line and returns whether the target was met.
    static bool ratio(const char* what, double value, double atMost, int decimals = 2);
    static int missed();
    static int exitCode() { return missed() == 0 ? 0 : 1; }
};
