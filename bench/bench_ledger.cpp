// The master ledger on a large database: 1,000,000 transactions of which
// 100,000 are not cleared ("NC").
//   1. the loading query and the balances query read by the sqlite3
//      command-line tool (both in one run of the tool, output thrown away);
//   2. opening a new ledger window as a user does (made, loading, the first
//      sort by check number, both balances, the first paint), median of runs,
//      timed in turn with 1, in either order;
//   3. the same queries read in this process, for scale;
//   4. marking 1,000 ticked rows "C" through the Status menu (one write, one
//      balance computation).
// Target: the opening at most 2x the tool's read of the same rows.
//
// Usage: bench_ledger [clients] [transactions] [not-cleared] [screenshot.png]

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/AppReferences.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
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
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clients = args.size() > 1 ? args.at(1).toInt() : 10000;
    const qint64 transactions = args.size() > 2 ? args.at(2).toLongLong() : 1000000;
    const qint64 notCleared = args.size() > 3 ? args.at(3).toLongLong() : 100000;
    const QString screenshot = args.size() > 4 ? args.at(4) : QString();

    BenchProgramFolder folder;
    folder.writeFixture(clients, transactions);
    Database& db = folder.connect();

    // Exactly `notCleared` items not cleared, spread evenly over the period.
    {
        const qint64 step = std::max<qint64>(1, transactions / std::max<qint64>(1, notCleared));
        db.begin();
        db.execute(QStringLiteral("UPDATE Trans SET Status = CASE WHEN TransID % ? = 0 AND TransID / ? <= ? "
                                  "THEN 'NC' ELSE 'C' END"),
                   {step, step, notCleared});
        db.execute(QStringLiteral("UPDATE Client SET Cleared = CASE WHEN EXISTS (SELECT 1 FROM Trans WHERE "
                                  "Trans.ClientID = Client.ClientID AND Status = 'NC') THEN '*' ELSE ' ' END"));
        db.commit();
    }
    const qint64 nc = db.scalar(QStringLiteral("SELECT count(*) FROM Trans WHERE Status = 'NC'")).toLongLong();
    std::printf("  %lld items not cleared\n\n", static_cast<long long>(nc));

    const int runs = 5;
    int queryRows = 0;
    const qint64 query =
        BenchTiming::median(runs, [&] { queryRows = BenchTiming::readAll(db, frmLedgerSheet::loadingQuery()); });
    const qint64 balances = BenchTiming::median(runs, [&] { frmLedgerSheet::computeBalances(db); });

    // A new window each time, as the user opens it: made, loaded, shown and
    // painted, then closed; in turn with the tool's read, in either order.
    const QString toolSql =
        frmLedgerSheet::loadingQuery() + QStringLiteral(";\n") + frmLedgerSheet::balancesQuery() + QStringLiteral(";");
    int listed = 0;
    std::vector<double> openings, toolReads;
    auto openOnce = [&] {
        QElapsedTimer t;
        t.start();
        auto fresh = std::make_unique<frmLedgerSheet>();
        fresh->show();
        app.processEvents();
        fresh->repaint();
        openings.push_back(ms(t.nsecsElapsed()));
        listed = fresh->msFlxLedger->rows() - 1;
        fresh.reset();
    };
    for (int run = 0; run <= runs; ++run) { // run 0 warms the caches
        if (run % 2 == 0)
            toolReads.push_back(BenchTiming::toolReadMs(folder.databasePath(), toolSql));
        openOnce();
        if (run % 2 == 1)
            toolReads.push_back(BenchTiming::toolReadMs(folder.databasePath(), toolSql));
        if (run == 0) {
            openings.clear();
            toolReads.clear();
        }
    }
    const double opening = BenchTiming::medianOf(openings);
    const double tool = BenchTiming::medianOf(toolReads);
    const bool toolFailed = *std::min_element(toolReads.begin(), toolReads.end()) < 0;

    frmLedgerSheet ledger;
    const qint64 loading = BenchTiming::median(runs, [&] { ledger.Form_Load(); });
    const qint64 sorting =
        BenchTiming::median(runs, [&] { ledger.msFlxLedger_MouseUp(FlexGrid::LeftButton, 0, 0, 0); });

    std::printf("Master ledger, %d rows listed (query %d), median of %d runs\n", listed, queryRows, runs);
    line("  sqlite3 tool: loading and balances queries", tool);
    line("  loading query alone (read whole in this process)", ms(query));
    line("  balances query alone", ms(balances));
    line("  first opening of a new window (load, sort, balances, paint)", opening);
    line("    of which loading (query, fill, first sort)", ms(loading));
    line("    of which a heading sort of all rows", ms(sorting));
    const QString what = QStringLiteral("master ledger first opening vs sqlite3 tool's read of its rows");
    if (toolFailed)
        BenchRatio::notMeasured(what, 2.0, QStringLiteral("the sqlite3 tool is missing or failed"));
    else
        BenchRatio::line(what, opening / tool, 2.0);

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
