// The report builders on a large database: each builder's time beside the
// time of its main query alone, twice: through the sqlite3 command-line tool
// on the same file (output to /dev/null), and in this process through the
// same connection, the query read whole into memory as text (every field of
// every row), the stricter of the two. Each is the median of several runs;
// the tool, the in-process read and the builder run in turn each round, and
// each ratio is the median of the rounds' ratios. Builders hand their first rows over and read the rest as
// the pages need them: a builder's time here is its run and the reading of
// every row.
// The plan of each main query is printed, so that a full read of Trans or a
// sort of its rows shows.
// Then what the user waits for: the report window as the report dialog's OK
// opens it (the builder on the program's connection, then ReportRun), timed
// from that call to the window shown with its first page painted, beside the
// floor: the rows the window had read by then, through the C API on a plain
// connection just opened (prepared, bound, stepped, every field handed over
// as text), plus a plain window of the same size made, shown and painting
// the same page's texts, lines and boxes with QPainter in the same fonts at
// the same places and scale.
// Last, in a process of its own that opens the database as the program does:
// the complete account's report window shown, paged to its end and back to
// its first page, and the process's peak resident memory, the mapped
// database file and the program itself included.
// Target: every builder within 1.5x of its query, by either measure, every
// first page within 1.5x of its floor, and the window's peak under 300 MB.
// The windows are shown on the offscreen platform unless QT_QPA_PLATFORM
// names another.
//
// Each case runs in a process of its own on the same book, so that no case
// pays for the heap another left behind.
//
// Usage: bench_reports [clients] [transactions] [runs] [only cases whose name holds this] [book]
//        (only "=<name>": the case of that name; book: a database file to
//        use, written there first when it is missing)
//        bench_reports --window-memory <database>   (the last step, run by the first)

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <variant>
#include <sched.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <vector>

#include "platform/Database.h"
#include "platform/HeapSettings.h"
#include "platform/ModalRunner.h"
#include "platform/MoneySum.h"
#include "printing/report/ReportPageView.h"
#include "printing/report/ReportPreview.h"
#include "pages/Page.h"
#include "pages/ReportRowSource.h"
#include "reports/AccountReconciliationReport.h"
#include "reports/AllChecksDepositsReport.h"
#include "reports/CheckListReport.h"
#include "reports/ClientLedgerReport.h"
#include "reports/ClientSummaryReport.h"
#include "reports/CompleteAccountReport.h"
#include "reports/ReportRun.h"
#include "reports/ReportSettings.h"
#include "reports/TransactionListReport.h"
#include "support/BenchProgramFolder.h"
#include "support/BenchRatio.h"
#include "support/BenchTiming.h"
#include "support/PaintClock.h"

namespace {

struct Case {
    const char* what;
    ReportStatement query;
    // The builder on the benchmark's connection, and as the report dialog's
    // OK calls it (on the program's shared connection, with its settings).
    std::function<ReportBuild()> build;
    std::function<ReportBuild()> open;
};

int itemsOf(const ReportBuild& b)
{
    int n = int(b.data.rows.size());
    for (const ReportGroup& g : b.data.groups)
        n += int(g.rows.size());
    return n;
}

void printPlan(Database& db, const ReportStatement& q)
{
    for (Recordset rs = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params); !rs.eof(); rs.next())
        std::printf("      plan: %s\n", qPrintable(rs.text(QStringLiteral("detail"))));
}

// The query's text with its parameters written in as literals, for the
// command-line tool ("?" takes the next value, "?N" the N-th). The values are
// the benchmark's own dates and numbers.
QString withLiterals(const ReportStatement& q)
{
    auto literal = [](const QVariant& v) {
        if (v.isNull())
            return QStringLiteral("NULL");
        if (v.metaType().id() == QMetaType::QDate)
            return u'\'' + v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
        if (v.metaType().id() == QMetaType::QString)
            return u'\'' + v.toString().replace(u'\'', QStringLiteral("''")) + u'\'';
        return v.toString();
    };
    QString out;
    int next = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < q.sql.size(); ++i) {
        const QChar ch = q.sql.at(i);
        if (ch == u'\'')
            quoted = !quoted;
        if (quoted || ch != u'?') {
            out += ch;
            continue;
        }
        qsizetype j = i + 1;
        while (j < q.sql.size() && q.sql.at(j).isDigit())
            ++j;
        const int index = j > i + 1 ? q.sql.mid(i + 1, j - i - 1).toInt() - 1 : next++;
        out += literal(q.params.value(index));
        i = j - 1;
    }
    // The tool knows no money_sum: it runs SQLite's own sum, the same work
    // on the same rows.
    out.replace(QStringLiteral("money_sum("), QStringLiteral("sum("));
    return out;
}

// One run of `sql` by the command-line tool, its output thrown away.
bool throughCommandLine(const QString& tool, const QString& path, const QString& sql)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(tool, {QStringLiteral("-batch"), QStringLiteral("-readonly"), path, sql});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The floor of a report's data: a plain connection opened read-only on the
// file (no settings of the program), the builder's statement prepared and
// bound, and the first `rows` rows stepped through, every field of each
// handed over as text. Nanoseconds, or 0 when the statement failed.
qint64 firstRowsThroughCApi(const QString& path, const ReportStatement& q, qint64 rows)
{
    QElapsedTimer timer;
    timer.start();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return 0;
    }
    MoneySum::installSqlFunction(db); // the builder's sums
    const QByteArray sql = q.sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    bool ok = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK;
    for (int i = 0; ok && i < q.params.size(); ++i) {
        const QVariant& v = q.params.at(i);
        if (v.isNull()) {
            sqlite3_bind_null(stmt, i + 1);
        } else if (v.metaType().id() == QMetaType::QDate) {
            const QByteArray day = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
            sqlite3_bind_text(stmt, i + 1, day.constData(), int(day.size()), SQLITE_TRANSIENT);
        } else if (v.metaType().id() == QMetaType::QString) {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(stmt, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        }
    }
    qint64 read = 0;
    qint64 bytes = 0;
    while (ok && read < rows && sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            sqlite3_column_text(stmt, c);
            bytes += sqlite3_column_bytes(stmt, c);
        }
        ++read;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    const qint64 ns = timer.nsecsElapsed();
    return ok && read > 0 && bytes >= 0 ? ns : 0;
}

// Report page 1 as the report window showed it: the page (its texts, lines
// and boxes in twips, with their fonts) and where and how large the window
// painted it.
struct ShownPage {
    Page page;
    QRect view;  // the page view in the window, with the background around the page
    QSize paper; // the page on the screen, in pixels
};

// A plain widget that paints a page as plain Qt paints text: the background,
// the white page, and each text with QPainter::drawText in its font at its
// place (each line and box as a line and a rectangle), through the same
// scale as the report window's view. No shaping of its own, no cache.
class PlainPage : public QWidget {
public:
    PlainPage(const ShownPage& shown, QWidget* parent) : QWidget(parent), m_shown(shown)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(shown.view);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect paper(std::max(ReportPageView::Border, (width() - m_shown.paper.width()) / 2),
                          ReportPageView::Border, m_shown.paper.width(), m_shown.paper.height());
        painter.fillRect(rect(), palette().color(QPalette::Dark));
        painter.fillRect(paper, Qt::white);
        painter.setClipRect(paper);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(paper.topLeft());
        const double scaleY = double(paper.height()) / m_shown.page.height();
        painter.scale(double(paper.width()) / m_shown.page.width(), scaleY);
        // What starts below the widget's bottom is not drawn, as the
        // report window draws only what reaches the part it paints.
        const int bottom = int((height() - paper.top()) / scaleY) + 60;
        for (const PageItem& item : m_shown.page.items()) {
            if (const auto* text = std::get_if<PageText>(&item)) {
                if (text->rect.top() > bottom)
                    continue;
                painter.setFont(text->font.toQFont());
                painter.setPen(text->color);
                if (text->rect.width() > 0) {
                    painter.drawText(text->rect, int(text->alignment) | (text->wrap ? Qt::TextWordWrap : 0),
                                     text->text);
                } else {
                    painter.drawText(QRect(text->rect.topLeft(), QSize(1 << 20, 1 << 20)),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text->text);
                }
            } else if (const auto* line = std::get_if<PageLine>(&item)) {
                painter.setPen(QPen(Qt::black, line->width));
                painter.drawLine(line->from, line->to);
            } else {
                const auto& box = std::get<PageBox>(item);
                painter.setPen(box.penWidth > 0 ? QPen(Qt::black, box.penWidth) : QPen(Qt::NoPen));
                painter.setBrush(box.fill.isValid() ? QBrush(box.fill) : QBrush(Qt::NoBrush));
                painter.drawRect(box.rect);
            }
        }
    }

private:
    const ShownPage& m_shown;
};

// The floor of a window: a plain dialog of the report window's size
// (maximised) with a plain widget where its page view is, painting the page
// the report window showed first; made, shown and painted once.
// Nanoseconds.
qint64 plainPageShown(const ShownPage& shown)
{
    QElapsedTimer timer;
    timer.start();
    QDialog window;
    window.setWindowFlags(window.windowFlags() | Qt::WindowMinMaxButtonsHint);
    window.resize(1000, 800);
    window.setWindowState(Qt::WindowMaximized);
    auto* page = new PlainPage(shown, &window);
    PaintClock painted(timer);
    painted.watch(page);
    window.show();
    const bool ok = painted.wait();
    window.hide();
    return ok ? painted.doneAt() : 0;
}

// What the user waits for: from the call the report dialog's OK makes (the
// builder, then ReportRun::present) to the report window shown with its
// first page painted. The window is closed at once. Nanoseconds, or 0 when
// no window came; `rowsRead` gets the rows the report had read by then,
// `shown` the page it showed.
qint64 windowFirstPage(const Case& c, qint64* rowsRead = nullptr, ShownPage* shown = nullptr)
{
    QElapsedTimer timer;
    qint64 paintedAt = 0;
    ModalRunner::ScopedHandler handler([&](QDialog& window) {
        auto* view = window.findChild<ReportPageView*>(QStringLiteral("pageView"));
        if (!view)
            return;
        auto* preview = qobject_cast<ReportPreview*>(&window);
        // The rows read when the page is on the screen: the window reads on
        // while it is idle.
        PaintClock painted(timer, [&] {
            const ReportRowSource* source = preview ? preview->pages().document().data.source.get() : nullptr;
            if (rowsRead)
                *rowsRead = source ? source->rowsRead() : 0;
        });
        painted.watch(view);
        if (painted.wait())
            paintedAt = painted.doneAt();
        if (shown && preview && preview->pages().page(0)) {
            shown->page = *preview->pages().page(0);
            shown->view = QRect(view->mapTo(&window, QPoint(0, 0)), view->size())
                              .intersected(QRect(QPoint(0, 0), window.size()));
            shown->paper = view->sizeHint() - QSize(2 * ReportPageView::Border, 2 * ReportPageView::Border);
        }
        window.accept();
    });
    timer.start();
    const ReportOutcome outcome = ReportRun::present(c.open(), false, nullptr, QStringLiteral("bench_reports"));
    return outcome.failed() ? 0 : paintedAt;
}

// This process's memory from /proc/self/status, in KB: "VmHWM" (the peak of
// its resident memory), "VmRSS", "RssFile" (mapped files, the database
// among them)...
qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The child's part: the complete account opened in its report window as the
// account reports dialog opens it, on the program's connection to the
// database, shown, paged to its end (Ctrl+End) and back to its first page
// (Ctrl+Home), each painted. Prints "peak <KB> file <KB> pages <n> rows <n>":
// the process's peak resident memory, the mapped files in it at the end.
int windowMemory(const QString& path)
{
    BenchProgramFolder folder;
    folder.useDatabase(path);
    folder.connect();
    qint64 pagesLaidOut = 0;
    qint64 rows = 0;
    qint64 file = 0;
    bool failed = true;
    {
        ModalRunner::ScopedHandler handler([&](QDialog& window) {
            auto* preview = qobject_cast<ReportPreview*>(&window);
            if (!preview)
                return;
            QElapsedTimer clock;
            auto paintedPage = [&] {
                PaintClock painted(clock);
                painted.watch(preview->pageView);
                preview->pageView->update();
                return painted.wait();
            };
            clock.start();
            if (!paintedPage())
                return;
            preview->actLast->trigger();
            if (!paintedPage())
                return;
            preview->actFirst->trigger();
            if (!paintedPage())
                return;
            pagesLaidOut = preview->pages().count();
            const ReportRowSource* source = preview->pages().document().data.source.get();
            rows = source ? source->rowsRead() : 0;
            failed = preview->pages().document().data.readFailed() || preview->currentPage() != 0;
            file = statusKb("RssFile");
            window.accept();
        });
        CompleteAccountReport::Criteria c;
        c.printDate = QDate(2025, 7, 1);
        ReportRun::present(CompleteAccountReport::build(c), false, nullptr, QStringLiteral("bench_reports"));
    }
    const qint64 peak = statusKb("VmHWM");
    folder.close();
    if (failed)
        return 1;
    std::printf("peak %lld file %lld pages %lld rows %lld\n", (long long)peak, (long long)file, (long long)pagesLaidOut,
                (long long)rows);
    return 0;
}

// The report window's memory, in a process of its own: a process that ran
// reports before holds in its heap what they freed, which the window would
// reuse. The program's connection to the book must be closed: the other
// process opens the book as the program does, and one program at a time
// may.
void windowMemoryStep(const QString& path)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--window-memory"), path});
    const bool done =
        child.waitForFinished(3600000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
    const QString what = QStringLiteral("complete account's report window paged to its end and back, peak RSS in MB");
    if (!done || words.size() < 8 || words.at(0) != "peak") {
        BenchRatio::notMeasured(what, 300, QStringLiteral("the measuring process failed"));
        return;
    }
    const double mb = words.at(1).toDouble() / 1024.0;
    std::printf("\n  complete account's report window paged to its end and back: %s pages, %s rows read,\n"
                "    peak resident memory %.0f MB, of which mapped files %.0f MB at the end\n",
                words.at(5).constData(), words.at(7).constData(), mb, words.at(3).toDouble() / 1024.0);
    BenchRatio::line(what, mb, 300);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    HeapSettings::keepFreedBuffers(); // as the program's main() does
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--window-memory"))
        return windowMemory(args.at(2));
    const int clients = args.size() > 1 ? args.at(1).toInt() : 10000;
    const qint64 transactions = args.size() > 2 ? args.at(2).toLongLong() : 1000000;
    const int runs = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 5;
    const QString only = args.size() > 4 ? args.at(4) : QString();
    const QString kept = args.size() > 5 ? args.at(5) : QString();

    BenchProgramFolder folder;
    if (!kept.isEmpty() && QFile::exists(kept)) {
        std::printf("Using the book in %s\n", qPrintable(kept));
        folder.useDatabase(kept);
    } else {
        folder.writeFixture(clients, transactions);
        if (!kept.isEmpty() && QFile::copy(folder.databasePath(), kept))
            std::printf("Kept a copy of the book in %s\n", qPrintable(kept));
    }
    Database& db = folder.connect();
    const ReportSettings settings = ReportSettings::current();

    const qint64 ledgerClient = db.scalar(QStringLiteral("SELECT ClientID FROM Trans GROUP BY ClientID "
                                                         "ORDER BY count(*) DESC LIMIT 1"))
                                    .toLongLong();
    const QDate printDay(2025, 7, 1);
    const QDate monthFrom(2024, 3, 1), monthTo(2024, 3, 31);
    const QDate yearFrom(2024, 1, 1), yearTo(2024, 12, 31);

    std::vector<Case> cases;
    {
        ClientSummaryReport::Criteria c;
        c.printDate = printDay;
        cases.push_back({"clients summary, every client", ClientSummaryReport::query(c),
                         [&, c] { return ClientSummaryReport::build(db, c, settings); },
                         [c] { return ClientSummaryReport::build(c); }});
    }
    {
        ClientLedgerReport::Criteria c;
        c.clientId = ledgerClient;
        c.printDate = printDay;
        cases.push_back({"client ledger, the busiest client", ClientLedgerReport::query(c),
                         [&, c] { return ClientLedgerReport::build(db, c, settings); },
                         [c] { return ClientLedgerReport::build(c); }});
    }
    {
        TransactionListReport::Criteria c;
        c.printDate = printDay;
        cases.push_back({"credit list, every item", TransactionListReport::query(c),
                         [&, c] { return TransactionListReport::build(db, c, settings); },
                         [c] { return TransactionListReport::build(c); }});
        TransactionListReport::Criteria d;
        d.kind = TransactionListReport::Kind::Debit;
        d.transDateFilter = true;
        d.fromDate = monthFrom;
        d.toDate = monthTo;
        d.printDate = printDay;
        cases.push_back({"debit list, one month", TransactionListReport::query(d),
                         [&, d] { return TransactionListReport::build(db, d, settings); },
                         [d] { return TransactionListReport::build(d); }});
    }
    {
        const AccountReconciliationReport::Criteria month{monthFrom, monthTo};
        cases.push_back({"account reconciliation, one month", AccountReconciliationReport::query(month),
                         [&, month] { return AccountReconciliationReport::build(db, month, settings); },
                         [month] { return AccountReconciliationReport::build(month); }});
        const AccountReconciliationReport::Criteria year{yearFrom, yearTo};
        cases.push_back({"account reconciliation, one year", AccountReconciliationReport::query(year),
                         [&, year] { return AccountReconciliationReport::build(db, year, settings); },
                         [year] { return AccountReconciliationReport::build(year); }});
    }
    {
        const CompleteAccountReport::Criteria c{printDay};
        cases.push_back({"complete account, every item", CompleteAccountReport::query(),
                         [&, c] { return CompleteAccountReport::build(db, c, settings); },
                         [c] { return CompleteAccountReport::build(c); }});
    }
    {
        const CheckListReport::Criteria cleared{CheckListReport::Kind::Cleared, monthFrom, monthTo, printDay,
                                                ItemOrder::ClientName};
        cases.push_back({"cleared checks, one month by name", CheckListReport::query(cleared),
                         [&, cleared] { return CheckListReport::build(db, cleared, settings); },
                         [cleared] { return CheckListReport::build(cleared); }});
        const CheckListReport::Criteria all{CheckListReport::Kind::All, yearFrom, yearTo, printDay, ItemOrder::Date};
        cases.push_back({"all checks, one year by date", CheckListReport::query(all),
                         [&, all] { return CheckListReport::build(db, all, settings); },
                         [all] { return CheckListReport::build(all); }});
    }
    {
        const AllChecksDepositsReport::Criteria month{monthFrom, monthTo, printDay, ItemOrder::Date, false};
        cases.push_back({"checks and deposits, one month by date", AllChecksDepositsReport::query(month),
                         [&, month] { return AllChecksDepositsReport::build(db, month, settings); },
                         [month] { return AllChecksDepositsReport::build(month); }});
        const AllChecksDepositsReport::Criteria complete{monthFrom, monthTo, printDay, ItemOrder::ClientName, true};
        cases.push_back({"checks and deposits, complete by name", AllChecksDepositsReport::query(complete),
                         [&, complete] { return AllChecksDepositsReport::build(db, complete, settings); },
                         [complete] { return AllChecksDepositsReport::build(complete); }});
    }

    // Every case in a process of its own, started on the same book: a
    // builder timed after other cases ran in the same process paid for the
    // heap they left behind (the credit list's builder and its in-process
    // read took 1.5-4x what they took in a process of their own, while the
    // tool, a process of its own, did not), so each case's figures depended
    // on the cases before it. "=<name>" runs the case of that name only.
    if (only.isEmpty()) {
        folder.close();
        int failed = 0;
        for (const Case& c : cases) {
            std::fflush(stdout);
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QCoreApplication::applicationFilePath(),
                        {QString::number(clients), QString::number(transactions), QString::number(runs),
                         u'=' + QString::fromUtf8(c.what), folder.databasePath()});
            const bool done = child.waitForFinished(3600000) && child.exitStatus() == QProcess::NormalExit;
            if (!done) {
                BenchRatio::notMeasured(QString::fromUtf8(c.what), 1.5, QStringLiteral("its process failed"));
                ++failed;
            } else if (child.exitCode() != 0) {
                ++failed;
            }
        }
        windowMemoryStep(folder.databasePath());
        return failed || BenchRatio::exitCode() != 0 ? 1 : 0;
    }
    // One case's process keeps to the core it started on, and the sqlite3
    // tool it starts runs there too: the cores of a shared machine differ
    // in speed (a fixed loop took 0.73-1.16 s depending on the core), so the
    // builder and the tool it is held against run on one core.
    if (only.startsWith(u'=')) {
        cpu_set_t cores;
        const int core = sched_getcpu();
        CPU_ZERO(&cores);
        CPU_SET(core, &cores);
        if (core >= 0 && sched_setaffinity(0, sizeof cores, &cores) == 0)
            std::printf("On core %d, with the sqlite3 tool\n", core);
    }
    const auto chosen = [&](const Case& c) {
        const QString what = QString::fromUtf8(c.what);
        return only.startsWith(u'=') ? what == only.mid(1) : what.contains(only);
    };

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        std::printf("\nsqlite3 command-line tool not found: builders are compared with the in-process read only\n");

    std::printf("\n%d runs each, medians\n", runs);
    for (const Case& c : cases) {
        if (!chosen(c))
            continue;
        int queryRows = 0;
        int items = 0;
        bool ready = true;
        // Short reports get more runs, so that the medians are steady: the
        // builder of a report read within a few seconds (the credit list, all
        // checks of a year) varies with the machine's load from round to
        // round, and its median over 11 rounds holds where one over 5 did not.
        const qint64 first = BenchTiming::median(1, [&] { queryRows = BenchTiming::readAll(db, c.query.sql, c.query.params); });
        const int n = first < 20'000'000 ? std::max(runs, 21) : first < 5'000'000'000 ? std::max(runs, 11) : runs;
        const QString sql = tool.isEmpty() ? QString() : withLiterals(c.query);
        bool cliOk = !tool.isEmpty();
        // Each round runs the tool, then the in-process read and the builder
        // one after the other, their order changing from round to round: a
        // change in the machine's load falls on all alike, and neither the
        // in-process read nor the builder always comes right after the
        // tool's process (which leaves the caches cold) or right after the
        // other (which leaves the heap full of what it freed). The report a
        // builder hands over lives as long as its window: letting go of it
        // is not part of building it.
        std::vector<qint64> queryTimes, cliTimes, buildTimes;
        std::optional<ReportBuild> built;
        const auto readOnce = [&] {
            queryTimes.push_back(
                BenchTiming::median(1, [&] { queryRows = BenchTiming::readAll(db, c.query.sql, c.query.params); }));
        };
        std::vector<long> buildFaults;
        const auto buildOnce = [&] {
            rusage before{};
            getrusage(RUSAGE_SELF, &before);
            buildTimes.push_back(BenchTiming::median(1, [&] {
                // The builder hands over its first rows; the rest are read
                // as the pages need them. Here: all of them.
                built = c.build();
                built->data.readAll();
                ready = ready && built->ready();
                items = itemsOf(*built);
            }));
            rusage after{};
            getrusage(RUSAGE_SELF, &after);
            buildFaults.push_back(after.ru_minflt - before.ru_minflt);
            built.reset();
        };
        for (int i = 0; i < n; ++i) {
            if (cliOk)
                cliTimes.push_back(BenchTiming::median(1, [&] { cliOk = throughCommandLine(tool, folder.databasePath(), sql); }));
            if (i % 2 == 0) {
                readOnce();
                buildOnce();
            } else {
                buildOnce();
                readOnce();
            }
        }
        const qint64 query = BenchTiming::medianOf(queryTimes);
        const qint64 cli = cliOk ? BenchTiming::medianOf(cliTimes) : 0;
        const qint64 build = BenchTiming::medianOf(buildTimes);
        // Each round's builder against the same round's tool and read: the
        // medians of these are what the targets are read on, steadier than
        // a ratio of medians when the machine's load drifts.
        std::vector<double> pairRatios, readRatios;
        for (size_t i = 0; cliOk && i < cliTimes.size() && i < buildTimes.size(); ++i)
            pairRatios.push_back(double(buildTimes[i]) / double(std::max<qint64>(1, cliTimes[i])));
        for (size_t i = 0; i < queryTimes.size() && i < buildTimes.size(); ++i)
            readRatios.push_back(double(buildTimes[i]) / double(std::max<qint64>(1, queryTimes[i])));
        std::sort(pairRatios.begin(), pairRatios.end());
        std::printf("\n  %s: %d rows (query %d)%s\n", c.what, items, queryRows, ready ? "" : "  NOT READY");
        printPlan(db, c.query);
        std::printf("    main query, sqlite3 tool %10.1f ms\n    main query, in process   %10.1f ms\n"
                    "    builder                  %10.1f ms\n",
                    BenchTiming::ms(cli), BenchTiming::ms(query), BenchTiming::ms(build));
        // The pages each round's builder touched for the first time, beside
        // its time: a builder keeps every row, and on a virtual machine a
        // new page can cost 10-20 us, so whether a round got new pages or
        // reused those the round before gave back decides much of its time
        // (the sqlite3 tool keeps no rows).
        {
            std::string faults;
            for (size_t i = 0; i < buildFaults.size(); ++i)
                faults += (i ? " " : "") + std::to_string(buildFaults[i]) + "/" + std::to_string(buildTimes[i] / 1000000);
            std::printf("    builder's new pages/ms by round: %s\n", faults.c_str());
        }
        if (cli > 0 && !pairRatios.empty()) {
            const double ratio = pairRatios[pairRatios.size() / 2];
            std::printf("    builder / tool, ratio of the medians %.2f; per round %.2f to %.2f\n", double(build) / double(cli),
                        pairRatios.front(), pairRatios.back());
            BenchRatio::line(QStringLiteral("%1, builder / sqlite3 tool").arg(QString::fromUtf8(c.what)),
                                ratio, 1.5);
        }
        BenchRatio::line(QStringLiteral("%1, builder / in-process read").arg(QString::fromUtf8(c.what)),
                         readRatios.empty() ? 0.0 : BenchTiming::medianOf(readRatios), 1.5);

        // What the user waits for: from the dialog's OK to the report
        // window shown with its first page painted, beside the floor: the
        // rows the window had read by then, through the C API on a plain
        // connection just opened, plus a plain window of the same size
        // painting the same page's texts. In turn each round, the order
        // changing.
        qint64 pageRows = 0;
        ShownPage shown;
        // The rows page 1 takes, the page itself, and the fonts loaded.
        windowFirstPage(c, &pageRows, &shown);
        std::vector<qint64> floorReads, plainPages, windows;
        std::vector<double> windowRatios;
        for (int i = 0; i < std::min(n, 7); ++i) {
            qint64 read = 0, plain = 0, window = 0;
            if (i % 2 == 0) {
                read = firstRowsThroughCApi(folder.databasePath(), c.query, std::max<qint64>(1, pageRows));
                plain = plainPageShown(shown);
                window = windowFirstPage(c);
            } else {
                window = windowFirstPage(c);
                plain = plainPageShown(shown);
                read = firstRowsThroughCApi(folder.databasePath(), c.query, std::max<qint64>(1, pageRows));
            }
            if (read <= 0 || plain <= 0 || window <= 0)
                continue;
            floorReads.push_back(read);
            plainPages.push_back(plain);
            windows.push_back(window);
            windowRatios.push_back(double(window) / double(read + plain));
        }
        const QString firstPage =
            QStringLiteral("%1, first page in the report window / floor").arg(QString::fromUtf8(c.what));
        if (windowRatios.empty() || shown.page.isEmpty()) {
            BenchRatio::notMeasured(firstPage, 1.5, QStringLiteral("the window or the floor failed"));
        } else {
            std::printf("    first %lld rows, C API      %10.1f ms\n    plain page of %3lld texts %10.1f ms\n"
                        "    report window, page 1    %10.1f ms\n",
                        (long long)pageRows, BenchTiming::ms(BenchTiming::medianOf(floorReads)),
                        (long long)shown.page.texts().size(), BenchTiming::ms(BenchTiming::medianOf(plainPages)),
                        BenchTiming::ms(BenchTiming::medianOf(windows)));
            BenchRatio::line(firstPage, BenchTiming::medianOf(windowRatios), 1.5);
        }
        std::fflush(stdout);
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak memory %.0f MB\n", double(usage.ru_maxrss) / 1024.0);
    folder.close();
    if (QStringLiteral("window memory").contains(only))
        windowMemoryStep(folder.databasePath());
    return BenchRatio::exitCode();
}
