// The master ledger on the generator's book (10,000 clients, 1,000,000
// transactions, its own not-cleared items: about 66,000):
//   1. opening a new ledger window as a user does: made, shown (loading,
//      the first sort by check number, both balances) and its first screen
//      painted, timed from the call that opens it;
//   2. the honest floor beside it: the sqlite3 command-line tool reading the
//      first screen of the loading query (LIMIT of the screen's rows) and
//      the balances query, both in one run of the tool, plus the cost of
//      showing and painting an empty window of the ledger's size;
//   the two in turn, in either order, median of the runs;
//   3. the same queries read whole in this process, for scale;
//   4. marking 1,000 ticked rows "C" through the Status menu (one write, one
//      balance computation).
// Target: the opening at most 2x the floor.
//
// Usage: bench_ledger [clients] [transactions] [screenshot.png]

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/AppReferences.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/HeapSettings.h"
#include "support/BenchProgramFolder.h"
#include "support/BenchRatio.h"
#include "support/BenchTiming.h"
#include "transactions/frmLedgerSheet.h"

namespace {

double ms(qint64 ns) { return BenchTiming::ms(ns); }

void line(const char* what, double valueMs) { std::printf("%-46s %9.1f ms\n", what, valueMs); }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    HeapSettings::keepFreedBuffers(); // as the program's main() does
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clients = args.size() > 1 ? args.at(1).toInt() : 10000;
    const qint64 transactions = args.size() > 2 ? args.at(2).toLongLong() : 1000000;
    const QString screenshot = args.size() > 3 ? args.at(3) : QString();

    BenchProgramFolder folder;
    folder.writeFixture(clients, transactions);
    Database& db = folder.connect();
    const qint64 nc = db.scalar(QStringLiteral("SELECT count(*) FROM Trans WHERE Status = 'NC'")).toLongLong();
    std::printf("  %lld items not cleared\n\n", static_cast<long long>(nc));

    const int runs = 5;
    int queryRows = 0;
    const qint64 query =
        BenchTiming::median(runs, [&] { queryRows = BenchTiming::readAll(db, frmLedgerSheet::loadingQuery()); });
    const qint64 balances = BenchTiming::median(runs, [&] { frmLedgerSheet::computeBalances(db); });

    // A new window each time, as the user opens it: made, shown (which
    // loads it) and its first screen painted, then closed; in turn with the
    // floor, in either order. The floor: the tool reading the first screen
    // of the loading query and the balances, then an empty window of the
    // same size shown and painted.
    const int screenRows = 40;
    const QString toolSql = frmLedgerSheet::loadingQuery() + QStringLiteral(" LIMIT %1;\n").arg(screenRows)
        + frmLedgerSheet::balancesQuery() + QStringLiteral(";");
    int listed = 0;
    QSize size;
    std::vector<double> openings, toolReads, emptyWindows;
    auto openOnce = [&] {
        QElapsedTimer t;
        t.start();
        auto fresh = std::make_unique<frmLedgerSheet>();
        fresh->show();
        fresh->repaint();
        app.processEvents();
        openings.push_back(ms(t.nsecsElapsed()));
        listed = fresh->msFlxLedger->rows() - 1;
        size = fresh->size();
        fresh.reset();
        app.processEvents();
    };
    auto floorOnce = [&] {
        toolReads.push_back(BenchTiming::toolReadMs(folder.databasePath(), toolSql));
        QElapsedTimer t;
        t.start();
        auto empty = std::make_unique<QDialog>();
        empty->setFixedSize(size);
        empty->show();
        empty->repaint();
        app.processEvents();
        emptyWindows.push_back(ms(t.nsecsElapsed()));
        empty.reset();
        app.processEvents();
    };
    const int rounds = 7;
    for (int run = 0; run <= rounds; ++run) { // run 0 warms the caches
        if (run % 2 == 0) {
            openOnce();
            floorOnce();
        } else {
            floorOnce();
            openOnce();
        }
        if (run == 0) {
            openings.clear();
            toolReads.clear();
            emptyWindows.clear();
        }
    }
    const double opening = BenchTiming::medianOf(openings);
    const double tool = BenchTiming::medianOf(toolReads);
    const double empty = BenchTiming::medianOf(emptyWindows);
    const bool toolFailed = *std::min_element(toolReads.begin(), toolReads.end()) < 0;

    frmLedgerSheet ledger;
    const qint64 loading = BenchTiming::median(runs, [&] { ledger.Form_Load(); });
    const qint64 sorting =
        BenchTiming::median(runs, [&] { ledger.msFlxLedger_MouseUp(FlexGrid::LeftButton, 0, 0, 0); });

    std::printf("Master ledger, %d rows listed (query %d), median of %d runs\n", listed, queryRows, rounds);
    line("  sqlite3 tool: first screen and balances", tool);
    line("  an empty window of the same size shown", empty);
    line("  loading query alone (read whole in this process)", ms(query));
    line("  balances query alone", ms(balances));
    line("  opening a new window to its first screen painted", opening);
    line("    of which loading (query, fill, first sort)", ms(loading));
    line("    of which a heading sort of all rows", ms(sorting));
    const QString what =
        QStringLiteral("master ledger opening vs sqlite3 tool's first screen and balances + empty window");
    if (toolFailed) {
        BenchRatio::notMeasured(what, 2.0, QStringLiteral("the sqlite3 tool is missing or failed"));
    } else {
        std::vector<double> floors;
        for (size_t i = 0; i < toolReads.size() && i < emptyWindows.size(); ++i)
            floors.push_back(toolReads[i] + emptyWindows[i]);
        std::printf("  ratio of the medians %.2f\n", opening / (tool + empty));
        BenchRatio::line(what, BenchTiming::medianRatioOf(openings, floors), 2.0);
    }

    // Marking a batch: one transaction, one balance computation.
    {
        ledger.show();
        app.processEvents();
        const int batch = std::min(1000, ledger.msFlxLedger->rows() - 1);
        for (int r = 1; r <= batch; ++r)
            ledger.setTicked(r, true);
        const int before = ledger.balanceComputations();
        QElapsedTimer t;
        t.start();
        ledger.updateStatus(QStringLiteral("C"));
        const qint64 mark = t.nsecsElapsed();
        std::printf("\nMarking %d ticked rows \"C\"  %9.1f ms  (balances computed %d time(s))\n", batch, ms(mark),
                    ledger.balanceComputations() - before);
        if (!screenshot.isEmpty()) {
            ledger.grab().save(screenshot);
            std::printf("Window grabbed to %s\n", qPrintable(screenshot));
        }
        ledger.hide();
    }

    folder.close();
    return BenchRatio::exitCode();
}
