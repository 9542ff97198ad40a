// The transaction search on a large book (10,000 clients, 1,000,000
// transactions), beside SQLite answering the same query in this process
// through the C API, timed the same way in the same runs, each ratio the
// median of the runs' ratios:
//   - Show All: the window's grid filled and its first screen painted, beside
//     the least window showing the same screen: the query's first rows read
//     through the C API and drawn by a bare QPainter as text in cells, with
//     the same scroll bars as the grid, in a window of the same size;
//   - a heading click (Date): the rows sorted and the first screen painted,
//     beside the same query with ORDER BY TransDate read and drawn the same
//     bare way (the grid's own ORDER BY also breaks ties by the order before).
//     The click comes after the whole list's ids were read, which leaves
//     nothing of the sorted rows in SQLite's page cache: each side is timed
//     from an emptied page cache (the file itself stays in the system's),
//     SQLite's first screen beside the click, before it in one run and
//     after it in the next;
//   - both again with the first screen's cells in hand, nothing painted,
//     beside SQLite's first rows alone: the grid's part without any painting
//     (Show All in several pairs a run, each pair in turn in either order);
//   - a Client Name heading click in a new window of the whole list (the
//     mouse pressed and released over the heading, as the user does): the
//     rows sorted by name and the first screen painted (and in hand), beside
//     the query with ORDER BY +cName LIMIT of the screen's rows read (and
//     drawn) the same bare way, SQLite's first screen before the click in
//     one run and after it in the next;
//   Every first screen SQLite reads is limited to the screen's rows (LIMIT),
//   so that SQLite too keeps only those rows of a sort.
//   - peak growth of the program's own memory, in a fresh process of its own (this program started
//     again on the same file), from before Show All to the whole list known,
//     scrolled to its end and sorted by name and by date, and what stays
//     after the window closes.
//
//   bench_search [clients] [transactions] [runs]   (default 10000 1000000 15)
//   bench_search --memory <database>               (the memory run alone)

#include "platform/HeapSettings.h"
#include "support/BenchProgramFolder.h"
#include "support/BenchRatio.h"
#include "support/BenchTiming.h"

#include "clients/frmSearch.h"
#include "core/GridHelpers.h"
#include "core/QueryGridFeed.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

const char* const SearchSql =
    "Select FileNo, cName, TransDate, ChkNo, Details, Debit, Deposit, "
    "(Select Active from Client Where Client.ClientID = Trans.ClientID) as Active From Trans";

// Rows of the first screen: what the grid shows at its default size, and more.
constexpr int ScreenRows = 40;
// Pairs of the grid's first screen in hand and SQLite's, per run.
constexpr int InHandPairs = 6;

// Steps the first screen of a query through the C API, handing each cell's
// UTF-8 text to cell(row, column, text).
template <typename Cell>
void stepFirstScreen(Database& db, const QByteArray& sql, Cell cell)
{
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.handle(), sql.constData(), int(sql.size()), &stmt, nullptr);
    for (int r = 0; r < ScreenRows && sqlite3_step(stmt) == SQLITE_ROW; ++r)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            cell(r, c, QByteArrayView(text, sqlite3_column_bytes(stmt, c)));
        }
    sqlite3_finalize(stmt);
}

// The first screen of a query through the C API: prepare, step, every
// column's text.
double sqliteFirstScreen(Database& db, const QByteArray& sql)
{
    QElapsedTimer t;
    t.start();
    stepFirstScreen(db, sql, [](int, int, QByteArrayView) {});
    return double(t.nsecsElapsed()) / 1e6;
}

// Empties the connection's page cache, as reading the ids of a whole large
// list does for the pages a heading sort needs.
void emptyPageCache(Database& db)
{
    sqlite3_db_release_memory(db.handle());
}

// Resident and peak resident memory of this process, in MB.
double statusMb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void paint(FlexGrid& g)
{
    g.viewport()->repaint();
    for (int r = 1; r < std::min(g.rows(), ScreenRows + 1); ++r)
        for (int c = 0; c < g.cols(); ++c)
            (void)g.textMatrix(r, c);
}

// The least window that shows a query's first screen: the texts of its rows
// drawn by QPainter in cells of the grid's widths and row height, with lines
// between them, beside scroll bars like the grid's, in a window of the same
// size as the search window.
class BareWindow : public QWidget {
public:
    class Cells : public QWidget {
    public:
        std::vector<std::vector<QString>> rows;
        std::vector<int> widths;
        int rowHeight = 18;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), palette().base());
            p.setPen(palette().mid().color());
            for (int y = rowHeight - 1; y < height(); y += rowHeight)
                p.drawLine(0, y, width(), y);
            for (int c = 0, x = 0; c < int(widths.size()) && x < width(); ++c) {
                x += widths[size_t(c)];
                p.drawLine(x - 1, 0, x - 1, height());
            }
            p.setPen(palette().text().color());
            int y = 0;
            for (const std::vector<QString>& row : rows) {
                if (y >= height())
                    break;
                int x = 0;
                for (size_t c = 0; c < row.size() && c < widths.size() && x < width(); x += widths[c], ++c)
                    p.drawText(QRect(x + 3, y, widths[c] - 6, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, row[c]);
                y += rowHeight;
            }
        }
    };

    // Shaped after the search window w and its grid g.
    BareWindow(const QWidget& w, const FlexGrid& g)
    {
        resize(w.size());
        cells.setParent(this);
        cells.setGeometry(QRect(g.viewport()->mapTo(&w, QPoint(0, 0)), g.viewport()->size()));
        for (int c = 0; c < g.cols(); ++c)
            cells.widths.push_back(g.horizontalHeader()->sectionSize(c));
        cells.rowHeight = g.verticalHeader()->defaultSectionSize();
        for (auto [bar, grids] : {std::pair{&vertical, g.verticalScrollBar()}, {&horizontal, g.horizontalScrollBar()}}) {
            bar->setParent(this);
            bar->setOrientation(grids->orientation());
            bar->setGeometry(QRect(grids->mapTo(&w, QPoint(0, 0)), grids->size()));
            bar->setVisible(grids->isVisible());
            bar->setRange(0, 0);
        }
        show();
        QApplication::processEvents();
    }

    // The first screen of sql: read through the C API, the scroll bars set
    // for a list of rows rows from the top, and painted.
    double firstScreen(Database& db, const QByteArray& sql, int rows, int columnsRange)
    {
        QElapsedTimer t;
        t.start();
        cells.rows.clear();
        stepFirstScreen(db, sql, [this](int row, int, QByteArrayView text) {
            if (size_t(row) == cells.rows.size())
                cells.rows.emplace_back();
            cells.rows.back().push_back(QString::fromUtf8(text));
        });
        vertical.setRange(0, rows);
        vertical.setValue(0);
        horizontal.setRange(0, columnsRange);
        cells.repaint();
        return double(t.nsecsElapsed()) / 1e6;
    }

    // As before a heading click: the list scrolled to its end.
    void scrollToEnd(int rows)
    {
        vertical.setRange(0, rows);
        vertical.setValue(rows);
        cells.repaint();
    }

private:
    Cells cells;
    QScrollBar vertical, horizontal;
};

void ratioLine(const char* what, double value, double goal)
{
    BenchRatio::line(QString::fromLatin1(what), value, goal);
}

// The grid's first screen read, nothing painted.
void firstScreenInHand(FlexGrid& g)
{
    for (int r = 1; r < std::min(g.rows(), ScreenRows + 1); ++r)
        for (int c = 0; c < g.cols(); ++c)
            (void)g.textMatrix(r, c);
}

// Columns of the search grid: the row number, then the query's.
constexpr int NameColumn = 2;
constexpr int DateColumn = 3;

// The mouse pressed and released over the heading of a grid column, as the
// user clicks it; the grid must then say it is sorted on that column.
void clickHeading(FlexGrid& g, int col)
{
    QHeaderView* header = g.horizontalHeader();
    const int section = col - g.fixedCols();
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
    QWidget* target = header->viewport();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    }
    if (g.tag().section(QLatin1Char(','), 0, 0).toInt() != col) {
        std::fprintf(stderr, "the click on heading %d did not sort (tag \"%s\")\n", col, qPrintable(g.tag()));
        std::exit(1);
    }
}

// A search window of the search's size, shown, searching transactions.
std::unique_ptr<frmSearch> searchWindow()
{
    auto w = std::make_unique<frmSearch>();
    w->resize(1200, 800);
    w->SetupSearchBy(1);
    w->show();
    QApplication::processEvents();
    return w;
}

// A search window after Show All, its first screen painted and the ids of
// the whole list read.
std::unique_ptr<frmSearch> wholeListShown()
{
    auto w = searchWindow();
    FlexGrid& g = *w->dbSearch();
    w->cmdShowAll()->click();
    paint(g);
    if (auto* feed = dynamic_cast<QueryGridFeed*>(g.gridModel()->feed()))
        feed->readAllIds();
    return w;
}

// The memory run, in a process of its own: the search window opened on the
// book, Show All, the whole list known and scrolled to its end, sorted by
// name and by date; prints "memory <before> <peak growth> <after close>
// <resident peak growth>" in MB. The memory is the process's own (anonymous)
// memory, sampled while it works; the resident figure is shown beside it.
int memoryRun(const QString& database)
{
    BenchProgramFolder folder;
    folder.useDatabase(database);
    folder.connect();
    const double before = statusMb("RssAnon:");
    const double residentBefore = statusMb("VmRSS:");
    resetPeak();
    std::atomic<bool> sampling{true};
    std::atomic<double> highest{before};
    std::thread sampler([&] {
        while (sampling) {
            const double now = statusMb("RssAnon:");
            if (now > highest)
                highest = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    {
        auto w = wholeListShown();
        FlexGrid& g = *w->dbSearch();
        g.setTopRow(g.rows() - 1);
        paint(g);
        g.setCol(NameColumn);
        Module1::SortByHeading(g, Module1::HeadingSortKind::Text, Module1::Options.DateFormat);
        g.setTopRow(1);
        paint(g);
        g.setCol(DateColumn);
        Module1::SortByHeading(g, Module1::HeadingSortKind::Date, Module1::Options.DateFormat);
        paint(g);
    }
    sampling = false;
    sampler.join();
    const double peak = highest - before;
    const double residentPeak = statusMb("VmHWM:") - residentBefore;
    QApplication::processEvents();
    const double after = statusMb("RssAnon:") - before;
    std::printf("memory %.1f %.1f %.1f %.1f\n", before, peak, after, residentPeak);
    folder.close();
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    HeapSettings::keepFreedBuffers(); // as the program's main() does
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--memory"))
        return memoryRun(args.at(2));
    const int clients = args.size() > 1 ? args.at(1).toInt() : 10000;
    const qint64 transactions = args.size() > 2 ? args.at(2).toLongLong() : 1000000;
    // The date sort's first screen in hand is timed once a run and takes
    // half a millisecond: its median over 9 runs read 1.86-2.07 in three
    // runs in a row on a quiet machine, over 15 runs 1.76-1.93.
    const int runs = args.size() > 3 ? args.at(3).toInt() : 15;

    BenchProgramFolder folder;
    const FixtureGenerator::Summary made = folder.writeFixture(clients, transactions);
    std::printf("  written in %.1f s\n", made.seconds);
    std::fflush(stdout);

    // The memory, first, in a fresh process: the program as a user starts it,
    // without the heap this one would leave behind.
    double before = 0, peak = -1, afterClose = 0, residentPeak = 0;
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memory"), folder.databasePath()});
        if (child.waitForFinished(600000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0) {
            for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
                if (line.startsWith("memory ")) {
                    const QList<QByteArray> f = line.split(' ');
                    before = f.value(1).toDouble();
                    peak = f.value(2).toDouble();
                    afterClose = f.value(3).toDouble();
                    residentPeak = f.value(4).toDouble();
                }
        } else {
            std::fprintf(stderr, "the memory run failed: %s\n", child.readAllStandardError().constData());
        }
    }

    Database& db = folder.connect();
    const QByteArray plain = QByteArray(SearchSql);
    const QByteArray screen = " LIMIT " + QByteArray::number(ScreenRows);
    const QByteArray firstScreen = plain + screen;
    const QByteArray sorted = plain + " ORDER BY TransDate" + screen;
    sqliteFirstScreen(db, plain);   // warm the file cache for both

    // The search's query as the grid's feed takes it.
    const QueryGridFeed::Query searchQuery{
        QStringLiteral("Trans"),
        QString::fromLatin1(SearchSql).section(QLatin1String(" From Trans"), 0, 0).mid(7).split(QStringLiteral(", ")),
        QString(), {}, QStringLiteral("Trans.rowid")};
    // The grid orders names by its own text comparison, which no index
    // serves (accented names fall where the grid's comparison puts them):
    // it reads every row's name. So does SQLite here: "+" keeps the name
    // index (the reports' order) out of it, as the column's own order
    // stays; SQLite keeps only the screen's rows of the sort.
    const QByteArray byName = plain + " ORDER BY +cName" + screen;
    std::vector<double> showAll, bareShow, bareSort, sqliteShow, sortClick, sqliteSort, inHand, sortInHand;
    std::vector<double> nameClick, nameInHand, bareName, sqliteName;
    double full = 0;
    for (int run = 0; run < runs; ++run) {
        // The grid's part alone (the first screen of cells in hand, nothing
        // painted) beside SQLite's first screen, in pairs taken in turn in
        // either order.
        auto inHandOnce = [&](FlexGrid& bare, QueryGridFeed::Query query) {
            QElapsedTimer t;
            t.start();
            Module1::ShowQueryInGrid(
                bare, std::make_unique<QueryGridFeed>(db, std::move(query), true, Module1::Options.DateFormat));
            for (int r = 1; r < std::min(bare.rows(), ScreenRows + 1); ++r)
                for (int c = 0; c < bare.cols(); ++c)
                    (void)bare.textMatrix(r, c);
            inHand.push_back(double(t.nsecsElapsed()) / 1e6);
        };
        for (int pair = 0; pair < InHandPairs; ++pair) {
            // Each side's set-up comes before either is timed, so that
            // neither is timed straight after making the grid's widgets:
            // the grid and its query are at hand, as SQLite's text is.
            FlexGrid bare;
            if (pair % 2 == 0) {
                sqliteShow.push_back(sqliteFirstScreen(db, firstScreen));
                inHandOnce(bare, searchQuery);
            } else {
                inHandOnce(bare, searchQuery);
                sqliteShow.push_back(sqliteFirstScreen(db, firstScreen));
            }
        }

        auto w = searchWindow();
        FlexGrid& g = *w->dbSearch();

        QElapsedTimer t;
        t.start();
        w->cmdShowAll()->click();
        paint(g);
        showAll.push_back(double(t.nsecsElapsed()) / 1e6);

        // The least window showing the same screens, shaped as the search
        // window is now.
        const int listed = g.verticalScrollBar()->maximum();
        const int across = g.horizontalScrollBar()->maximum();
        {
            BareWindow bare(*w, g);
            bareShow.push_back(bare.firstScreen(db, firstScreen, listed, across));
            bare.scrollToEnd(listed);
            emptyPageCache(db);
            bareSort.push_back(bare.firstScreen(db, sorted, listed, across));
        }
        w->activateWindow();

        // The whole list known, scrolled to its end, then sorted by date.
        auto* feed = dynamic_cast<QueryGridFeed*>(g.gridModel()->feed());
        if (feed)
            feed->readAllIds();
        full = g.rows() - 1;
        g.setTopRow(g.rows() - 1);
        paint(g);
        g.setCol(DateColumn);
        // SQLite's first screen of the sorted query from the same state, before
        // the grid's sort in one run and after it in the next.
        auto sqliteSorted = [&] {
            emptyPageCache(db);
            sqliteSort.push_back(sqliteFirstScreen(db, sorted));
        };
        if (run % 2 == 0)
            sqliteSorted();
        emptyPageCache(db);
        t.restart();
        Module1::SortByHeading(g, Module1::HeadingSortKind::Date, Module1::Options.DateFormat);
        g.setTopRow(1);
        for (int r = 1; r < std::min(g.rows(), ScreenRows + 1); ++r)
            for (int c = 0; c < g.cols(); ++c)
                (void)g.textMatrix(r, c);
        sortInHand.push_back(double(t.nsecsElapsed()) / 1e6);
        paint(g);
        sortClick.push_back(double(t.nsecsElapsed()) / 1e6);
        if (run % 2 == 1)
            sqliteSorted();
        w.reset();
        QApplication::processEvents();

        // The Client Name heading in a new window of the whole list.
        w = wholeListShown();
        FlexGrid& n = *w->dbSearch();
        {
            BareWindow bare(*w, n);
            bareName.push_back(
                bare.firstScreen(db, byName, n.verticalScrollBar()->maximum(), n.horizontalScrollBar()->maximum()));
        }
        w->activateWindow();
        auto sqliteByName = [&] { sqliteName.push_back(sqliteFirstScreen(db, byName)); };
        if (run % 2 == 0)
            sqliteByName();
        t.restart();
        clickHeading(n, NameColumn);
        firstScreenInHand(n);
        nameInHand.push_back(double(t.nsecsElapsed()) / 1e6);
        paint(n);
        nameClick.push_back(double(t.nsecsElapsed()) / 1e6);
        if (run % 2 == 1)
            sqliteByName();
        w.reset();
        QApplication::processEvents();
    }

    const double show = BenchTiming::medianOf(showAll), sqlShow = BenchTiming::medianOf(sqliteShow);
    const double sort = BenchTiming::medianOf(sortClick), sqlSort = BenchTiming::medianOf(sqliteSort);
    std::printf("transaction search, %.0f rows, median of %d runs\n", full, runs);
    const double bare = BenchTiming::medianOf(bareShow), bareSorted = BenchTiming::medianOf(bareSort);
    std::printf("  Show All to the first screen painted: %.2f ms; the bare window's first screen of the same query: "
                "%.2f ms; SQLite's first %d rows alone: %.2f ms\n",
                show, bare, ScreenRows, sqlShow);
    std::printf("  the grid's first %d rows in hand, nothing painted: %.2f ms\n", ScreenRows, BenchTiming::medianOf(inHand));
    std::printf("  Date heading sort to the first screen painted: %.2f ms; the bare window's first screen of ORDER BY "
                "TransDate: %.2f ms; SQLite's first %d rows of it alone: %.2f ms\n",
                sort, bareSorted, ScreenRows, sqlSort);
    std::printf("  the sorted grid's first %d rows in hand, nothing painted: %.2f ms\n", ScreenRows, BenchTiming::medianOf(sortInHand));
    const double name = BenchTiming::medianOf(nameClick), sqlName = BenchTiming::medianOf(sqliteName);
    const double bareNamed = BenchTiming::medianOf(bareName);
    std::printf("  Client Name heading sort to the first screen painted: %.2f ms; the bare window's first screen of "
                "ORDER BY +cName: %.2f ms; SQLite's first %d rows of it alone: %.2f ms\n",
                name, bareNamed, ScreenRows, sqlName);
    std::printf("  the name-sorted grid's first %d rows in hand, nothing painted: %.2f ms\n", ScreenRows,
                BenchTiming::medianOf(nameInHand));
    if (peak >= 0)
        std::printf("  memory, in a fresh process: %.1f MB of its own before; peak growth %.1f MB (all rows known, end "
                    "shown, sorted by name and by date); %.1f MB more than before once the window is closed; "
                    "resident peak growth, the database's page cache included, %.1f MB\n",
                    before, peak, afterClose, residentPeak);
    ratioLine("search first screen painted vs bare window over SQLite", BenchTiming::medianRatioOf(showAll, bareShow), 2.0);
    ratioLine("search grid's first screen in hand (no paint) vs SQLite first screen",
              BenchTiming::medianRatioOf(inHand, sqliteShow), 2.0);
    ratioLine("search heading sort painted vs bare window over SQLite ORDER BY",
              BenchTiming::medianRatioOf(sortClick, bareSort), 2.0);
    ratioLine("search heading sort's first screen in hand (no paint) vs SQLite ORDER BY",
              BenchTiming::medianRatioOf(sortInHand, sqliteSort), 2.0);
    ratioLine("search name heading click painted vs bare window over SQLite ORDER BY +cName LIMIT",
              BenchTiming::medianRatioOf(nameClick, bareName), 2.0);
    ratioLine("search name heading click's first screen in hand (no paint) vs SQLite ORDER BY +cName LIMIT",
              BenchTiming::medianRatioOf(nameInHand, sqliteName), 2.0);
    if (peak >= 0)
        ratioLine("search peak memory growth in a fresh process / 100 MB", peak / 100.0, 1.0);
    else
        BenchRatio::notMeasured(QStringLiteral("search peak memory growth in a fresh process / 100 MB"), 1.0,
                                QStringLiteral("the memory run failed"));
    folder.close();
    return BenchRatio::exitCode();
}
