#pragma once

#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <vector>

class Database;

// The timing helpers the benchmarks share: best-of-N timing and the plain
// read that a grid fill is measured against.
class BenchTiming {
public:
    // Nanoseconds as milliseconds.
    static double ms(qint64 ns) { return double(ns) / 1e6; }

    // Best of `runs` timings of `work`, in nanoseconds.
    static qint64 best(int runs, const std::function<void()>& work);
    // The median of `runs` timings of `work`, in nanoseconds.
    static qint64 median(int runs, const std::function<void()>& work);
    // The median of samples taken already; 0 for none.
    template <class T>
    static T medianOf(std::vector<T> samples)
    {
        if (samples.empty())
            return T();
        std::sort(samples.begin(), samples.end());
        return samples[samples.size() / 2];
    }

    // The median of the rounds' ratios `measured[i] / floor[i]`: each round's
    // two sides ran one right after the other, under the same load, so their
    // ratio holds better than a ratio of two medians when the machine is
    // busy. 0 for no rounds.
    static double medianRatioOf(const std::vector<double>& measured, const std::vector<double>& floor)
    {
        std::vector<double> ratios;
        for (size_t i = 0; i < measured.size() && i < floor.size(); ++i) {
            if (floor[i] > 0)
                ratios.push_back(measured[i] / floor[i]);
        }
        return medianOf(ratios);
    }

    // The plain read: every field of every row as text, into memory. Returns
    // the number of rows read.
    static int readAll(Database& db, const QString& sql, const QVariantList& params = {});

    // The sqlite3 command-line tool, or an empty text where it is not installed.
    static QString sqliteTool();
    // One run of the sqlite3 tool reading `sql` (one or more statements, the
    // values written in) from the database at `path`, read-only, its output
    // thrown away: milliseconds from the start of the process to its end, or
    // a negative number when the tool is missing or fails.
    static double toolReadMs(const QString& path, const QString& sql);
};
