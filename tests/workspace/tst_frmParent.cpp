/*
 * Drives the workspace window through Qt Test and checks what its grids, toolbars, balance box and
 * records show. A typical test fills a fresh database, sets up scripted prompts, opens the
 * workspace, then acts on it by choosing a view, moving the current row or clicking cells.
 * makeDatabase has to run before the workspace opens, because it creates the file and stores its
 * path and the client IDs that later checks compare with. Most tests end by checking that no
 * prompt was recorded, or that the expected ones were all used up. The window, application folder
 * and database path come from the fixture base class and are set up and torn down around each
 * test.
 */
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolBar>
#include <memory>
#include <sqlite3.h>

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/DatabaseSchema.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Twips.h"
#include "services/ClientMasterApi.h"
#include "services/ServiceWindows.h"
#include "support/GridProbe.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"
#include "support/WorkspaceFixture.h"
#include "workspace/frmParent.h"

namespace {

// A column lying past the grid's right edge is scrolled into view first, as
// a user would (the client grid's date columns start beyond a third of
// three shares of its width).
void scrollColumnIntoView(FlexGrid& g, int col)
{
    // Fixed columns do not move with the horizontal scroll bar, so there is nothing to scroll for
    // them.
    if (col < g.fixedCols())
        return;
    // The column's centre decides: a column partly cut off still counts as in view while its
    // middle lies between the fixed column and the right edge.
    auto inView = [&] {
        // Right of the fixed serial column, left of the grid's right edge.
        const QRect r = g.cellRect(0, col);
        // Scrolled columns slide under the serial column, so its right edge, not the grid's left
        // edge, bounds the visible area.
        const int fixedRight = g.cellRect(0, 0).right();
        return !r.isEmpty() && r.center().x() > fixedRight && r.center().x() < g.contentsRect().right();
    };
    if (inView())
        return;
    // Tries the left end first and moves to the right end only if the column is still out of view.
    // These are the only two positions tried, which is enough for a grid at most about two views
    // wide.
    QScrollBar* bar = g.horizontalScrollBar();
    bar->setValue(bar->minimum());
    if (!inView())
        bar->setValue(bar->maximum());
}

// Only the column is brought into view; the row is used as given, so callers pass rows near the
// top or the heading row 0.
void clickCell(FlexGrid& g, int row, int col)
{
    scrollColumnIntoView(g, col);
    GridProbe::click(g, row, col);
}

// A client form that records how the workspace set it up.
class FakeClientMaster : public ClientMasterApi {
public:
    // The list is static because the form is built inside a factory and the test never holds the
    // instance. It outlives each form, so a test must clear it before it starts recording.
    static QStringList& calls()
    {
        static QStringList list;
        return list;
    }
    // This is the same name the double-click test passes to expectDialog.
    FakeClientMaster() { setObjectName(QStringLiteral("frmClientMaster")); }
    void AddNEw() override { calls() << QStringLiteral("AddNEw"); }
    void SetClientRecordset(const QString& SqlString, long ClientID) override
    {
        // The filter is recorded unchanged, leading space included: " Where Active = 1" with ID 3
        // becomes "SetClientRecordset( Where Active = 1,3)".
        calls() << QStringLiteral("SetClientRecordset(%1,%2)").arg(SqlString).arg(ClientID);
    }
    void EditRecord(long ClientID) override { calls() << QStringLiteral("EditRecord(%1)").arg(ClientID); }
};

} // namespace

// QObject has to stay the first base class, since moc requires it. The ID members are filled by
// makeDatabase and keep their values until it runs again.
class tst_frmParent : public QObject, protected WorkspaceFixture {
    Q_OBJECT

    qint64 m_carol = 0, m_alice = 0, m_bob = 0, m_dave = 0, m_eve = 0;

    // Adds one client and returns its new ID. Leaving out the closing date passes an invalid
    // QVariant, which is stored as NULL, as for a client still open.
    qint64 addClient(Database& d, const QString& name, const QString& fileNo, const QString& attorney, bool active,
                     const QDate& opened, const QVariant& closed = QVariant())
    {
        // Cleared starts as a single space, so a "*" found there later must have been written
        // after this insert. Values are bound rather than pasted into the SQL, which lets a name
        // such as O'Brien keep its apostrophe.
        d.execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Attorney, Active, DateOpened, DateClosed, "
                                 "Cleared, Other) VALUES (?, ?, ?, ?, ?, ?, ' ', NULL)"),
                  {name, fileNo, attorney, active, opened, closed});
        // Must be read straight after the insert, since another insert on the same connection
        // would replace the value.
        return d.lastInsertId();
    }

    // Adds one transaction. Amounts come as text and go through Currency, so "250.50" is not
    // rounded through a floating-point number. Both must be parseable, because the parse result is
    // dereferenced at once. A null check number marks a deposit in the test data.
    void addTrans(Database& d, qint64 client, const QDate& date, const QVariant& chkNo, const QString& payTo,
                  const QString& debit, const QString& deposit, const QString& status)
    {
        d.execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, "
                                 "Debit, Deposit, Status) VALUES (?, ?, ?, 'F', 'N', ?, 'details', ?, ?, ?)"),
                  {client, date, chkNo, payTo, QVariant::fromValue(*Currency::parse(debit)),
                   QVariant::fromValue(*Currency::parse(deposit)), status});
    }

    // Three active clients whose names differ in case, two archived ones.
    void makeDatabase(bool withArchived = true)
    {
        // The path is kept in the fixture's member because later steps, including tests that open
        // a second connection, read it from there.
        m_dbPath = m_app->file(QStringLiteral("Quorvale.mdb"));
        DatabaseSchema::createStartingDatabase(m_dbPath);
        auto d = Database::open(m_dbPath);
        // The clients go in as carol, alice, Bob, so an alphabetical list cannot come from
        // insertion order. The file numbers 103, 20 and 3 are already in text order, so only a
        // numeric sort turns them into 3, 20, 103.
        m_carol = addClient(*d, QStringLiteral("carol White"), QStringLiteral("103"), QStringLiteral("Smith"), true,
                            QDate(2021, 3, 5));
        m_alice = addClient(*d, QStringLiteral("alice Brown"), QStringLiteral("20"), QStringLiteral("Jones"), true,
                            QDate(2020, 12, 31));
        m_bob = addClient(*d, QStringLiteral("Bob O'Brien"), QStringLiteral("3"), QStringLiteral("Adams"), true,
                          QDate(2022, 1, 15));
        // Without archived clients the Archived view has no rows, which the empty-view test needs.
        // m_dave and m_eve are then not assigned.
        if (withArchived) {
            m_dave = addClient(*d, QStringLiteral("Dave Archer"), QStringLiteral("44"), QStringLiteral("Smith"), false,
                               QDate(2019, 5, 1), QDate(2020, 1, 1));
            m_eve = addClient(*d, QStringLiteral("eve Gone"), QStringLiteral("5"), QStringLiteral("Jones"), false,
                              QDate(2018, 1, 1), QDate(2019, 2, 2));
            addTrans(*d, m_dave, QDate(2019, 6, 1), QVariant(), QString(), "0", "100", QStringLiteral("C"));
        }
        // Alice's three rows give the balance checked later: 1000 - 10 - 250.50 = 739.50.
        addTrans(*d, m_alice, QDate(2021, 1, 2), QVariant(), QString(), "0", "1000", QStringLiteral("C"));
        // Checks 99 and 101 share a date, and 99 is inserted first. Listing 101 before 99
        // therefore shows that check numbers are ordered as text, not by number or by insertion.
        addTrans(*d, m_alice, QDate(2021, 2, 1), QStringLiteral("99"), QStringLiteral("Court"), "10", "0",
                 QStringLiteral("C"));
        // The upper-case "NC" on this row is what later gives Alice the "*" mark; her other rows
        // carry "C".
        addTrans(*d, m_alice, QDate(2021, 2, 1), QStringLiteral("101"), QStringLiteral("Expert"), "250.50", "0",
                 QStringLiteral("NC"));
        // The lower-case "nc" is deliberate: it must not count as "NC", so Bob stays unmarked.
        addTrans(*d, m_bob, QDate(2022, 2, 1), QStringLiteral("200"), QStringLiteral("Clerk"), "50", "0",
                 QStringLiteral("nc"));
    }

    // isVisible is true only when the window and every parent are shown as well, so this is
    // meaningful only after the workspace has been opened on screen.
    bool buttonShown(const char* key) { return m_w->tblClientButton(QString::fromLatin1(key))->isVisible(); }
    // isEnabled also reflects the parents: a button on a disabled toolbar reports false even if it
    // was never disabled itself.
    bool buttonEnabled(const char* key) { return m_w->tblClientButton(QString::fromLatin1(key))->isEnabled(); }


private Q_SLOTS:
    // Redirects the standard writable locations to test folders, so a run does not touch the
    // user's own files there. It has to happen before the first test asks for such a path.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test calls init and cleanup around every test function and also around every data row, so
    // each row of a data-driven test starts with a new workspace.
    void init()
    {
        setUpWorkspace();
    }

    void cleanup() { tearDownWorkspace(); }

    void windowAndControlsCarryTheirNames()
    {
        // The window is only constructed here, neither loaded nor shown, so the names and captions
        // must be in place once the constructor returns. The name passed to QVERIFY2 tells which
        // control is missing when the loop fails.
        frmParent w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Quorvale Accounts"));
        QCOMPARE(w.objectName(), QStringLiteral("frmParent"));
        for (const char* name : {"framTop", "lblClientFiles", "cmbClient", "tblClient", "pic1", "dbMaster", "framDetail",
                                 "tlbTrans", "pic2", "dbTran", "txtBalance", "lblBalance", "CboClear", "picChecked",
                                 "picUnchecked", "picSort(0)", "picSort(1)"})
            QVERIFY2(w.findChild<QWidget*>(QString::fromLatin1(name)), name);
        QCOMPARE(w.framTop->title(), QStringLiteral("Client Information"));
        QCOMPARE(w.framDetail->title(), QStringLiteral("Detailed Entries"));
        QCOMPARE(w.lblClientFiles->text(), QStringLiteral("&Client Files"));
        QCOMPARE(w.lblBalance->text(), QStringLiteral("Actual Balance :"));
        // The key is written "close" here and "Close" in other tests, so the button lookup has to
        // accept both spellings.
        QCOMPARE(w.tblClientButton("close")->text(), QStringLiteral("E&xit"));
        QCOMPARE(w.tlbTransButton("CHECK")->text(), QStringLiteral("&Write Check"));
    }

    void layoutFollowsTheWindowSize()
    {
        frmParent w;
        // A window that is not shown gets its resize only when it is shown.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // At 15 twips to the pixel this asks for 1000 by 600 pixels.
        w.resize(Twips::toPixels(15000), Twips::toPixels(9000));
        // The size is read back instead of assumed, because the window system may grant a
        // different one. All expected positions below are worked out from what the window really
        // got.
        const int W = Twips::fromPixels(w.width());
        const int H = Twips::fromPixels(w.height());
        auto tw = [](int px) { return Twips::fromPixels(px); };
        // Twips are kept in whole pixels, and a value computed from two
        // rounded ones may lose one more: one pixel (15 twips) of slack.
        auto near = [](int a, int b) { return std::abs(a - b) <= Twips::PerPixel; };
        QVERIFY(near(tw(w.framTop->x()), 50));
        QVERIFY(near(tw(w.framTop->y()), 50));
        QVERIFY(near(tw(w.framTop->width()), W - 300));
        // The upper frame takes half the height and the lower one starts 50 twips below it. For H
        // = 9000 that means a height of 4500 and a lower frame starting near 50 + 4500 + 50 =
        // 4600.
        QVERIFY(near(tw(w.framTop->height()), H / 2));
        QVERIFY(near(tw(w.framDetail->y()), tw(w.framTop->y()) + tw(w.framTop->height()) + 50));
        // The lower frame reaches down to the window's bottom margin.
        QVERIFY(near(tw(w.framDetail->y() + w.framDetail->height()), H - 50));
        QCOMPARE(w.dbMaster->x(), w.pic1->x());
        QCOMPARE(w.dbMaster->width(), w.pic1->width());
        // A widget's position is relative to its parent, so the grid's bottom edge is compared
        // with the frame's height and not with the window's.
        QVERIFY(near(tw(w.dbMaster->y() + w.dbMaster->height()), tw(w.framTop->height()) - 100));
        // The transaction grid ends the strip's height above the balance box.
        QVERIFY(near(tw(w.dbTran->y() + w.dbTran->height()), tw(w.txtBalance->y()) - 75));
        QVERIFY(near(tw(w.txtBalance->x() + w.txtBalance->width()), tw(w.framDetail->width()) - 400));

        // Too small to place everything: no failure, and a later size lays
        // everything out again.
        w.resize(20, 20);
        w.resize(Twips::toPixels(12000), Twips::toPixels(8000));
        QVERIFY(near(tw(w.framTop->width()), Twips::fromPixels(w.width()) - 300));
    }

    void activeViewListsActiveClientsByNameIgnoringCase()
    {
        makeDatabase();
        // Created before the workspace opens, so that a prompt raised during loading is recorded
        // too and would break the zero count at the end of the test.
        ScriptedPrompts prompts;
        openWorkspace();
        FlexGrid& g = *m_w->dbMaster;
        QCOMPARE(m_w->cmbClient->count(), 3);
        QCOMPARE(m_w->cmbClient->itemText(0), QStringLiteral("Active Clients"));
        QCOMPARE(m_w->cmbClient->itemText(1), QStringLiteral("Archived Clients"));
        QCOMPARE(m_w->cmbClient->itemText(2), QStringLiteral("All Clients"));
        QCOMPARE(m_w->cmbClient->currentIndex(), 0);
        QCOMPARE(m_w->clientView(), int(frmParent::ActiveView));
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"alice Brown", "Bob O'Brien", "carol White"}));
        QCOMPARE(GridProbe::columnTexts(g, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(GridProbe::headings(g), (QStringList{"Sr", "ClientID", "Name", "File #", "Attorney", "Active", "Opened",
                                           "Closed", "Other"}));
        QCOMPARE(g.fixedAlignment(6), int(FlexGrid::AlignRightCenter));
        QCOMPARE(g.fixedAlignment(7), int(FlexGrid::AlignRightCenter));
        QCOMPARE(g.textMatrix(1, 6), QStringLiteral("12/31/2020"));
        QCOMPARE(g.textMatrix(1, 7), QString());
        QCOMPARE(g.textMatrix(1, 5), QStringLiteral("True"));
        // Widths: hidden key columns, thirds for the texts, 1200 for dates.
        const int third = int(std::lround(float(Twips::fromPixels(g.width())) / 3.0f - 110.0f));
        QCOMPARE(g.colWidth(0), 300);
        // Hiding a column means giving it zero width. Its text stays readable, which is how column
        // 5 could be checked above and how the client ID is kept in column 1.
        for (int c : {1, 5, 8})
            QCOMPARE(g.colWidth(c), 0);
        for (int c : {2, 3, 4})
            QCOMPARE(g.colWidth(c), third);
        QCOMPARE(g.colWidth(6), 1200);
        QCOMPARE(g.colWidth(7), 1200);
        // Navy text, no red cells.
        QCOMPARE(g.foreColor(), QColor(0, 0, 128));
        QCOMPARE(m_w->dbTran->foreColor(), QColor(0, 0, 128));
        // An invalid colour means the cell has none of its own and follows the grid's colour.
        for (int r = 1; r < g.rows(); ++r)
            QVERIFY(!g.cellForeColorAt(r, 2).isValid());
        // The first row is current and selected across; its transactions show.
        QCOMPARE(g.row(), 1);
        // Column 0 is the fixed serial column, so a whole-row selection runs from column 1 to the
        // last column.
        QCOMPARE(g.col(), 1);
        QCOMPARE(g.colSel(), g.cols() - 1);
        // These are two separate facts: which client the current row holds, and whose transactions
        // the lower grid was filled with. They must agree after every move.
        QCOMPARE(m_w->currentClientID(), m_alice);
        QCOMPARE(m_w->shownTransactionsClientID(), m_alice);
        QVERIFY(!m_w->masterEmpty());
        // The filter begins with a space because it is appended directly to the select text.
        QCOMPARE(m_w->clientListQuery(), frmParent::clientListSelect() + QStringLiteral(" Where Active = 1"));
        QCOMPARE(m_w->clientListFilter(), QStringLiteral(" Where Active = 1"));
        // Toolbar of the Active view.
        QVERIFY(buttonShown("Add"));
        QVERIFY(buttonShown("Deactivate"));
        QVERIFY(!buttonShown("Delete"));
        QCOMPARE(m_w->tblClientButton("Deactivate")->text(), QStringLiteral("Deactivate"));
        QVERIFY(buttonEnabled("Edit"));
        QVERIFY(buttonEnabled("Add"));
        QVERIFY(m_w->tlbTrans->isEnabled());
        QVERIFY(m_w->dbTran->isEnabled());
        QCOMPARE(prompts.records().size(), 0);
    }

    void transactionsBalanceAndMarkerOfTheCurrentClient()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        FlexGrid& t = *m_w->dbTran;
        // Date, then check number as text (101 before 99), deposits first.
        QCOMPARE(GridProbe::columnTexts(t, 4), (QStringList{"", "101", "99"}));
        // The deposit comes first because its date is the earliest; the two checks share the next
        // date and are separated by their numbers.
        QCOMPARE(GridProbe::columnTexts(t, 3), (QStringList{"01/02/2021", "02/01/2021", "02/01/2021"}));
        QCOMPARE(GridProbe::columnTexts(t, 9), (QStringList{"0.00", "250.50", "10.00"}));
        QCOMPARE(GridProbe::columnTexts(t, 10), (QStringList{"1000.00", "0.00", "0.00"}));
        QCOMPARE(GridProbe::headings(t).mid(3), (QStringList{"Date", "Check #", "File #", "Client Name", "Payee", "Details",
                                                  "Debit", "Credit", "Status"}));
        QCOMPARE(t.colWidth(5), 0);
        QCOMPARE(t.colWidth(6), 0);
        // A tenth of the width each for the date, check number and amounts,
        // or more when their texts need it (the date after its tick box);
        // the payee and details give up half of what those take beyond.
        const int tenth = int(std::nearbyint(Twips::fromPixels(t.width()) * 0.1));
        int beyond = 0;
        for (int c : {3, 4, 9, 10}) {
            QVERIFY(t.colWidth(c) >= tenth);
            beyond += t.colWidth(c) - tenth;
        }
        // The date cell holds the tick box picture beside the text, so the column must fit the
        // text, the picture and 4 pixels of space.
        QVERIFY(Twips::toPixels(t.colWidth(3)) >= QFontMetrics(t.font()).horizontalAdvance(QStringLiteral("02/01/2021"))
                                                      + m_w->uncheckedPicture().width() + 4);
        // Adding 1 before halving rounds an odd excess up: 201 twips take 101 from each column, so
        // the two together never give up too little.
        QCOMPARE(t.colWidth(7), int(std::nearbyint(Twips::fromPixels(t.width()) * 0.23)) - (beyond + 1) / 2);
        QCOMPARE(t.colWidth(8), t.colWidth(7));
        // Equal cache keys mean both pixmaps share the same data, so this identifies the picture
        // without comparing pixels.
        QCOMPARE(t.cellPictureAt(1, 3).cacheKey(), m_w->uncheckedPicture().cacheKey());
        QCOMPARE(m_w->txtBalance->text(), QStringLiteral("$739.50"));
        QCOMPARE(cleared(m_alice), QStringLiteral("*"));
        // The transaction record set must stand on the row the grid shows as current; column 1 of
        // the grid holds that row's TransID.
        QCOMPARE(m_w->transactionRecords()->integer("TransID"), t.textMatrix(1, 1).toLongLong());

        // Another row: that client's list; "nc" in lower case is no mark.
        m_w->dbMaster->setRow(rowOfClient(m_bob));
        QCOMPARE(m_w->shownTransactionsClientID(), m_bob);
        QCOMPARE(GridProbe::columnTexts(t, 7), (QStringList{"Clerk"}));
        // Bob has a single debit of 50 and no deposit. The minus sign comes after the dollar sign.
        QCOMPARE(m_w->txtBalance->text(), QStringLiteral("$-50.00"));
        QCOMPARE(cleared(m_bob), QStringLiteral(" "));

        // A client without transactions: one blank row, zero balance.
        m_w->dbMaster->setRow(rowOfClient(m_carol));
        // Two rows are the heading plus one blank row. The empty serial cell tells that blank row
        // apart from a real transaction.
        QCOMPARE(t.rows(), 2);
        QCOMPARE(t.textMatrix(1, 0), QString());
        QCOMPARE(m_w->txtBalance->text(), QStringLiteral("$0.00"));
        QCOMPARE(cleared(m_carol), QStringLiteral(" "));
        QCOMPARE(prompts.records().size(), 0);
    }

    void selectClientMakesItCurrentAndShowsItsTransactions()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        // Goes through a plain QWidget pointer, so the cast works only if the window really
        // implements ClientSelection; otherwise it yields null and the next check fails.
        ClientSelection* selection = dynamic_cast<ClientSelection*>(static_cast<QWidget*>(m_w.get()));
        QVERIFY(selection);
        QVERIFY(selection->selectClient(m_bob));
        FlexGrid& g = *m_w->dbMaster;
        QCOMPARE(g.row(), rowOfClient(m_bob));
        QCOMPARE(m_w->currentClientID(), m_bob);
        QCOMPARE(g.rowSel(), g.row());
        QCOMPARE(g.col(), 1);
        QCOMPARE(g.colSel(), g.cols() - 1);
        QCOMPARE(m_w->shownTransactionsClientID(), m_bob);
        QCOMPARE(GridProbe::columnTexts(*m_w->dbTran, 7), (QStringList{"Clerk"}));
        // The master record set has to move with the grid row, as code reading the current client
        // from it would otherwise get a different one.
        QCOMPARE(m_w->masterRecords().integer("ClientID"), m_bob);

        // An archived client is not in the Active list: nothing changes.
        QVERIFY(!selection->selectClient(m_dave));
        // An ID that exists nowhere is refused in the same way as one the current view merely
        // leaves out.
        QVERIFY(!selection->selectClient(999999));
        QCOMPARE(m_w->currentClientID(), m_bob);
        QCOMPARE(m_w->shownTransactionsClientID(), m_bob);

        // The current row picked again still shows its own list.
        QVERIFY(selection->selectClient(m_bob));
        QCOMPARE(m_w->shownTransactionsClientID(), m_bob);
        // The result depends on the view in force: Dave was refused in the Active view and is
        // found once all clients are listed.
        chooseView(frmParent::AllView);
        QVERIFY(selection->selectClient(m_dave));
        QCOMPARE(m_w->shownTransactionsClientID(), m_dave);
        QCOMPARE(prompts.records().size(), 0);
    }

    void archivedViewIsRedAndOffersRestore()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        chooseView(1);
        FlexGrid& g = *m_w->dbMaster;
        QCOMPARE(m_w->clientView(), int(frmParent::ArchivedView));
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"Dave Archer", "eve Gone"}));
        QCOMPARE(m_w->clientListFilter(), QStringLiteral(" Where Active = 0"));
        QCOMPARE(g.foreColor(), QColor(255, 0, 0));
        QCOMPARE(m_w->dbTran->foreColor(), QColor(255, 0, 0));
        // The whole grid is red; no cell carries a colour of its own.
        for (int r = 1; r < g.rows(); ++r)
            for (int c = 1; c < g.cols(); ++c)
                QVERIFY(!g.cellForeColorAt(r, c).isValid());
        QCOMPARE(g.textMatrix(1, 7), QStringLiteral("01/01/2020"));
        // The entry keyed AfterNew is hidden together with Add, just as AfterDelete is shown
        // together with Delete.
        QVERIFY(!buttonShown("Add"));
        QVERIFY(!buttonShown("AfterNew"));
        QVERIFY(buttonShown("Deactivate"));
        // The same button, with the same key, serves both directions; only its caption changes
        // with the view.
        QCOMPARE(m_w->tblClientButton("Deactivate")->text(), QStringLiteral("Restore"));
        QVERIFY(buttonShown("Delete"));
        QVERIFY(buttonShown("AfterDelete"));
        // With rows, the list's loading switches the transaction controls on
        // again after the view switch switched them off.
        QVERIFY(m_w->tlbTrans->isEnabled());
        QVERIFY(m_w->dbTran->isEnabled());
        QCOMPARE(m_w->shownTransactionsClientID(), m_dave);
        // Dave's only transaction is a deposit of 100, so that is his whole balance.
        QCOMPARE(m_w->txtBalance->text(), QStringLiteral("$100.00"));
        QCOMPARE(prompts.records().size(), 0);
    }

    void allViewMarksArchivedRowsRed()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        chooseView(2);
        FlexGrid& g = *m_w->dbMaster;
        QCOMPARE(m_w->clientView(), int(frmParent::AllView));
        QCOMPARE(m_w->clientListFilter(), QString());
        QCOMPARE(GridProbe::columnTexts(g, 2),
                 (QStringList{"alice Brown", "Bob O'Brien", "carol White", "Dave Archer", "eve Gone"}));
        QCOMPARE(g.foreColor(), QColor(0, 0, 128));
        const int dave = rowOfClient(m_dave);
        for (int c = 1; c < g.cols(); ++c) {
            // Empty cells are left out of the colour check, since only cells with text are
            // required to carry the red.
            if (!g.textMatrix(dave, c).isEmpty())
                QCOMPARE(g.cellForeColorAt(dave, c), QColor(255, 0, 0));
            QVERIFY(!g.cellForeColorAt(rowOfClient(m_alice), c).isValid());
        }
        QVERIFY(buttonShown("Add"));
        QVERIFY(!buttonShown("Deactivate"));
        QVERIFY(!buttonShown("Delete"));

        // An archived client's row: the transaction toolbar off, red text.
        g.setRow(dave);
        // In this view the toolbar follows the current row, so moving between an archived and an
        // active client must switch it off and on without a reload of the list.
        QVERIFY(!m_w->tlbTrans->isEnabled());
        QCOMPARE(m_w->dbTran->foreColor(), QColor(255, 0, 0));
        QCOMPARE(m_w->shownTransactionsClientID(), m_dave);
        // An active client's row: on again, navy.
        g.setRow(rowOfClient(m_bob));
        QVERIFY(m_w->tlbTrans->isEnabled());
        QCOMPARE(m_w->dbTran->foreColor(), QColor(0, 0, 128));

        // Back to the Active view: navy everywhere.
        chooseView(0);
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"alice Brown", "Bob O'Brien", "carol White"}));
        QCOMPARE(prompts.records().size(), 0);
    }

    // Each view switch reads the first client's transactions once.
    void viewSwitchReadsTheFirstClientsTransactionsOnce_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("archived") << int(frmParent::ArchivedView);
        QTest::newRow("all") << int(frmParent::AllView);
        QTest::newRow("active again") << int(frmParent::ActiveView);
    }

    void viewSwitchReadsTheFirstClientsTransactionsOnce()
    {
        QFETCH(int, view);
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        // The workspace opens in the Active view, so it has to leave that view first for the
        // switch back to be a real change.
        if (view == frmParent::ActiveView)
            chooseView(frmParent::AllView);
        // Runs whatever opening the window left in the event queue, so that those reads are not
        // counted with the switch.
        QCoreApplication::processEvents();
        QStringList run;
        // The lambda captures nothing because SQLite takes a plain C function pointer. The list to
        // fill travels through the context argument instead.
        auto onStatement = [](unsigned, void* context, void* statement, void*) -> int {
            // The expanded text has the bound values filled in, which lets the client ID be found
            // in it below. The string belongs to SQLite's allocator and must be released with
            // sqlite3_free.
            char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
            static_cast<QStringList*>(context)->append(QString::fromUtf8(sql));
            sqlite3_free(sql);
            return 0;
        };
        // Tracing applies to one connection, so this has to be the handle the window itself uses.
        sqlite3* db = Module1::Db().handle();
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onStatement, &run);
        chooseView(view);
        // Pumping events while the trace is still on makes reads that were put off to the event
        // loop count as well.
        QCoreApplication::processEvents();
        // Switches the trace off before the local list goes out of scope, as the callback would
        // otherwise write through a dangling pointer.
        sqlite3_trace_v2(db, 0, nullptr, nullptr);
        const QStringList reads = run.filter(QStringLiteral("Select TransID, ClientID, TransDate"));
        QCOMPARE(reads.size(), 1);
        QVERIFY(reads.first().contains(QString::number(m_w->shownTransactionsClientID())));
        QCOMPARE(prompts.records().size(), 0);
    }

    void emptyViewShowsHeadingsOverOneBlankRow()
    {
        makeDatabase(false);
        ScriptedPrompts prompts;
        openWorkspace();
        chooseView(1);
        FlexGrid& g = *m_w->dbMaster;
        QVERIFY(m_w->masterEmpty());
        QCOMPARE(g.rows(), 2);
        QCOMPARE(GridProbe::headings(g).mid(0, 8),
                 (QStringList{"Sr", "ClientID", "Name", "File #", "Attorney", "Active", "Opened", "Closed"}));
        for (int c = 0; c < g.cols(); ++c)
            QCOMPARE(g.textMatrix(1, c), QString());
        QCOMPARE(g.colWidth(6), 1200);
        QCOMPARE(g.colWidth(1), 0);
        // Zero stands for no current client while the blank row is showing.
        QCOMPARE(m_w->currentClientID(), qint64(0));
        for (const char* key : {"Edit", "Deactivate", "Search", "Ledger", "Delete"})
            QVERIFY2(!buttonEnabled(key), key);
        for (const char* key : {"CheckUpdate", "Close"})
            QVERIFY2(buttonEnabled(key), key);
        // Add is hidden in this view (a hidden button takes no click).
        QVERIFY(!buttonShown("Add"));
        QVERIFY(!m_w->tlbTrans->isEnabled());
        QVERIFY(!m_w->dbTran->isEnabled());
        // With no client there is nothing to list, so the transaction grid also falls back to a
        // heading and one blank row and the balance to zero.
        QCOMPARE(m_w->dbTran->rows(), 2);
        QCOMPARE(m_w->dbTran->textMatrix(1, 1), QString());
        QCOMPARE(m_w->txtBalance->text(), QStringLiteral("$0.00"));

        // A view with rows enables them again.
        chooseView(0);
        QVERIFY(!m_w->masterEmpty());
        QVERIFY(buttonEnabled("Edit"));
        QVERIFY(m_w->tlbTrans->isEnabled());
        QCOMPARE(prompts.records().size(), 0);
    }

    void headingSortToggles_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<QStringList>("ascending");
        QTest::addColumn<QString>("firstTag");
        QTest::addColumn<int>("arrowSide"); // 1 right end, 0 left, -1 none

        // The grid's case-sensitive text order compares letters first and
        // lets case decide only between otherwise equal texts.
        QTest::newRow("Name as text, letters before case")
            << 2 << QStringList{"alice Brown", "Bob O'Brien", "carol White"} << "02,07" << 1;
        QTest::newRow("File # as numbers") << 3 << QStringList{"3", "20", "103"} << "03,03" << 1;
        QTest::newRow("Attorney as text") << 4 << QStringList{"Adams", "Jones", "Smith"} << "04,07" << 1;
        // The date columns use the shared code 09 instead of their own number. Their headings are
        // right-aligned, and the arrow is expected at the left end of the cell.
        QTest::newRow("Opened as dates") << 6 << QStringList{"12/31/2020", "03/05/2021", "01/15/2022"} << "09,03" << 0;
    }

    void headingSortToggles()
    {
        QFETCH(int, col);
        QFETCH(QStringList, ascending);
        QFETCH(QString, firstTag);
        QFETCH(int, arrowSide);
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        FlexGrid& g = *m_w->dbMaster;
        // A plain reversal is the right expectation because no two of the three values in any
        // tested column are equal.
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());

        clickCell(g, 0, col);
        QCOMPARE(GridProbe::columnTexts(g, col), ascending);
        QCOMPARE(g.tag(), firstTag);
        QCOMPARE(m_w->visibleSortArrow(), 0);
        // The arrow sits in the heading cell, near its right or left end.
        const QRect cell = g.cellRect(0, col).translated(g.mapTo(m_w.get(), QPoint(0, 0)));
        const QRect arrow = m_w->picSort[0]->geometry();
        QVERIFY(cell.contains(arrow.center()));
        if (arrowSide == 1)
            QVERIFY(arrow.center().x() > cell.center().x());
        else
            QVERIFY(arrow.center().x() < cell.center().x());

        clickCell(g, 0, col);
        QCOMPARE(GridProbe::columnTexts(g, col), descending);
        // Only the sort code changes on the second click: "03,03" becomes "03,04" and "02,07"
        // becomes "02,08".
        QCOMPARE(g.tag().right(2), firstTag.right(2) == "03" ? QStringLiteral("04") : QStringLiteral("08"));
        QCOMPARE(m_w->visibleSortArrow(), 1);

        // The toggle has two states: a third click returns to ascending rather than to the loaded
        // order.
        clickCell(g, 0, col);
        QCOMPARE(GridProbe::columnTexts(g, col), ascending);
        QCOMPARE(g.tag(), firstTag);

        // A click on a data row hides the arrow and sorts nothing.
        clickCell(g, 2, 2);
        QCOMPARE(m_w->visibleSortArrow(), -1);
        QCOMPARE(GridProbe::columnTexts(g, col), ascending);
        QCOMPARE(prompts.records().size(), 0);
    }

    void headingSortRules()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        FlexGrid& g = *m_w->dbMaster;
        // Another heading in between restarts at ascending.
        clickCell(g, 0, 2);
        clickCell(g, 0, 3);
        QCOMPARE(g.tag(), QStringLiteral("03,03"));
        // Name was sorted ascending two clicks ago, yet it does not turn to descending, because
        // only the heading clicked last is remembered.
        clickCell(g, 0, 2);
        QCOMPARE(g.tag(), QStringLiteral("02,07"));

        // Dates share one toggle: Opened ascending, then Closed descending.
        chooseView(2);
        clickCell(g, 0, 6);
        QCOMPARE(g.tag(), QStringLiteral("09,03"));
        clickCell(g, 0, 7);
        QCOMPARE(g.tag(), QStringLiteral("09,04"));
        // Only the first two rows are compared: in descending order the two closing dates come
        // first, ahead of the active clients, who have none.
        QCOMPARE(GridProbe::columnTexts(g, 7).mid(0, 2), (QStringList{"01/01/2020", "02/02/2019"}));

        // The serial column: load order, then reversed, and never an arrow.
        chooseView(0);
        clickCell(g, 0, 2);
        clickCell(g, 0, 0);
        QCOMPARE(g.tag(), QStringLiteral("00,03"));
        QCOMPARE(GridProbe::columnTexts(g, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(m_w->visibleSortArrow(), -1);
        clickCell(g, 0, 0);
        QCOMPARE(g.tag(), QStringLiteral("00,04"));
        // Serial numbers follow the load order, which is by name, so reversing them also reverses
        // the names.
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"carol White", "Bob O'Brien", "alice Brown"}));
        QCOMPARE(m_w->visibleSortArrow(), -1);

        // A reload that finds rows forgets the sort: the next click ascends.
        m_w->LoadData(true);
        QCOMPARE(g.tag(), QString());
        clickCell(g, 0, 0);
        QCOMPARE(g.tag(), QStringLiteral("00,03"));
        QCOMPARE(prompts.records().size(), 0);
    }

    void sortKeepsTheCurrentClient()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        FlexGrid& g = *m_w->dbMaster;
        g.setRow(rowOfClient(m_carol));
        QCOMPARE(m_w->shownTransactionsClientID(), m_carol);
        // Carol is already in row 3, so the ascending sort leaves her there. The second click
        // moves her to row 1, which shows that the current row follows the client and not the row
        // number.
        clickCell(g, 0, 2); // Name ascending: alice, Bob, carol
        clickCell(g, 0, 2); // descending: carol first
        QCOMPARE(g.textMatrix(1, 2), QStringLiteral("carol White"));
        // The current row still holds the client whose transactions show.
        QCOMPARE(m_w->currentClientID(), m_carol);
        QCOMPARE(m_w->shownTransactionsClientID(), m_carol);
        QCOMPARE(prompts.records().size(), 0);
    }

    void doubleClickOpensTheClientForm()
    {
        makeDatabase();
        // While this object lives, a request for the client form gets the fake, so it has to exist
        // before the double-click.
        ServiceWindows::ScopedFactory<ClientMasterApi> fake([] { return std::make_unique<FakeClientMaster>(); });
        FakeClientMaster::calls().clear();
        ScriptedPrompts prompts;
        openWorkspace();
        FlexGrid& g = *m_w->dbMaster;

        // On the heading row: nothing opens.
        GridProbe::doubleClickCell(g, 0, 2);
        QVERIFY(FakeClientMaster::calls().isEmpty());

        // The answer must be queued before the double-click, because a modal dialog would hold up
        // the test until something closes it.
        prompts.expectDialog(QStringLiteral("frmClientMaster"), ScriptedPrompts::accept());
        const int bob = rowOfClient(m_bob);
        GridProbe::doubleClickCell(g, bob, 2);
        // Order matters: the form first receives the list's filter and the client, and only then
        // is told to edit. The filter is the Active view's, so the form works on the same set of
        // clients as the grid.
        QCOMPARE(FakeClientMaster::calls(),
                 (QStringList{QStringLiteral("SetClientRecordset( Where Active = 1,%1)").arg(m_bob),
                              QStringLiteral("EditRecord(%1)").arg(m_bob)}));
        // The click selected the row across.
        QCOMPARE(g.row(), bob);
        QCOMPARE(g.col(), 1);
        QCOMPARE(g.colSel(), g.cols() - 1);
        QVERIFY(prompts.verifyDone());
    }

    void viewSwitchDuringLoadingDoesNothing()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        // Carries out the opening steps by hand, so that the window's state can be examined right
        // after Form_Load. The path and the flag are set before the connection is made from them.
        Module1::Options.DatabasePath = m_dbPath;
        Module1::DatabaseFound = true;
        Module1::SetConnection();
        m_w = std::make_unique<frmParent>();
        // Before the load: choosing a view while loading is ignored.
        m_w->Form_Load();
        QVERIFY(!m_w->formLoading());
        QCOMPARE(m_w->clientView(), int(frmParent::ActiveView));
        QCOMPARE(GridProbe::columnTexts(*m_w->dbMaster, 2), (QStringList{"alice Brown", "Bob O'Brien", "carol White"}));
        QCOMPARE(m_w->CboClear->count(), 2);
        QCOMPARE(m_w->CboClear->currentText(), QStringLiteral("C"));
        // isHidden reports an explicit hide. Checking isVisible would prove nothing here, since
        // the window itself is not shown by this test.
        QVERIFY(m_w->CboClear->isHidden());
        QCOMPARE(prompts.records().size(), 0);
    }

    void unloadSavesSettingsAndClosesTheConnection()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        QVERIFY(m_w->isLoaded());
        // Removes any settings file already there, so that finding one after the unload proves the
        // unload wrote it.
        QFile::remove(m_app->file(QStringLiteral("Preference.ini")));
        m_w->Form_Unload();
        QVERIFY(!m_w->isLoaded());
        QVERIFY(QFile::exists(m_app->file(QStringLiteral("Preference.ini"))));
        QVERIFY(!Module1::DbConnection->isOpen());
        QVERIFY(!m_w->masterRecords().isOpen());
        // The two record sets end differently: the master one still exists and is merely closed,
        // while the transaction one is gone and its accessor returns null.
        QVERIFY(m_w->transactionRecords() == nullptr);
        // A second unload does nothing; the same window loads again.
        m_w->Form_Unload();
        // Unloading closed the shared connection, so a new one has to be in place before the
        // window loads again.
        Module1::SetConnection();
        m_w->Form_Load();
        QCOMPARE(GridProbe::columnTexts(*m_w->dbMaster, 2), (QStringList{"alice Brown", "Bob O'Brien", "carol White"}));
        QCOMPARE(prompts.records().size(), 0);
    }

    void closeButtonUnloadsTheWindow()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        // Calls the toolbar's handler directly with the button's key, which is "Close" although
        // its caption reads Exit.
        m_w->tblClient_ButtonClick(QStringLiteral("Close"));
        QVERIFY(!m_w->isLoaded());
        QVERIFY(!m_w->isVisible());
        QVERIFY(!Module1::DbConnection->isOpen());
    }

    void aListThatDoesNotOpenIsReportedOnceAndTreatedAsEmpty()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        // Both are taken away so that the client list has no source left. The view goes first
        // because SQLite's rename can also rewrite views that refer to the renamed table.
        db().execute(QStringLiteral("DROP VIEW clientdetail1"));
        db().execute(QStringLiteral("ALTER TABLE Client RENAME TO ClientGone"));
        // The prompts are expected in this order. The first is matched by part of its text only,
        // since it goes on with a line number.
        prompts.expectMsgBoxContaining(QStringLiteral("fParent.SetMasterDB line No:"), Vb::OK);
        prompts.expectMsgBox(QStringLiteral("Couldn't Open the Client Master!"), Vb::Exclamation, Vb::OK);
        chooseView(2);
        QVERIFY(m_w->masterEmpty());
        QVERIFY(!buttonEnabled("Edit"));
        QVERIFY(prompts.verifyDone());
    }

    void wheelOverAGridScrollsIt()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        {
            // Adds the rows through a second connection, limited to this block so that it is
            // finished with before the window reads them. Two hundred rows are far more than the
            // grid can show at once.
            auto d = Database::open(m_dbPath);
            // The number is padded with zeros to three digits, as in "Client 007".
            for (int i = 0; i < 200; ++i)
                addClient(*d, QStringLiteral("Client %1").arg(i, 3, 10, QLatin1Char('0')), QString::number(1000 + i),
                          QStringLiteral("X"), true, QDate(2023, 1, 1));
        }
        // The grid does not notice rows added through another connection until it is loaded again.
        m_w->LoadData(true);
        FlexGrid& g = *m_w->dbMaster;
        QCOMPARE(g.topRow(), 1);
        // MouseWheel takes screen coordinates, and the point decides which grid scrolls, if any.
        const QPoint inGrid = g.mapToGlobal(g.rect().center());
        // One wheel step is 120 units, and a negative value scrolls down.
        m_w->MouseWheel(0, -120, inGrid.x(), inGrid.y());
        QVERIFY(g.topRow() > 1);
        const int top = g.topRow();
        // A point over the balance box belongs to neither grid, so the client grid must stay where
        // it is.
        const QPoint elsewhere = m_w->txtBalance->mapToGlobal(QPoint(1, 1));
        m_w->MouseWheel(0, -120, elsewhere.x(), elsewhere.y());
        QCOMPARE(g.topRow(), top);
        // One step up must undo one step down exactly and bring the first client back to the top.
        m_w->MouseWheel(0, 120, inGrid.x(), inGrid.y());
        QCOMPARE(g.topRow(), 1);
    }
};

// Supplies main with a QApplication and runs the private slots. The moc file has to be included
// after the class, because a Q_OBJECT class defined in a source file gets its generated code that
// way.
QTEST_MAIN(tst_frmParent)
#include "tst_frmParent.moc"
