// The master ledger on a large database: 1,000,000 transactions of which
// 100,000 are not cleared ("NC").
//   1. the loading query alone, read whole into memory;
//   2. the balances query alone;
//   3. opening a new ledger window as a user does (made, loading, the first
//      sort by check number, both balances, the first paint), median of runs;
//   4. marking 1,000 ticked rows "C" through the Status menu (one write, one
//      balance computation).
// Target: the opening at most 2x its queries (1 + 2).
//
// Usage: bench_ledger [clients] [transactions] [not-cleared] [screenshot.png]

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <memory>
#include <cstdio>

#include "core/AppReferences.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "support/BenchProgramFolder.h"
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

    const int runs = 3;
    int queryRows = 0;
    const qint64 query =
        BenchTiming::median(runs, [&] { queryRows = BenchTiming::readAll(db, frmLedgerSheet::loadingQuery()); });
    const qint64 balances = BenchTiming::median(runs, [&] { frmLedgerSheet::computeBalances(db); });

    // A new window each time, as the user opens it: made, loaded, shown and
    // painted, then closed.
    int listed = 0;
    const qint64 opening = BenchTiming::median(runs, [&] {
        auto fresh = std::make_unique<frmLedgerSheet>();
        fresh->show();
        app.processEvents();
        fresh->repaint();
        listed = fresh->msFlxLedger->rows() - 1;
        fresh.reset();
    });

    frmLedgerSheet ledger;
    const qint64 loading = BenchTiming::median(runs, [&] { ledger.Form_Load(); });
    const qint64 sorting =
        BenchTiming::median(runs, [&] { ledger.msFlxLedger_MouseUp(FlexGrid::LeftButton, 0, 0, 0); });

    std::printf("Master ledger, %d rows listed (query %d), median of %d runs\n", listed, queryRows, runs);
    line("  loading query alone (read whole)", ms(query));
    line("  balances query alone", ms(balances));
    line("  first opening of a new window (load, sort, balances, paint)", ms(opening));
    line("    of which loading (query, fill, first sort)", ms(loading));
    line("    of which a heading sort of all rows", ms(sorting));
    const double queries = ms(query) + ms(balances);
    const double ratio = queries > 0 ? ms(opening) / queries : 0;
    std::printf("ratio master ledger first opening vs its queries: %.2f (target: at most 2.00) %s\n", ratio,
                ratio <= 2.0 ? "ok" : "MISSED");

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
    return 0;
}
