// The master ledger on the generator's book (10,000 clients, 1,000,000
// transactions, its own not-cleared items: about 66,000), timed as the user
// waits for it, in rounds that time both sides one after the other (in
// either order), each ratio the median of the rounds' ratios:
//   1. the master ledger WINDOW opened as a user opens it: made, shown (the
//      loading, the first sort by check number, both balances) until its
//      grid's first screen and its balance boxes are painted, timed from the
//      call that makes it;
//   2. its floor: a plain window of the same size showing what the ledger's
//      first screen shows: a plain QTableView of the same first rows (the
//      not-cleared items by check number, as the ledger's first sort puts
//      them: the deposits without a number first, then the checks by number,
//      ties in the loading order), read through the SQLite C API with a LIMIT
//      of the screen's rows, and two line boxes with both balances computed
//      through the C API, until the table and the balance boxes are painted;
//   3. for scale: the loading alone (query, rows, first sort), a heading sort
//      of all rows, and marking 1,000 ticked rows "C" through the Status menu.
// Target: the ledger opens within 2x its first-screen floor.
//
// Usage: bench_ledger [clients] [transactions] [screenshot.png]

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sqlite3.h>
#include <vector>

#include "core/AppReferences.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/HeapSettings.h"
#include "support/BenchProgramFolder.h"
#include "support/BenchRatio.h"
#include "support/BenchTiming.h"
#include "support/PaintClock.h"
#include "transactions/frmLedgerSheet.h"

namespace {

double ms(qint64 ns) { return BenchTiming::ms(ns); }

void line(const char* what, double valueMs)
{
    std::printf("%-52s %9.1f ms\n", what, valueMs);
}

// Rows the floor reads: the ledger's grid shows fewer at its size.
constexpr int ScreenRows = 40;

// The ledger's first screen in SQL: its loading query ordered as its first
// sort (numeric by "Chk No": no number first, then by number, equal ones in
// the loading order), limited to the screen.
QByteArray firstScreenSql()
{
    QString sql = frmLedgerSheet::loadingQuery();
    sql.truncate(sql.indexOf(QLatin1String("ORDER BY")));
    sql += QStringLiteral("ORDER BY (Trans.ChkNo IS NOT NULL AND trim(Trans.ChkNo) <> '' "
                          "AND trim(Trans.ChkNo) NOT GLOB '*[^0-9]*'), CAST(trim(Trans.ChkNo) AS INTEGER), "
                          "Trans.TransDate DESC, Trans.TransID LIMIT %1")
               .arg(ScreenRows);
    return sql.toUtf8();
}

// An amount of whole 1/10000 units as "#,##0.00" (cents truncated, as the
// floor needs a text, not the ledger's rounding).
QString unitsText(qint64 units)
{
    const qint64 cents = units / 100;
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(QLocale::c().toString(magnitude / 100))
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// The plain window of the floor, shaped after the ledger window w: a
// QTableView where its grid stands, two line boxes where its balances stand.
class FloorWindow : public QWidget {
public:
    explicit FloorWindow(const frmLedgerSheet& w)
    {
        setFixedSize(w.size());
        table = new QTableView(this);
        table->setGeometry(w.msFlxLedger->geometry());
        cleared = new QLineEdit(this);
        cleared->setGeometry(w.txtTolalDeposit->geometry());
        actual = new QLineEdit(this);
        actual->setGeometry(w.txtActualBalance->geometry());
        for (int c = 0; c < frmLedgerSheet::ColumnCount; ++c)
            widths.push_back(w.msFlxLedger->columnWidth(c));
    }

    // Reads the first screen and the balances through the C API and fills
    // the table and the boxes; the ids of the rows shown into `ids`.
    void fill(sqlite3* db, const QByteArray& screenSql, std::vector<qint64>& ids)
    {
        auto* model = new QStandardItemModel(0, frmLedgerSheet::ColumnCount, table);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, screenSql.constData(), int(screenSql.size()), &stmt, nullptr);
        ids.clear();
        for (int r = 0; r < ScreenRows && sqlite3_step(stmt) == SQLITE_ROW; ++r) {
            QList<QStandardItem*> row;
            for (int c = 0; c < frmLedgerSheet::ColumnCount; ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row << new QStandardItem(QString::fromUtf8(text, sqlite3_column_bytes(stmt, c)));
            }
            ids.push_back(sqlite3_column_int64(stmt, 0));
            model->appendRow(row);
        }
        sqlite3_finalize(stmt);
        table->setModel(model);
        for (int c = 0; c < int(widths.size()); ++c)
            table->setColumnWidth(c, widths[size_t(c)]);

        const QByteArray balances = frmLedgerSheet::balancesQuery().toUtf8();
        sqlite3_prepare_v2(db, balances.constData(), int(balances.size()), &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            cleared->setText(unitsText(sqlite3_column_int64(stmt, 0) - sqlite3_column_int64(stmt, 1)));
            actual->setText(unitsText(sqlite3_column_int64(stmt, 2) - sqlite3_column_int64(stmt, 3)));
        }
        sqlite3_finalize(stmt);
    }

    QTableView* table = nullptr;
    QLineEdit* cleared = nullptr;
    QLineEdit* actual = nullptr;
    std::vector<int> widths;
};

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

    const QByteArray screenSql = firstScreenSql();
    int listed = 0;
    std::vector<double> openings, floors;
    std::vector<qint64> windowIds, floorIds;
    QSize size;
    std::unique_ptr<frmLedgerSheet> shape; // the window the floor is shaped after

    // The ledger window, new each time: made, shown, first screen and
    // balances painted; then closed.
    auto openOnce = [&](bool keep) {
        QElapsedTimer clock;
        clock.start();
        auto w = std::make_unique<frmLedgerSheet>();
        qint64 ns = 0;
        {
            PaintClock painted(clock);
            painted.watch(w->msFlxLedger->viewport());
            painted.watch(w->txtActualBalance);
            w->show();
            ns = painted.wait() ? painted.doneAt() : 0;
        }
        if (keep && ns > 0)
            openings.push_back(ms(ns));
        listed = w->listedRowCount();
        windowIds.clear();
        for (int r = 1; r < std::min(w->msFlxLedger->rows(), ScreenRows + 1); ++r)
            windowIds.push_back(w->msFlxLedger->textMatrix(r, frmLedgerSheet::ColTransID).toLongLong());
        w->hide();
        if (!shape) {
            shape = std::move(w);
        } else {
            w.reset();
        }
        app.processEvents();
    };
    // The floor, in a new plain window each time, timed alike.
    auto floorOnce = [&](bool keep) {
        QElapsedTimer clock;
        clock.start();
        auto f = std::make_unique<FloorWindow>(*shape);
        qint64 ns = 0;
        {
            PaintClock painted(clock);
            painted.watch(f->table->viewport());
            painted.watch(f->actual);
            f->fill(db.handle(), screenSql, floorIds);
            f->show();
            ns = painted.wait() ? painted.doneAt() : 0;
        }
        if (keep && ns > 0)
            floors.push_back(ms(ns));
        f.reset();
        app.processEvents();
    };

    const int rounds = 9;
    for (int run = 0; run <= rounds; ++run) { // run 0 warms the caches
        const bool keep = run > 0;
        if (run % 2 == 0) {
            openOnce(keep);
            floorOnce(keep);
        } else {
            floorOnce(keep);
            openOnce(keep);
        }
        if (openings.size() != floors.size()) {
            // A side that was never painted leaves its round out.
            openings.resize(std::min(openings.size(), floors.size()));
            floors.resize(openings.size());
        }
    }
    const bool sameScreen = windowIds == floorIds;

    frmLedgerSheet ledger;
    const qint64 loading = BenchTiming::median(5, [&] { ledger.Form_Load(); });
    // A heading sort of all rows: "Chk No" again (descending, then ascending).
    const qint64 sorting = BenchTiming::median(5, [&] { ledger.msFlxLedger_MouseUp(FlexGrid::LeftButton, 0, 0, 0); });

    std::printf("Master ledger, %d rows listed, median of %d rounds\n", listed, int(openings.size()));
    line("  floor: plain table of the first screen + balances", BenchTiming::medianOf(floors));
    line("  the ledger window opened to its first screen", BenchTiming::medianOf(openings));
    line("    loading alone (query, rows, first sort)", ms(loading));
    line("    a heading sort of all rows", ms(sorting));
    std::printf("  the floor shows the window's first %zu rows: %s\n", windowIds.size(), sameScreen ? "yes" : "NO");
    const QString what = QStringLiteral("the master ledger opens within 2x its first-screen floor");
    if (openings.empty() || !sameScreen) {
        BenchRatio::notMeasured(what, 2.0,
                                openings.empty() ? QStringLiteral("a window was never painted")
                                                 : QStringLiteral("the floor showed other rows than the window"));
    } else {
        std::printf("  ratio of the medians %.2f\n", BenchTiming::medianOf(openings) / BenchTiming::medianOf(floors));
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

    shape.reset();
    folder.close();
    return BenchRatio::exitCode();
}
