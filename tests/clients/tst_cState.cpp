/*
 * Exercises cState, which adds, edits, looks up and deletes rows of the States table, against a
 * real starting database. Every test builds a Fixture for the shared connection and a
 * ScriptedPrompts that answers message boxes, so an expected box has to be queued before the call
 * that raises it. The saving tests go through an Owner, which plays the part of the screen: cState
 * asks it for permission, then for the field values, and it logs each signal so that the order can
 * be compared. Results are read back with SQL rather than from cState, so what is checked is the
 * stored row.
 */
#include "clients/cState.h"
#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"

#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"
#include "support/TestApp.h"

#include <QtTest>

namespace {

// Used by deleteRecord and aFailingClientLookUpKeepsTheState, which holds a refusal after a failed
// look-up to the same text as an ordinary one.
const QString InUse = QStringLiteral("Can't Delete this state because there is a Client who belongs to this State");

// The starting database (with its states) as the shared connection.
struct Fixture : StartingDatabase {
    qint64 idOf(const QString& code)
    {
        return db().scalar(QStringLiteral("SELECT ID FROM States WHERE StateID = ?"), {code}).toLongLong();
    }
    // The id comes from the connection's last insert, so no other insert may come between the two
    // calls.
    qint64 addState(const QString& code, const QString& name)
    {
        db().execute(QStringLiteral("INSERT INTO States (StateID, StateName) VALUES (?, ?)"), {code, name});
        return db().lastInsertId();
    }
    qint64 count(const QString& sql, const QVariantList& params = {})
    {
        return db().scalar(sql, params).toLongLong();
    }
    // A deleted row gives an empty list, so a comparison with a code and name pair fails cleanly
    // instead of reading fields past the end.
    QStringList row(qint64 id)
    {
        Recordset rs = db().query(QStringLiteral("SELECT StateID, StateName FROM States WHERE ID = ?"), {id});
        return rs.eof() ? QStringList() : QStringList{rs.text(0), rs.text(1)};
    }
    // The state is stored exactly as passed, blanks and case included. The " ny" case of
    // deleteRecord depends on that.
    void addClient(const QString& name, const QString& state, bool active)
    {
        db().execute(QStringLiteral("INSERT INTO Client (FName, State, Active) VALUES (?, ?, ?)"),
                     {name, state, active});
    }
};

// An owner that answers the class's signals as the states editor does, and
// records what it heard.
struct Owner {
    cState st;
    // The answer given to BeforeSaving. False makes SaveData stop and return false.
    bool allow = true;
    QString code;
    QString name;
    // When false the slot leaves StateName as cState handed it over, which shows whether an edit
    // starts from the stored values.
    bool writeName = true;
    QStringList heard;

    // Sender and receiver live in one thread, so each slot runs inside the emit. That is what lets
    // the bool& and Record& parameters carry answers back to cState before it goes on. The slots
    // read the Owner's fields at that moment, so a test may change them right up to SaveData.
    Owner()
    {
        QObject::connect(&st, &cState::BeforeAddNew, &st, [this] { heard << QStringLiteral("BeforeAddNew"); });
        QObject::connect(&st, &cState::RecordFound, &st, [this](const cState::Record& r) {
            heard << QStringLiteral("RecordFound ") + r.StateID + QStringLiteral("|") + r.StateName;
        });
        QObject::connect(&st, &cState::BeforeSaving, &st, [this](bool& SaveRecord) {
            heard << QStringLiteral("BeforeSaving");
            SaveRecord = allow;
        });
        QObject::connect(&st, &cState::FillUpRecordset, &st, [this](cState::Record& r) {
            heard << QStringLiteral("FillUpRecordset");
            r.StateID = code;
            if (writeName)
                r.StateName = name;
        });
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot with a twin ending in _data runs once for every
// row the twin adds.
class tst_cState : public QObject {
    Q_OBJECT
private slots:
    // The starting database already holds states, so the count is compared with the one taken
    // before. " QC " has to come back as "QC", while the blank and the apostrophe inside the name
    // stay.
    void addingStoresOneRowWithCodeAndNameTrimmed()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        const qint64 before = fx.count(QStringLiteral("SELECT COUNT(*) FROM States"));
        Owner o;
        QCOMPARE(o.st.EditMode(), 0);
        o.st.Addnew();
        QCOMPARE(o.st.EditMode(), 1);
        o.code = QStringLiteral(" QC ");
        o.name = QStringLiteral(" Qu\u00e9bec d'Or ");
        QVERIFY(o.st.SaveData());
        // Permission is asked before the values are, and an add sends no RecordFound.
        QCOMPARE(o.heard, (QStringList{"BeforeAddNew", "BeforeSaving", "FillUpRecordset"}));
        QCOMPARE(fx.count(QStringLiteral("SELECT COUNT(*) FROM States")), before + 1);
        QCOMPARE(fx.row(fx.idOf(QStringLiteral("QC"))), (QStringList{"QC", "Qu\u00e9bec d'Or"}));
        // A saved add leaves the object in add mode, not back at 0.
        QCOMPARE(o.st.EditMode(), 1);
    }

    void aRefusedSaveWritesNothing()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        const qint64 before = fx.count(QStringLiteral("SELECT COUNT(*) FROM States"));
        Owner o;
        o.st.Addnew();
        o.allow = false;
        o.code = QStringLiteral("ZZ");
        QVERIFY(!o.st.SaveData());
        // FillUpRecordset is missing from the log: a refusal ends the save before the owner is
        // asked for any value.
        QCOMPARE(o.heard, (QStringList{"BeforeAddNew", "BeforeSaving"}));
        QCOMPARE(fx.count(QStringLiteral("SELECT COUNT(*) FROM States")), before);
    }

    // setEditMode loads the row, reports it through RecordFound and goes to mode 2. The owner then
    // writes the code but not the name, so "Old Name" can survive only if the record handed over
    // was filled from the stored row.
    void editingKeepsTheIdAndChangesOnlyWhatTheOwnerWrites()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        const qint64 id = fx.addState(QStringLiteral("XO"), QStringLiteral("Old Name"));
        Owner o;
        o.st.setEditMode(id);
        QCOMPARE(o.st.EditMode(), 2);
        QCOMPARE(o.st.Key(), id);
        QCOMPARE(o.heard, QStringList{"RecordFound XO|Old Name"});
        o.code = QStringLiteral("XN");
        o.writeName = false;
        QVERIFY(o.st.SaveData());
        QCOMPARE(fx.row(id), (QStringList{"XN", "Old Name"}));
        // One row under either code shows that XO was updated in place and no second row was
        // inserted for XN.
        QCOMPARE(fx.count(QStringLiteral("SELECT COUNT(*) FROM States WHERE StateID IN ('XO', 'XN')")), 1);
    }

    // The line column is the number expected inside the error text: 20 where there is no row to
    // write to, 40 where a value is too long for its column.
    void savingWithNothingToSaveAnswersFalse_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("line");
        QTest::newRow("fresh instance") << "fresh" << 20;
        QTest::newRow("id without a row") << "missing" << 20;
        QTest::newRow("row deleted while editing") << "deleted" << 20;
        QTest::newRow("code longer than the column") << "long" << 40;
        QTest::newRow("name longer than the column") << "longName" << 40;
    }
    // Each case brings cState to a point where SaveData has to fail, then checks three things: it
    // answers false, it raises exactly the scripted box, and the table keeps its row count.
    void savingWithNothingToSaveAnswersFalse()
    {
        QFETCH(QString, how);
        QFETCH(int, line);
        Fixture fx;
        ScriptedPrompts prompts;
        const qint64 id = fx.addState(QStringLiteral("XO"), QStringLiteral("Old Name"));
        Owner o;
        o.code = QStringLiteral("XN");
        o.name = QStringLiteral("New Name");
        if (how == QLatin1String("missing")) {
            o.st.setEditMode(999999);
            // An id with no row puts the mode at 0, and the owner hears no RecordFound.
            QCOMPARE(o.st.EditMode(), 0);
            QVERIFY(o.heard.isEmpty());
        } else if (how == QLatin1String("deleted")) {
            // The row is loaded first and deleted afterwards, so cState still holds an edit for an
            // id that is gone.
            o.st.setEditMode(id);
            fx.db().execute(QStringLiteral("DELETE FROM States WHERE ID = ?"), {id});
        } else if (how == QLatin1String("long")) {
            o.st.Addnew();
            o.code = QString(51, u'A');
        } else if (how == QLatin1String("longName")) {
            o.st.setEditMode(id);
            o.name = QString(101, u'n');
        }
        // Counted after the set-up, so that the "deleted" case compares with a table that has
        // already lost its row.
        const qint64 before = fx.count(QStringLiteral("SELECT COUNT(*) FROM States"));
        prompts.expectMsgBoxContaining(QStringLiteral("<cState.SaveData Error Line:%1>").arg(line), Vb::OK);
        QVERIFY(!o.st.SaveData());
        QVERIFY(prompts.verifyDone());
        QCOMPARE(fx.count(QStringLiteral("SELECT COUNT(*) FROM States")), before);
        // The new code XN would have fitted, yet it must not be stored either: the row changes as
        // a whole or not at all.
        if (how == QLatin1String("longName"))
            QCOMPARE(fx.row(id), (QStringList{"XO", "Old Name"}));
    }

    // In the field column 0 stands for StateID and 1 for StateName. The rows pair matches that
    // ignore case and outer blanks with near misses, such as a name looked for among the codes.
    void checkStateExists_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("exceptOwnRow");
        QTest::addColumn<bool>("expected");
        QTest::newRow("same code") << "NY" << 0 << false << true;
        QTest::newRow("code in lower case") << "ny" << 0 << false << true;
        QTest::newRow("code with blanks") << "  ny " << 0 << false << true;
        QTest::newRow("unknown code") << "QQ" << 0 << false << false;
        QTest::newRow("own row left out") << "ny" << 0 << true << false;
        QTest::newRow("name with a quote") << "o'brien land" << 1 << false << true;
        QTest::newRow("name is no code") << "O'Brien Land" << 0 << false << false;
        QTest::newRow("own name left out") << "O'Brien Land" << 1 << true << false;
        QTest::newRow("quote alone") << "'" << 0 << false << false;
        QTest::newRow("empty") << "" << 0 << false << false;
    }
    void checkStateExists()
    {
        QFETCH(QString, value);
        QFETCH(int, field);
        QFETCH(bool, exceptOwnRow);
        QFETCH(bool, expected);
        Fixture fx;
        ScriptedPrompts prompts;
        // Gives NY a name with an apostrophe, so the name cases only pass if the look-up copes
        // with a quote inside the value.
        fx.db().execute(QStringLiteral("UPDATE States SET StateName = ? WHERE StateID = 'NY'"),
                        {QStringLiteral("O'Brien Land")});
        cState st;
        // An except id of 0 leaves no row out. With NY's own id the same value "ny" is no longer
        // found, which is how an edited state avoids clashing with itself.
        const qint64 except = exceptOwnRow ? fx.idOf(QStringLiteral("NY")) : 0;
        QCOMPARE(st.CheckStateExists(value, field == 1 ? cState::Field::StateName : cState::Field::StateID, except),
                 expected);
        QCOMPARE(prompts.records().size(), 0);
    }

    // Any client holding the state blocks the delete, archived ones too, and " ny" counts as NY. A
    // client of NJ does not stand in the way.
    void deleteRecord_data()
    {
        QTest::addColumn<QString>("clientState");
        QTest::addColumn<bool>("clientActive");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("no client") << QString() << true << true;
        QTest::newRow("active client") << "NY" << true << false;
        QTest::newRow("archived client") << "NY" << false << false;
        QTest::newRow("client in lower case with blanks") << " ny" << false << false;
        QTest::newRow("client of another state") << "NJ" << true << true;
    }
    void deleteRecord()
    {
        QFETCH(QString, clientState);
        QFETCH(bool, clientActive);
        QFETCH(bool, deleted);
        Fixture fx;
        ScriptedPrompts prompts;
        // A null string means no client is added. The test is for null, not for empty, so an empty
        // state could still be given as a case of its own.
        if (!clientState.isNull())
            fx.addClient(QStringLiteral("Pat O'Brien"), clientState, clientActive);
        const qint64 id = fx.idOf(QStringLiteral("NY"));
        QVERIFY(id > 0);
        if (!deleted)
            prompts.expectMsgBox(InUse, Vb::OKOnly | Vb::Exclamation, Vb::OK);
        cState st;
        QCOMPARE(st.DeleteRecord(id), deleted);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(fx.count(QStringLiteral("SELECT COUNT(*) FROM States WHERE ID = ?"), {id}), deleted ? 0 : 1);
    }

    // An unknown id answers false without a message, unlike a state that is in use.
    void deletingAnUnknownIdDoesNothing()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        const qint64 before = fx.count(QStringLiteral("SELECT COUNT(*) FROM States"));
        cState st;
        QVERIFY(!st.DeleteRecord(999999));
        QCOMPARE(fx.count(QStringLiteral("SELECT COUNT(*) FROM States")), before);
        QCOMPARE(prompts.records().size(), 0);
    }

    // If the clients can't be read, DeleteRecord treats the state as in use: the error box comes
    // first, then the usual refusal, and the row stays. Deleting on a failed look-up could leave
    // clients pointing at a state that is gone.
    void aFailingClientLookUpKeepsTheState()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        const qint64 id = fx.idOf(QStringLiteral("NY"));
        // The view and the table name both go, so a look-up through either of them fails.
        fx.db().execute(QStringLiteral("DROP VIEW IF EXISTS clientdetail1"));
        fx.db().execute(QStringLiteral("ALTER TABLE Client RENAME TO ClientGone"));
        prompts.expectMsgBoxContaining(QStringLiteral("<cState.DeleteRecord>Parameters - ID = %1Erorr Line:20").arg(id),
                                       Vb::OK);
        prompts.expectMsgBox(InUse, Vb::OKOnly | Vb::Exclamation, Vb::OK);
        cState st;
        QVERIFY(!st.DeleteRecord(id));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(fx.count(QStringLiteral("SELECT COUNT(*) FROM States WHERE ID = ?"), {id}), 1);
    }
};

// The include below has to stay: the class with Q_OBJECT is declared in this .cpp, so its
// generated code must be compiled here too.
QTEST_MAIN(tst_cState)
#include "tst_cState.moc"
