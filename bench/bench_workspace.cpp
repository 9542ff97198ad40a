// The client workspace on a large database (10,000 clients, 1,000,000
// transactions):
//   1. filling the client grid with the 10,000 clients of the All view, beside
//      the time to read the same rows from the database into memory;
//   2. filling the transaction grid with 100,000 transactions (a ledger-sized
//      list), beside the same read;
//   3. opening the workspace (the window made and loaded), beside the time of
//      its queries alone, both on a connection just opened (see below).
// Targets: a fill at most 2x the read; the opening at most 1.5x its queries.
//
// Usage: bench_workspace [clients] [transactions] [screenshot.png]

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/GridHelpers.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/HeapSettings.h"
#include "platform/Recordset.h"
#include "support/BenchProgramFolder.h"
#include "support/BenchRatio.h"
#include "support/BenchTiming.h"
#include "workspace/frmParent.h"

namespace {

double ms(qint64 ns) { return BenchTiming::ms(ns); }

// A figure with a target: shown beside the read, then its ratio line.
void line(const char* what, const char* ratioName, double fillMs, double readMs, double target)
{
    const double ratio = readMs > 0 ? fillMs / readMs : 0;
    std::printf("%-44s %9.1f ms   read %8.1f ms\n", what, fillMs, readMs);
    BenchRatio::line(QString::fromLatin1(ratioName), ratio, target);
}

// A figure without a target of its own: shown beside the read for scale.
void info(const char* what, double ms, double readMs)
{
    std::printf("%-44s %9.1f ms   read %8.1f ms   ratio %5.2f\n", what, ms, readMs, readMs > 0 ? ms / readMs : 0.0);
}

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
    const FixtureGenerator::Summary made = folder.writeFixture(clients, transactions);
    std::printf("  written in %.1f s\n\n", made.seconds);

    Database& db = folder.connect();

    // --- 1. the client grid, All view ------------------------------------------------
    const QString allClients = frmParent::clientListSelect() + QStringLiteral(" Order By FName");
    {
        frmParent w;
        w.resize(1600, 900);
        w.Form_Load();
        w.cmbClient->setCurrentIndex(frmParent::AllView);
        int rows = 0;
        const qint64 read = BenchTiming::best(5, [&] { rows = BenchTiming::readAll(db, allClients); });
        const qint64 fill = BenchTiming::best(5, [&] { w.SetMasterGrid(); });
        const qint64 view = BenchTiming::best(5, [&] {
            w.SetMasterDB(frmParent::clientListSelect(), true);
            w.SetMasterGrid();
        });
        std::printf("Client grid, %d clients (grid rows %d)\n", rows, w.dbMaster->rows() - 1);
        line("  fill (SetMasterGrid)", "workspace client grid fill vs read", ms(fill), ms(read), 2.0);
        // Reading the list plus filling the grid: the read once more and the fill.
        info("  list opened and filled (SetMasterDB+Grid)", ms(view), ms(read));
        w.Form_Unload();
        Module1::SetConnection();
    }

    // --- 2. a ledger-sized transaction grid --------------------------------------------
    {
        const QString ledger =
            QStringLiteral("Select * from Trans Where TransID <= 100000 order by TransDate, ChkNo ASC");
        frmParent w;
        w.resize(1600, 900);
        int rows = 0;
        const qint64 read = BenchTiming::best(3, [&] { rows = BenchTiming::readAll(Module1::Db(), ledger); });
        const qint64 fill = BenchTiming::best(3, [&] {
            Recordset rs = Module1::Db().query(ledger);
            Module1::PopulateFlexGrid(*w.dbTran, rs, true, false, w.uncheckedPicture(), Module1::Options.DateFormat);
        });
        std::printf("\nTransaction grid, %d transactions (grid rows %d)\n", rows, w.dbTran->rows() - 1);
        line("  fill (transaction layout, tick boxes)", "workspace transaction grid fill vs read", ms(fill), ms(read),
             2.0);
    }

    // --- 3. opening the workspace ------------------------------------------------------
    {
        // Both sides start from a connection just opened, as the program opens
        // its own at start-up: Database::open, the program's pragmas, an
        // empty page cache and no statement prepared yet (the file
        // itself stays in the system's cache for both). The connection is
        // opened before either clock starts.
        //  - the program: the window made and loaded (its queries, the grids
        //    filled, the toolbars and controls set), then resized as the main
        //    window maximises it;
        //  - its queries: the same statements on the fresh connection, every
        //    row stepped and every column read as text: the Active list in
        //    name order, the first client's transactions, its balance and its
        //    marker's write (a no-op update, as the marker is already right).
        // Its unload (settings saved, connection closed) is timed by neither.
        // Median of five rounds after one that warms the system's caches,
        // the two sides in turn in either order.
        const QString activeList = frmParent::clientListSelect() + QStringLiteral(" Where Active = 1 Order By FName");
        Database& shared = Module1::Db();
        const qint64 first =
            shared.scalar(QStringLiteral("Select ClientID from Client Where Active = 1 Order By FName")).toLongLong();
        // The marker the opening finds right for that client (its write then
        // changes nothing, on both sides).
        const QString marker =
            shared.scalar(QStringLiteral("Select count(*) from Trans Where ClientID = ? And Status = 'NC'"), {first})
                    .toLongLong()
                > 0
            ? QStringLiteral("*")
            : QStringLiteral(" ");
        const QString path = folder.databasePath();
        Module1::CloseConnection();
        auto queriesOnce = [&]() -> qint64 {
            std::unique_ptr<Database> fresh = Database::open(path);
            QElapsedTimer timer;
            timer.start();
            BenchTiming::readAll(*fresh, activeList);
            BenchTiming::readAll(
                *fresh,
                QStringLiteral("Select TransID, ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, "
                               "Debit, Deposit, Status from Trans Where ClientID = ? order by TransDate, "
                               "ChkNo ASC"),
                {first});
            BenchTiming::readAll(*fresh,
                                 QStringLiteral("Select sum(Deposit) as Deposits, sum(Debit) as Debits from Trans "
                                                "Where ClientID = ?"),
                                 {first});
            fresh->execute(QStringLiteral("Update Client Set Cleared = ? Where ClientID = ? And (Cleared Is Null Or "
                                          "Cleared <> ?)"),
                           {marker, first, marker});
            return timer.nsecsElapsed();
        };
        int rows = 0;
        auto openOnce = [&]() -> qint64 {
            Module1::SetConnection();
            QElapsedTimer timer;
            timer.start();
            auto w = std::make_unique<frmParent>();
            w->Form_Load();
            w->resize(1600, 900); // maximised
            const qint64 took = timer.nsecsElapsed();
            rows = w->dbMaster->rows() - 1;
            w->Form_Unload(); // closes the connection
            w.reset();
            return took;
        };
        const int runs = 5;
        std::vector<double> opens, queries;
        for (int run = 0; run <= runs; ++run) { // run 0 warms the caches
            double q = 0, o = 0;
            if (run % 2 == 0) {
                q = ms(queriesOnce());
                o = ms(openOnce());
            } else {
                o = ms(openOnce());
                q = ms(queriesOnce());
            }
            if (run > 0) {
                opens.push_back(o);
                queries.push_back(q);
            }
        }
        Module1::SetConnection();
        std::printf("\nOpening the workspace, %d active clients, median of %d runs\n", rows, runs);
        line("  workspace load", "workspace opening vs its queries", BenchTiming::medianOf(opens),
             BenchTiming::medianOf(queries), 1.5);
    }

    if (!screenshot.isEmpty()) {
        frmParent w;
        w.resize(1280, 800);
        w.Form_Load();
        w.show();
        app.processEvents();
        w.grab().save(screenshot);
        std::printf("\nWindow grabbed to %s\n", qPrintable(screenshot));
        w.Form_Unload();
    }

    folder.close();
    return BenchRatio::exitCode();
}
