/*
 * Tests the search window against a real database holding a handful of clients and transactions.
 * Fixture fills the database and sets the options, openSearch picks the kind of search (0 for
 * clients, 1 for transactions) and presses Show All, and the tests then read the grid back through
 * GridProbe. Fixture comes first in each test, so the window is gone before the database is.
 * ScriptedPrompts stands ready before the window opens, and most tests end by checking that no
 * message box came up. Double clicks are checked against FakeWorkspace, and once against the real
 * frmParent.
 */
#include "clients/ClientWindows.h"
#include "clients/frmSearch.h"
#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/GridColumnWidths.h"
#include "core/DatabaseSchema.h"
#include "core/SchemaUpkeep.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBoxStyle.h"
#include "services/ClientSelection.h"
#include "services/ServiceWindows.h"
#include "workspace/frmParent.h"

#include "support/EventLoopWait.h"
#include "support/GridProbe.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"
#include "support/TestApp.h"
#include "support/TestWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

namespace {

const QColor Red(255, 0, 0);
const QColor Black(0, 0, 0);

// Clients, ordered here as Show All lists them (by file number as text),
// and their transactions.
struct Fixture : StartingDatabase {
    // The ClientIDs of the added rows. dave and eve stay 0 when the fixture is built without
    // archived clients.
    qint64 carol = 0, tabitha = 0, bob = 0, dave = 0, eve = 0;

    explicit Fixture(bool withArchived = true)
    {
        // Set before a window exists, since openSearch hands the window neither a database nor a
        // date format.
        Module1::Options.DatabasePath = dbPath;
        Module1::Options.DateFormat = QStringLiteral("MM/dd/yyyy");
        // Fills the Search table, from which the criteria box takes its captions; the tests count
        // on seven for either kind.
        Module1::SeedSearchCaptions(db());
        // The data is chosen for its edge cases. As text 103 comes before 20 and 20 before 3; the
        // small c of carol shows whether case upsets a sort; the apostrophe in O'Brien would break
        // a query that pasted the text in unquoted. " ab" with its blank occurs only in carol's
        // case detail.
        carol = addClient(QStringLiteral("103"), QStringLiteral("carol White"), QStringLiteral("Trust ab initio"), true);
        tabitha = addClient(QStringLiteral("20"), QStringLiteral("Tabitha Brown"), QStringLiteral("Estate"), true);
        bob = addClient(QStringLiteral("3"), QStringLiteral("Bob O'Brien"), QStringLiteral("Sale"), true);
        if (withArchived) {
            dave = addClient(QStringLiteral("44"), QStringLiteral("Dave Archer"), QStringLiteral("Closed"), false);
            eve = addClient(QStringLiteral("5"), QStringLiteral("eve Gone"), QStringLiteral("Closed"), false);
        }
        // The first two dates mirror each other: 01/02/2021 means the first one month-first and
        // the second one day-first. "12" occurs in the details of one row and in check number 120
        // of another. Unsorted, the grid is expected to list the transactions in this order of
        // insertion.
        addTrans(tabitha, QDate(2021, 1, 2), QString(), QStringLiteral("Retainer"), "0", "1000");
        addTrans(tabitha, QDate(2021, 2, 1), QStringLiteral("99"), QStringLiteral("Court 12"), "10", "0");
        addTrans(bob, QDate(2022, 2, 1), QStringLiteral("120"), QStringLiteral("Clerk"), "50", "0");
        if (withArchived)
            addTrans(dave, QDate(2019, 6, 1), QString(), QStringLiteral("Old"), "0", "100");
    }
    ~Fixture()
    {
        // The factories and options are global and would outlive the test. This body runs before
        // the base class destructor, so the options are cleared before the base part of the
        // fixture goes.
        ServiceWindows::resetAllFactories();
        Module1::Options = Settings();
    }

    // Returns the new ClientID. It must be read straight after the insert, as a further insert on
    // the connection would replace it. Attorney and city are the same for everyone, which lets one
    // search text match all clients.
    qint64 addClient(const QString& fileNo, const QString& name, const QString& caseDetail, bool active)
    {
        db().execute(QStringLiteral("INSERT INTO Client (FileNo, FName, Attorney, CaseDetail, City, State, ZipCode, "
                                    "DateOpened, Active, Cleared) VALUES (?, ?, 'Smith', ?, 'Boston', 'MA', "
                                    "'02134', '2020-01-01', ?, ' ')"),
                     {fileNo, name, caseDetail, active});
        return db().lastInsertId();
    }

    // Copies name and file number from the client's row, so the client must have been added
    // already. The amounts must be texts that Currency::parse accepts, because its result is
    // dereferenced at once.
    void addTrans(qint64 clientId, const QDate& date, const QString& chkNo, const QString& details,
                  const char* debit, const char* deposit)
    {
        const QString name = db().scalar(QStringLiteral("SELECT FName FROM Client WHERE ClientID = ?"), {clientId}).toString();
        const QString fileNo =
            db().scalar(QStringLiteral("SELECT FileNo FROM Client WHERE ClientID = ?"), {clientId}).toString();
        // An empty check number is stored as NULL, not as an empty string, so the sort by check
        // number meets real nulls.
        db().execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, Details, Debit, "
                                    "Deposit, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'NC')"),
                     {clientId, date, chkNo.isEmpty() ? QVariant() : QVariant(chkNo), fileNo, name, details,
                      QVariant::fromValue(*Currency::parse(QString::fromLatin1(debit))),
                      QVariant::fromValue(*Currency::parse(QString::fromLatin1(deposit)))});
    }
};

// Leaves out column 0, whose width follows the largest row number and so depends on the data. A
// grid of 14 columns gives 13 widths.
QList<int> widths(const FlexGrid& g)
{
    QList<int> out;
    for (int c = 1; c < g.cols(); ++c)
        out << g.colWidth(c);
    return out;
}

// Moves the scroll bar one step at a time from its minimum until the middle of the column's
// heading lies between the fixed first column and the right edge. If no position does that, the
// bar is left at its end and the caller is not told.
void scrollColumnIntoView(FlexGrid& g, int col)
{
    auto inView = [&] {
        const QRect r = g.cellRect(0, col);
        // The first column does not scroll, so a heading with its middle underneath it would not
        // get the click.
        return !r.isEmpty() && r.center().x() > g.cellRect(0, 0).right() && r.center().x() < g.contentsRect().right();
    };
    QScrollBar* bar = g.horizontalScrollBar();
    for (int v = bar->minimum(); !inView() && v <= bar->maximum(); ++v)
        bar->setValue(v);
}

// Scrolls first, because a mouse click can only land on a cell that is on screen.
void clickCell(FlexGrid& g, int row, int col, Qt::MouseButton button = Qt::LeftButton)
{
    scrollColumnIntoView(g, col);
    GridProbe::click(g, row, col, button);
}

// Gives 0 for the ascending arrow, 1 for the descending one and -1 for none. A child of a hidden
// window does not count as visible, so the answer means something only once the window is shown.
int shownArrow(frmSearch& w)
{
    for (int i = 0; i < 2; ++i)
        if (w.picSort(i)->isVisible())
            return i;
    return -1;
}

// A workspace that lists some clients and records what it was asked.
class FakeWorkspace : public QWidget, public ClientSelection {
public:
    QList<qint64> listed;
    QList<qint64> asked;
    // Notes the request before deciding, so asked holds the refused clients too, in the order they
    // were asked for.
    bool selectClient(qint64 ClientID) override
    {
        asked << ClientID;
        return listed.contains(ClientID);
    }
};

// The kind must be set before Show All, which lists clients or transactions accordingly. The
// window comes back filled but not yet shown.
std::unique_ptr<frmSearch> openSearch(long kind)
{
    auto w = std::make_unique<frmSearch>();
    w->SetupSearchBy(kind);
    w->PressShowAll();
    return w;
}

} // namespace

// Each test builds its own Fixture, so one that renames a table or adds a great many rows does not
// disturb the others.
class tst_frmSearch : public QObject {
    Q_OBJECT
private slots:
    void clientSearchOpensWithTheActiveClients()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        auto w = openSearch(0);
        QCOMPARE(w->objectName(), QStringLiteral("frmSearch"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Search Client Information"));
        FlexGrid& g = *w->dbSearch();
        // The two archived clients are in the database but must not appear here.
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"carol White", "Tabitha Brown", "Bob O'Brien"}));
        QCOMPARE(GridProbe::columnTexts(g, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(GridProbe::headings(g),
                 (QStringList{"Sr", "File No", "Client Name", "Attorney", "Information", "Street Line 1",
                              "Street Line 2", "Street Line 3", "City", "State", "ZipCode", "Phone", "Active",
                              "ClientID"}));
        // The last width is 0: the ClientID column is there for the code to read, but the user
        // does not see it.
        QCOMPARE(widths(g), (QList<int>{2200, 2600, 2000, 3000, 2000, 2000, 2000, 1550, 1000, 1000, 1550, 1000, 0}));
        QCOMPARE(GridProbe::columnTexts(g, 12), (QStringList{"True", "True", "True"}));
        QCOMPARE(GridProbe::columnTexts(g, frmSearch::ClientIdColumn),
                 (QStringList{QString::number(fx.carol), QString::number(fx.tabitha), QString::number(fx.bob)}));
        QCOMPARE(g.foreColor(), Black);
        QCOMPARE(g.tag(), QString());
        QVERIFY(w->opnSearch(0)->isChecked());
        // Find starts switched off because the search text is empty.
        QVERIFY(!w->cmdFind()->isEnabled());
        QVERIFY(w->cmdFind()->isDefault());
        // The window is not shown yet, so isVisible() would be false whatever the state of the
        // frame. isVisibleTo tells whether it would appear along with the window.
        QVERIFY(w->fraActive()->isVisibleTo(w.get()));
        QCOMPARE(w->cboSerchBy()->count(), 7);
        QCOMPARE(w->cboSerchBy()->itemText(0), QStringLiteral("ClientID"));
        QCOMPARE(w->cboSerchBy()->currentIndex(), 0);
        QVERIFY(TestWindow::showActive(*w));
        QCOMPARE(shownArrow(*w), -1);
        QCOMPARE(QApplication::focusWidget(), w->txtData());
        TestWindow::grab(*w, QStringLiteral("frmSearch_clients"));
        // No records means that no message box or dialog came up on the way.
        QCOMPARE(prompts.records().size(), 0);
    }

    void transactionSearchOpensWithEveryTransaction()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        auto w = openSearch(1);
        QCOMPARE(w->windowTitle(), QStringLiteral("Search into Transactions"));
        QVERIFY(!w->fraActive()->isVisibleTo(w.get()));
        // Without the frame for active and archived clients the rest moves up: the criteria frame
        // to 690 / 15 = 46 and the grid frame to 1320 / 15 = 88.
        QCOMPARE(w->fraCriteria()->y(), 690 / 15);
        QCOMPARE(w->fraGrid()->y(), 1320 / 15);
        // Integer division drops the remainder, so 100 / 15 leaves a margin of 6. The grid frame's
        // height is the window's height less 88 and 6.
        QCOMPARE(w->fraGrid()->height(), w->height() - 1320 / 15 - 100 / 15);
        QCOMPARE(w->dbSearch()->height(), w->fraGrid()->height() - 450 / 15);
        FlexGrid& g = *w->dbSearch();
        QCOMPARE(GridProbe::headings(g),
                 (QStringList{"Sr", "File No", "Client Name", "Date", "Check No", "Details", "Debit", "Credit",
                              "Active"}));
        QCOMPARE(widths(g), (QList<int>{1600, 1800, 1200, 900, 1800, 1000, 1000, 0}));
        // The date and the two amounts have headings set to the right. The sort arrow depends on
        // this: over such a heading it sits at the left end.
        QCOMPARE(g.fixedAlignment(3), int(FlexGrid::AlignRightCenter));
        QCOMPARE(g.fixedAlignment(6), int(FlexGrid::AlignRightCenter));
        QCOMPARE(g.fixedAlignment(7), int(FlexGrid::AlignRightCenter));
        // Transactions of archived clients are listed as well, in the same order as they were
        // added.
        QCOMPARE(GridProbe::columnTexts(g, 5), (QStringList{"Retainer", "Court 12", "Clerk", "Old"}));
        QCOMPARE(GridProbe::columnTexts(g, 3), (QStringList{"01/02/2021", "02/01/2021", "02/01/2022", "06/01/2019"}));
        QCOMPARE(GridProbe::columnTexts(g, 6), (QStringList{"0.00", "10.00", "50.00", "0.00"}));
        QCOMPARE(GridProbe::columnTexts(g, 7), (QStringList{"1000.00", "0.00", "0.00", "100.00"}));
        // The archived client's transaction is red; the others are not.
        QCOMPARE(g.cellForeColorAt(4, 5), Red);
        // An invalid colour means that the cell has none of its own and is drawn in the grid's
        // colour.
        QVERIFY(!g.cellForeColorAt(1, 5).isValid());
        QCOMPARE(w->cboSerchBy()->itemText(0), QStringLiteral("Check No"));
        QVERIFY(TestWindow::showActive(*w));
        TestWindow::grab(*w, QStringLiteral("frmSearch_transactions"));
        QCOMPARE(prompts.records().size(), 0);
    }

    // Each row names the kind of search, the text, and the column whose contents are compared. A
    // single empty string as the expected list stands for a search that finds nothing.
    void find_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<QString>("dateFormat");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<QStringList>("expected");
        const QString us = QStringLiteral("MM/dd/yyyy");
        QTest::newRow("client o'b") << 0 << false << us << "o'b" << 2 << QStringList{"Bob O'Brien"};
        QTest::newRow("client ab") << 0 << false << us << "ab" << 2 << QStringList{"carol White", "Tabitha Brown"};
        // The blank belongs to the search text. Trimmed to "ab" it would find Tabitha too, as the
        // row before shows.
        QTest::newRow("client leading blank kept") << 0 << false << us << " ab" << 2 << QStringList{"carol White"};
        // The underscore works as the LIKE wildcard for one character, so b_b matches Bob.
        QTest::newRow("client pattern character") << 0 << false << us << "b_b" << 2 << QStringList{"Bob O'Brien"};
        QTest::newRow("client by city, any case") << 0 << false << us << "BOSTON" << 2
                                                   << QStringList{"carol White", "Tabitha Brown", "Bob O'Brien"};
        QTest::newRow("archived client") << 0 << true << us << "dave" << 2 << QStringList{"Dave Archer"};
        QTest::newRow("archived client, active search") << 0 << false << us << "dave" << 2 << QStringList{""};
        QTest::newRow("transaction o'b") << 1 << false << us << "o'b" << 5 << QStringList{"Clerk"};
        // A bare number is searched as text: it finds Court 12 by its details and Clerk by check
        // number 120.
        QTest::newRow("transaction 12 is no date") << 1 << false << us << "12" << 5 << QStringList{"Court 12", "Clerk"};
        // Read month first this is 2 January, the day of the Retainer. The next row reads the same
        // text day first, as 1 February, and gets Court 12.
        QTest::newRow("transaction date month first") << 1 << false << us << "01/02/2021" << 5
                                                       << QStringList{"Retainer"};
        QTest::newRow("transaction date day first") << 1 << false << QStringLiteral("dd/MM/yyyy") << "01/02/2021" << 5
                                                     << QStringList{"Court 12"};
        // When the text is read as a date, outer blanks and missing leading zeros do not matter,
        // although a plain text search keeps its blanks.
        QTest::newRow("transaction date with blanks") << 1 << false << QStringLiteral("dd/MM/yyyy") << " 1/2/2021 "
                                                       << 5 << QStringList{"Court 12"};
        // The active option has no say in a transaction search, so this row is found without
        // choosing the archive.
        QTest::newRow("transaction of an archived client") << 1 << false << us << "old" << 5 << QStringList{"Old"};
    }
    void find()
    {
        QFETCH(int, kind);
        QFETCH(bool, archive);
        QFETCH(QString, dateFormat);
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(QStringList, expected);
        Fixture fx;
        // Replaces the format set by the fixture, and must do so before the window is opened.
        Module1::Options.DateFormat = dateFormat;
        ScriptedPrompts prompts;
        auto w = openSearch(kind);
        if (archive)
            w->opnSearch(1)->click();
        w->txtData()->setText(text);
        QVERIFY(w->cmdFind()->isEnabled());
        w->cmdFind()->click();
        FlexGrid& g = *w->dbSearch();
        QCOMPARE(GridProbe::columnTexts(g, column), expected);
        if (expected == QStringList{""}) {
            // No row: the raw field names over one empty row.
            QCOMPARE(g.textMatrix(0, 1), QStringLiteral("FileNo"));
            QCOMPARE(g.textMatrix(0, 2), QStringLiteral("FName"));
        }
        // Find leaves the search text in place, blanks included; it is Show All that empties it.
        QCOMPARE(w->txtData()->text(), text);
        QCOMPARE(prompts.records().size(), 0);
    }

    void findIsEnabledByTextOnly()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        auto w = openSearch(0);
        // Text made up only of blanks counts as empty, while a leading blank before letters does
        // not.
        w->txtData()->setText(QStringLiteral("   "));
        QVERIFY(!w->cmdFind()->isEnabled());
        w->txtData()->setText(QStringLiteral(" ab"));
        QVERIFY(w->cmdFind()->isEnabled());
        // Show All empties the search text, which switches Find off again.
        w->cmdShowAll()->click();
        QCOMPARE(w->txtData()->text(), QString());
        QVERIFY(!w->cmdFind()->isEnabled());
        // Enter in the search box presses Find.
        QVERIFY(TestWindow::showActive(*w));
        w->txtData()->setFocus();
        // The keys go to the search box. Enter reaches Find because it is the default button and
        // the typed text has switched it on.
        QTest::keyClicks(w->txtData(), QStringLiteral("o'b"));
        QTest::keyClick(w->txtData(), Qt::Key_Return);
        QCOMPARE(GridProbe::columnTexts(*w->dbSearch(), 2), QStringList{"Bob O'Brien"});
    }

    void theOptionsChangeTheNextSearchOnly()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        auto w = openSearch(0);
        FlexGrid& g = *w->dbSearch();
        w->opnSearch(1)->click();
        // The choice is known to the window at once, yet the grid keeps its rows until the next
        // Show All or Find.
        QVERIFY(!w->searchesActive());
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"carol White", "Tabitha Brown", "Bob O'Brien"}));
        QCOMPARE(w->cboSerchBy()->count(), 7);
        // Choosing another criterion does not refill the grid either.
        w->cboSerchBy()->setCurrentIndex(3);
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"carol White", "Tabitha Brown", "Bob O'Brien"}));
        w->cmdShowAll()->click();
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"Dave Archer", "eve Gone"}));
        // Both the grid's own colour and the colour of its cells are checked, since an archived
        // fill sets the two.
        QCOMPARE(g.foreColor(), Red);
        QCOMPARE(g.cellForeColorAt(1, 2), Red);
        // Back to active clients: Find shows them in black, as Show All would.
        w->opnSearch(0)->click();
        w->txtData()->setText(QStringLiteral("ab"));
        w->cmdFind()->click();
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"carol White", "Tabitha Brown"}));
        QCOMPARE(g.foreColor(), Black);
        // The red put on the cells by the archived fill must be taken off again, or the active
        // clients would inherit it.
        QVERIFY(!g.cellForeColorAt(1, 2).isValid());
        // Archived clients found by Find are red, as after Show All.
        w->opnSearch(1)->click();
        // The letter e also occurs in active clients, such as White and Estate, so finding only
        // these two shows that the search is confined to the archive.
        w->txtData()->setText(QStringLiteral("e"));
        w->cmdFind()->click();
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"Dave Archer", "eve Gone"}));
        QCOMPARE(g.foreColor(), Red);
        QCOMPARE(g.cellForeColorAt(2, 1), Red);
    }

    // The archive chosen without the mouse (the keyboard, an accessibility
    // action) is what Show All lists.
    void theArchiveChosenByTheKeyboardIsSearched()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        auto w = openSearch(0);
        QVERIFY(TestWindow::showActive(*w));
        FlexGrid& g = *w->dbSearch();
        w->opnSearch(0)->setFocus();
        // An arrow key moves the choice within a group of radio buttons. Where it does not, the
        // lines below set the button directly.
        QTest::keyClick(w->opnSearch(0), Qt::Key_Right);
        if (!w->opnSearch(1)->isChecked())
            w->opnSearch(1)->setChecked(true); // as an accessibility action does
        QVERIFY(w->opnSearch(1)->isChecked());
        QVERIFY(!w->searchesActive());
        w->cmdShowAll()->click();
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"Dave Archer", "eve Gone"}));
        // setChecked emits toggled but not clicked, so a window that listened only for clicks
        // would miss this change.
        w->opnSearch(0)->setChecked(true);
        QVERIFY(w->searchesActive());
        QCOMPARE(prompts.records().size(), 0);
    }

    void showAllWithoutRowsEmptiesTheGrid()
    {
        // Without archived clients the archive search has nothing to list.
        Fixture fx(false);
        ScriptedPrompts prompts;
        auto w = openSearch(0);
        FlexGrid& g = *w->dbSearch();
        // Three clients and the heading row make 4. After the empty search 2 rows remain, the
        // heading and one blank row.
        QCOMPARE(g.rows(), 4);
        w->opnSearch(1)->click();
        w->cmdShowAll()->click();
        QCOMPARE(g.rows(), 2);
        QCOMPARE(GridProbe::columnTexts(g, 2), QStringList{""});
        QCOMPARE(g.foreColor(), Red);
        // A double click on the empty row does nothing.
        FakeWorkspace workspace;
        // The workspace would accept a real client, so an empty list of requests shows that the
        // blank row was never offered to it.
        workspace.listed << fx.carol;
        w->setParentForm(&workspace);
        QVERIFY(TestWindow::showActive(*w));
        GridProbe::doubleClickCell(g, 1, 2);
        QVERIFY(workspace.asked.isEmpty());
        QVERIFY(w->isVisible());
        QCOMPARE(prompts.records().size(), 0);
    }

    void clientHeadingsSortAsText()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        auto w = openSearch(0);
        QVERIFY(TestWindow::showActive(*w));
        FlexGrid& g = *w->dbSearch();
        // Letters first, then their case: "carol" before "Tabitha".
        clickCell(g, 0, 2);
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"Bob O'Brien", "carol White", "Tabitha Brown"}));
        // The tag keeps the sorted column and the kind of sort as two digits each. In these tests
        // 07 is ascending text, 08 the same descending, and 03 ascending by number.
        QCOMPARE(g.tag(), QStringLiteral("02,07"));
        QCOMPARE(shownArrow(*w), 0);
        // At the right end of a text heading.
        const QRect heading = g.cellRect(0, 2).translated(g.mapTo(w->fraGrid(), QPoint(0, 0)));
        // The heading's rectangle was moved into the coordinates of the grid frame, because the
        // arrow's position is compared in them.
        QVERIFY(w->picSort(0)->x() > heading.center().x());
        QVERIFY(w->picSort(0)->geometry().right() <= heading.right());
        // The right button sorts like the left one, and a second click on the same heading turns
        // the order round.
        clickCell(g, 0, 2, Qt::RightButton);
        QCOMPARE(GridProbe::columnTexts(g, 2), (QStringList{"Tabitha Brown", "carol White", "Bob O'Brien"}));
        QCOMPARE(g.tag(), QStringLiteral("02,08"));
        QCOMPARE(shownArrow(*w), 1);
        // File numbers sort as text too.
        clickCell(g, 0, 1);
        // Ordered by number this would be 3, 20, 103. The sort before had left 20 at the top, so
        // the rows really had to move.
        QCOMPARE(GridProbe::columnTexts(g, 1), (QStringList{"103", "20", "3"}));
        // A click on a data cell only hides the arrow.
        clickCell(g, 2, 2);
        QCOMPARE(shownArrow(*w), -1);
        QCOMPARE(GridProbe::columnTexts(g, 1), (QStringList{"103", "20", "3"}));
        // A fill forgets the sort: the next click sorts ascending.
        w->cmdShowAll()->click();
        // With an empty tag no column counts as sorted, and the next heading click starts afresh.
        QCOMPARE(g.tag(), QString());
        QCOMPARE(prompts.records().size(), 0);
    }

    void transactionHeadingsSortByKind()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        auto w = openSearch(1);
        QVERIFY(TestWindow::showActive(*w));
        FlexGrid& g = *w->dbSearch();
        clickCell(g, 0, 6); // Debit, as numbers
        QCOMPARE(GridProbe::columnTexts(g, 6), (QStringList{"0.00", "0.00", "10.00", "50.00"}));
        QCOMPARE(g.tag(), QStringLiteral("06,03"));
        QCOMPARE(shownArrow(*w), 0);
        TestWindow::grab(*w, QStringLiteral("frmSearch_sorted"));
        const QRect heading = g.cellRect(0, 6).translated(g.mapTo(w->fraGrid(), QPoint(0, 0)));
        // Over a heading set to the right the arrow goes to the left end, clear of the text.
        QVERIFY(w->picSort(0)->x() < heading.center().x());
        clickCell(g, 0, 6);
        QCOMPARE(GridProbe::columnTexts(g, 6), (QStringList{"50.00", "10.00", "0.00", "0.00"}));
        QCOMPARE(shownArrow(*w), 1);
        clickCell(g, 0, 3); // Date, by date
        // Ordered as text, 06/01/2019 would come last. Ordered by date it is the oldest and comes
        // first.
        QCOMPARE(GridProbe::columnTexts(g, 5), (QStringList{"Old", "Retainer", "Court 12", "Clerk"}));
        // The clicked column must still be the current one when the date sort is done.
        QCOMPARE(g.col(), 3);
        QCOMPARE(shownArrow(*w), 0);
        clickCell(g, 0, 3);
        QCOMPARE(GridProbe::columnTexts(g, 5), (QStringList{"Clerk", "Court 12", "Retainer", "Old"}));
        QCOMPARE(shownArrow(*w), 1);
        // After the date sort, Credit sorts ascending.
        clickCell(g, 0, 7);
        // The last click left the dates descending, but a different heading starts ascending again
        // instead of carrying on the alternation.
        QCOMPARE(GridProbe::columnTexts(g, 7), (QStringList{"0.00", "0.00", "100.00", "1000.00"}));
        QCOMPARE(shownArrow(*w), 0);
        clickCell(g, 0, 4); // Check No, as numbers
        // Rows without a check number come first. As text 120 would stand before 99, so this order
        // shows that the values are compared as numbers.
        QCOMPARE(GridProbe::columnTexts(g, 4), (QStringList{"", "", "99", "120"}));
        clickCell(g, 0, 5); // Details, as text
        QCOMPARE(GridProbe::columnTexts(g, 5), (QStringList{"Clerk", "Court 12", "Old", "Retainer"}));
        QCOMPARE(g.tag(), QStringLiteral("05,07"));
        QCOMPARE(prompts.records().size(), 0);
    }

    void doubleClickChoosesTheClient()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        FakeWorkspace workspace;
        workspace.listed << fx.carol << fx.bob;
        auto w = openSearch(0);
        w->setParentForm(&workspace);
        QCOMPARE(w->parentForm(), &workspace);
        QVERIFY(TestWindow::showActive(*w));
        FlexGrid& g = *w->dbSearch();
        // A client the workspace does not list: the window stays open.
        GridProbe::doubleClickCell(g, 2, 2);
        // Row 2 holds Tabitha. The workspace is asked for her and refuses, and the window must not
        // close on a refusal.
        QCOMPARE(workspace.asked, QList<qint64>{fx.tabitha});
        QVERIFY(w->isVisible());
        // One it lists: chosen, and the window closes.
        GridProbe::doubleClickCell(g, 3, 4);
        // The double click was on another column this time; the client is taken from the row.
        QCOMPARE(workspace.asked, (QList<qint64>{fx.tabitha, fx.bob}));
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    void doubleClickDoesNothingElsewhere_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("transaction search") << "trans";
        QTest::newRow("no parent form") << "noParent";
        QTest::newRow("parent without the interface") << "plainParent";
        QTest::newRow("grid never filled") << "neverFilled";
    }
    void doubleClickDoesNothingElsewhere()
    {
        QFETCH(QString, how);
        // For the grid that is never filled, the archived clients are left out and the rest are
        // then made inactive, so the opening Show All finds no active client.
        Fixture fx(how != QLatin1String("neverFilled"));
        if (how == QLatin1String("neverFilled"))
            fx.db().execute(QStringLiteral("UPDATE Client SET Active = 0"));
        ScriptedPrompts prompts;
        FakeWorkspace workspace;
        // All three active clients would be accepted, so a request that got through would be
        // recorded and could close the window.
        workspace.listed << fx.carol << fx.tabitha << fx.bob;
        QWidget plain;
        auto w = openSearch(how == QLatin1String("trans") ? 1 : 0);
        // A plain widget does not implement ClientSelection, so the window must cope with a parent
        // it cannot ask.
        if (how == QLatin1String("plainParent"))
            w->setParentForm(&plain);
        else if (how != QLatin1String("noParent"))
            w->setParentForm(&workspace);
        QVERIFY(TestWindow::showActive(*w));
        GridProbe::doubleClickCell(*w->dbSearch(), 1, 2);
        // Calls the handler directly as well, so it must hold back by itself even when no mouse
        // event leads to it.
        w->dbSearch_DblClick();
        QVERIFY(workspace.asked.isEmpty());
        QVERIFY(w->isVisible());
        QCOMPARE(prompts.records().size(), 0);
    }

    void doubleClickMakesTheClientCurrentInTheWorkspace()
    {
        Fixture fx;
        registerClientWindows();
        // Drops the connection shared by the program and opens it anew, so that the workspace
        // works on this fixture's database. The path was put into the options by the fixture.
        Module1::DbConnection.reset();
        Module1::DatabaseFound = true;
        Module1::SetConnection();
        ScriptedPrompts prompts;
        frmParent workspace;
        workspace.resize(1000, 700);
        workspace.Form_Load();
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        workspace.LoadData(true);
        // If the workspace already stood on Tabitha, the final checks would pass without the
        // double click doing anything.
        QVERIFY(workspace.currentClientID() != fx.tabitha);

        // Made through the factory and set up through SearchApi, the way an opener that does not
        // know the concrete class would do it. The cast serves only to reach the controls.
        std::unique_ptr<SearchApi> search = ServiceWindows::createSearch();
        auto* w = dynamic_cast<frmSearch*>(search.get());
        QVERIFY(w);
        search->SetupSearchBy(0);
        search->PressShowAll();
        // Has to be set before the double click, which does nothing without a parent to ask.
        search->setParentForm(&workspace);
        w->txtData()->setText(QStringLiteral("tabitha"));
        w->cmdFind()->click();
        QVERIFY(TestWindow::showActive(*w));
        GridProbe::doubleClickCell(*w->dbSearch(), 1, 2);
        QVERIFY(!w->isVisible());
        QCOMPARE(workspace.currentClientID(), fx.tabitha);
        // The transactions on display must follow as well, not just the current client.
        QCOMPARE(workspace.shownTransactionsClientID(), fx.tabitha);
        QCOMPARE(prompts.records().size(), 0);
    }

    // Esc closes with Shift or Ctrl held but not with Alt. Alt+C closes only without further
    // modifiers, and a plain C is ordinary input.
    void keysThatClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Ctrl+Esc") << int(Qt::Key_Escape) << int(Qt::ControlModifier) << true;
        QTest::newRow("Alt+Esc") << int(Qt::Key_Escape) << int(Qt::AltModifier) << false;
        QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier) << true;
        QTest::newRow("Alt+Shift+C") << int(Qt::Key_C) << int(Qt::AltModifier | Qt::ShiftModifier) << false;
        QTest::newRow("C") << int(Qt::Key_C) << int(Qt::NoModifier) << false;
    }
    void keysThatClose()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        Fixture fx;
        ScriptedPrompts prompts;
        auto w = openSearch(0);
        QVERIFY(TestWindow::showActive(*w));
        // The keys must work from the search box and from the grid alike. The first round may have
        // closed the window, so it is shown again before the second.
        for (QWidget* target : {static_cast<QWidget*>(w->txtData()), static_cast<QWidget*>(w->dbSearch())}) {
            if (!w->isVisible())
                QVERIFY(TestWindow::showActive(*w));
            target->setFocus();
            QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(w->isVisible(), !closes);
        }
        // The Close button does the same.
        if (!w->isVisible())
            QVERIFY(TestWindow::showActive(*w));
        w->closeButton()->trigger();
        QVERIFY(!w->isVisible());
        QCOMPARE(prompts.records().size(), 0);
    }

    void aNullCaptionIsLeftOut()
    {
        Fixture fx;
        // This row would make an eighth caption for the transaction search; the count must stay at
        // 7 and the order unchanged.
        fx.db().execute(QStringLiteral("INSERT INTO Search (TableName, \"Column\", DisplayColumn) VALUES ('Trans', 'X', NULL)"));
        ScriptedPrompts prompts;
        auto w = openSearch(1);
        QCOMPARE(w->cboSerchBy()->count(), 7);
        QCOMPARE(w->cboSerchBy()->itemText(0), QStringLiteral("Check No"));
        QCOMPARE(prompts.records().size(), 0); // logged, no box
    }

    // A large book: the rows are read as they come into view, the last one
    // is reached by scrolling and a date heading sorts all of them.
    void largeTransactionListScrollsToItsEndAndSortsByDate()
    {
        Fixture fx;
        // Large enough that the whole list cannot be there when the window first shows, which the
        // check on rows below relies on.
        const int extra = 200000;
        // One recursive statement makes the rows, far quicker than single inserts. The division is
        // in whole numbers, so ten items in a row share a day: items 10 to 19 lie one day before
        // the end of 2024. Only item 200000 falls 20000 days back, so exactly one row has the
        // oldest date.
        fx.db().execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, Details, Debit, Deposit, Status) "
            "SELECT ?, date('2024-12-31', '-' || (i / 10) || ' days'), i, '20', 'Tabitha Brown', 'Item ' || i, "
            "10000, 0, 'C' FROM n"),
                        {extra, fx.tabitha});
        ScriptedPrompts prompts;
        auto w = openSearch(1);
        QVERIFY(TestWindow::showActive(*w));
        FlexGrid& g = *w->dbSearch();
        // The fixture's four transactions and the added ones make 200004. The grid has one row
        // more for its heading.
        const int total = 4 + extra;
        QVERIFY(g.rows() < total + 1);   // the first screen came before the whole list
        // The rest of the list is read while the window is idle.
        EventLoopWait::until([&] { return g.rows() >= total + 1; });
        QCOMPARE(g.rows(), total + 1);

        QTest::keyClick(&g, Qt::Key_End, Qt::ControlModifier);
        // Tried again for a while, since the scrolling may need further events before the row is
        // in view.
        QTRY_VERIFY(g.rowIsVisible(total));
        QCOMPARE(g.textMatrix(total, 0), QString::number(total));
        QCOMPARE(g.textMatrix(total, 5), QStringLiteral("Item %1").arg(extra));
        // Goes back 20000 days from the end of 2024, to 03/30/1970, which is older than the
        // fixture's entry of 2019.
        const QString oldest = QDate(2024, 12, 31).addDays(-extra / 10).toString(QStringLiteral("MM/dd/yyyy"));
        QCOMPARE(g.textMatrix(total, 3), oldest);

        clickCell(g, 0, 3);   // Date: the oldest first
        // Sorting must neither lose nor double a row.
        QCOMPARE(g.rows(), total + 1);
        QCOMPARE(g.textMatrix(1, 3), oldest);
        QCOMPARE(g.textMatrix(1, 5), QStringLiteral("Item %1").arg(extra));
        QCOMPARE(g.textMatrix(1, 0), QString::number(total));   // the row number goes with its row
        // ... and shows whole: the column is as wide as the largest number needs.
        QVERIFY(g.colWidth(0) >= GridColumnWidths::forText(g, QString::number(total)));
        // A lower bound of its own, so the check does not rest on the measuring helper alone.
        QVERIFY(g.colWidth(0) > 300);
        TestWindow::grab(*w, QStringLiteral("frmSearch_longList"));
        QCOMPARE(shownArrow(*w), 0);
        QCOMPARE(prompts.records().size(), 0);
    }

    void aRefusedQueryIsReportedOnce()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        auto w = openSearch(0);
        // With the view gone and the table renamed, a query on either name fails, which gives the
        // window a real database error to report.
        fx.db().execute(QStringLiteral("DROP VIEW IF EXISTS clientdetail1"));
        fx.db().execute(QStringLiteral("ALTER TABLE Client RENAME TO ClientGone"));
        // Queued before the click, as the box opens during it. The text names the routine that
        // failed, here the one behind Show All.
        prompts.expectMsgBoxContaining(QStringLiteral("<fSearch.ShowAll_Click Line Number:10>"), Vb::OK);
        w->cmdShowAll()->click();
        QVERIFY(prompts.verifyDone());
        // The grid keeps what it showed, and the window goes on working.
        QCOMPARE(GridProbe::columnTexts(*w->dbSearch(), 2), (QStringList{"carol White", "Tabitha Brown", "Bob O'Brien"}));
        // Find fails in a routine of its own and is reported under that name. Each failed action
        // gets its one message, so the first error does not silence the second.
        prompts.expectMsgBoxContaining(QStringLiteral("<fSearch.FetchData Line Number:10>"), Vb::OK);
        w->txtData()->setText(QStringLiteral("x"));
        w->cmdFind()->click();
        QVERIFY(prompts.verifyDone());
    }
};

// Supplies main() with the QApplication that the widgets need. The moc file is included below
// because the test class is declared in this source file and not in a header.
QTEST_MAIN(tst_frmSearch)
#include "tst_frmSearch.moc"
