// The zip-code import: a file of zip-code lines read into tblZipcodes of a
// new starting database, in one transaction. Prints the time of each run.
//
//   bench_zipimport [file] [runs]
//
// Without a file, 42,000 lines like those of the shipped zipcodes.csv are
// written to a temporary folder (every tenth city with an apostrophe).

#include "core/DatabaseSchema.h"
#include "core/SchemaUpkeep.h"
#include "platform/Database.h"
#include "platform/HeapSettings.h"
#include "support/BenchRatio.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    HeapSettings::keepFreedBuffers(); // as the program's main() does
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }

    QString csv = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    if (csv.isEmpty()) {
        csv = dir.filePath(QStringLiteral("zipcodes.csv"));
        QFile out(csv);
        if (!out.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(csv));
            return 1;
        }
        QByteArray text;
        for (int i = 1; i <= 42000; ++i) {
            text += QByteArray::number(i) + ',' + QByteArray::number(10000 + i).rightJustified(5, '0') + ','
                  + (i % 10 == 0 ? QByteArray("O'Fallon") : QByteArray("Springfield ") + QByteArray::number(i % 97))
                  + ',' + (i % 2 ? "IL" : "MO") + "\r\n";
        }
        out.write(text);
    }

    std::vector<double> times;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        const QString path = dir.filePath(QStringLiteral("zip%1.mdb").arg(run));
        DatabaseSchema::createStartingDatabase(path);
        std::unique_ptr<Database> db = Database::open(path);
        QElapsedTimer timer;
        timer.start();
        rows = Module1::ImportZipCodes(*db, csv);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("zip import: %d rows, %d runs\n", rows, runs);
    std::printf("  best   %8.1f ms\n", times.front());
    std::printf("  median %8.1f ms\n", times[times.size() / 2]);
    std::printf("  worst  %8.1f ms\n", times.back());
    return BenchRatio::exitCode();
}
