/*
 * Checks how saving a check or a deposit is held to the client's balance and to the range of an
 * amount. Most tests seed rows straight into a temporary database, script the expected message
 * boxes, drive a real dialog up to Save, and then compare the signal, the dialog's visibility and
 * the stored rows. Two tests bring in a second connection to change the balance during a save, and
 * the last two call the rule directly. The setting BalanceExceed picks between a warning the user
 * may override (0) and a refusal (any other value).
 */
#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>

#include "TransactionFixture.h"
#include "clients/frmClientMaster.h"
#include "core/BalanceRule.h"
#include "core/DatabaseSchema.h"
#include "platform/DatePicker.h"
#include "platform/MsgBoxStyle.h"
#include "platform/PromptBackend.h"
#include "platform/Prompts.h"
#include "reports/ClientSummaryReport.h"
#include "reports/ReportText.h"
#include "support/BeforeFirstBox.h"
#include "support/ScriptedPrompts.h"
#include "transactions/frmCheck.h"
#include "transactions/frmDeposit.h"

#include <chrono>
#include <future>
#include <thread>

namespace {

// %1 takes the balance as the box shows it, such as $500.00 or $-20.00. The tests script the
// entire text, line breaks included, so a change of wording in the rule has to be made here too.
const QString Warning = QStringLiteral(
    "ALERT...\r\n\r\nBalance for this Client is %1\r\n"
    "Balance for this Client is not enough to write this Check, Do you want to Continue?");
// Expected whenever BalanceExceed is not 0. It offers no choice, so the entry stays unsaved.
const QString Refusal = QStringLiteral(
    "Balance for this Client is %1\r\nCan't write Check more than the Balance for this Client");
// A deposit that lowers the balance: the same boxes, speaking of the deposit.
const QString DepositWarning =
    QStringLiteral("ALERT...\r\n\r\nBalance for this Client is %1\r\n"
                   "Balance for this Client is not enough for this Deposit, Do you want to Continue?");
const QString DepositRefusal = QStringLiteral(
    "Balance for this Client is %1\r\nCan't save a Deposit that takes more than the Balance for this Client");

// The number, payee and details are the same for each row, so the amount is the one thing that
// decides the outcome. The boxes are set directly, without focus moving through them.
void fillCheck(frmCheck& dlg, const QString& amount)
{
    TransactionFixture::fillCheck(dlg, QStringLiteral("2001"), amount, QStringLiteral("Court Clerk"),
                                  QStringLiteral("Filing fee"));
}

// Types an amount into the deposit dialog's amount box, over what it holds,
// and the details, as a user does.
void typeDeposit(frmDeposit& dlg, const QString& amount)
{
    QLineEdit* box = dlg.txtAmount();
    box->setFocus();
    // Selecting first makes the keys replace a loaded amount. Without it, an edit of 100.00 could
    // end up with the new digits added to the old ones.
    box->selectAll();
    QTest::keyClicks(box, amount);
    // Taking the focus away means the amount box is left before Save, as it would be when a user
    // moves on to the next box.
    dlg.txtDetails()->setFocus();
    QTest::keyClicks(dlg.txtDetails(), QStringLiteral("Correction"));
}

// The boxes a deposit saved under the rule shows: the refusal offers OK
// only; the warning is answered as the row says.
void expectDepositBox(ScriptedPrompts& prompts, int balanceExceed, const QString& balance, int answer)
{
    // The answer given by the caller counts for the warning alone. Rows run under both settings
    // can therefore pass No, and a refusal is still answered with OK.
    if (balanceExceed != 0)
        prompts.expectMsgBox(DepositRefusal.arg(balance), Vb::OKOnly | Vb::Critical, Vb::OK);
    else
        prompts.expectMsgBox(DepositWarning.arg(balance), Vb::YesNo | Vb::Question | Vb::DefaultButton1, answer);
}

} // namespace

// Each test function creates its own TransactionFixture before any prompts or dialogs. Locals are
// destroyed in reverse order, so the dialogs are gone before the fixture closes the shared
// connection and resets the settings they use.
class tst_BalanceRule : public QObject {
    Q_OBJECT

private slots:
    // A new check against a client's balance, under both settings.
    void newCheck_data()
    {
        // 0 asks and lets the user go on; 1 refuses. The row with 2 pins down that every other
        // value need not be listed to be treated as a refusal.
        QTest::addColumn<int>("balanceExceed");
        QTest::addColumn<QStringList>("deposits");  // each "amount" or "amount:C" for a cleared row
        // Same form as the deposits. These rows go straight into the table, past the rule, which
        // is how a row can start with an overdrawn client.
        QTest::addColumn<QStringList>("checks");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("boxText");       // empty: no box
        // The style and the answer are not read when boxText is empty, so the silent rows carry 0
        // in both.
        QTest::addColumn<int>("boxStyle");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");

        const int warnStyle = Vb::YesNo | Vb::Question | Vb::DefaultButton1;
        const int refuseStyle = Vb::OKOnly | Vb::Critical;
        const QStringList none;

        // The limit is inclusive: a check of 500.00 against 500.00 leaves exactly zero and must
        // raise no box under either setting.
        QTest::newRow("exact balance passes silently, warn")
            << 0 << QStringList{"500.00"} << none << "500.00" << "" << 0 << 0 << true;
        QTest::newRow("exact balance passes silently, refuse")
            << 1 << QStringList{"500.00"} << none << "500" << "" << 0 << 0 << true;
        // 500.01 is one cent more than 500.00, the smallest excess. The box shows the balance
        // before the check, not the missing cent.
        QTest::newRow("a cent over: warning, Yes writes")
            << 0 << QStringList{"500.00"} << none << "500.01" << Warning.arg("$500.00") << warnStyle << int(Vb::Yes)
            << true;
        QTest::newRow("a cent over: warning, No writes nothing")
            << 0 << QStringList{"500.00"} << none << "500.01" << Warning.arg("$500.00") << warnStyle << int(Vb::No)
            << false;
        QTest::newRow("a cent over: refused")
            << 1 << QStringList{"500.00"} << none << "500.01" << Refusal.arg("$500.00") << refuseStyle << int(Vb::OK)
            << false;
        QTest::newRow("any other setting refuses too")
            << 2 << QStringList{"500.00"} << none << "500.01" << Refusal.arg("$500.00") << refuseStyle << int(Vb::OK)
            << false;
        // With nothing to add up, the balance has to come out as zero and not as a failed read, so
        // even 0.01 is too much and the box says $0.00.
        QTest::newRow("no transactions: balance 0.00")
            << 0 << none << none << "0.01" << Warning.arg("$0.00") << warnStyle << int(Vb::No) << false;
        // 30.00 - 50.00 = -20.00, so any new check is over the balance. The sign is expected
        // between the symbol and the digits.
        QTest::newRow("overdrawn client: the minus after the symbol, warn")
            << 0 << QStringList{"30.00"} << QStringList{"50.00"} << "0.01" << Warning.arg("$-20.00") << warnStyle
            << int(Vb::Yes) << true;
        QTest::newRow("overdrawn client: refused")
            << 1 << QStringList{"30.00"} << QStringList{"50.00"} << "10.00" << Refusal.arg("$-20.00") << refuseStyle
            << int(Vb::OK) << false;
        // 100.00 + 20.50 - 0.25 = 120.25, exactly the amount typed. If cleared deposits were left
        // out, the balance would be too small and the check would be refused.
        QTest::newRow("cleared and not cleared rows count alike")
            << 1 << QStringList{"100.00:C", "20.50"} << QStringList{"0.25:C"} << "120.25" << "" << 0 << 0 << true;
        // The amount is typed with a group separator and must still be read as 1234.51, one cent
        // over, while the balance in the box has none.
        QTest::newRow("balance shown with cents, no grouping")
            << 1 << QStringList{"1234.5"} << none << "1,234.51" << Refusal.arg("$1234.50") << refuseStyle
            << int(Vb::OK) << false;
        // The three deposits make exactly 100,000,000.00. A sum kept in binary floating point
        // could fall a fraction short, and this setting would then refuse the check.
        QTest::newRow("exact to the cent on large sums")
            << 1 << QStringList{"0.10", "0.20", "99999999.70"} << none << "100,000,000.00" << "" << 0 << 0 << true;
    }

    void newCheck()
    {
        QFETCH(int, balanceExceed);
        QFETCH(QStringList, deposits);
        QFETCH(QStringList, checks);
        QFETCH(QString, amount);
        QFETCH(QString, boxText);
        QFETCH(int, boxStyle);
        QFETCH(int, answer);
        QFETCH(bool, written);

        TransactionFixture fx;
        // Set after the fixture is built, because its constructor puts the options back to their
        // defaults.
        Module1::Options.BalanceExceed = balanceExceed;
        const qint64 client = fx.addPat();
        for (const QString& d : deposits) {
            // "100.00:C" splits into the amount and the status C; "20.50" gives a single part and
            // falls back to NC.
            const QStringList parts = d.split(u':');
            fx.addDeposit(client, parts.at(0), parts.size() > 1 ? parts.at(1) : QStringLiteral("NC"));
        }
        for (const QString& c : checks) {
            const QStringList parts = c.split(u':');
            fx.addCheck(client, parts.at(0), parts.size() > 1 ? parts.at(1) : QStringLiteral("NC"));
        }
        // Counted after the seeding, so the later comparison sees just what the dialog added.
        const qint64 rowsBefore = fx.count(QStringLiteral("SELECT count(*) FROM Trans"));

        ScriptedPrompts prompts;
        // The box opens inside the trigger() call below, so its answer has to be scripted before
        // Save is pressed.
        if (!boxText.isEmpty())
            prompts.expectMsgBox(boxText, boxStyle, answer).withTitle(QStringLiteral("Quorvale"));

        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, client));
        fillCheck(dlg, amount);
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        dlg.button(QStringLiteral("Save"))->trigger();

        QVERIFY(prompts.verifyDone());
        // A stored check announces itself once, closes the dialog and adds one row. A refused or
        // declined one does none of these, which leaves the dialog open with the typed entry.
        QCOMPARE(saved.count(), written ? 1 : 0);
        QCOMPARE(dlg.isVisible(), !written);
        QCOMPARE(fx.count(QStringLiteral("SELECT count(*) FROM Trans")), rowsBefore + (written ? 1 : 0));
        if (written) {
            // After a save TransID() gives the ID of the new row, so the check is looked up by it
            // instead of by its contents.
            Recordset rs = fx.db().query(QStringLiteral("SELECT * FROM Trans WHERE TransID = ?"), {qint64(dlg.TransID())});
            QVERIFY(!rs.eof());
            QCOMPARE(rs.currency("Debit"), *Currency::parseRounded(amount, 2));
            QCOMPARE(rs.text("Status"), QStringLiteral("NC"));
            // The first argument of the signal is the client's ID, not the ID of the check.
            QCOMPARE(saved.at(0).at(0).value<long>(), long(client));
        }
    }

    // Editing a check: measured against the balance plus what the check
    // already takes out of it.
    void editedCheck_data()
    {
        // In these rows `stored` is the check as it stands in the table and `amount` is what is
        // typed over it.
        QTest::addColumn<int>("balanceExceed");
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<bool>("written");

        // Deposit 100, check 80: the stored balance is 20, the check may
        // take up to 100.
        QTest::newRow("unchanged") << 1 << "100.00" << "80.00" << "80.00" << "" << true;
        // The check's own 80.00 is given back before measuring: 20.00 + 80.00 = 100.00, so 100.00
        // just fits. Without that step, even saving it unchanged would be refused.
        QTest::newRow("raised to the whole balance") << 1 << "100.00" << "80.00" << "100.00" << "" << true;
        // The limit is 100.00, yet the box names $20.00, the balance as stored with the old check
        // still taken out.
        QTest::newRow("raised a cent beyond: refused, stored balance shown")
            << 1 << "100.00" << "80.00" << "100.01" << Refusal.arg("$20.00") << false;
        QTest::newRow("raised a cent beyond: warned")
            << 0 << "100.00" << "80.00" << "100.01" << Warning.arg("$20.00") << false;
        // Deposit 50, check 80 written after a warning: overdrawn by 30.
        QTest::newRow("overdrawn, unchanged: passes") << 1 << "50.00" << "80.00" << "80.00" << "" << true;
        // Giving 80.00 back to -30.00 leaves 50.00, and 60.00 is still more than that. It passes
        // because an edit that does not raise the check is accepted even when the client stays
        // overdrawn.
        QTest::newRow("overdrawn, lowered: passes") << 1 << "50.00" << "80.00" << "60.00" << "" << true;
        // One cent more than the stored 80.00 makes the overdraft worse, so the rule applies again
        // and shows 50.00 - 80.00 = -30.00.
        QTest::newRow("overdrawn, raised: refused") << 1 << "50.00" << "80.00" << "80.01" << Refusal.arg("$-30.00")
                                                    << false;
    }

    void editedCheck()
    {
        QFETCH(int, balanceExceed);
        QFETCH(QString, deposit);
        QFETCH(QString, stored);
        QFETCH(QString, amount);
        QFETCH(QString, boxText);
        QFETCH(bool, written);

        TransactionFixture fx;
        Module1::Options.BalanceExceed = balanceExceed;
        const qint64 client = fx.addClient(QStringLiteral("Lee, Ann"), QStringLiteral("F-7"));
        fx.addDeposit(client, deposit);
        // Stored as cleared, so that the status comparison at the end would notice an edit that
        // put it back to NC.
        const qint64 check = fx.addCheck(client, stored, QStringLiteral("C"));

        ScriptedPrompts prompts;
        // The refusal offers OK only; the warning is answered No.
        if (!boxText.isEmpty()) {
            if (balanceExceed != 0)
                prompts.expectMsgBox(boxText, Vb::OKOnly | Vb::Critical, Vb::OK);
            else
                prompts.expectMsgBox(boxText, Vb::YesNo | Vb::Question | Vb::DefaultButton1, Vb::No);
        }

        frmCheck dlg;
        // Loads the stored check into the boxes. Just the amount is replaced afterwards, so the
        // other fields are saved as they were read.
        dlg.EditRecord(long(check), long(client));
        QCOMPARE(dlg.txtAmount()->text(), AmountTextOf(stored));
        QVERIFY(TransactionFixture::showActive(dlg));
        dlg.txtAmount()->setText(amount);
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        dlg.tblClient_ButtonClick(QStringLiteral("SAVE"));

        QVERIFY(prompts.verifyDone());
        QCOMPARE(saved.count(), written ? 1 : 0);
        Recordset rs = fx.db().query(QStringLiteral("SELECT Debit, Status FROM Trans WHERE TransID = ?"), {check});
        QCOMPARE(rs.currency("Debit"), *Currency::parse(written ? amount : stored));
        QCOMPARE(rs.text("Status"), QStringLiteral("C")); // an edit keeps the status
        // The deposit and the check: an edit must update its row in place and not insert another.
        QCOMPARE(fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(2));
    }

    // A deposit may be negative (a correction); one that lowers the balance
    // is measured as a check of that amount, and the box says deposit.
    void newDeposit_data()
    {
        QTest::addColumn<int>("balanceExceed");
        QTest::addColumn<QString>("held");    // the client's balance before
        QTest::addColumn<QString>("amount");  // typed
        QTest::addColumn<QString>("balance"); // shown in the box; empty: no box
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");

        // The outcome of these rows is the same under both settings, so each is run twice. The
        // suffix keeps the row names distinct.
        for (int setting : {0, 1}) {
            const QByteArray s = setting ? " (refuse)" : " (warn)";
            QTest::newRow("positive deposit, no balance" + s) << setting << "" << "25.00" << "" << 0 << true;
            QTest::newRow("negative within the balance" + s) << setting << "100.00" << "-40.00" << "" << 0 << true;
            // 100.00 - 100 = 0.00: as with a check, a correction may use up the whole balance
            // without a box.
            QTest::newRow("negative to exactly nothing" + s) << setting << "100.00" << "-100" << "" << 0 << true;
            // One cent beyond: 100.00 - 100.01 = -0.01. The No answers the warning, the refusal
            // gets its OK, and nothing is stored either way.
            QTest::newRow("negative a cent beyond" + s)
                << setting << "100.00" << "-100.01" << "$100.00" << int(Vb::No) << false;
            QTest::newRow("negative on a client with nothing" + s)
                << setting << "" << "-5" << "$0.00" << int(Vb::No) << false;
        }
        // Run with the warning alone, since a refusal cannot be answered Yes. The client ends at
        // 100.00 - 150.00 = -50.00.
        QTest::newRow("negative beyond, warning answered Yes")
            << 0 << "100.00" << "-150.00" << "$100.00" << int(Vb::Yes) << true;
    }

    void newDeposit()
    {
        QFETCH(int, balanceExceed);
        QFETCH(QString, held);
        QFETCH(QString, amount);
        QFETCH(QString, balance);
        QFETCH(int, answer);
        QFETCH(bool, written);

        TransactionFixture fx;
        Module1::Options.BalanceExceed = balanceExceed;
        const qint64 client = fx.addPat();
        // An empty `held` leaves the client without any rows at all, which is a different case
        // from a deposit of 0.00.
        if (!held.isEmpty())
            fx.addDeposit(client, held);
        const qint64 rowsBefore = fx.count(QStringLiteral("SELECT count(*) FROM Trans"));

        ScriptedPrompts prompts;
        if (!balance.isEmpty())
            expectDepositBox(prompts, balanceExceed, balance, answer);
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, client));
        typeDeposit(dlg, amount);
        QSignalSpy saved(&dlg, &DepositApi::DataIsSaved);
        dlg.button(QStringLiteral("Save"))->trigger();

        QVERIFY(prompts.verifyDone());
        QCOMPARE(saved.count(), written ? 1 : 0);
        QCOMPARE(dlg.isVisible(), !written);
        QCOMPARE(fx.count(QStringLiteral("SELECT count(*) FROM Trans")), rowsBefore + (written ? 1 : 0));
        // The column holds an amount as the whole number that units() returns, so the raw stored
        // value is compared without any formatting or rounding in between.
        if (written)
            QCOMPARE(fx.db().scalar(QStringLiteral("SELECT Deposit FROM Trans WHERE TransID = ?"),
                                    {qint64(dlg.TransID())}).toLongLong(),
                     Currency::parse(amount)->units());
    }

    // A deposit edited down takes the difference out of the balance.
    void editedDeposit_data()
    {
        QTest::addColumn<int>("balanceExceed");
        QTest::addColumn<QString>("stored");  // the deposit being edited
        QTest::addColumn<QString>("spent");   // a check written against it
        QTest::addColumn<QString>("amount");  // typed
        QTest::addColumn<QString>("balance"); // shown in the box; empty: no box
        QTest::addColumn<bool>("written");

        for (int setting : {0, 1}) {
            const QByteArray s = setting ? " (refuse)" : " (warn)";
            // Deposit 100, check 70: the balance is 30.
            QTest::newRow("unchanged" + s) << setting << "100.00" << "70.00" << "100.00" << "" << true;
            // A raised deposit adds to the balance, so no limit applies to it: 30.00 becomes
            // 430.00.
            QTest::newRow("raised" + s) << setting << "100.00" << "70.00" << "500.00" << "" << true;
            // Going from 100.00 to 70 takes 30.00 out of a balance of 30.00, which leaves exactly
            // nothing and passes.
            QTest::newRow("down to what the check took" + s) << setting << "100.00" << "70.00" << "70" << "" << true;
            // 100.00 - 69.99 = 30.01 is taken out of 30.00. As with an edited check, the box shows
            // the stored balance.
            QTest::newRow("down a cent beyond" + s)
                << setting << "100.00" << "70.00" << "69.99" << "$30.00" << false;
            // The check of 0.00 takes nothing, so the balance is 100.00, but it keeps the row
            // count at two. Going from 100.00 to -0.01 takes out 100.01.
            QTest::newRow("down to a negative deposit" + s)
                << setting << "100.00" << "0.00" << "-0.01" << "$100.00" << false;
            // Overdrawn already (deposit 50, check 80): an edit that does not
            // lower the deposit passes.
            QTest::newRow("overdrawn, unchanged" + s) << setting << "50.00" << "80.00" << "50.00" << "" << true;
            // The balance is 50.00 - 80.00 = -30.00, so lowering the deposit by even 1.00 has
            // nothing to draw on.
            QTest::newRow("overdrawn, lowered" + s)
                << setting << "50.00" << "80.00" << "49.00" << "$-30.00" << false;
        }
    }

    void editedDeposit()
    {
        QFETCH(int, balanceExceed);
        QFETCH(QString, stored);
        QFETCH(QString, spent);
        QFETCH(QString, amount);
        QFETCH(QString, balance);
        QFETCH(bool, written);

        TransactionFixture fx;
        Module1::Options.BalanceExceed = balanceExceed;
        const qint64 client = fx.addPat();
        const qint64 deposit = fx.addDeposit(client, stored, QStringLiteral("C"));
        fx.addCheck(client, spent);

        ScriptedPrompts prompts;
        if (!balance.isEmpty())
            expectDepositBox(prompts, balanceExceed, balance, int(Vb::No));
        frmDeposit dlg;
        dlg.EditRecord(long(deposit), long(client));
        QVERIFY(TransactionFixture::showActive(dlg));
        typeDeposit(dlg, amount);
        QSignalSpy saved(&dlg, &DepositApi::DataIsSaved);
        dlg.button(QStringLiteral("Save"))->trigger();

        QVERIFY(prompts.verifyDone());
        // The signal is expected for the unchanged rows as well: saving the same amount again
        // still counts as a save.
        QCOMPARE(saved.count(), written ? 1 : 0);
        QCOMPARE(fx.db().scalar(QStringLiteral("SELECT Deposit FROM Trans WHERE TransID = ?"), {deposit}).toLongLong(),
                 Currency::parse(written ? amount : stored)->units());
        QCOMPARE(fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(2));
    }

    // Two copies of the program on one database: the balance is read inside
    // the write transaction that saves the check. Another connection holds
    // its own write transaction with a check of 60 when Save is pressed; the
    // save waits for it and is measured against the balance that check left
    // (40), never against the 100 stored before it.
    void balanceReadInsideTheWriteTransaction()
    {
        TransactionFixture fx;
        Module1::Options.BalanceExceed = 1;
        const qint64 client = fx.addPat();
        fx.addDeposit(client, QStringLiteral("100.00"));
        // Read here, before the thread starts, so that the thread needs just the path and opens a
        // connection of its own instead of sharing this one.
        const QString path = fx.db().path();

        std::promise<void> holding;
        std::future<void> held = holding.get_future();
        std::thread other([&] {
            auto second = Database::open(path);
            second->begin();
            second->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, Debit, Status) "
                                           "VALUES (?, '2024-03-15', '77', ?, 'NC')"),
                            {client, QVariant::fromValue(*Currency::parse(u"60.00"))});
            // Signalled after the insert, when the second connection already holds its write
            // transaction. Signalling earlier would let Save run before there is anything to wait
            // for.
            holding.set_value();
            // Keeps the transaction open while the dialog is filled in and saved. Should the
            // dialog take longer than this, the commit comes first and the expected balance is
            // still 40.00.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            second->commit();
        });
        held.wait();

        ScriptedPrompts prompts;
        // 100.00 - 60.00 = 40.00. The check of 80.00 typed below fits the old balance but not this
        // one, so a balance read too early would let it through without a box.
        prompts.expectMsgBox(Refusal.arg("$40.00"), Vb::OKOnly | Vb::Critical, Vb::OK);
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, client));
        fillCheck(dlg, QStringLiteral("80.00"));
        dlg.button(QStringLiteral("Save"))->trigger();
        other.join();

        QVERIFY(prompts.verifyDone());
        QVERIFY(dlg.isVisible());
        // Still 40.00, so the check of 60.00 counts and nothing of the refused 80.00 was written.
        QCOMPARE(BalanceRule::ClientBalance(fx.db(), client), *Currency::parse(u"40.00"));
    }

    // A warning answered Yes is measured again in the transaction that
    // writes: when the balance fell while the question was open, the user is
    // asked again with the balance as it now stands.
    void balanceThatFellWhileAskingIsAskedAgain()
    {
        TransactionFixture fx;
        Module1::Options.BalanceExceed = 0;
        const qint64 client = fx.addPat();
        fx.addDeposit(client, QStringLiteral("100.00"));
        const QString path = fx.db().path();

        ScriptedPrompts prompts;
        // 150.00 is over the 100.00 stored when Save is pressed, which brings up the first
        // question.
        prompts.expectMsgBox(Warning.arg("$100.00"), Vb::YesNo | Vb::Question | Vb::DefaultButton1, Vb::Yes);
        // Another copy writes a check of 30 while the first question is open.
        BeforeFirstBox other(prompts, [&] {
            auto second = Database::open(path);
            // Run without begin(), so it takes effect at once. It can go through because the
            // dialog holds no write transaction while its question is open.
            second->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, Debit, Status) "
                                           "VALUES (?, '2024-03-15', '77', ?, 'NC')"),
                            {client, QVariant::fromValue(*Currency::parse(u"30.00"))});
        });
        // 100.00 - 30.00 = 70.00. The first Yes was given for another balance, so it does not
        // cover this one and a second question must follow.
        prompts.expectMsgBox(Warning.arg("$70.00"), Vb::YesNo | Vb::Question | Vb::DefaultButton1, Vb::Yes);
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, client));
        fillCheck(dlg, QStringLiteral("150.00"));
        dlg.button(QStringLiteral("Save"))->trigger();

        QVERIFY(prompts.verifyDone());
        QVERIFY(!dlg.isVisible());
        // Both checks are stored: 100.00 - 30.00 - 150.00 = -80.00.
        QCOMPARE(BalanceRule::ClientBalance(fx.db(), client), *Currency::parse(u"-80.00"));
    }

    // Every save that adds money is refused, naming the range, before it is
    // stored when it would take a balance or a total of the client or of the
    // book past the range of an amount; one that fits is stored.
    void moneyPastTheRangeIsRefused_data()
    {
        QTest::addColumn<QString>("save");  // check, edited check, deposit, edited deposit, first deposit
        QTest::addColumn<bool>("own");      // the large rows are the client's own, else another client's
        QTest::addColumn<QString>("large"); // each large row: a deposit, or "check <amount>"
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");

        // Nine of these make 899,999,999,999,991, which still fits an amount; ten make
        // 999,999,999,999,990, which does not. The rows with 9 are therefore refused on the next
        // save and those with 8 are stored.
        const QString big = QStringLiteral("99999999999999");
        const QString bigCheck = QStringLiteral("check ") + big;
        QTest::newRow("check past the book's debits") << "check" << false << bigCheck << 9 << big << true;
        // This client is overdrawn as well, with nine such checks against one deposit. The range
        // refusal is the box expected, so it takes precedence over the balance refusal.
        QTest::newRow("check past the client's debits") << "check" << true << bigCheck << 9 << big << true;
        QTest::newRow("check that fits") << "check" << false << bigCheck << 8 << big << false;
        QTest::newRow("edited check past the book's debits") << "edited check" << false << bigCheck << 9 << big << true;
        QTest::newRow("deposit past the book's deposits") << "deposit" << false << big << 9 << big << true;
        // The lower end: 92 of these make -919,999,999,999,908 and one more gives
        // -929,999,999,999,907, out of range. The client has no balance to cover it either, and
        // again the range refusal is what shows.
        QTest::newRow("negative deposit past the least total")
            << "deposit" << false << "-9999999999999" << 92 << "-9999999999999" << true;
        QTest::newRow("edited deposit past the client's deposits")
            << "edited deposit" << true << big << 9 << big << true;
        QTest::newRow("first deposit past the book's deposits") << "first deposit" << false << big << 9 << big << true;
        QTest::newRow("first deposit that fits") << "first deposit" << false << big << 8 << big << false;
    }

    void moneyPastTheRangeIsRefused()
    {
        QFETCH(QString, save);
        QFETCH(bool, own);
        QFETCH(QString, large);
        QFETCH(int, rows);
        QFETCH(QString, typed);
        QFETCH(bool, refused);

        TransactionFixture fx;
        Module1::Options.BalanceExceed = 1;
        const qint64 client = fx.addPat();
        const qint64 other = fx.addClient(QStringLiteral("Other"), QStringLiteral("F-2"));
        for (int i = 0; i < rows; ++i) {
            // "check " is six characters long, so mid(6) leaves the bare amount.
            if (large.startsWith(QLatin1String("check ")))
                fx.addCheck(own ? client : other, large.mid(6));
            else
                fx.addDeposit(own ? client : other, large);
        }
        // A check has the client's money to take; an edit starts from 1.00.
        if (save.endsWith(QLatin1String("check")))
            fx.addDeposit(client, typed);
        // 0 stands for a new entry, since the IDs of stored rows start at 1. The branches below
        // use it to choose between EditRecord and openNew.
        const qint64 edited = save == QLatin1String("edited check") ? fx.addCheck(client, QStringLiteral("1.00"))
            : save == QLatin1String("edited deposit")               ? fx.addDeposit(client, QStringLiteral("1.00"))
                                                                    : 0;
        // Joining NULL to a text gives NULL, and group_concat skips NULLs. Without ifnull each row
        // would drop out, as a deposit has no Debit and a check has no Deposit.
        const QString allRows = QStringLiteral("SELECT group_concat(TransID || ':' || ifnull(Deposit, '') || ':' || "
                                               "ifnull(Debit, ''), ',') FROM Trans");
        // Taken after all the seeding, so any later difference comes from the save under test.
        const QString before = fx.db().scalar(allRows).toString();

        ScriptedPrompts prompts;
        // endsWith covers both the new and the edited check; the three kinds of deposit fall to
        // the other entry, which decides the wording of the refusal.
        const auto entry =
            save.endsWith(QLatin1String("check")) ? BalanceRule::Entry::Check : BalanceRule::Entry::Deposit;
        if (refused)
            prompts.expectMsgBox(BalanceRule::TotalsRefusalText(entry), Vb::OKOnly | Vb::Critical, Vb::OK);
        if (save == QLatin1String("first deposit")) {
            // The fixture does not create this table itself, so it is added before the client
            // window is built.
            fx.db().execute(QString::fromLatin1(DatabaseSchema::CreateZipcodesTable));
            frmClientMaster w;
            w.AddNEw();
            w.SetClientRecordset(QStringLiteral(" Where Active = True"), 0);
            QVERIFY(TransactionFixture::showActive(w));
            w.setInputText(0, QStringLiteral("F-300"));
            w.setInputText(2, QStringLiteral("O'Neil, Pat"));
            w.setInputText(7, QStringLiteral("Allston"));
            w.setInputText(8, QStringLiteral("MA"));
            w.setInputText(9, QStringLiteral("02134"));
            // The typed amount goes into the new client's first deposit, so client and deposit are
            // saved in one step. The other boxes get ordinary values.
            w.setInputText(11, typed);
            w.tblClient_ButtonClick(QStringLiteral("Save"));
            // 1 means the window is still in its entry mode with the refused client; a stored one
            // brings it back to 0.
            QCOMPARE(w.EditMode(), refused ? 1 : 0);
        } else if (entry == BalanceRule::Entry::Check) {
            frmCheck dlg;
            if (edited)
                dlg.EditRecord(long(edited), long(client));
            else
                TransactionFixture::openNew(dlg, client);
            QVERIFY(TransactionFixture::showActive(dlg));
            fillCheck(dlg, typed);
            dlg.tblClient_ButtonClick(QStringLiteral("SAVE"));
            QCOMPARE(dlg.isVisible(), refused);
        } else {
            frmDeposit dlg;
            if (edited)
                dlg.EditRecord(long(edited), long(client));
            else
                TransactionFixture::openNew(dlg, client);
            QVERIFY(TransactionFixture::showActive(dlg));
            dlg.txtAmount()->setText(typed);
            dlg.txtDetails()->setText(QStringLiteral("Retainer"));
            dlg.tblClient_ButtonClick(QStringLiteral("SAVE"));
            QCOMPARE(dlg.isVisible(), refused);
        }
        QVERIFY(prompts.verifyDone());
        // Works in both directions: a refused save must leave every ID and amount as it was, and
        // an accepted one must change something.
        QCOMPARE(fx.db().scalar(allRows).toString() == before, refused);
        // What is stored still adds up.
        QVERIFY(BalanceRule::FitsTotals(fx.db(), client, Currency(), Currency()));
    }

    // Sums whose running value leaves the range of an amount on the way,
    // in the order the book is read (client by client), though every final
    // total fits: a deposit that keeps every total in range is stored, and
    // every save after it still goes through and the clients summary is
    // complete.
    void sumLeavingTheRangeOnTheWay_data()
    {
        QTest::addColumn<QString>("save"); // what is saved after the large deposit
        QTest::newRow("deposit of another client") << "deposit";
        QTest::newRow("check of another client") << "check";
    }

    void sumLeavingTheRangeOnTheWay()
    {
        QFETCH(QString, save);
        TransactionFixture fx;
        Module1::Options.BalanceExceed = 1;
        const qint64 able = fx.addClient(QStringLiteral("Able, Ann"), QStringLiteral("F-1"));
        const qint64 baker = fx.addClient(QStringLiteral("Baker, Bo"), QStringLiteral("F-2"));
        const qint64 cole = fx.addClient(QStringLiteral("Cole, Cy"), QStringLiteral("F-3"));
        // After the large deposit below, adding by client runs 900,000,000,000,000 +
        // 100,000,000,000,000, which is out of range, before Cole's negative row brings it back to
        // 900,000,000,000,001. Names and IDs rise together, so either order gives this path.
        fx.addDeposit(able, QStringLiteral("900000000000000"));
        fx.addDeposit(baker, QStringLiteral("1"));
        fx.addDeposit(cole, QStringLiteral("-99999999999999"));

        ScriptedPrompts prompts; // no box at all
        {
            frmDeposit dlg;
            TransactionFixture::openNew(dlg, baker);
            QVERIFY(TransactionFixture::showActive(dlg));
            typeDeposit(dlg, QStringLiteral("99999999999999"));
            dlg.tblClient_ButtonClick(QStringLiteral("SAVE"));
            QVERIFY(!dlg.isVisible());
        }
        QCOMPARE(fx.count(QStringLiteral("SELECT count(*) FROM Trans")), 4);
        // The book after the large deposit: 900,000,000,000,000 + 100,000,000,000,000 -
        // 99,999,999,999,999. Each branch then adjusts it by its own 1.00.
        Currency total = *Currency::parse(u"900000000000001");
        if (save == QLatin1String("deposit")) {
            frmDeposit dlg;
            // Cole's balance is far below zero, but a positive deposit raises it, so the refusing
            // setting does not stand in the way.
            TransactionFixture::openNew(dlg, cole);
            QVERIFY(TransactionFixture::showActive(dlg));
            typeDeposit(dlg, QStringLiteral("1.00"));
            dlg.tblClient_ButtonClick(QStringLiteral("SAVE"));
            QVERIFY(!dlg.isVisible());
            total += *Currency::parse(u"1.00");
        } else {
            frmCheck dlg;
            // Able has the money for this check, so a box here could come just from the running
            // sum and not from the balance rule.
            TransactionFixture::openNew(dlg, able);
            QVERIFY(TransactionFixture::showActive(dlg));
            fillCheck(dlg, QStringLiteral("1.00"));
            dlg.tblClient_ButtonClick(QStringLiteral("SAVE"));
            QVERIFY(!dlg.isVisible());
            total -= *Currency::parse(u"1.00");
        }
        QVERIFY(prompts.verifyDone());
        QCOMPARE(fx.count(QStringLiteral("SELECT count(*) FROM Trans")), 5);
        // 1 + 99,999,999,999,999: the deposit made through the dialog is there in full.
        QCOMPARE(BalanceRule::ClientBalance(fx.db(), baker), *Currency::parse(u"100000000000000"));
        QVERIFY(BalanceRule::FitsTotals(fx.db(), cole, Currency(), Currency()));

        ClientSummaryReport::Criteria criteria;
        criteria.printDate = QDate(2026, 1, 5);
        const ReportSettings settings = ReportSettings::current();
        ReportBuild b = ClientSummaryReport::build(fx.db(), criteria, settings);
        QVERIFY(b.ready());
        // Everything is read before the rows are counted. Three rows, one for each client, show
        // that the list was not cut short where the running sum leaves the range.
        QVERIFY(b.data.readAll());
        QVERIFY(!b.data.readFailed());
        QCOMPARE(b.data.rows.size(), 3);
        QVERIFY(prompts.verifyDone());
        QString totalCaption;
        // If the caption is missing, totalCaption stays empty and the comparison below fails, so a
        // report without its total cannot pass.
        for (const ReportCaption& c : b.data.captions) {
            if (c.section == QLatin1String("Section5") && c.control == QLatin1String("TotalBal"))
                totalCaption = c.text;
        }
        QCOMPARE(totalCaption, ReportText::total(total, settings.currency));
    }

    // The rule on its own: a balance that cannot be read refuses the check
    // and is reported, with no balance message.
    void unreadableBalanceRefusesAndReports()
    {
        TransactionFixture fx;
        const qint64 client = fx.addClient(QStringLiteral("Lee, Ann"), QStringLiteral("F-7"));
        // With the table renamed, the query for the balance fails, while the connection and the
        // log stay usable.
        fx.db().execute(QStringLiteral("ALTER TABLE Trans RENAME TO TransGone"));

        ScriptedPrompts prompts;
        // Just the part naming the place of the failure is matched, as the rest of the text comes
        // from the error itself.
        prompts.expectMsgBoxContaining(QStringLiteral("<fCheck.CheckBalanceStatus line No:20>"), Vb::OK);
        // The answer must be false: a balance that is not known may not let even 1.00 through.
        QVERIFY(!BalanceRule::CheckBalanceStatus(client, *Currency::parse(u"1.00")));
        QVERIFY(prompts.verifyDone());
        QVERIFY(fx.logText().contains(QStringLiteral("fCheck.CheckBalanceStatus line No:20")));
    }

    void balanceIsExact()
    {
        TransactionFixture fx;
        const qint64 client = fx.addClient(QStringLiteral("Lee, Ann"), QStringLiteral("F-7"));
        // A client without any rows has a balance of zero, equal to a default Currency.
        QCOMPARE(BalanceRule::ClientBalance(fx.db(), client), Currency());
        // Ten times 0.10 less 0.30 is exactly 0.70. Adding 0.10 ten times in binary floating point
        // does not give exactly 1.00, so this would show such a sum.
        for (int i = 0; i < 10; ++i)
            fx.addDeposit(client, QStringLiteral("0.10"));
        fx.addCheck(client, QStringLiteral("0.30"));
        QCOMPARE(BalanceRule::ClientBalance(fx.db(), client), *Currency::parse(u"0.70"));
        // Another client's rows do not count.
        const qint64 other = fx.addClient(QStringLiteral("Other"), QStringLiteral("F-8"));
        fx.addDeposit(other, QStringLiteral("1000"));
        QCOMPARE(BalanceRule::ClientBalance(fx.db(), client), *Currency::parse(u"0.70"));
    }

private:
    // The text an amount box should hold for a stored amount, so "1234.5" becomes "1,234.50". The
    // parse result is used unchecked, so `plain` must be a valid amount.
    static QString AmountTextOf(const QString& plain) { return Currency::parse(plain)->format(u"#,##0.00"); }
};

// Supplies main() with the application object the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_BalanceRule)
#include "tst_BalanceRule.moc"
