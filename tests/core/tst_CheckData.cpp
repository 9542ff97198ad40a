/*
 * Tests two functions of Module1: StoreCheckData, which fills the global CheckData record and
 * spells out the amount, and GetClientData, which builds memo text from client and check rows
 * according to a mode number. GetClientData is given nothing but keys and a mode, so openFresh has
 * to open the shared database and the rows have to be inserted before it is called.
 * ScriptedPrompts is present in each test, so message boxes are accounted for.
 */
#include <QtTest>

#include <memory>

#include "core/AppReferences.h"
#include "core/CheckData.h"
#include "core/DatabaseSchema.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "support/ScriptedPrompts.h"
#include "support/LoggedTestApp.h"
#include "support/StartingDatabase.h"
#include "support/TestApp.h"

namespace {

// The parse result is dereferenced unchecked, so pass only text that is a valid amount.
Currency money(const char* text)
{
    return *Currency::parse(QString::fromLatin1(text));
}

// A client row: name, file number, three address lines, city, state, zip.
// "<null>" stands for a Null field.
using ClientFields = QStringList;

// The marker lets a plain string list carry Null, which has to stay distinct from an empty string:
// both occur in the address rows below.
QVariant field(const QString& v)
{
    return v == QLatin1String("<null>") ? QVariant() : QVariant(v);
}

} // namespace

class tst_CheckData : public QObject {
    Q_OBJECT

    std::unique_ptr<LoggedTestApp> m_app;

    // Needs the LoggedTestApp made in init, which supplies the path for the database file.
    Database& openFresh()
    {
        const QString path = m_app->file(QStringLiteral("Quorvale.mdb"));
        return StartingDatabase::openShared(path);
    }

    // Reads positions 0 to 7 of the list without a check, so a client must have all eight fields
    // in the order given above.
    qint64 addClient(Database& db, const ClientFields& f)
    {
        db.execute(QStringLiteral("INSERT INTO Client (FName, FileNo, AddressLine1, AddressLine2, AddressLine3, City, "
                                  "State, ZipCode, Active, Cleared) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ' ')"),
                   {field(f[0]), field(f[1]), field(f[2]), field(f[3]), field(f[4]), field(f[5]), field(f[6]),
                    field(f[7])});
        return db.lastInsertId();
    }

    qint64 addCheck(Database& db, qint64 clientId, const QVariant& details)
    {
        // Only the client and the details vary, as the memo tests depend on nothing else in the
        // row. The debit is bound as a Currency, not as a floating-point number.
        db.execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, PayTo, Details, Debit, Status) "
                                  "VALUES (?, '2024-03-15', '1001', 'Court Clerk', ?, ?, 'NC')"),
                   {clientId, details, QVariant::fromValue(money("125.00"))});
        return db.lastInsertId();
    }

private slots:
    // QtTest calls this before each test function and each data row. CheckData is global, so
    // without the reset a test could pass on values left by the one before.
    void init()
    {
        m_app = std::make_unique<LoggedTestApp>();
        Module1::CheckData = CheckData();
    }

    void cleanup() { m_app.reset(); }

    // --- StoreCheckData --------------------------------------------------------

    void storeCheckData_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("valid");
        QTest::newRow("1234.5") << "1234.5" << "One Thousand Two Hundred Thirty-Four And 50/100" << true;
        QTest::newRow("100") << "100" << "One Hundred And 00/100" << true;
        // An amount below one still gets a word for its whole part, and the cents are padded to
        // two digits: 0.5 reads 50/100, and 2000001.01 reads 01/100.
        QTest::newRow("0.5") << "0.5" << "Zero And 50/100" << true;
        QTest::newRow("ninety-nine cents") << "99.99" << "Ninety-Nine And 99/100" << true;
        QTest::newRow("millions") << "2000001.01" << "Two Million One And 01/100" << true;
        // For an amount that cannot be spelled, the error text takes the place of the words and
        // the cents stay empty, which leaves "And /100". More than two decimals count as invalid,
        // not as something to round.
        QTest::newRow("negative") << "-5" << "Invalid Dollar Amount. And /100" << false;
        QTest::newRow("three decimals") << "12.345" << "Invalid Dollar Amount. And /100" << false;
    }

    void storeCheckData()
    {
        QFETCH(QString, amount);
        QFETCH(QString, words);
        QFETCH(bool, valid);
        ScriptedPrompts prompts; // nothing may show
        // Filled beforehand so that the empty memo at the end proves an overwrite and not just a
        // fresh record.
        Module1::CheckData.Memo = QStringLiteral("memo of the last check");

        const Currency value = *Currency::parse(amount);
        QCOMPARE(Module1::StoreCheckData(QStringLiteral("1001"), QDate(2024, 3, 15), QStringLiteral("O'Brien"), value,
                                         QString()),
                 valid);

        // These hold for the invalid rows as well: the record is filled even when the function
        // returns false, so callers have to look at the result and not at whether the fields are
        // set.
        QCOMPARE(Module1::CheckData.ChkNo, QStringLiteral("1001"));
        QCOMPARE(Module1::CheckData.ChkDate, QDate(2024, 3, 15));
        QCOMPARE(Module1::CheckData.OrderOf, QStringLiteral("O'Brien"));
        QCOMPARE(Module1::CheckData.Amount, value);
        QCOMPARE(Module1::CheckData.AmountInWords, words);
        QCOMPARE(Module1::CheckData.Memo, QString()); // every hand-off overwrites the memo
    }

    void storeCheckDataKeepsTheLargestAmountExact()
    {
        ScriptedPrompts prompts;
        // Currency counts in ten-thousandths, so these units are the highest whole-cent amount a
        // signed 64-bit integer can hold. A double has steps of 0.125 at this size and could not
        // keep the 58 cents.
        const Currency largest = Currency::fromUnits(9223372036854775800LL); // 922,337,203,685,477.58
        QVERIFY(Module1::StoreCheckData(QStringLiteral("1"), QDate(2024, 1, 1), QStringLiteral("x"), largest, QString()));
        QCOMPARE(Module1::CheckData.Amount, largest);
        QVERIFY(Module1::CheckData.AmountInWords.endsWith(QStringLiteral("Seventy-Seven And 58/100")));
        QVERIFY(Module1::CheckData.AmountInWords.startsWith(QStringLiteral("Nine Hundred Twenty-Two Trillion")));
    }

    // --- GetClientData ---------------------------------------------------------

    void clientMemo_data()
    {
        QTest::addColumn<ClientFields>("client");
        QTest::addColumn<QVariant>("details");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");

        // The third address line is a single blank and counts as absent, so the mode 1 memo goes
        // from Suite 4 straight to the city.
        const ClientFields full{"Mary O'Brien", "F-17", "12 Elm St", "Suite 4", " ", "Springfield", "IL", "62701"};
        QTest::newRow("0 blank") << full << QVariant("Retainer") << 0 << "";
        QTest::newRow("1 full") << full << QVariant("Retainer") << 1
                                << "Mary O'Brien\r\n12 Elm St\r\nSuite 4\r\nSpringfield IL 62701";
        // The line break after the name is there even when no address follows; Null fields in the
        // next row give the same text as blank ones.
        QTest::newRow("1 nothing but the name")
            << ClientFields{"Mary", "F-1", " ", " ", " ", " ", "", ""} << QVariant() << 1 << "Mary\r\n";
        QTest::newRow("1 Null address")
            << ClientFields{"Mary", "F-1", "<null>", "<null>", "<null>", "<null>", "<null>", "<null>"} << QVariant() << 1
            << "Mary\r\n";
        // A blank city or state drops out together with its separating blank: "NY 10001" and
        // "Albany 12207" have no gap in front or doubled in the middle.
        QTest::newRow("1 blank city") << ClientFields{"Mary", "F-1", "1 Main", " ", " ", " ", "NY", "10001"} << QVariant()
                                      << 1 << "Mary\r\n1 Main\r\nNY 10001";
        QTest::newRow("1 blank state") << ClientFields{"Mary", "F-1", "1 Main", " ", " ", "Albany", "", "12207"}
                                       << QVariant() << 1 << "Mary\r\n1 Main\r\nAlbany 12207";
        // The blank after the state does not depend on the zip, so it remains at the end of the
        // text.
        QTest::newRow("1 blank zip") << ClientFields{"Mary", "F-1", "1 Main", " ", " ", "Albany", "NY", ""} << QVariant()
                                     << 1 << "Mary\r\n1 Main\r\nAlbany NY ";
        // Blanks decide whether a line is skipped, but a line that is kept is not trimmed.
        QTest::newRow("1 line kept as stored")
            << ClientFields{"Mary", "F-1", "  7 Oak Ave ", " ", " ", " ", "", ""} << QVariant() << 1
            << "Mary\r\n  7 Oak Ave \r\n";
        QTest::newRow("2 name and file") << full << QVariant() << 2 << "Mary O'Brien\r\nFile #: F-17";
        QTest::newRow("2 empty file number") << ClientFields{"Mary", "", " ", " ", " ", " ", "", ""} << QVariant() << 2
                                             << "Mary\r\nFile #: ";
        // A Null name counts as empty text, and its line break stays, so the file number is still
        // on the second line.
        QTest::newRow("2 Null name") << ClientFields{"<null>", "F-9", " ", " ", " ", " ", "", ""} << QVariant() << 2
                                     << "\r\nFile #: F-9";
        QTest::newRow("3 details") << full << QVariant("Filing fee") << 3 << "Filing fee\r\n";
        // Null details are no error; they leave just the line break. A missing check row is
        // different, see missingTransactionIsReportedInModeThree.
        QTest::newRow("3 no details") << full << QVariant() << 3 << "\r\n";
        QTest::newRow("other mode") << full << QVariant("Filing fee") << 4 << "";
        QTest::newRow("negative mode") << full << QVariant("Filing fee") << -1 << "";
    }

    void clientMemo()
    {
        QFETCH(ClientFields, client);
        QFETCH(QVariant, details);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        ScriptedPrompts prompts;
        Database& db = openFresh();
        const qint64 clientId = addClient(db, client);
        const qint64 transId = addCheck(db, clientId, details);

        // No prompt is queued, as none of these rows, unknown modes included, is meant to raise a
        // message.
        QCOMPARE(Module1::GetClientData(clientId, transId, mode), expected);
    }

    void noClientRowGivesEmptyTextInEveryMode()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        const qint64 clientId = addClient(db, {"Mary", "F-1", " ", " ", " ", " ", "", ""});
        const qint64 transId = addCheck(db, clientId, QVariant("Filing fee"));
        // The check itself exists and has details, yet mode 3 gives nothing either: without the
        // client row the function stops quietly, with no message expected.
        for (int mode = 0; mode <= 3; ++mode)
            QCOMPARE(Module1::GetClientData(clientId + 100, transId, mode), QString());
    }

    void missingTransactionIsReportedInModeThree()
    {
        ScriptedPrompts prompts;
        Database& db = openFresh();
        const qint64 clientId = addClient(db, {"Mary", "F-1", " ", " ", " ", " ", "", ""});
        // Modes that do not read the transaction do not miss it.
        QCOMPARE(Module1::GetClientData(clientId, 999, 2), QStringLiteral("Mary\r\nFile #: F-1"));

        // Mode 3 reads the check row, so here its absence is an error: a critical box is shown and
        // the function still returns, with empty text.
        prompts.expectMsgBoxContaining(QStringLiteral("<Module1.GetClientData Error Line:130>"), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);
        QCOMPARE(Module1::GetClientData(clientId, 999, 3), QString());
        QVERIFY(prompts.verifyDone());
    }
};

QTEST_MAIN(tst_CheckData)
#include "tst_CheckData.moc"
