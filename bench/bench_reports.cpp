// The report builders on a large database: each builder's time beside the
// time of its main query alone, twice: through the sqlite3 command-line tool
// on the same file (output to /dev/null), and in this process through the
// same connection, the query read whole into memory as text (every field of
// every row), the stricter of the two. Each is the median of several runs;
// the tool and the builder run in turn, and their ratio is the median of the
// rounds' ratios.
// The plan of each main query is printed, so that a full read of Trans or a
// sort of its rows shows.
// Then what the user waits for: the report window's first page (the builder
// and the first page laid out) beside the tool's first row of the query.
// Builders hand their first rows over and read the rest as the pages need
// them: a builder's time here is its run and the reading of every row.
// The first page is timed from the builder's start to the first page laid
// out as the report window lays it out.
// Last, in a process of its own: the growth of the process's own memory
// (RssAnon: the database file is mapped, and its pages are not the
// report's) while the report window of the complete account is paged to
// its end and back to its first page.
// Target: every builder within 1.5x of its query, by either measure, every
// first page within 1.5x of the tool's first row, and the window's growth
// under 300 MB.
//
// Usage: bench_reports [clients] [transactions] [runs] [only cases whose name holds this]
//        bench_reports --window-memory <database>   (the last step, run by the first)

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <vector>

#include "platform/Database.h"
#include "printing/report/ReportPageCache.h"
#include "printing/report/ReportRowSource.h"
#include "reports/AccountReconciliationReport.h"
#include "reports/AllChecksDepositsReport.h"
#include "reports/CheckListReport.h"
#include "reports/ClientLedgerReport.h"
#include "reports/ClientSummaryReport.h"
#include "reports/CompleteAccountReport.h"
#include "reports/ReportLayoutCatalogue.h"
#include "reports/ReportSettings.h"
#include "reports/TransactionListReport.h"
#include "support/BenchProgramFolder.h"
#include "support/BenchRatio.h"
#include "support/BenchTiming.h"

namespace {

struct Case {
    const char* what;
    ReportStatement query;
    std::function<ReportBuild()> build;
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

// The time the command-line tool takes to hand over the first row of `sql`
// (started, first line read, stopped); 0 when it failed.
qint64 firstRowThroughCommandLine(const QString& tool, const QString& path, const QString& sql)
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(tool, {QStringLiteral("-batch"), QStringLiteral("-readonly"), path, sql});
    while (p.bytesAvailable() == 0 || !p.canReadLine()) {
        if (!p.waitForReadyRead(600000))
            break;
    }
    const qint64 ns = timer.nsecsElapsed();
    const bool got = p.canReadLine();
    p.kill();
    p.waitForFinished();
    return got ? ns : 0;
}

// The time until the report window could show the report's first page:
// the builder's run (the query and its first rows) and the first page laid
// out, reading the rows it needs, as the window does before it shows.
qint64 firstPageShown(const std::function<ReportBuild()>& build)
{
    QElapsedTimer timer;
    timer.start();
    const ReportBuild built = build();
    ReportDocument document;
    document.layout = ReportLayoutCatalogue::find(built.layout);
    document.data = built.data;
    document.title = built.title;
    ReportPageCache pages(std::move(document));
    const Page* first = pages.page(0);
    const qint64 ns = timer.nsecsElapsed();
    return first ? ns : 0;
}

// This process's anonymous memory (heap, not the mapped database), in KB.
qint64 rssAnonKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The child's part: the complete account's report window, paged to its
// end and back, in a fresh process. Prints "growth <KB> pages <n> rows <n>".
int windowMemory(const QString& path)
{
    // The database alone: the parent holds the program's folder and its
    // one-instance lock.
    const std::unique_ptr<Database> opened = Database::open(path);
    if (!opened)
        return 1;
    Database& db = *opened;
    const ReportSettings settings = ReportSettings::current();
    const qint64 before = rssAnonKb();
    qint64 pagesLaidOut = 0;
    qint64 rows = 0;
    qint64 peak = before;
    {
        const ReportBuild built = CompleteAccountReport::build(db, {QDate(2025, 7, 1)}, settings);
        ReportDocument document;
        document.layout = ReportLayoutCatalogue::find(built.layout);
        document.data = built.data;
        document.title = built.title;
        ReportPageCache pages(std::move(document));
        for (int i = 0; pages.page(i); ++i) {
            if (i % 1000 == 0)
                peak = std::max(peak, rssAnonKb());
        }
        for (int i = pages.count() - 1; i >= 0; i -= 97)
            pages.page(i);
        pages.page(0);
        peak = std::max(peak, rssAnonKb());
        pagesLaidOut = pages.count();
        rows = built.data.source ? built.data.source->rowsRead() : 0;
        if (built.data.readFailed())
            return 1;
    }
    std::printf("growth %lld pages %lld rows %lld\n", (long long)(peak - before), (long long)pagesLaidOut,
                (long long)rows);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--window-memory"))
        return windowMemory(args.at(2));
    const int clients = args.size() > 1 ? args.at(1).toInt() : 10000;
    const qint64 transactions = args.size() > 2 ? args.at(2).toLongLong() : 1000000;
    const int runs = args.size() > 3 ? std::max(1, args.at(3).toInt()) : 5;
    const QString only = args.size() > 4 ? args.at(4) : QString();

    BenchProgramFolder folder;
    folder.writeFixture(clients, transactions);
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
                         [&, c] { return ClientSummaryReport::build(db, c, settings); }});
    }
    {
        ClientLedgerReport::Criteria c;
        c.clientId = ledgerClient;
        c.printDate = printDay;
        cases.push_back({"client ledger, the busiest client", ClientLedgerReport::query(c),
                         [&, c] { return ClientLedgerReport::build(db, c, settings); }});
    }
    {
        TransactionListReport::Criteria c;
        c.printDate = printDay;
        cases.push_back({"credit list, every item", TransactionListReport::query(c),
                         [&, c] { return TransactionListReport::build(db, c, settings); }});
        TransactionListReport::Criteria d;
        d.kind = TransactionListReport::Kind::Debit;
        d.transDateFilter = true;
        d.fromDate = monthFrom;
        d.toDate = monthTo;
        d.printDate = printDay;
        cases.push_back({"debit list, one month", TransactionListReport::query(d),
                         [&, d] { return TransactionListReport::build(db, d, settings); }});
    }
    {
        const AccountReconciliationReport::Criteria month{monthFrom, monthTo};
        cases.push_back({"account reconciliation, one month", AccountReconciliationReport::query(month),
                         [&, month] { return AccountReconciliationReport::build(db, month, settings); }});
        const AccountReconciliationReport::Criteria year{yearFrom, yearTo};
        cases.push_back({"account reconciliation, one year", AccountReconciliationReport::query(year),
                         [&, year] { return AccountReconciliationReport::build(db, year, settings); }});
    }
    {
        const CompleteAccountReport::Criteria c{printDay};
        cases.push_back({"complete account, every item", CompleteAccountReport::query(),
                         [&, c] { return CompleteAccountReport::build(db, c, settings); }});
    }
    {
        const CheckListReport::Criteria cleared{CheckListReport::Kind::Cleared, monthFrom, monthTo, printDay,
                                                ItemOrder::ClientName};
        cases.push_back({"cleared checks, one month by name", CheckListReport::query(cleared),
                         [&, cleared] { return CheckListReport::build(db, cleared, settings); }});
        const CheckListReport::Criteria all{CheckListReport::Kind::All, yearFrom, yearTo, printDay, ItemOrder::Date};
        cases.push_back({"all checks, one year by date", CheckListReport::query(all),
                         [&, all] { return CheckListReport::build(db, all, settings); }});
    }
    {
        const AllChecksDepositsReport::Criteria month{monthFrom, monthTo, printDay, ItemOrder::Date, false};
        cases.push_back({"checks and deposits, one month by date", AllChecksDepositsReport::query(month),
                         [&, month] { return AllChecksDepositsReport::build(db, month, settings); }});
        const AllChecksDepositsReport::Criteria complete{monthFrom, monthTo, printDay, ItemOrder::ClientName, true};
        cases.push_back({"checks and deposits, complete by name", AllChecksDepositsReport::query(complete),
                         [&, complete] { return AllChecksDepositsReport::build(db, complete, settings); }});
    }

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty())
        std::printf("\nsqlite3 command-line tool not found: builders are compared with the in-process read only\n");

    std::printf("\n%d runs each, medians\n", runs);
    for (const Case& c : cases) {
        if (!QString::fromUtf8(c.what).contains(only))
            continue;
        int queryRows = 0;
        int items = 0;
        bool ready = true;
        // Short reports get more runs, so that the medians are steady.
        const qint64 first = BenchTiming::median(1, [&] { queryRows = BenchTiming::readAll(db, c.query.sql, c.query.params); });
        const int n = first < 20'000'000 ? std::max(runs, 21) : runs;
        const QString sql = tool.isEmpty() ? QString() : withLiterals(c.query);
        bool cliOk = !tool.isEmpty();
        // The in-process read first, on its own: it leaves this process's
        // heap full of freed strings, which a report built next would pay
        // for and a user's would not. Then the tool and the builder in turn
        // within each round, so that a change in the machine's load falls on
        // both alike. The report a builder hands over lives as long as its
        // window: letting go of it is not part of building it.
        std::vector<qint64> queryTimes, cliTimes, buildTimes;
        for (int i = 0; i < n; ++i)
            queryTimes.push_back(BenchTiming::median(1, [&] { queryRows = BenchTiming::readAll(db, c.query.sql, c.query.params); }));
        std::optional<ReportBuild> built;
        for (int i = 0; i < n; ++i) {
            if (cliOk)
                cliTimes.push_back(BenchTiming::median(1, [&] { cliOk = throughCommandLine(tool, folder.databasePath(), sql); }));
            buildTimes.push_back(BenchTiming::median(1, [&] {
                // The builder hands over its first rows; the rest are read
                // as the pages need them. Here: all of them.
                built = c.build();
                built->data.readAll();
                ready = ready && built->ready();
                items = itemsOf(*built);
            }));
            built.reset();
        }
        const qint64 query = BenchTiming::medianOf(queryTimes);
        const qint64 cli = cliOk ? BenchTiming::medianOf(cliTimes) : 0;
        const qint64 build = BenchTiming::medianOf(buildTimes);
        // Each round's builder against the same round's tool: the median of
        // these is what the target is read on, steadier than a ratio of
        // medians when the machine's load drifts.
        std::vector<double> pairRatios;
        for (size_t i = 0; cliOk && i < cliTimes.size() && i < buildTimes.size(); ++i)
            pairRatios.push_back(double(buildTimes[i]) / double(std::max<qint64>(1, cliTimes[i])));
        std::sort(pairRatios.begin(), pairRatios.end());
        std::printf("\n  %s: %d rows (query %d)%s\n", c.what, items, queryRows, ready ? "" : "  NOT READY");
        printPlan(db, c.query);
        std::printf("    main query, sqlite3 tool %10.1f ms\n    main query, in process   %10.1f ms\n"
                    "    builder                  %10.1f ms\n",
                    BenchTiming::ms(cli), BenchTiming::ms(query), BenchTiming::ms(build));
        if (cli > 0 && !pairRatios.empty()) {
            const double ratio = pairRatios[pairRatios.size() / 2];
            std::printf("    builder / tool, ratio of the medians %.2f; per round %.2f to %.2f\n", double(build) / double(cli),
                        pairRatios.front(), pairRatios.back());
            BenchRatio::line(QStringLiteral("%1, builder / sqlite3 tool").arg(QString::fromUtf8(c.what)),
                                ratio, 1.5);
        }
        const double ratio = query > 0 ? double(build) / double(query) : 0;
        BenchRatio::line(QStringLiteral("%1, builder / in-process read").arg(QString::fromUtf8(c.what)),
                            ratio, 1.5);
        // What the user waits for: the report window's first page, beside
        // the tool's first row of the same query, in turn each round.
        if (!tool.isEmpty()) {
            std::vector<qint64> firstRows, firstPages;
            std::vector<double> firstRatios;
            for (int i = 0; i < std::min(n, 5); ++i) {
                firstRows.push_back(firstRowThroughCommandLine(tool, folder.databasePath(), sql));
                firstPages.push_back(firstPageShown(c.build));
                firstRatios.push_back(double(firstPages.back()) / double(std::max<qint64>(1, firstRows.back())));
            }
            std::printf("    first row, sqlite3 tool  %10.1f ms\n    first page shown         %10.1f ms\n",
                        BenchTiming::ms(BenchTiming::medianOf(firstRows)),
                        BenchTiming::ms(BenchTiming::medianOf(firstPages)));
            BenchRatio::line(QStringLiteral("%1, first page / sqlite3 tool's first row").arg(QString::fromUtf8(c.what)),
                BenchTiming::medianOf(firstRatios), 1.5);
        }
        std::fflush(stdout);
    }

    // The report window's memory, in a process of its own: this one's heap
    // holds what the runs above freed, which the window would reuse.
    if (only.isEmpty() || QStringLiteral("window memory").contains(only)) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--window-memory"), folder.databasePath()});
        const bool done =
            child.waitForFinished(3600000) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        const QList<QByteArray> words = child.readAllStandardOutput().trimmed().split(' ');
        if (!done || words.size() < 6 || words.at(0) != "growth") {
            std::fprintf(stderr, "%s\n", child.readAllStandardError().constData());
            BenchRatio::notMeasured(QStringLiteral("complete account's report window, memory growth in MB"), 300,
                                    QStringLiteral("the measuring process failed"));
        } else {
            const double mb = words.at(1).toDouble() / 1024.0;
            std::printf("\n  complete account's report window paged to its end and back: %s pages, %s rows read,\n"
                        "    RssAnon growth %.0f MB\n",
                        words.at(3).constData(), words.at(5).constData(), mb);
            BenchRatio::line(QStringLiteral("complete account's report window, memory growth in MB"), mb, 300);
        }
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\npeak memory %.0f MB\n", double(usage.ru_maxrss) / 1024.0);
    folder.close();
    return BenchRatio::exitCode();
}
