// The client workspace ("Quorvale Accounts") on a large book (10,000
// clients, 1,000,000 transactions), timed as the user meets it: the real
// window, shown, until its grids are painted with the data in them.
//   1. Opening: from the window made to its first screen painted (the client
//      grid and the first client's transactions): the window made, loaded
//      (Form_Load), set to the maximised size and shown, on a connection just
//      opened with the program's settings, as the main window opens it.
//   2. The All view: "All Clients" picked in the view box of the shown
//      window, to both grids painted again.
//   3. A ledger-sized transaction grid: 100,000 transactions read into the
//      shown window's transaction grid (tick boxes, amounts, dates) in place
//      of the current client's, to the grid painted.
// Each beside its floor: the statements the window ran for it (taken from
// SQLite's trace of the program's connection: their text, values and the
// rows stepped through), run again through the C API on a plain connection
// opened before the clock starts (anew each round for 1, as the window's
// is; kept from round to round for 2 and 3, as the window's is), every
// column of every row read as the C API gives it, no string made of it;
// plus an empty window of the same size, made, shown and painted (1) or
// repainted (2, 3), timed the same way.
// The window and its floor run in turn, in either order, for several rounds
// after one that warms the caches and takes the trace; the medians of the
// rounds are shown, the ratio is the median of the rounds' ratios.
// Targets: the opening at most 1.5x its floor, each grid at most 2x.
//
// Usage: bench_workspace [clients] [transactions] [rounds] [screenshot.png]

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sqlite3.h>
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
#include "support/PaintClock.h"
#include "support/TracedStatements.h"
#include "workspace/frmParent.h"

namespace {

// The maximised workspace.
const QSize WindowSize(1600, 900);

double ms(qint64 ns) { return BenchTiming::ms(ns); }

// One comparison: the window's side (traced when given a trace; nanoseconds,
// 0 when it failed), the empty window of its floor (nanoseconds, 0 when it
// failed) and the life of the connections.
struct Comparison {
    const char* title;
    const char* ratioName;
    double target;
    std::function<qint64(TracedStatements*)> window;
    std::function<qint64()> emptyWindow;
    // The window's connection is opened anew for each round (the opening),
    // or kept from round to round with what it has read (a window in use):
    // the floor's plain connection does the same.
    bool freshConnection;
};

// The floor's connection: a plain connection opened read-write on the file
// with SQLite's defaults, its schema read as the program's open reads it;
// nullptr (said on stderr) when it failed.
sqlite3* plainConnection(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK
        || sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain connection: %s\n", db ? sqlite3_errmsg(db) : "not opened");
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// An empty window of the workspace's size, made, shown and painted.
qint64 emptyWindowShown()
{
    QElapsedTimer clock;
    clock.start();
    auto window = std::make_unique<QWidget>();
    window->resize(WindowSize);
    PaintClock painted(clock);
    painted.watch(window.get());
    window->show();
    const qint64 ns = painted.wait() ? painted.doneAt() : 0;
    window->hide();
    return ns;
}

// An empty window of the workspace's size, shown already, repainted whole.
qint64 emptyWindowRepainted(QWidget& window)
{
    QElapsedTimer clock;
    clock.start();
    PaintClock painted(clock);
    painted.watch(&window);
    window.update();
    return painted.wait() ? painted.doneAt() : 0;
}

void showStatements(const TracedStatements& trace)
{
    std::printf("  the window's statements (%zu, %lld rows stepped):\n", trace.statements().size(),
                (long long)trace.rows());
    for (const TracedStatements::Statement& s : trace.statements()) {
        QByteArray sql = s.sql.simplified();
        if (sql.size() > 110)
            sql = sql.left(107) + "...";
        std::printf("    %7lld  %s\n", (long long)s.rows, sql.constData());
    }
}

void compare(const Comparison& c, const QString& path, int rounds)
{
    std::printf("\n%s\n", c.title);
    TracedStatements trace;
    std::vector<double> windows, statements, empties, ratios;
    sqlite3* kept = nullptr;
    for (int round = 0; round <= rounds; ++round) {
        // Round 0 takes the trace (the window first) and warms the caches.
        qint64 window = 0, floorStatements = 0, empty = 0;
        auto windowSide = [&] { window = c.window(round == 0 ? &trace : nullptr); };
        auto floorSide = [&] {
            // The connection is opened (and closed) outside the clock.
            sqlite3* db = c.freshConnection ? plainConnection(path) : kept ? kept : (kept = plainConnection(path));
            floorStatements = db ? trace.replay(db) : -1;
            if (c.freshConnection)
                sqlite3_close(db);
            empty = c.emptyWindow();
        };
        if (round % 2 == 0) {
            windowSide();
            floorSide();
        } else {
            floorSide();
            windowSide();
        }
        if (window <= 0 || floorStatements < 0 || empty <= 0) {
            BenchRatio::notMeasured(QString::fromLatin1(c.ratioName), c.target,
                                    window <= 0 ? QStringLiteral("the window was not painted")
                                        : empty <= 0 ? QStringLiteral("the empty window was not painted")
                                                     : QStringLiteral("a statement failed"));
            sqlite3_close(kept);
            return;
        }
        if (round == 0)
            showStatements(trace);
        if (round == 0)
            continue;
        windows.push_back(ms(window));
        statements.push_back(ms(floorStatements));
        empties.push_back(ms(empty));
        ratios.push_back(double(window) / double(floorStatements + empty));
    }
    sqlite3_close(kept);
    const double s = BenchTiming::medianOf(statements), e = BenchTiming::medianOf(empties);
    std::printf("  medians of %d rounds: window %.1f ms, floor %.1f ms (statements %.1f ms, empty window %.1f ms)\n",
                rounds, BenchTiming::medianOf(windows), s + e, s, e);
    BenchRatio::line(QString::fromLatin1(c.ratioName), BenchTiming::medianOf(ratios), c.target);
}

// Waits until both grids of a shown workspace are painted once more.
bool repainted(frmParent& w)
{
    QElapsedTimer clock;
    clock.start();
    PaintClock painted(clock);
    painted.watch(w.dbMaster->viewport());
    painted.watch(w.dbTran->viewport());
    w.dbMaster->viewport()->update();
    w.dbTran->viewport()->update();
    return painted.wait();
}

// A timed round begins: the statements traced (in the round that takes the
// trace), then the clock started.
void startRound(TracedStatements* trace, QElapsedTimer& clock)
{
    if (trace)
        trace->start(Module1::Db().handle());
    clock.start();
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
    const int rounds = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 7;
    const QString screenshot = args.size() > 4 ? args.at(4) : QString();

    BenchProgramFolder folder;
    const FixtureGenerator::Summary made = folder.writeFixture(clients, transactions);
    std::printf("  written in %.1f s\n", made.seconds);
    folder.connect();
    const QString path = folder.databasePath();
    Module1::CloseConnection();

    // --- 1. opening the workspace ------------------------------------------------------
    int activeRows = 0;
    // Where an opening's time goes: made, loaded, shown, painted (the last
    // rounds' medians; the traced round is left out).
    std::vector<double> madeMs, loadedMs, shownMs, paintedMs;
    compare({"Opening the workspace, to its first screen painted", "workspace opening vs its floor", 1.5,
             [&](TracedStatements* trace) -> qint64 {
                 // The connection is opened before the clock, as the main
                 // window opens it before it makes the workspace.
                 Module1::SetConnection();
                 QElapsedTimer clock;
                 startRound(trace, clock);
                 auto w = std::make_unique<frmParent>();
                 const qint64 madeAt = clock.nsecsElapsed();
                 PaintClock paint(clock);
                 paint.watch(w->dbMaster->viewport());
                 paint.watch(w->dbTran->viewport());
                 w->Form_Load();
                 const qint64 loadedAt = clock.nsecsElapsed();
                 w->resize(WindowSize);
                 w->show();
                 const qint64 shownAt = clock.nsecsElapsed();
                 const qint64 ns = paint.wait() ? paint.doneAt() : 0;
                 if (trace) {
                     trace->stop();
                 } else if (ns > 0) {
                     madeMs.push_back(ms(madeAt));
                     loadedMs.push_back(ms(loadedAt - madeAt));
                     shownMs.push_back(ms(shownAt - loadedAt));
                     paintedMs.push_back(ms(ns - shownAt));
                 }
                 activeRows = w->dbMaster->rows() - 1;
                 w->Form_Unload(); // closes the connection
                 w->hide();
                 return ns;
             },
             emptyWindowShown, true},
            path, rounds);
    std::printf("  (%d active clients listed; the window's medians: made %.1f ms, loaded %.1f ms, shown %.1f ms, "
                "painted %.1f ms)\n",
                activeRows, BenchTiming::medianOf(madeMs), BenchTiming::medianOf(loadedMs), BenchTiming::medianOf(shownMs),
                BenchTiming::medianOf(paintedMs));

    // The window the next two work in, loaded and shown.
    Module1::SetConnection();
    auto w = std::make_unique<frmParent>();
    w->Form_Load();
    w->resize(WindowSize);
    w->show();
    repainted(*w);
    auto empty = std::make_unique<QWidget>();
    empty->resize(WindowSize);
    empty->show();
    emptyWindowRepainted(*empty);

    // --- 2. the All view ---------------------------------------------------------------
    int allRows = 0;
    std::vector<double> switchedMs, repaintedMs; // the view's switch, the paint after it
    compare({"The All view picked, to both grids painted again", "workspace All view vs its floor", 2.0,
             [&](TracedStatements* trace) -> qint64 {
                 w->cmbClient->setCurrentIndex(frmParent::ActiveView);
                 if (!repainted(*w))
                     return 0;
                 QElapsedTimer clock;
                 startRound(trace, clock);
                 PaintClock painted(clock);
                 painted.watch(w->dbMaster->viewport());
                 painted.watch(w->dbTran->viewport());
                 w->cmbClient->setCurrentIndex(frmParent::AllView);
                 const qint64 switchedAt = clock.nsecsElapsed();
                 const qint64 ns = painted.wait() ? painted.doneAt() : 0;
                 if (trace) {
                     trace->stop();
                 } else if (ns > 0) {
                     switchedMs.push_back(ms(switchedAt));
                     repaintedMs.push_back(ms(ns - switchedAt));
                 }
                 allRows = w->dbMaster->rows() - 1;
                 return ns;
             },
             [&] { return emptyWindowRepainted(*empty); }, false},
            path, rounds);
    std::printf("  (%d clients listed; the window's medians: switched %.1f ms, painted %.1f ms)\n", allRows,
                BenchTiming::medianOf(switchedMs), BenchTiming::medianOf(repaintedMs));

    // --- 3. a ledger-sized transaction grid ------------------------------------------------
    int ledgerRows = 0;
    const QString ledger =
        QStringLiteral("Select * from Trans Where TransID <= 100000 order by TransDate, ChkNo ASC");
    compare({"100,000 transactions into the transaction grid, to the grid painted",
             "workspace transaction grid vs its floor", 2.0,
             [&](TracedStatements* trace) -> qint64 {
                 // The grid holds what the window shows before the list
                 // comes: the current client's transactions, not the last
                 // round's 100,000.
                 w->SetTranDB(w->currentClientID());
                 if (!repainted(*w))
                     return 0;
                 QElapsedTimer clock;
                 startRound(trace, clock);
                 PaintClock painted(clock);
                 painted.watch(w->dbTran->viewport());
                 w->dbTran->setRedraw(false);
                 Recordset rs = Module1::Db().query(ledger);
                 Module1::PopulateFlexGrid(*w->dbTran, rs, true, false, w->uncheckedPicture(),
                                           Module1::Options.DateFormat);
                 w->dbTran->setRedraw(true);
                 const qint64 ns = painted.wait() ? painted.doneAt() : 0;
                 if (trace)
                     trace->stop();
                 ledgerRows = w->dbTran->rows() - 1;
                 return ns;
             },
             [&] { return emptyWindowRepainted(*empty); }, false},
            path, rounds);
    std::printf("  (%d transactions listed)\n", ledgerRows);
    empty.reset();

    if (!screenshot.isEmpty()) {
        w->cmbClient->setCurrentIndex(frmParent::ActiveView);
        repainted(*w);
        w->grab().save(screenshot);
        std::printf("\nWindow grabbed to %s\n", qPrintable(screenshot));
    }
    w->Form_Unload();
    w.reset();

    folder.close();
    return BenchRatio::exitCode();
}
