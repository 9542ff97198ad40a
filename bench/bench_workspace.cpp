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
// plus a plain window of the same size with a plain QTableView where each
// grid stands, given the same first screen (the rows in view, every
// column, with their texts, tick-box pictures, alignment and colours, the
// headings, widths and row height the window showed), made, shown and
// painted (1) or given them anew and repainted (2: both tables, 3: the
// transactions' table), timed the same way.
// The window and its floor run in turn, in either order, for several rounds
// after one that warms the caches and takes the trace; the medians of the
// rounds are shown, the ratio is the median of the rounds' ratios.
// Targets: the opening at most 1.5x its floor, each grid at most 2x.
//
// Usage: bench_workspace [clients] [transactions] [rounds] [screenshot.png]
//        (with a screenshot, the floor's window is grabbed beside it, to screenshot-floor.png)

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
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
// 0 when it failed), the plain window of its floor (nanoseconds, 0 when it
// failed) and the life of the connections.
struct Comparison {
    const char* title;
    const char* ratioName;
    double target;
    std::function<qint64(TracedStatements*)> window;
    std::function<qint64()> plainWindow;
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

// One cell of a grid as it shows it: its text, its picture (the tick
// boxes), alignment and colours.
struct CellLook {
    QVariant text, picture, alignment, foreground, background;
};

// A grid's first screen as the workspace showed it: the rows in view with
// every column, the headings, the columns' widths and the rows' height,
// and where the grid stands in the window.
struct GridScreen {
    QRect geometry;
    QStringList headings;
    std::vector<int> widths; // pixels; 0: hidden
    int rowHeight = 0;
    int headingHeight = 0;
    bool rowHeadings = false;
    std::vector<std::vector<CellLook>> rows;
};

GridScreen screenOf(FlexGrid& grid, QWidget& window)
{
    GridScreen s;
    QTableView& view = grid;
    const QAbstractItemModel* model = view.model();
    s.geometry = QRect(grid.mapTo(&window, QPoint(0, 0)), grid.size());
    s.rowHeadings = !view.verticalHeader()->isHidden();
    s.headingHeight = view.horizontalHeader()->isHidden() ? 0 : view.horizontalHeader()->height();
    for (int c = 0; c < model->columnCount(); ++c) {
        s.headings << model->headerData(c, Qt::Horizontal).toString();
        s.widths.push_back(view.isColumnHidden(c) ? 0 : view.columnWidth(c));
    }
    const int first = view.rowAt(0);
    int last = view.rowAt(view.viewport()->height() - 1);
    if (last < 0)
        last = model->rowCount() - 1;
    s.rowHeight = first >= 0 ? view.verticalHeader()->sectionSize(first) : 0;
    for (int r = std::max(0, first); first >= 0 && r <= last; ++r) {
        std::vector<CellLook> row;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex i = model->index(r, c);
            row.push_back({i.data(Qt::DisplayRole), i.data(Qt::DecorationRole), i.data(Qt::TextAlignmentRole),
                           i.data(Qt::ForegroundRole), i.data(Qt::BackgroundRole)});
        }
        s.rows.push_back(std::move(row));
    }
    return s;
}

// The floor's window: a plain window of the workspace's size with a plain
// QTableView where each of its grids stands.
class FloorWindow : public QWidget {
public:
    FloorWindow()
    {
        resize(WindowSize);
        master = new QTableView(this);
        transactions = new QTableView(this);
    }

    // Shows `screen` in `view`: a new model holding its cells, its widths
    // and heights, the view where the grid stood.
    static void fill(QTableView* view, const GridScreen& screen)
    {
        auto* model = new QStandardItemModel(int(screen.rows.size()), int(screen.widths.size()), view);
        model->setHorizontalHeaderLabels(screen.headings);
        for (int r = 0; r < int(screen.rows.size()); ++r) {
            for (int c = 0; c < int(screen.rows[size_t(r)].size()); ++c) {
                const CellLook& look = screen.rows[size_t(r)][size_t(c)];
                auto* item = new QStandardItem;
                item->setData(look.text, Qt::DisplayRole);
                if (look.picture.isValid())
                    item->setData(look.picture, Qt::DecorationRole);
                if (look.alignment.isValid())
                    item->setData(look.alignment, Qt::TextAlignmentRole);
                if (look.foreground.isValid())
                    item->setData(look.foreground, Qt::ForegroundRole);
                if (look.background.isValid())
                    item->setData(look.background, Qt::BackgroundRole);
                model->setItem(r, c, item);
            }
        }
        QAbstractItemModel* old = view->model();
        view->setModel(model);
        delete old;
        view->setGeometry(screen.geometry);
        view->verticalHeader()->setVisible(screen.rowHeadings);
        if (screen.rowHeight > 0)
            view->verticalHeader()->setDefaultSectionSize(screen.rowHeight);
        if (screen.headingHeight > 0)
            view->horizontalHeader()->setFixedHeight(screen.headingHeight);
        for (int c = 0; c < int(screen.widths.size()); ++c) {
            view->setColumnHidden(c, screen.widths[size_t(c)] == 0);
            if (screen.widths[size_t(c)] > 0)
                view->setColumnWidth(c, screen.widths[size_t(c)]);
        }
    }

    QTableView* master = nullptr;
    QTableView* transactions = nullptr;
};

// The floor's window made, both grids' first screens put in its tables,
// shown, until both tables are painted.
qint64 floorWindowShown(const GridScreen& master, const GridScreen& transactions)
{
    QElapsedTimer clock;
    clock.start();
    auto window = std::make_unique<FloorWindow>();
    FloorWindow::fill(window->master, master);
    FloorWindow::fill(window->transactions, transactions);
    PaintClock painted(clock);
    painted.watch(window->master->viewport());
    painted.watch(window->transactions->viewport());
    window->show();
    const qint64 ns = painted.wait() ? painted.doneAt() : 0;
    window->hide();
    return ns;
}

// The floor's window, shown already, given new first screens (the client
// list's too unless it is nullptr), until the tables given them are painted.
qint64 floorWindowRefilled(FloorWindow& window, const GridScreen* master, const GridScreen& transactions)
{
    QElapsedTimer clock;
    clock.start();
    PaintClock painted(clock);
    if (master) {
        painted.watch(window.master->viewport());
        FloorWindow::fill(window.master, *master);
    }
    painted.watch(window.transactions->viewport());
    FloorWindow::fill(window.transactions, transactions);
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
    std::vector<double> windows, statements, plains, ratios;
    sqlite3* kept = nullptr;
    for (int round = 0; round <= rounds; ++round) {
        // Round 0 takes the trace (the window first) and warms the caches.
        qint64 window = 0, floorStatements = 0, plain = 0;
        auto windowSide = [&] { window = c.window(round == 0 ? &trace : nullptr); };
        auto floorSide = [&] {
            // The connection is opened (and closed) outside the clock.
            sqlite3* db = c.freshConnection ? plainConnection(path) : kept ? kept : (kept = plainConnection(path));
            floorStatements = db ? trace.replay(db) : -1;
            if (c.freshConnection)
                sqlite3_close(db);
            plain = c.plainWindow();
        };
        if (round % 2 == 0) {
            windowSide();
            floorSide();
        } else {
            floorSide();
            windowSide();
        }
        if (window <= 0 || floorStatements < 0 || plain <= 0) {
            BenchRatio::notMeasured(QString::fromLatin1(c.ratioName), c.target,
                                    window <= 0 ? QStringLiteral("the window was not painted")
                                        : plain <= 0 ? QStringLiteral("the plain window was not painted")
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
        plains.push_back(ms(plain));
        ratios.push_back(double(window) / double(floorStatements + plain));
    }
    sqlite3_close(kept);
    const double s = BenchTiming::medianOf(statements), e = BenchTiming::medianOf(plains);
    std::printf("  medians of %d rounds: window %.1f ms, floor %.1f ms (statements %.1f ms, plain window %.1f ms)\n",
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
    // The first screens the window showed, taken in the traced round.
    GridScreen openedMaster, openedTransactions;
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
                     openedMaster = screenOf(*w->dbMaster, *w);
                     openedTransactions = screenOf(*w->dbTran, *w);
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
             [&] { return floorWindowShown(openedMaster, openedTransactions); }, true},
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
    auto floor = std::make_unique<FloorWindow>();
    floorWindowRefilled(*floor, &openedMaster, openedTransactions);
    floor->show();
    floorWindowRefilled(*floor, &openedMaster, openedTransactions);

    // --- 2. the All view ---------------------------------------------------------------
    int allRows = 0;
    std::vector<double> switchedMs, repaintedMs; // the view's switch, the paint after it
    GridScreen allMaster, allTransactions;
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
                     allMaster = screenOf(*w->dbMaster, *w);
                     allTransactions = screenOf(*w->dbTran, *w);
                 } else if (ns > 0) {
                     switchedMs.push_back(ms(switchedAt));
                     repaintedMs.push_back(ms(ns - switchedAt));
                 }
                 allRows = w->dbMaster->rows() - 1;
                 return ns;
             },
             [&] {
                 // Back to the first screens outside the clock, as the
                 // window goes back to the active clients.
                 floorWindowRefilled(*floor, &openedMaster, openedTransactions);
                 return floorWindowRefilled(*floor, &allMaster, allTransactions);
             },
             false},
            path, rounds);
    std::printf("  (%d clients listed; the window's medians: switched %.1f ms, painted %.1f ms)\n", allRows,
                BenchTiming::medianOf(switchedMs), BenchTiming::medianOf(repaintedMs));

    // --- 3. a ledger-sized transaction grid ------------------------------------------------
    int ledgerRows = 0;
    GridScreen ledgerScreen;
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
                 if (trace) {
                     trace->stop();
                     ledgerScreen = screenOf(*w->dbTran, *w);
                 }
                 ledgerRows = w->dbTran->rows() - 1;
                 return ns;
             },
             [&] {
                 floorWindowRefilled(*floor, nullptr, openedTransactions);
                 return floorWindowRefilled(*floor, nullptr, ledgerScreen);
             },
             false},
            path, rounds);
    std::printf("  (%d transactions listed; the floor's tables showed %zu and %zu rows of the first screen)\n",
                ledgerRows, openedMaster.rows.size(), ledgerScreen.rows.size());
    if (!screenshot.isEmpty()) {
        // The floor's window as it showed the opening's first screens, to
        // be set beside the window's picture.
        floorWindowRefilled(*floor, &openedMaster, openedTransactions);
        QString floorShot = screenshot;
        floorShot.insert(floorShot.lastIndexOf(u'.') > 0 ? floorShot.lastIndexOf(u'.') : floorShot.size(),
                         QStringLiteral("-floor"));
        floor->grab().save(floorShot);
        std::printf("\nThe floor's window grabbed to %s\n", qPrintable(floorShot));
    }
    floor.reset();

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
