/*
 * Drives the ledger window with mouse clicks, key presses and menu actions against a database
 * filled for each test, then compares grid cells, balance boxes and stored rows. A test writes its
 * clients and items first and shows the window afterwards, because the showing loads the rows and
 * computes the balances. Message boxes and modal dialogs are answered by a script, so an expected
 * one is queued before the action that raises it. The free helpers find rows by their TransID,
 * since sorting moves them, and reads through the database tell a stored change from one merely
 * displayed.
 */
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include "TransactionFixture.h"
#include "platform/FlexGrid.h"
#include "platform/FlexGridModel.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Twips.h"
#include "services/LedgerWindow.h"
#include "support/ScriptedPrompts.h"
#include "transactions/TransactionWindows.h"
#include "transactions/frmLedgerSheet.h"

namespace {

// The quote mark at the end belongs to the expected text, which is handed to expectMsgBox as it
// stands.
const QString Msg301 = QStringLiteral(
    "Does the Balance on this screen match the Balance shown in your statement? If so, click Yes. If not, you "
    "should click No to return to this screen to determine why not.\"");

using L = frmLedgerSheet;

// The ledger's world: the transaction fixture plus items written with every
// column the ledger shows.
struct World {
    // Tests with a local window declare their World before it, so the window is destroyed first
    // and the fixture is still there while it goes.
    TransactionFixture fx;

    // An archived client takes two steps: addClient gets no active flag, so the row is written
    // first and its Active column is then set to 0.
    qint64 client(const QString& name, const QString& fileNo, bool active = true)
    {
        const qint64 id = fx.addClient(name, fileNo);
        if (!active)
            fx.db().execute(QStringLiteral("UPDATE Client SET Active = 0 WHERE ClientID = ?"), {id});
        return id;
    }

    // A check (amount < 0) or a deposit (amount > 0); chkNo empty gives Null.
    qint64 item(qint64 clientId, const QDate& date, const QString& chkNo, const QString& fileNo, const QString& amount,
                const QString& status = QStringLiteral("NC"), const QString& name = QStringLiteral("O'Brien, Pat"))
    {
        // The parse result is dereferenced without a check, so `amount` must be a text that
        // Currency::parse accepts.
        const Currency value = *Currency::parse(amount);
        // The sign picks the column and is then dropped: "-40" is stored as Debit 40 and Deposit
        // 0, "500" as Debit 0 and Deposit 500. "-0" is not below zero, so it leaves 0 in both.
        const bool check = value < Currency();
        // The name goes into the item's own CName column and is not looked up from `clientId`, so
        // an item carries the default name unless the caller passes another. The client's Cleared
        // marker is not touched here; a test that needs it sets it by hand.
        fx.db().execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, Details, Debit, "
                                       "Deposit, Status) VALUES (?, ?, ?, ?, ?, 'x', ?, ?, ?)"),
                        {clientId, date, chkNo.isEmpty() ? QVariant() : QVariant(chkNo), fileNo, name,
                         QVariant::fromValue(check ? Currency() - value : Currency()),
                         QVariant::fromValue(check ? Currency() : value), status});
        // Must be read straight after the insert, because a further insert on the same connection
        // would replace the value.
        return fx.db().lastInsertId();
    }

    // Reads the stored status, not the grid's text, so a test can tell a write from a mere change
    // of the display.
    QString status(qint64 transId)
    {
        return fx.db().scalar(QStringLiteral("SELECT Status FROM Trans WHERE TransID = ?"), {transId}).toString();
    }
    QString cleared(qint64 clientId)
    {
        return fx.db().scalar(QStringLiteral("SELECT Cleared FROM Client WHERE ClientID = ?"), {clientId}).toString();
    }
    // Makes every status write to `transId` (or to the client row) fail.
    void refuseWrites(const QString& table, qint64 id)
    {
        // The key column follows from the table: "Trans" is matched by TransID, any other name by
        // ClientID, so the helper serves just these two tables.
        const QString key = table == QLatin1String("Trans") ? QStringLiteral("TransID") : QStringLiteral("ClientID");
        // RAISE(ABORT) undoes the UPDATE and makes it fail with the given text. For "Trans" and 2
        // the trigger is refuse_Trans and fires when OLD.TransID = 2; other rows can still be
        // written, and the row itself can still be read. The name holds just the table, so a
        // second refusal for the same table would clash with the first.
        fx.db().execute(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE UPDATE ON %1 WHEN OLD.%2 = %3 "
                                       "BEGIN SELECT RAISE(ABORT, 'the row is locked'); END")
                            .arg(table, key)
                            .arg(id));
    }
};

// Row 0 holds the headings, so the search starts at 1; -1 means the item is not listed. Callers
// look the row up again for each use instead of keeping the number, which a sort would make stale.
int rowOf(const L& l, qint64 transId)
{
    for (int r = 1; r < l.msFlxLedger->rows(); ++r)
        if (l.msFlxLedger->textMatrix(r, L::ColTransID) == QString::number(transId))
            return r;
    return -1;
}

// The ids come in displayed order, so comparing the result with a list checks which items are
// shown and how they are sorted in one go.
QList<qint64> listedIds(const L& l)
{
    QList<qint64> ids;
    for (int r = 1; r < l.msFlxLedger->rows(); ++r)
        ids << l.msFlxLedger->textMatrix(r, L::ColTransID).toLongLong();
    return ids;
}

// A release of the left button inside a data cell, `xTwips` from the cell's
// left edge (the middle when negative).
void clickCell(L& l, int row, int col, int xTwips = -1)
{
    FlexGrid& g = *l.msFlxLedger;
    // A cell without a visible rectangle cannot be clicked. QVERIFY returns from this helper
    // alone, so after a failure here the calling test still runs on, already marked as failed.
    const QRect r = g.cellRect(row, col);
    QVERIFY(!r.isEmpty());
    // Offsets are in twips, 1440 to the inch. At 96 pixels per inch 60 twips are 4 pixels, which
    // lies on the tick box, and 600 are 40 pixels, which lies beyond it.
    const QPoint p(xTwips < 0 ? r.center().x() : r.left() + Twips::toPixels(xTwips), r.center().y());
    // A scrolling view receives its mouse events on the viewport, so the point is converted from
    // the grid's coordinates to the viewport's before the click is sent.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.viewport()->mapFrom(&g, p));
}

// The column is found by its heading text, which lets test data name columns as the user sees
// them; an unknown heading fails with its text in the report.
void clickHeading(L& l, const QString& heading)
{
    FlexGrid& g = *l.msFlxLedger;
    int col = -1;
    for (int c = 0; c < g.cols(); ++c)
        if (g.textMatrix(0, c) == heading)
            col = c;
    QVERIFY2(col >= 0, qPrintable(heading));
    const QRect r = g.cellRect(0, col);
    // The heading row is a separate header widget with its own viewport. A click sent to the
    // grid's own viewport would never reach it.
    QWidget* target = g.horizontalHeader()->viewport();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&g, r.center()));
}

// An item picked in the chooser over the C/NC cell of `row`.
void pick(L& l, int row, const QString& status)
{
    // The chooser is hidden until a C/NC cell is clicked, and that click also settles which row
    // the choice applies to, so it has to come first.
    clickCell(l, row, L::ColStatus);
    QVERIFY(l.CboClear->isVisible());
    const int index = l.CboClear->findText(status);
    QVERIFY(index >= 0);
    l.CboClear->setCurrentIndex(index);
    // Setting the index from code does not make a combo box emit activated(), which Qt reserves
    // for a user's choice. Without this line the window would not hear of the pick.
    emit l.CboClear->activated(index);
}

// In an OLE colour the lowest byte is red, so 255 is pure red with no green or blue.
bool isRed(const L& l, int row, int col)
{
    return l.msFlxLedger->cellForeColorAt(row, col) == FlexGrid::fromOleColor(255);
}

} // namespace

// Qt Test runs each private slot as a test of its own; a slot whose name ends in _data fills the
// table from which its namesake is run once per row.
class tst_frmLedgerSheet : public QObject {
    Q_OBJECT

private slots:
    // Not-cleared items of every client, active and archived, whose client
    // exists; first sorted by check number as numbers; money "#0.00"; a tick
    // box in every Date cell.
    void loadsNotClearedItemsFirstSortedByCheckNumber()
    {
        World w;
        ScriptedPrompts prompts;
        const qint64 a = w.client(QStringLiteral("O'Brien, Pat"), QStringLiteral("F-1"));
        const qint64 x = w.client(QStringLiteral("Old, Client"), QStringLiteral("F-2"), false);
        const qint64 gone = w.client(QStringLiteral("Gone, Client"), QStringLiteral("F-3"));
        const qint64 c10 = w.item(a, QDate(2024, 3, 1), QStringLiteral("10"), QStringLiteral("F-1"), QStringLiteral("-12.5"));
        const qint64 c9 = w.item(x, QDate(2024, 1, 1), QStringLiteral("9"), QStringLiteral("F-2"), QStringLiteral("-0"));
        const qint64 c1001 = w.item(a, QDate(2024, 2, 1), QStringLiteral("1001"), QStringLiteral("F-1"), QStringLiteral("-1234.56"));
        // Already cleared, so it must stay off the list; if it were listed, its check number 5
        // would put it at the top.
        w.item(a, QDate(2024, 2, 2), QStringLiteral("5"), QStringLiteral("F-1"), QStringLiteral("-1"), QStringLiteral("C"));
        w.item(gone, QDate(2024, 2, 3), QStringLiteral("6"), QStringLiteral("F-3"), QStringLiteral("-1"));
        // The client is removed after its item is written, which leaves a not-cleared item
        // pointing to no client. Nothing but the missing client can then keep it off the list.
        w.fx.db().execute(QStringLiteral("DELETE FROM Client WHERE ClientID = ?"), {gone});

        L l;
        QCOMPARE(l.windowTitle(), QStringLiteral("Master Ledger"));
        QVERIFY(TransactionFixture::showActive(l));
        FlexGrid& g = *l.msFlxLedger;
        QCOMPARE(g.cols(), 9);
        QStringList headings;
        for (int c = 0; c < g.cols(); ++c)
            headings << g.textMatrix(0, c);
        QCOMPARE(headings, (QStringList{"TransID", "Date", "Chk No", "File No", "Client Name", "C/NC", "Debit",
                                        "Credit", "ClientID"}));
        // As text the check numbers would run "10", "1001", "9"; 9, 10, 1001 proves that they are
        // compared as numbers.
        QCOMPARE(listedIds(l), (QList<qint64>{c9, c10, c1001}));
        QCOMPARE(l.listedRowCount(), 3);
        // The tag holds the sort key and the way of sorting, two digits each: 02 is the Chk No
        // column and 03 the rising order of numbers.
        QCOMPARE(g.tag(), QStringLiteral("02,03"));
        QCOMPARE(l.visibleSortArrow(), 0);
        // The two id columns have no width and so stay out of sight, yet textMatrix still reads
        // them, which rowOf and listedIds depend on.
        QCOMPARE(g.colWidth(L::ColTransID), 0);
        QCOMPARE(g.colWidth(L::ColClientID), 0);

        const int r = rowOf(l, c1001);
        QCOMPARE(g.textMatrix(r, L::ColDate), QStringLiteral("02/01/24"));
        QCOMPARE(g.textMatrix(r, L::ColFileNo), QStringLiteral("F-1"));
        QCOMPARE(g.textMatrix(r, L::ColClientName), QStringLiteral("O'Brien, Pat"));
        QCOMPARE(g.textMatrix(r, L::ColStatus), QStringLiteral("NC"));
        QCOMPARE(g.textMatrix(r, L::ColDebit), QStringLiteral("1234.56"));
        QCOMPARE(g.textMatrix(r, L::ColCredit), QStringLiteral("0.00"));
        QCOMPARE(g.textMatrix(r, L::ColClientID), QString::number(a));
        // The amount "-0" must show as plain zero, with no minus sign.
        QCOMPARE(g.textMatrix(rowOf(l, c9), L::ColDebit), QStringLiteral("0.00"));
        // Copies of one picture share their cacheKey, so this tells which picture a cell has
        // without comparing pixels.
        for (int row = 1; row < g.rows(); ++row)
            QVERIFY(!l.isTicked(row) && g.cellPictureAt(row, L::ColDate).cacheKey() == l.uncheckedPicture().cacheKey());
        TransactionFixture::grab(l, QStringLiteral("frmLedgerSheet"));
    }

    // Nothing to list: the headings alone, sorted by "Chk No" all the same,
    // the balances still computed.
    void nothingNotClearedShowsHeadingsOnly()
    {
        World w;
        ScriptedPrompts prompts;
        const qint64 a = w.client(QStringLiteral("O'Brien, Pat"), QStringLiteral("F-1"));
        // The only item is cleared: it is missing from the list but still counts in both balances,
        // 250 cleared plus nothing outstanding.
        w.item(a, QDate(2024, 1, 1), QStringLiteral("1"), QStringLiteral("F-1"), QStringLiteral("250"),
               QStringLiteral("C"));
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        // rows() counts the heading row, so 1 means that no item is listed.
        QCOMPARE(l.msFlxLedger->rows(), 1);
        QCOMPARE(l.msFlxLedger->textMatrix(0, L::ColStatus), QStringLiteral("C/NC"));
        QCOMPARE(l.msFlxLedger->tag(), QStringLiteral("02,03"));
        QCOMPARE(l.visibleSortArrow(), 0);
        QCOMPARE(l.txtTolalDeposit->text(), QStringLiteral("250.00"));
        QCOMPARE(l.txtActualBalance->text(), QStringLiteral("250.00"));
        // A click where no row is listed opens no chooser.
        l.msFlxLedger_Click();
        QVERIFY(!l.CboClear->isVisible());
    }

    // A loading that cannot read is reported; the window still opens with
    // its headings, lists nothing and closes without the question.
    void unreadableLedgerStillOpens()
    {
        World w;
        // With the table renamed, statements that read Client fail. It has to happen before the
        // window is shown, since the showing does the reading.
        w.fx.db().execute(QStringLiteral("ALTER TABLE Client RENAME TO ClientGone"));
        ScriptedPrompts prompts;
        // Both messages come up during the showing, first from the loading and then from the
        // balances, so both are queued beforehand and in that order.
        prompts.expectMsgBoxContaining(QStringLiteral("<fLedger.Form_Load Line Number :50>"), Vb::OK);
        prompts.expectMsgBoxContaining(QStringLiteral("<fLedger.pCalculateTotal Line Number:10>"), Vb::OK);
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(l.msFlxLedger->rows(), 1);
        QCOMPARE(l.msFlxLedger->textMatrix(0, L::ColDebit), QStringLiteral("Debit"));
        QCOMPARE(l.listedRowCount(), 0);
        // The box stays empty after a failed computation; "0.00" would pass for a real result.
        QCOMPARE(l.txtTolalDeposit->text(), QString());
        // No answer to message 301 is queued: a failed loading counts as one that listed no rows.
        l.btnExit->trigger();
        QVERIFY(!l.isVisible());
    }

    // Every non-empty cell of an archived client's row is red but Debit and
    // Credit; an active client's row has no red at all.
    void archivedClientsRowsRedExceptDebitAndCredit()
    {
        World w;
        ScriptedPrompts prompts;
        const qint64 a = w.client(QStringLiteral("Active, Ann"), QStringLiteral("F-1"));
        const qint64 x = w.client(QStringLiteral("Archived, Art"), QStringLiteral("F-2"), false);
        const qint64 ta = w.item(a, QDate(2024, 1, 1), QStringLiteral("1"), QStringLiteral("F-1"), QStringLiteral("-5"));
        // Written without a check number, to cover an empty cell in a row that is otherwise red.
        const qint64 tx = w.item(x, QDate(2024, 1, 2), QString(), QStringLiteral("F-2"), QStringLiteral("70"));
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        const int ra = rowOf(l, ta);
        const int rx = rowOf(l, tx);
        // Runs over the hidden id columns too: they carry the row's colour like the visible ones.
        for (int c = 0; c < L::ColumnCount; ++c) {
            QVERIFY2(!isRed(l, ra, c), qPrintable(QString::number(c)));
            const bool expectRed = c != L::ColDebit && c != L::ColCredit && c != L::ColChkNo; // ChkNo is Null
            QCOMPARE(isRed(l, rx, c), expectRed);
        }
        QCOMPARE(l.msFlxLedger->textMatrix(rx, L::ColChkNo), QString());
    }

    void balancesOverActiveClientsOnly_data()
    {
        QTest::addColumn<QStringList>("items"); // "a|x status amount": active/archived client
        QTest::addColumn<QString>("cleared");
        QTest::addColumn<QString>("actual");
        // Sums over no rows must show as "0.00", not as an empty box.
        QTest::newRow("no items") << QStringList{} << "0.00" << "0.00";
        QTest::newRow("archived only") << QStringList{"x C 500", "x NC -20"} << "0.00" << "0.00";
        QTest::newRow("no cleared item") << QStringList{"a NC 100"} << "0.00" << "100.00";
        // Cleared is 1000 - 250.25 = 749.75. Actual adds the outstanding items: 749.75 - 100 +
        // 40.05 = 689.80.
        QTest::newRow("mixed") << QStringList{"a C 1000", "a C -250.25", "a NC -100", "a NC 40.05"} << "749.75"
                               << "689.80";
        // The active client alone gives 10 cleared and 10 - 3 = 7 actual; the large archived
        // amount would show at once if it were counted.
        QTest::newRow("archived left out") << QStringList{"a C 10", "x C 99999", "x NC -5", "a NC -3"} << "10.00"
                                           << "7.00";
        // 1000 - 2234.50 = -1234.50, shown with a leading minus and a comma between the thousands.
        QTest::newRow("negative, grouped") << QStringList{"a C 1000", "a C -2234.50"} << "-1,234.50" << "-1,234.50";
        // 1234567.89 + 0.01 = 1234567.90, and 0.10 more gives 1234568.00. Sums of this size would
        // lose their cents in single precision.
        QTest::newRow("large, exact") << QStringList{"a C 1234567.89", "a C 0.01", "a NC 0.10"} << "1,234,567.90"
                                      << "1,234,568.00";
    }
    void balancesOverActiveClientsOnly()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, cleared);
        QFETCH(QString, actual);
        World w;
        ScriptedPrompts prompts;
        const qint64 a = w.client(QStringLiteral("Active, Ann"), QStringLiteral("F-1"));
        const qint64 x = w.client(QStringLiteral("Archived, Art"), QStringLiteral("F-2"), false);
        int n = 0;
        for (const QString& spec : items) {
            // A spec such as "a NC 40.05" splits into client, status and amount. item() takes the
            // amount before the status, hence p[2] ahead of p[1]; the running number gives each
            // item its own check number.
            const QStringList p = spec.split(u' ');
            w.item(p[0] == QLatin1String("a") ? a : x, QDate(2024, 1, 1), QString::number(++n), QStringLiteral("F"),
                   p[2], p[1]);
        }
        L l;
        // A count of 2 would mean that loading and showing each compute the balances.
        QVERIFY(TransactionFixture::showActive(l));
        // Computed by the showing itself, and only once for it.
        QCOMPARE(l.balanceComputations(), 1);
        QCOMPARE(l.txtTolalDeposit->text(), cleared);
        QCOMPARE(l.txtActualBalance->text(), actual);
    }

    // Picking "C" in the chooser writes Trans.Status and the client's Cleared
    // marker at once; the cell and the balances follow; "NC" puts them back.
    void pickingCWritesStatusAndMarkerAndBalancesFollow()
    {
        World w;
        ScriptedPrompts prompts;
        const qint64 a = w.client(QStringLiteral("O'Brien, Pat"), QStringLiteral("F-1"));
        const qint64 b = w.client(QStringLiteral("Other, Bea"), QStringLiteral("F-2"));
        const qint64 t1 = w.item(a, QDate(2024, 1, 1), QStringLiteral("1"), QStringLiteral("F-1"), QStringLiteral("-40"));
        const qint64 t2 = w.item(a, QDate(2024, 1, 2), QStringLiteral("2"), QStringLiteral("F-1"), QStringLiteral("500"));
        const qint64 t3 = w.item(b, QDate(2024, 1, 3), QStringLiteral("3"), QStringLiteral("F-2"), QStringLiteral("-7"));
        // The marker is '*' while a client has items not cleared. Inserting items does not set it,
        // so the starting state is written here for both clients.
        w.fx.db().execute(QStringLiteral("UPDATE Client SET Cleared = '*'"));
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        QCOMPARE(l.txtTolalDeposit->text(), QStringLiteral("0.00"));
        // 500 - 40 - 7 = 453. Nothing is cleared yet, so the whole sum is outstanding.
        QCOMPARE(l.txtActualBalance->text(), QStringLiteral("453.00"));

        // The chooser opens over the C/NC cell, showing its text.
        clickCell(l, rowOf(l, t2), L::ColStatus);
        QVERIFY(l.CboClear->isVisible());
        QCOMPARE(l.CboClear->count(), 2);
        QCOMPARE(l.CboClear->itemText(0), QStringLiteral("C"));
        QCOMPARE(l.CboClear->itemText(1), QStringLiteral("NC"));
        QCOMPARE(l.CboClear->currentText(), QStringLiteral("NC"));
        const QRect cell = l.msFlxLedger->cellRect(rowOf(l, t2), L::ColStatus);
        // The chooser's position is relative to the window, not to the grid, so the cell's corner
        // is mapped to the window before the two are compared.
        QCOMPARE(l.CboClear->geometry().topLeft(), l.msFlxLedger->mapTo(&l, cell.topLeft()));
        QCOMPARE(l.CboClear->width(), cell.width());
        TransactionFixture::grab(l, QStringLiteral("frmLedgerSheet-chooser"));
        // Typing never changes it.
        QTest::keyClick(l.CboClear, Qt::Key_C);
        // A plain combo box jumps to the entry that starts with the typed letter, which would turn
        // "NC" into "C" here.
        QCOMPARE(l.CboClear->currentText(), QStringLiteral("NC"));

        pick(l, rowOf(l, t2), QStringLiteral("C"));
        QVERIFY(!l.CboClear->isVisible());
        QCOMPARE(w.status(t2), QStringLiteral("C"));
        QCOMPARE(w.cleared(a), QStringLiteral("*")); // t1 is still not cleared
        QCOMPARE(l.msFlxLedger->textMatrix(rowOf(l, t2), L::ColStatus), QStringLiteral("C"));
        QCOMPARE(l.txtTolalDeposit->text(), QStringLiteral("500.00"));
        // Clearing an item moves its amount from outstanding to cleared, so the actual balance
        // stays at 453 while the cleared one goes from 0 to 500.
        QCOMPARE(l.txtActualBalance->text(), QStringLiteral("453.00"));

        pick(l, rowOf(l, t1), QStringLiteral("C"));
        QCOMPARE(w.status(t1), QStringLiteral("C"));
        // Without outstanding items the marker is a single blank, not an empty text.
        QCOMPARE(w.cleared(a), QStringLiteral(" ")); // its last not-cleared item
        QCOMPARE(w.cleared(b), QStringLiteral("*")); // another client's marker untouched
        // 500 - 40 = 460, now that both items of this client are cleared.
        QCOMPARE(l.txtTolalDeposit->text(), QStringLiteral("460.00"));
        // The row stays listed with its new mark.
        QCOMPARE(listedIds(l).size(), 3);

        // This works because a cleared row stays in the grid until the next loading, so a wrong
        // mark can be taken back on the spot.
        pick(l, rowOf(l, t1), QStringLiteral("NC"));
        QCOMPARE(w.status(t1), QStringLiteral("NC"));
        QCOMPARE(w.cleared(a), QStringLiteral("*"));
        QCOMPARE(l.txtTolalDeposit->text(), QStringLiteral("500.00"));
        QCOMPARE(w.status(t3), QStringLiteral("NC"));
        QCOMPARE(prompts.records().size(), 0);
    }

    // An archived client's item is marked like any other, but counts in
    // neither balance.
    void markingAnArchivedClientsItemLeavesBalances()
    {
        World w;
        ScriptedPrompts prompts;
        const qint64 a = w.client(QStringLiteral("Active, Ann"), QStringLiteral("F-1"));
        const qint64 x = w.client(QStringLiteral("Archived, Art"), QStringLiteral("F-2"), false);
        w.item(a, QDate(2024, 1, 1), QStringLiteral("1"), QStringLiteral("F-1"), QStringLiteral("100"), QStringLiteral("C"));
        const qint64 tx = w.item(x, QDate(2024, 1, 2), QStringLiteral("2"), QStringLiteral("F-2"), QStringLiteral("-30"));
        // Starts the archived client with the marker set, so that the blank checked below must
        // come from the pick.
        w.fx.db().execute(QStringLiteral("UPDATE Client SET Cleared = '*' WHERE ClientID = ?"), {x});
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        pick(l, rowOf(l, tx), QStringLiteral("C"));
        QCOMPARE(w.status(tx), QStringLiteral("C"));
        QCOMPARE(w.cleared(x), QStringLiteral(" "));
        // Counting the archived debit would give 100 - 30 = 70 in both boxes.
        QCOMPARE(l.txtTolalDeposit->text(), QStringLiteral("100.00"));
        QCOMPARE(l.txtActualBalance->text(), QStringLiteral("100.00"));
    }

    // Ticks by the box at the left of the Date cell; Status > "C" writes
    // exactly the ticked rows, in one go, and computes the balances once.
    void ticksPlusStatusWriteExactlyTheTickedRows()
    {
        World w;
        ScriptedPrompts prompts;
        const qint64 a = w.client(QStringLiteral("O'Brien, Pat"), QStringLiteral("F-1"));
        const qint64 b = w.client(QStringLiteral("Other, Bea"), QStringLiteral("F-2"));
        QList<qint64> ids;
        // Items 1 to 3 go to the first client and 4 and 5 to the second, with deposits of 10, 20,
        // 30, 40 and 50, so a sum shows which rows were marked.
        for (int i = 1; i <= 5; ++i)
            ids << w.item(i <= 3 ? a : b, QDate(2024, 1, i), QString::number(i), QStringLiteral("F"),
                          QStringLiteral("%1").arg(i * 10));
        w.fx.db().execute(QStringLiteral("UPDATE Client SET Cleared = '*'"));
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        // Nothing ticked: nothing written, no balance computed.
        int runs = l.balanceComputations();
        l.mnuStatusC->trigger();
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans WHERE Status = 'C'")), qint64(0));
        QCOMPARE(l.balanceComputations(), runs);

        // The box ticks and unticks; a release further right, or over another
        // column, ticks nothing.
        clickCell(l, rowOf(l, ids[0]), L::ColDate, 60);
        QVERIFY(l.isTicked(rowOf(l, ids[0])));
        QCOMPARE(l.msFlxLedger->cellPictureAt(rowOf(l, ids[0]), L::ColDate).cacheKey(), l.checkedPicture().cacheKey());
        clickCell(l, rowOf(l, ids[0]), L::ColDate, 60);
        QVERIFY(!l.isTicked(rowOf(l, ids[0])));
        // This click is in the right column and row but beyond the box, so the row must stay
        // unticked.
        clickCell(l, rowOf(l, ids[1]), L::ColDate, 600);
        QVERIFY(!l.isTicked(rowOf(l, ids[1])));
        clickCell(l, rowOf(l, ids[1]), L::ColChkNo, 60);
        QVERIFY(!l.isTicked(rowOf(l, ids[1])));
        // A release exactly at the heading row's height neither ticks nor sorts.
        l.msFlxLedger->setCurrentCell(rowOf(l, ids[1]), L::ColDate);
        // The handler is called directly because clickCell aims at the middle of a row and cannot
        // hit this border. The current cell is a Date cell and 60 twips lies on the box, so
        // nothing but the height can prevent the tick.
        l.msFlxLedger_MouseUp(FlexGrid::LeftButton, 0, 60, l.msFlxLedger->rowHeight(0));
        QVERIFY(!l.isTicked(rowOf(l, ids[1])));
        // -1 stands for no arrow shown; the earlier clicks on data cells have hidden it.
        QCOMPARE(l.visibleSortArrow(), -1);

        // Ticks items 1, 3 and 4, which leaves a gap and spans both clients, so marking a whole
        // range or a whole client would be noticed.
        for (int i : {0, 2, 3})
            clickCell(l, rowOf(l, ids[i]), L::ColDate, 60);
        runs = l.balanceComputations();
        l.mnuStatusC->trigger();
        // One computation for three written rows: the balances follow the batch, not each row.
        QCOMPARE(l.balanceComputations(), runs + 1);
        for (int i = 0; i < 5; ++i) {
            const bool ticked = i == 0 || i == 2 || i == 3;
            const QString expected = ticked ? QStringLiteral("C") : QStringLiteral("NC");
            QCOMPARE(w.status(ids[i]), expected);
            QCOMPARE(l.msFlxLedger->textMatrix(rowOf(l, ids[i]), L::ColStatus), expected);
            QCOMPARE(l.isTicked(rowOf(l, ids[i])), ticked); // the ticks stay
        }
        // Each client keeps one outstanding item, number 2 for the first and number 5 for the
        // second, so neither marker may go blank.
        QCOMPARE(w.cleared(a), QStringLiteral("*"));
        QCOMPARE(w.cleared(b), QStringLiteral("*"));
        // 10 + 30 + 40 = 80, the three ticked deposits.
        QCOMPARE(l.txtTolalDeposit->text(), QStringLiteral("80.00"));

        // Status > "NC" on the same ticks puts them back.
        l.mnuStatusNC->trigger();
        // The ticks outlast the first write, so the same rows are written again with no further
        // click.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans WHERE Status = 'C'")), qint64(0));
        QCOMPARE(l.txtTolalDeposit->text(), QStringLiteral("0.00"));
        QCOMPARE(prompts.records().size(), 0);
    }

    // A ledger far longer than the rows the grid keeps at hand: ticks,
    // statuses and a sort stay with their rows while the grid reads its
    // rows again, and the balances are the database's own sums.
    void aLongLedgerKeepsTicksAndStatusesWithTheirRows()
    {
        World w;
        ScriptedPrompts prompts;
        const qint64 a = w.client(QStringLiteral("O'Brien, Pat"), QStringLiteral("F-1"));
        const qint64 b = w.client(QStringLiteral("Archived, Al"), QStringLiteral("F-2"), false);
        // Twice what the grid holds at once and a few rows more, so going through the list makes
        // it drop rows and read them again later.
        const int items = FlexGridModel::FeedBlockRows * FlexGridModel::FeedBlocksHeld * 2 + 7;
        // One transaction for the whole loop; otherwise SQLite would commit each insert by itself,
        // which is slow for this many rows.
        w.fx.db().begin();
        // Every fifth item belongs to the archived client. Check numbers run downwards, from items
        // - 1 to 0, so the sort has to reverse the order of writing. Odd items are debits and even
        // ones deposits: item 7 is "-7.07", item 8 is "8.08".
        for (int i = 1; i <= items; ++i)
            w.item(i % 5 == 0 ? b : a, QDate(2024, 1, 1).addDays(i % 300), QString::number(items - i),
                   QStringLiteral("F-%1").arg(i % 5 == 0 ? 2 : 1),
                   QStringLiteral("%1.%2").arg(i % 2 ? -i : i).arg(i % 100, 2, 10, QLatin1Char('0')));
        w.fx.db().commit();
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        FlexGrid& g = *l.msFlxLedger;
        QCOMPARE(g.rows(), items + 1);
        // Sorted by check number: the last item written comes first.
        QCOMPARE(g.textMatrix(1, L::ColChkNo), QStringLiteral("0"));
        // The last row is the first item written, whose check number is items - 1.
        QCOMPARE(g.textMatrix(items, L::ColChkNo), QString::number(items - 1));
        QVERIFY(isRed(l, items, L::ColClientName) == (g.textMatrix(items, L::ColFileNo) == QLatin1String("F-2")));

        // Rows ticked all over the list, then every row read (the grid
        // keeps only some of them at hand), then the ticked ones marked.
        QList<qint64> ticked;
        // Steps of 997 rows spread the ticks from the top of the list to its end. The ids are
        // remembered and not the row numbers, which a sort would make useless.
        for (int r = 3; r <= items; r += 997) {
            // Set by a call rather than by a click, because a row scrolled out of view has no cell
            // to click.
            l.setTicked(r, true);
            ticked << g.textMatrix(r, L::ColTransID).toLongLong();
        }
        for (int r = 1; r <= items; ++r)
            QVERIFY(!g.textMatrix(r, L::ColDate).isEmpty());
        // A tick kept with the dropped rows would be lost by now, since the loop above has made
        // the grid read through the whole list.
        for (int r = 1; r <= items; ++r)
            QCOMPARE(l.isTicked(r), ticked.contains(g.textMatrix(r, L::ColTransID).toLongLong()));
        l.mnuStatusC->trigger();
        // The count and the check of each id work together: the right ids are marked, and no
        // others.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans WHERE Status = 'C'")), qint64(ticked.size()));
        for (qint64 id : ticked)
            QCOMPARE(w.status(id), QStringLiteral("C"));

        // Sorted by client name and back by check number: each row keeps
        // its tick and its status, shown as written.
        clickHeading(l, QStringLiteral("Client Name"));
        clickHeading(l, QStringLiteral("Chk No"));
        // Coming back to Chk No from another column starts with rising order again, so check
        // number 0 is on top once more.
        QCOMPARE(g.textMatrix(1, L::ColChkNo), QStringLiteral("0"));
        int seen = 0;
        for (int r = 1; r <= items; ++r) {
            const qint64 id = g.textMatrix(r, L::ColTransID).toLongLong();
            QCOMPARE(l.isTicked(r), ticked.contains(id));
            // The picture is checked as well as isTicked: the tick could be remembered correctly
            // and still be drawn wrong after a row is read again.
            QCOMPARE(g.cellPictureAt(r, L::ColDate).cacheKey(),
                     (ticked.contains(id) ? l.checkedPicture() : l.uncheckedPicture()).cacheKey());
            QCOMPARE(g.textMatrix(r, L::ColStatus), ticked.contains(id) ? QStringLiteral("C") : QStringLiteral("NC"));
            // Adds 1 for a ticked row and 0 otherwise; the total proves that no ticked row dropped
            // out of the list during the sorts.
            seen += ticked.contains(id);
        }
        QCOMPARE(seen, ticked.size());
        // The expected balance comes from the database and not from the grid. Amounts are stored
        // in ten-thousandths, so 12.34 is 123400, hence the division. The query names the active
        // client alone, because archived items do not count.
        const Currency cleared = *Currency::parse(
            w.fx.db()
                .scalar(QStringLiteral("SELECT printf('%.2f', (Sum(Deposit) - Sum(Debit)) / 10000.0) FROM Trans "
                                       "WHERE Status = 'C' AND ClientID = ?"),
                        {a})
                .toString());
        QCOMPARE(l.txtTolalDeposit->text(), L::balanceText(cleared));
        QCOMPARE(prompts.records().size(), 0);
    }

    // A write that fails leaves the cells as they were, writes nothing (a
    // batch is all or nothing) and is reported.
    void failedWriteLeavesTheCellAsItWas_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("failure"); // "trans", "client", "deleted"
        QTest::addColumn<QString>("source");
        for (bool batch : {false, true}) {
            // The two paths report under different names, so the expected text also proves which
            // routine caught the failure.
            const QString source = batch ? QStringLiteral("<updateStatus Line Number:20>")
                                         : QStringLiteral("<fLedger.cboClear_Click Line Number:30>");
            const char* way = batch ? "ticks" : "chooser";
            // Three kinds of failure for each of the two ways of marking give six rows.
            QTest::addRow("%s, item refused", way) << batch << "trans" << source;
            QTest::addRow("%s, marker refused", way) << batch << "client" << source;
            QTest::addRow("%s, item deleted meanwhile", way) << batch << "deleted" << source;
        }
    }
    void failedWriteLeavesTheCellAsItWas()
    {
        QFETCH(bool, batch);
        QFETCH(QString, failure);
        QFETCH(QString, source);
        World w;
        const qint64 a = w.client(QStringLiteral("O'Brien, Pat"), QStringLiteral("F-1"));
        const qint64 b = w.client(QStringLiteral("Other, Bea"), QStringLiteral("F-2"));
        const qint64 ok = w.item(a, QDate(2024, 1, 1), QStringLiteral("1"), QStringLiteral("F-1"), QStringLiteral("10"));
        // The failing item has a client of its own, so the other item and its client's marker show
        // whether the failure spread.
        const qint64 bad = w.item(b, QDate(2024, 1, 2), QStringLiteral("2"), QStringLiteral("F-2"), QStringLiteral("20"));
        w.fx.db().execute(QStringLiteral("UPDATE Client SET Cleared = '*'"));
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(source, Vb::OK).withStyle(Vb::OKOnly | Vb::Critical);
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        // The obstacle is set up after the window is shown. An item deleted before that would not
        // be listed and could not be picked at all.
        if (failure == QLatin1String("trans"))
            w.refuseWrites(QStringLiteral("Trans"), bad);
        else if (failure == QLatin1String("client"))
            w.refuseWrites(QStringLiteral("Client"), b);
        else
            w.fx.db().execute(QStringLiteral("DELETE FROM Trans WHERE TransID = ?"), {bad});
        const int runs = l.balanceComputations();
        if (batch) {
            clickCell(l, rowOf(l, ok), L::ColDate, 60);
            clickCell(l, rowOf(l, bad), L::ColDate, 60);
            l.mnuStatusC->trigger();
        } else {
            pick(l, rowOf(l, bad), QStringLiteral("C"));
        }
        QVERIFY(prompts.verifyDone());
        QCOMPARE(l.msFlxLedger->textMatrix(rowOf(l, bad), L::ColStatus), QStringLiteral("NC"));
        QCOMPARE(l.msFlxLedger->textMatrix(rowOf(l, ok), L::ColStatus), QStringLiteral("NC"));
        // In a batch this item was ticked too and nothing blocks its own write, so "NC" here shows
        // that the failure of the other row kept it from being stored.
        QCOMPARE(w.status(ok), QStringLiteral("NC"));
        // A deleted item has no status left to read.
        if (failure != QLatin1String("deleted"))
            QCOMPARE(w.status(bad), QStringLiteral("NC"));
        QCOMPARE(w.cleared(a), QStringLiteral("*"));
        QCOMPARE(w.cleared(b), QStringLiteral("*"));
        // The count is unchanged, so a failed write must return before the balances are computed
        // again.
        QCOMPARE(l.balanceComputations(), runs);
        QCOMPARE(l.txtTolalDeposit->text(), QStringLiteral("0.00"));
        // The failure has to reach the log as well as the message box.
        QVERIFY(w.fx.logText().contains(source));
    }

    // Closing asks message 301 only when the loading listed rows; No keeps
    // the window open. Every way of closing but a close by the program.
    void closingAsks301OnlyWhenRowsWereListed_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<int>("answer");
        for (const char* way : {"Close", "Alt+C", "Esc", "Shift+Esc", "Ctrl+Esc", "close box"}) {
            QTest::addRow("%s, rows, No", way) << QString::fromLatin1(way) << true << int(Vb::No);
            QTest::addRow("%s, rows, Yes", way) << QString::fromLatin1(way) << true << int(Vb::Yes);
            // The answer 0 is a filler: without listed rows no question is queued, and the value
            // is not used.
            QTest::addRow("%s, no rows", way) << QString::fromLatin1(way) << false << 0;
        }
    }
    void closingAsks301OnlyWhenRowsWereListed()
    {
        QFETCH(QString, way);
        QFETCH(bool, listed);
        QFETCH(int, answer);
        World w;
        const qint64 a = w.client(QStringLiteral("O'Brien, Pat"), QStringLiteral("F-1"));
        // The status alone decides whether the loading lists the item, so both cases share the
        // rest of the setup.
        const qint64 t = w.item(a, QDate(2024, 1, 1), QStringLiteral("1"), QStringLiteral("F-1"), QStringLiteral("10"),
                                listed ? QStringLiteral("NC") : QStringLiteral("C"));
        ScriptedPrompts prompts;
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        if (listed) {
            // Marked since: the question still comes.
            pick(l, rowOf(l, t), QStringLiteral("C"));
            // The only item has just been cleared, so a fresh count of outstanding items would be
            // 0. The question must therefore rest on what the loading listed.
            prompts.expectMsgBox(Msg301, Vb::YesNo | Vb::Question, answer).withTitle(QStringLiteral("Quorvale"));
        }
        if (way == QLatin1String("Close"))
            l.btnExit->trigger();
        else if (way == QLatin1String("Alt+C"))
            QTest::keyClick(l.msFlxLedger, Qt::Key_C, Qt::AltModifier);
        else if (way == QLatin1String("Esc"))
            QTest::keyClick(l.msFlxLedger, Qt::Key_Escape);
        else if (way == QLatin1String("Shift+Esc"))
            QTest::keyClick(l.msFlxLedger, Qt::Key_Escape, Qt::ShiftModifier);
        else if (way == QLatin1String("Ctrl+Esc"))
            QTest::keyClick(&l, Qt::Key_Escape, Qt::ControlModifier);
        else
            l.close(); // the window's close box
        QVERIFY(prompts.verifyDone());
        // The window stays open in a single case: the question was asked and answered with No.
        QCOMPARE(l.isVisible(), listed && answer == Vb::No);
    }

    // Alt+Shift+C and Alt+Esc do nothing; a close by the program asks nothing.
    void otherKeysAndProgramCloseAskNothing()
    {
        World w;
        const qint64 a = w.client(QStringLiteral("O'Brien, Pat"), QStringLiteral("F-1"));
        w.item(a, QDate(2024, 1, 1), QStringLiteral("1"), QStringLiteral("F-1"), QStringLiteral("10"));
        ScriptedPrompts prompts;
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        // These are the closing keys with one modifier changed. The row listed above would bring
        // up message 301 if either were taken as a close.
        QTest::keyClick(l.msFlxLedger, Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier);
        QTest::keyClick(l.msFlxLedger, Qt::Key_Escape, Qt::AltModifier);
        QVERIFY(l.isVisible());
        l.reject(); // as the idle close puts modal windows away
        QVERIFY(!l.isVisible());
        // reject() has hidden the window, so it is shown again to try the second way of closing by
        // the program on the same object.
        QVERIFY(TransactionFixture::showActive(l));
        l.hide(); // as the release at shutdown
        QVERIFY(!l.isVisible());
        // No message was recorded although a row was listed, so neither reject() nor hide() goes
        // through the question.
        QCOMPARE(prompts.records().size(), 0);
    }

    void headingSortRule_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QList<int>>("order"); // items t1..t3 by their number
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("arrow");
        // The items have check numbers 10, 9 and 1001, which gives 2, 1, 3. Arrow 0 goes with
        // rising order and arrow 1 with falling order.
        QTest::newRow("loaded") << QStringList{} << QList<int>{2, 1, 3} << "02,03" << 0;
        // The loading has already sorted by this column, so the first click on it reverses the
        // order.
        QTest::newRow("Chk No again") << QStringList{"Chk No"} << QList<int>{3, 1, 2} << "02,04" << 1;
        // Debits are 5, 100 and 20, so rising order is 1, 3, 2; compared as text it would be 2, 3,
        // 1.
        QTest::newRow("Debit") << QStringList{"Debit"} << QList<int>{1, 3, 2} << "06,03" << 0;
        QTest::newRow("Debit x2") << QStringList{"Debit", "Debit"} << QList<int>{2, 3, 1} << "06,04" << 1;
        QTest::newRow("Debit x3") << QStringList{"Debit", "Debit", "Debit"} << QList<int>{1, 3, 2} << "06,03" << 0;
        // The credits are all zero and their order would be arbitrary, so the list is left empty
        // and just the tag and the arrow are checked.
        QTest::newRow("Debit x2, Credit") << QStringList{"Debit", "Debit", "Credit"} << QList<int>{} << "07,03" << 0;
        // The key is 09 and not 01, the position of the Date heading: this column is sorted by
        // another key than its own number.
        QTest::newRow("Date") << QStringList{"Date"} << QList<int>{2, 1, 3} << "09,03" << 0;
        QTest::newRow("Date x2") << QStringList{"Date", "Date"} << QList<int>{3, 1, 2} << "09,04" << 1;
        // Another column always begins with rising order; the falling order of Date is not carried
        // over.
        QTest::newRow("Date x2, Chk No") << QStringList{"Date", "Date", "Chk No"} << QList<int>{2, 1, 3} << "02,03"
                                         << 0;
        // As text "F-10" comes before "F-2" and "F-9", which gives 2, 1, 3. Sorting as text has
        // codes of its own, 07 for rising and 08 for falling.
        QTest::newRow("File No as text") << QStringList{"File No"} << QList<int>{2, 1, 3} << "03,07" << 0;
        QTest::newRow("File No x2") << QStringList{"File No", "File No"} << QList<int>{3, 1, 2} << "03,08" << 1;
    }
    void headingSortRule()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QList<int>, order);
        QFETCH(QString, tag);
        QFETCH(int, arrow);
        World w;
        ScriptedPrompts prompts;
        const qint64 a = w.client(QStringLiteral("O'Brien, Pat"), QStringLiteral("F-1"));
        QList<qint64> t;
        t << w.item(a, QDate(2024, 2, 1), QStringLiteral("10"), QStringLiteral("F-2"), QStringLiteral("-5"));
        t << w.item(a, QDate(2024, 1, 15), QStringLiteral("9"), QStringLiteral("F-10"), QStringLiteral("-100"));
        t << w.item(a, QDate(2024, 3, 1), QStringLiteral("1001"), QStringLiteral("F-9"), QStringLiteral("-20"));
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        for (const QString& heading : clicks)
            clickHeading(l, heading);
        if (!order.isEmpty()) {
            QList<qint64> expected;
            for (int i : order)
                expected << t[i - 1];
            // The expected order counts from 1 as in the data table, while the list of ids counts
            // from 0, hence the subtraction above.
            QCOMPARE(listedIds(l), expected);
        }
        QCOMPARE(l.msFlxLedger->tag(), tag);
        QCOMPARE(l.visibleSortArrow(), arrow);
        // The arrow stands in the heading of the column sorted.
        const QString heading = clicks.isEmpty() ? QStringLiteral("Chk No") : clicks.last();
        int col = 0;
        // The loop has no upper bound; it ends because "Chk No" exists and clickHeading has
        // already looked for any other heading used here.
        while (l.msFlxLedger->textMatrix(0, col) != heading)
            ++col;
        QRect cell = l.msFlxLedger->cellRect(0, col);
        // The arrow's geometry is relative to the window, so the heading's rectangle is moved into
        // the same coordinates; its size stays the same.
        cell.moveTopLeft(l.msFlxLedger->mapTo(&l, cell.topLeft()));
        QVERIFY(cell.contains(l.picSort[arrow]->geometry().center()));
        // A click on a data cell hides the arrow.
        clickCell(l, 1, L::ColClientName);
        QCOMPARE(l.visibleSortArrow(), -1);
    }

    // Through the window factory: one ledger for the run in LedgerForm,
    // loaded anew at every showing.
    void oneLedgerReloadedAtEveryShowing()
    {
        World w;
        const qint64 a = w.client(QStringLiteral("O'Brien, Pat"), QStringLiteral("F-1"));
        const qint64 t1 = w.item(a, QDate(2024, 1, 1), QStringLiteral("1"), QStringLiteral("F-1"), QStringLiteral("10"));
        const qint64 t2 = w.item(a, QDate(2024, 1, 2), QStringLiteral("2"), QStringLiteral("F-1"), QStringLiteral("20"));
        // The windows have to be registered before the first call for the ledger, which is created
        // through that registration.
        registerTransactionWindows();
        LedgerSheetApi& ledger = Module1::EnsureLedgerWindow();
        QCOMPARE(&Module1::EnsureLedgerWindow(), &ledger);
        QCOMPARE(Module1::LedgerForm.data(), &ledger);
        // The shared reference offers just the interface, while the test needs the grid and the
        // boxes of the concrete window.
        auto* l = qobject_cast<frmLedgerSheet*>(&ledger);
        QVERIFY(l);

        ScriptedPrompts prompts;
        // The function runs while exec() is blocking, once the dialog is open. It has to end by
        // closing the window, or exec() would not return.
        prompts.expectDialog(QStringLiteral("frmLedgerSheet"), [&](QDialog&) {
            QCOMPARE(listedIds(*l), (QList<qint64>{t1, t2}));
            QCOMPARE(l->txtActualBalance->text(), QStringLiteral("30.00"));
            pick(*l, rowOf(*l, t1), QStringLiteral("C"));
            // Ticked but never written to the database, so that the next showing can prove that
            // the tick is forgotten.
            clickCell(*l, rowOf(*l, t2), L::ColDate, 60);
            l->btnExit->trigger();
        });
        // Queued before exec(), because the question comes up inside the function above when the
        // exit action is triggered.
        prompts.expectMsgBox(Msg301, Vb::Yes);
        ModalRunner::exec(ledger);
        QVERIFY(!ledger.isVisible());

        prompts.expectDialog(QStringLiteral("frmLedgerSheet"), [&](QDialog&) {
            // The first item was cleared during the last showing, so the new loading leaves it
            // out, and its 10.00 appears as the cleared balance.
            QCOMPARE(listedIds(*l), (QList<qint64>{t2}));
            QVERIFY(!l->isTicked(1));
            QCOMPARE(l->txtTolalDeposit->text(), QStringLiteral("10.00"));
            l->btnExit->trigger();
        });
        prompts.expectMsgBox(Msg301, Vb::Yes);
        ModalRunner::exec(ledger);
        QVERIFY(prompts.verifyDone());
        // Ends the life of the shared ledger and leaves LedgerForm null; `ledger` and `l` must not
        // be used after this.
        Module1::ReleaseLedgerWindow();
        QVERIFY(Module1::LedgerForm.isNull());
    }

    // The Help button: message 3001 with the path when the tips file is
    // missing; the tips window, modally, when it is there.
    void tipsButton()
    {
        World w;
        ScriptedPrompts prompts;
        L l;
        QVERIFY(TransactionFixture::showActive(l));
        const QString path = w.fx.app->file(QStringLiteral("MasterLedgerTips.txt"));
        // Compared as absolute paths, because the same file can be written in more than one way.
        QCOMPARE(QFileInfo(L::tipsFilePath()).absoluteFilePath(), QFileInfo(path).absoluteFilePath());
        // The message is built from tipsFilePath() itself, so it must show the path just as the
        // window spells it.
        prompts.expectMsgBox(QStringLiteral("Could not find File '%1'").arg(L::tipsFilePath()),
                             Vb::OKOnly | Vb::Exclamation, Vb::OK);
        l.btnTips->trigger();
        QVERIFY(prompts.verifyDone());

        // The file appears while the ledger is already open, so the second click succeeds only if
        // each click looks for it anew.
        QVERIFY(w.fx.app->writeFile(QStringLiteral("MasterLedgerTips.txt"), "Tick the box.\r\nThen Status."));
        prompts.expectDialog(QStringLiteral("frmLedgerTips"), [](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Tips for Master Ledger Screen"));
            d.accept();
        });
        l.btnTips->trigger();
        QVERIFY(prompts.verifyDone());
        // Closing the tips must leave the ledger underneath open.
        QVERIFY(l.isVisible());
    }
};

QTEST_MAIN(tst_frmLedgerSheet)
#include "tst_frmLedgerSheet.moc"
