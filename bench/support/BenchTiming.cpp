/*
 * Times pieces of work with QElapsedTimer and supplies two reference reads, one through the
 * program's own Recordset and one by a separate sqlite3 process. Timings stay in whole
 * nanoseconds, except that the process read is given in milliseconds.
 */
#include "support/BenchTiming.h"

#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <cstdio>

#include <algorithm>
#include <vector>

qint64 BenchTiming::best(int runs, const std::function<void()>& work)
{
    // -1 stands for no timing yet, so the first run replaces it; with no runs it is what the
    // caller gets.
    qint64 fastest = -1;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        const qint64 ns = t.nsecsElapsed();
        if (fastest < 0 || ns < fastest)
            fastest = ns;
    }
    return fastest;
}

qint64 BenchTiming::median(int runs, const std::function<void()>& work)
{
    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(t.nsecsElapsed());
    }
    // For an even count this is the upper of the two middle samples: of four sorted times, index
    // 2.
    return medianOf(std::move(times));
}

int BenchTiming::readAll(Database& db, const QString& sql, const QVariantList& params)
{
    // The rows are kept until the end, so the cost of storing them is part of the read.
    std::vector<std::vector<QString>> rows;
    Recordset rs = db.query(sql, params);
    const int n = rs.fieldCount();
    for (; !rs.eof(); rs.next()) {
        std::vector<QString> row;
        row.reserve(static_cast<size_t>(n));
        for (int j = 0; j < n; ++j)
            row.push_back(rs.text(j));
        rows.push_back(std::move(row));
    }
    return int(rows.size());
}

QString BenchTiming::sqliteTool()
{
    return QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
}

double BenchTiming::toolReadMs(const QString& path, const QString& sql)
{
    // Looked up on the first call only and before the timer starts, so the search is not measured.
    static const QString tool = sqliteTool();
    if (tool.isEmpty())
        return -1;
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(tool, {QStringLiteral("-batch"), QStringLiteral("-readonly"), path, sql});
    // Waits up to ten minutes; running out of time is treated like a failed run.
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e6;
}
