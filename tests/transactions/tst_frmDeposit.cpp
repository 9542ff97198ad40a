/*
 * Drives the deposit dialog through its boxes, keys, buttons and handler, then compares the
 * messages, focus, signals and stored Trans rows with what is expected. Each test builds its own
 * World, then the scripted prompts, then the dialog, so that the dialog is destroyed first and the
 * database last. Expected message boxes are queued before the action that raises them, and
 * verifyDone afterwards checks the script. Amounts are compared as whole units of one
 * ten-thousandth, so 1234.5 is 12345000.
 */
#include <QtTest>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include "TransactionFixture.h"
#include "core/BalanceRule.h"
#include "core/FormHelpers.h"
#include "platform/DatePicker.h"
#include "platform/MsgBoxStyle.h"
#include "support/ScriptedPrompts.h"
#include "support/TextArrival.h"
#include "transactions/frmDeposit.h"

namespace {

// These texts are handed to the scripted prompts as the expected messages, so a change of wording
// in the dialog has to be matched here. Msg201 is shared by the entry rules, the refused paste and
// the title bar close.
const QString Msg201 = QStringLiteral("Please enter a Deposit Amount");
const QString Msg104 = QStringLiteral("You must enter the Detail for this transaction.");
const QString Msg106 = QStringLiteral("Please enter a Numeric value in this edit box");

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data runs before the test of
// the same name and fills its table; the test body is then called once for each row, and QFETCH
// needs the exact column name and type.
class tst_frmDeposit : public QObject {
    Q_OBJECT

    struct World {
        // Must be declared before anything that uses the database, since members are built in the
        // order of declaration and destroyed in reverse.
        TransactionFixture fx;
        qint64 client = 0;
        // Runs once fx is complete, so the client is added to a database that is ready. The id it
        // keeps is the one the tests open the dialog for.
        World() { client = fx.addPat(); }
    };

private slots:
    // Fixes the starting state that the other tests build on: an amount of "0.00" rather than an
    // empty box, a details box with no text, and the length limits that decide the formatting and
    // paste cases below.
    void newDepositStartsEmpty()
    {
        World w;
        ScriptedPrompts prompts;
        frmDeposit dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("frmDeposit"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Deposit"));
        // Puts the dialog in new mode for the client without showing it; the values are checked
        // first and the window is shown only for the picture.
        TransactionFixture::openNew(dlg, w.client);
        QCOMPARE(dlg.EditMode(), frmDeposit::ModeNew);
        QCOMPARE(dlg.lblClientName()->text(), QStringLiteral("O'Brien, Pat"));
        QCOMPARE(dlg.dtDate()->value(), QDate(2024, 3, 15));
        QCOMPARE(dlg.dtDate()->text(), QStringLiteral("03/15/24"));
        QCOMPARE(dlg.txtAmount()->text(), QStringLiteral("0.00"));
        QCOMPARE(dlg.txtDetails()->text(), QString());
        // Fourteen characters count everything in the box, including sign, commas and point.
        // Whether an amount can be grouped or padded with cents on leaving depends on this limit.
        QCOMPARE(dlg.txtAmount()->maxLength(), 14);
        QCOMPARE(dlg.txtDetails()->maxLength(), 255);
        QVERIFY(TransactionFixture::showActive(dlg));
        TransactionFixture::grab(dlg, QStringLiteral("frmDeposit"));
    }

    // "1234.5" is stored exactly and shown "1,234.50" once the box is left.
    void amountStoredExactlyAndShownOnLeaving()
    {
        World w;
        ScriptedPrompts prompts;
        frmDeposit dlg;
        // Focus matters in this test, so the dialog has to be shown and active. QVERIFY leaves the
        // test at once if that fails, instead of letting the later focus checks fail for a
        // misleading reason.
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.txtAmount()->setFocus();
        QCOMPARE(dlg.txtAmount()->selectedText(), QStringLiteral("0.00")); // the whole text is selected
        // The typed keys replace the selected "0.00". Without the selection made on entering the
        // box they would be added to it.
        QTest::keyClicks(dlg.txtAmount(), QStringLiteral("1234.5"));
        QCOMPARE(dlg.txtAmount()->text(), QStringLiteral("1234.5"));
        // Moving the focus is what triggers the formatting; until then the box keeps the raw text,
        // as the check before this shows.
        dlg.txtDetails()->setFocus();
        QCOMPARE(dlg.txtAmount()->text(), QStringLiteral("1,234.50"));
        QTest::keyClicks(dlg.txtDetails(), QStringLiteral("  Retainer from O'Brien  "));
        TransactionFixture::grab(dlg, QStringLiteral("frmDeposit-filled"));

        // A spy records only what is emitted after it is built, so it has to exist before Save is
        // triggered.
        QSignalSpy saved(&dlg, &DepositApi::DataIsSaved);
        dlg.button(QStringLiteral("Save"))->trigger();
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).value<long>(), long(w.client));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));

        Recordset rs = w.fx.db().query(QStringLiteral("SELECT * FROM Trans"));
        QVERIFY(!rs.eof());
        // 1234.5 times 10000 is 12345000. Comparing whole units shows that nothing was lost to
        // binary fractions on the way to the table.
        QCOMPARE(rs.currency("Deposit").units(), qint64(12345000));
        QCOMPARE(rs.currency("Debit"), Currency());
        QCOMPARE(rs.integer("ClientID"), w.client);
        QCOMPARE(rs.date("TransDate"), QDate(2024, 3, 15));
        // The row holds its own copies of the file number and client name, taken from the client
        // when the deposit is new. The edit test below relies on these copies staying with the
        // row.
        QCOMPARE(rs.text("FileNo"), QStringLiteral("F-100"));
        QCOMPARE(rs.text("CName"), QStringLiteral("O'Brien, Pat"));
        // The blanks typed before and after the details are trimmed, while those between the words
        // stay.
        QCOMPARE(rs.text("Details"), QStringLiteral("Retainer from O'Brien"));
        QCOMPARE(rs.text("Status"), QStringLiteral("NC"));
        QVERIFY(rs.isNull("ChkNo"));
        QVERIFY(rs.isNull("PayTo"));
        // Moving past the first row has to reach the end, which proves that Save wrote one row and
        // not two.
        rs.next();
        QVERIFY(rs.eof());
        QVERIFY(prompts.verifyDone());
    }

    // Leaving the box shows the amount rounded to cents and grouped when it
    // fits; what is saved is what the box shows.
    void amountShownOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Half a cent goes up: 0.005 becomes 0.01.
        QTest::newRow("rounded half up") << "0.005" << "0.01";
        QTest::newRow("negative grouped") << "-1234.5" << "-1,234.50";
        // Grouped, this would be "1,234,567,890.50", which is 16 characters and over the limit of
        // 14. Without commas it is 13, so the cents are still filled in.
        QTest::newRow("too long to group") << "1234567890.5" << "1234567890.50";
        // The typed text already has 14 characters and a second decimal would make 15, so it stays
        // as typed.
        QTest::newRow("too long either way") << "123456789012.5" << "123456789012.5";
    }

    void amountShownOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        World w;
        // A negative deposit needs a balance to take it from.
        if (typed.startsWith(u'-'))
            w.fx.addDeposit(w.client, QStringLiteral("5000.00"));
        // No message is scripted for any row. For the negative row the balance of 5,000.00 falls
        // to 3,765.50, so there is no shortfall to ask about.
        ScriptedPrompts prompts;
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.txtAmount()->setFocus();
        QTest::keyClicks(dlg.txtAmount(), typed);
        dlg.txtDetails()->setFocus();
        QCOMPARE(dlg.txtAmount()->text(), shown);
        dlg.txtDetails()->setText(QStringLiteral("Retainer"));
        dlg.button(QStringLiteral("Save"))->trigger();
        QVERIFY(!dlg.isVisible());
        // The row is picked by the dialog's TransID, because the negative case has a second row in
        // the table. The expected value comes from the shown text, not the typed one: for 0.005
        // the table must hold 100 units (0.01), not 50.
        QCOMPARE(w.fx.db().scalar(QStringLiteral("SELECT Deposit FROM Trans WHERE TransID = ?"),
                                  {qint64(dlg.TransID())}).toLongLong(),
                 Currency::parseRounded(shown, 2)->units());
        QVERIFY(prompts.verifyDone());
    }

    // Leaving the box with text that is no number only marks it and brings the focus back. The
    // message for the same text comes from Save, as the entry rules show.
    void leavingWithLettersTurnsRedWithoutMessage()
    {
        World w;
        ScriptedPrompts prompts; // no message expected
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.txtAmount()->setFocus();
        QTest::keyClicks(dlg.txtAmount(), QStringLiteral("12abc"));
        dlg.txtDetails()->setFocus();
        // The focus was sent to the details box, so finding it on the amount shows that the dialog
        // pulled it back.
        QCOMPARE(QApplication::focusWidget(), dlg.txtAmount());
        QVERIFY(TransactionFixture::isRed(*dlg.txtAmount()));
        // Correcting the text must let the focus go, clear the red and format the amount, so a
        // refusal leaves nothing behind.
        dlg.txtAmount()->setText(QStringLiteral("12.5"));
        dlg.txtDetails()->setFocus();
        QCOMPARE(QApplication::focusWidget(), dlg.txtDetails());
        QVERIFY(!TransactionFixture::isRed(*dlg.txtAmount()));
        QCOMPARE(dlg.txtAmount()->text(), QStringLiteral("12.50"));
        QVERIFY(prompts.verifyDone());
    }

    void entryRules_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("red");
        QTest::newRow("zero") << "0.00" << "Retainer" << Msg201 << "txtAmount" << false;
        QTest::newRow("empty") << "" << "Retainer" << Msg201 << "txtAmount" << false;
        // Text that does not begin with a number is treated like a zero amount and gets Msg201
        // without red, whereas "12abc" below begins with one and gets Msg106 with red.
        QTest::newRow("letters only") << "abc" << "Retainer" << Msg201 << "txtAmount" << false;
        // The zero check works on the amount rounded to cents: 0.001 becomes 0.00 and is refused,
        // although the typed value is above zero.
        QTest::newRow("rounds to zero") << "0.001" << "Retainer" << Msg201 << "txtAmount" << false;
        QTest::newRow("digits then letters, never half-saved") << "12abc" << "Retainer" << Msg106 << "txtAmount" << true;
        QTest::newRow("two points") << "1.2.3" << "Retainer" << Msg106 << "txtAmount" << true;
        // Both boxes are wrong here. Only one message is scripted, so this row fixes the order of
        // the checks: amount first, then details.
        QTest::newRow("amount wins over details") << "0" << "" << Msg201 << "txtAmount" << false;
        // Details made only of blanks count as missing, in line with the trimming done when a row
        // is stored.
        QTest::newRow("blank details") << "10.00" << "   " << Msg104 << "txtDetails" << false;
    }

    // Each row breaks a rule and must give one message, no signal and no stored row, with the
    // dialog still open and the focus on the box to correct.
    void entryRules()
    {
        QFETCH(QString, amount);
        QFETCH(QString, details);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(bool, red);
        World w;
        ScriptedPrompts prompts;
        prompts.expectMsgBox(message, Vb::OKOnly | Vb::Information, Vb::OK);
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        // The focus starts in a box that no row names as its target, so the focus check at the end
        // can pass only if Save moved it.
        dlg.dtDate()->setFocus();
        dlg.txtAmount()->setText(amount);
        dlg.txtDetails()->setText(details);
        QSignalSpy saved(&dlg, &DepositApi::DataIsSaved);
        // Calls the toolbar handler directly with the button's key, so the outcome depends on the
        // checks in Save and not on a click or a shortcut.
        dlg.tblClient_ButtonClick(QStringLiteral("Save"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(saved.count(), 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(0));
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(TransactionFixture::isRed(*dlg.txtAmount()), red);
        // The refused text must stay exactly as entered, neither cut to its numeric part nor
        // reformatted, so that the user can correct it.
        QCOMPARE(dlg.txtAmount()->text(), amount);
    }

    // A date typed into the date box is saved as typed, whatever the date
    // format; the save is pressed (F2) with the focus still in the box.
    void typedDateIsSaved_data() { TransactionFixture::typedDateRows(); }

    // Rows with a valid stored date expect a save; rows with an invalid QDate expect a refusal.
    // One body covers both and branches on stored.isValid().
    void typedDateIsSaved()
    {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(QDate, stored);
        World w;
        ScriptedPrompts prompts;
        // The format is a setting shared by the whole program, so it is set before the dialog is
        // built and shows its first date.
        Module1::Options.DateFormat = format;
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.txtAmount()->setText(QStringLiteral("25.00"));
        dlg.txtDetails()->setText(QStringLiteral("Retainer"));
        TransactionFixture::typeIntoDateBox(dlg.dtDate(), typed);
        // A date that stops the save says so, naming the box and the form.
        if (!stored.isValid())
            prompts.expectMsgBox(DatePicker::refusedDateMessage(QStringLiteral("Date"), format), Vb::OK)
                .withStyle(Vb::OKOnly | Vb::Information);
        // The key goes to the date box itself, so Save has to take in text that the user has not
        // yet left.
        QTest::keyClick(dlg.dtDate(), Qt::Key_F2);
        QVERIFY(prompts.verifyDone());
        if (stored.isValid()) {
            QVERIFY(!dlg.isVisible());
            // The column holds the date as ISO text, such as 2024-03-15, whatever format was used
            // for typing.
            QCOMPARE(w.fx.db().scalar(QStringLiteral("SELECT TransDate FROM Trans")).toString(),
                     stored.toString(Qt::ISODate));
        } else {
            // Refused where it stands: nothing saved, the box keeps the focus.
            QVERIFY(dlg.isVisible());
            QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(0));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.dtDate()));
            QCOMPARE(dlg.dtDate()->text(), typed);
            QVERIFY(dlg.dtDate()->isRefused());
            // Left for another box, it keeps the text and the mark; what is
            // typed next goes where the user typed it.
            QTest::keyClick(dlg.dtDate(), Qt::Key_Tab);
            QWidget* next = QApplication::focusWidget();
            // Unlike the amount box, a refused date does not hold the focus: Tab moves on, and the
            // refusal stays as a mark on the box.
            QVERIFY(next != dlg.dtDate());
            QCOMPARE(dlg.dtDate()->text(), typed);
            QVERIFY(dlg.dtDate()->isRefused());
            // The next widget in the tab order need not be a line edit, so the typing check runs
            // only when it is one. Selecting everything first makes "7" the whole text whatever
            // the box held.
            if (auto* box = qobject_cast<QLineEdit*>(next)) {
                box->selectAll();
                QTest::keyClicks(box, QStringLiteral("7"));
                QCOMPARE(box->text(), QStringLiteral("7"));
            }
            QCOMPARE(dlg.dtDate()->text(), typed);
        }
    }

    // An amount pasted, dropped or put in by a middle click that is longer
    // than the box is refused whole, with the range it could have; the box
    // keeps what it held and nothing is cut to fit or stored.
    void pastedAmountPastTheBoxIsRefused_data()
    {
        QTest::addColumn<QString>("how"); // as TextArrival::put
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("held");  // what the box holds, the end selected
        QTest::addColumn<QString>("shown"); // afterwards; empty: refused
        QTest::newRow("past the range of an amount") << "keys"
                                                     << "922337203685477.58"
                                                     << ""
                                                     << "";
        // This is 19 characters. Cut to 14 it would still read as a number, 99999999999999, and
        // silently lose the cents, which is why the text is refused whole.
        QTest::newRow("cents past 14 characters") << "keys"
                                                  << "99999999999999.9999"
                                                  << ""
                                                  << "";
        // The blanks and line end do not count, but the number inside still has 15 characters: 11
        // digits, the point and 3 decimals.
        QTest::newRow("blanks around a long amount") << "keys"
                                                     << "  12345678901.234  \n"
                                                     << ""
                                                     << "";
        // The limit applies to the resulting text: 4 characters held and 11 pasted make 15.
        QTest::newRow("added to what the box holds") << "keys"
                                                     << "12345678901"
                                                     << "1000"
                                                     << "";
        // Fifteen full-width digits, one past the limit, so the length rule also covers digits
        // outside ASCII.
        QTest::newRow("full-width digits")
            << "keys"
            << QStringLiteral(
                   "\uff11\uff12\uff13\uff14\uff15\uff16\uff17\uff18\uff19\uff10\uff11\uff12\uff13\uff14\uff15")
            << ""
            << "";
        // The largest case that passes: 11 digits, the point and 2 decimals make exactly 14.
        QTest::newRow("14 characters fit") << "keys"
                                           << "99999999999.99"
                                           << ""
                                           << "99999999999.99";
        // The selected "1000" is replaced and so does not count towards the length.
        QTest::newRow("over a selection") << "keys"
                                          << "12345.67"
                                          << "1000"
                                          << "12345.67";
        QTest::newRow("a middle click past the range") << "middle click"
                                                       << "922337203685477.58"
                                                       << ""
                                                       << "";
        QTest::newRow("a middle click into an amount") << "middle click"
                                                       << "922337203685477.58"
                                                       << "1000"
                                                       << "";
        QTest::newRow("a middle click losing cents") << "middle click"
                                                     << "99999999999999.9999"
                                                     << ""
                                                     << "";
        // The surrounding blanks are dropped on the way in, so the box holds just the 8 characters
        // of the number.
        QTest::newRow("a middle click that fits") << "middle click"
                                                  << " 12345.67 "
                                                  << ""
                                                  << "12345.67";
        QTest::newRow("a drop past the range") << "drop"
                                               << "922337203685477.58"
                                               << "1000"
                                               << "";
        QTest::newRow("the menu's Paste losing cents") << "menu"
                                                       << "99999999999999.9999"
                                                       << ""
                                                       << "";
    }

    void pastedAmountPastTheBoxIsRefused()
    {
        QFETCH(QString, how);
        QFETCH(QString, pasted);
        QFETCH(QString, held);
        QFETCH(QString, shown);
        World w;
        ScriptedPrompts prompts;
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        QLineEdit* box = dlg.txtAmount();
        box->setFocus();
        box->setText(held);
        // An empty "shown" marks a refused row. Those put the cursor at the end with nothing
        // selected, so the text would be added; the accepted rows select everything, so it
        // replaces what is held.
        if (shown.isEmpty()) {
            box->end(false);
            // Both ends of the range come from the 14 characters: fourteen nines, or a minus sign
            // and thirteen nines.
            prompts.expectMsgBoxContaining(
                QStringLiteral("at most 14 characters, from -9999999999999 to 99999999999999"), Vb::OK);
        } else {
            box->selectAll();
        }
        TextArrival::put(how, box, nullptr, pasted);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(box->text(), shown.isEmpty() ? held : shown);
        // Accepted rows are finished here. Refused rows go on to Save, to show that no part of the
        // pasted text reaches the table.
        if (!shown.isEmpty())
            return;
        dlg.txtDetails()->setText(QStringLiteral("Retainer"));
        // With nothing held the amount is still missing, so Save must ask for it. With "1000"
        // held, Save goes through without a message.
        if (held.isEmpty())
            prompts.expectMsgBox(Msg201, Vb::OK);
        dlg.tblClient_ButtonClick(QStringLiteral("Save"));
        QVERIFY(prompts.verifyDone());
        // The held 1000 is stored as 10000000 units. Where the save was refused there is no row
        // and the query is expected to read as 0.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT Deposit FROM Trans")),
                 held.isEmpty() ? qint64(0) : qint64(10000000));
    }

    // A deposit that would take the client's balance or the book's total
    // past the range of an amount is refused before it is stored; what was
    // stored before still adds up.
    void depositPastTheRangeIsRefused_data()
    {
        // Both sums have to be checked: when the large deposits belong to another client, the new
        // one fits this client's balance and only the book's total overflows.
        QTest::addColumn<bool>("sameClient"); // the large deposits are the client's own, else another's
        QTest::newRow("the client's balance") << true;
        QTest::newRow("the book's total") << false;
    }

    void depositPastTheRangeIsRefused()
    {
        QFETCH(bool, sameClient);
        World w;
        const qint64 other = w.fx.addClient(QStringLiteral("Other"), QStringLiteral("F-2"));
        const qint64 holder = sameClient ? w.client : other;
        // The rows go in by SQL, past the dialog's checks. Nine deposits of 99999999999999 add up
        // to 899999999999991, still below the largest amount of about 922337203685477.58; a tenth
        // would make 999999999999990 and pass it.
        for (int i = 0; i < 9; ++i)
            w.fx.db().execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, FileNo, CName, Details, Deposit, "
                                             "Status) VALUES (?, '2024-02-01', 'F-1', 'Client', 'x', ?, 'NC')"),
                              {holder, QVariant::fromValue(*Currency::parse(u"99999999999999"))});
        ScriptedPrompts prompts;
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.txtAmount()->setText(QStringLiteral("99999999999999"));
        dlg.txtDetails()->setText(QStringLiteral("Retainer"));
        prompts.expectMsgBox(BalanceRule::TotalsRefusalText(BalanceRule::Entry::Deposit), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);
        dlg.tblClient_ButtonClick(QStringLiteral("Save"));
        QVERIFY(prompts.verifyDone());
        QVERIFY(dlg.isVisible());
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(9));
        // Reading the balance again shows that the refused deposit left a sum that can still be
        // computed.
        QCOMPARE(BalanceRule::ClientBalance(w.fx.db(), holder), *Currency::parse(u"899999999999991"));
        // An amount that fits is stored.
        dlg.txtAmount()->setText(QStringLiteral("1000"));
        // The same window is used again after the refusal. Adding 1000 gives 900000000000991,
        // which is within range, so the tenth row is stored without a message.
        dlg.tblClient_ButtonClick(QStringLiteral("Save"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(10));
    }

    // A year typed after the shown date replaces the year: the deposit is
    // stored with the year the box shows.
    void yearTypedAfterTheDateIsStoredAsShown()
    {
        World w;
        ScriptedPrompts prompts;
        // Fixes the format so that the year is the last two characters, which the End key and the
        // expected text below depend on.
        Module1::Options.DateFormat = QStringLiteral("MM/dd/yy");
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.dtDate()->setValue(QDate(2026, 12, 15));
        dlg.txtAmount()->setText(QStringLiteral("25.00"));
        dlg.txtDetails()->setText(QStringLiteral("Retainer"));
        auto* edit = dlg.dtDate()->findChild<QLineEdit*>();
        // A real mouse click puts the cursor inside the text, as a user would, before End moves it
        // behind the year.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(edit->width() / 2, edit->height() / 2));
        QTest::keyClick(dlg.dtDate(), Qt::Key_End);
        // The box shows 12/15/26 at this point. The two digits must take the place of "26" rather
        // than be added after it.
        QTest::keyClicks(dlg.dtDate(), QStringLiteral("25"));
        QCOMPARE(edit->text(), QStringLiteral("12/15/25"));
        QTest::keyClick(dlg.dtDate(), Qt::Key_F2);
        QVERIFY(prompts.verifyDone());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(w.fx.db().scalar(QStringLiteral("SELECT TransDate FROM Trans")).toString(),
                 QStringLiteral("2025-12-15"));
    }

    // A negative amount is accepted as a deposit as long as the balance covers it: 100.00 less
    // 25.10 leaves 74.90, so no question is scripted.
    void negativeAmountIsACorrection()
    {
        World w;
        w.fx.addDeposit(w.client, QStringLiteral("100.00")); // the balance the correction comes out of
        ScriptedPrompts prompts;
        frmDeposit dlg;
        TransactionFixture::openNew(dlg, w.client);
        dlg.txtAmount()->setText(QStringLiteral("-25.10"));
        dlg.txtDetails()->setText(QStringLiteral("Returned item"));
        // The key is written in capitals here and as "Save" elsewhere; both must reach the same
        // action.
        dlg.tblClient_ButtonClick(QStringLiteral("SAVE"));
        // The earlier deposit is also in the table, so the new row is found by its TransID. -25.10
        // is -251000 units.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT Deposit FROM Trans WHERE TransID = ?"), {qint64(dlg.TransID())}),
                 qint64(-251000));
        QVERIFY(prompts.verifyDone());
    }

    // The fixture's row carries the name "Client" and file number "F-1", which differ from the
    // client's own "O'Brien, Pat" and "F-100". An edit must show and keep the row's values, not
    // copy the client's again.
    void editKeepsClearedStatusAndTheRowsOwnCopies()
    {
        World w;
        const qint64 id = w.fx.addDeposit(w.client, QStringLiteral("300"), QStringLiteral("C"), QStringLiteral("Retainer"));
        ScriptedPrompts prompts;
        frmDeposit dlg;
        dlg.EditRecord(long(id), long(w.client));
        QCOMPARE(dlg.EditMode(), frmDeposit::ModeEdit);
        QCOMPARE(dlg.txtAmount()->text(), QStringLiteral("300.00"));
        QCOMPARE(dlg.txtDetails()->text(), QStringLiteral("Retainer"));
        QCOMPARE(dlg.lblClientName()->text(), QStringLiteral("Client"));
        QCOMPARE(dlg.dtDate()->value(), QDate(2024, 2, 1));
        // Typed with a comma, because the dialog shows amounts in that form and so has to read it
        // back.
        dlg.txtAmount()->setText(QStringLiteral("1,300.25"));
        QSignalSpy saved(&dlg, &DepositApi::DataIsSaved);
        dlg.tblClient_ButtonClick(QStringLiteral("Save"));
        QCOMPARE(saved.count(), 1);
        QCOMPARE(saved.at(0).at(0).value<long>(), long(w.client)); // from the row
        Recordset rs = w.fx.db().query(QStringLiteral("SELECT * FROM Trans WHERE TransID = ?"), {id});
        QCOMPARE(rs.currency("Deposit"), *Currency::parse(u"1300.25"));
        // A new deposit is stored with "NC", so finding "C" shows that the edit did not reset the
        // status.
        QCOMPARE(rs.text("Status"), QStringLiteral("C"));
        QCOMPARE(rs.text("CName"), QStringLiteral("Client"));
        QCOMPARE(rs.text("FileNo"), QStringLiteral("F-1"));
        // Still one row: the edit updated the entry and did not add another.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(1));
        QVERIFY(prompts.verifyDone());
    }

    void failedWriteIsReportedNotSaved()
    {
        World w;
        // The trigger makes SQLite abort each insert into Trans, so the entry passes all the
        // dialog's checks and fails only at the write.
        w.fx.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Trans "
                                         "BEGIN SELECT RAISE(ABORT, 'disk refused the row'); END"));
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("<fDeposit.SaveData Line No:20>"), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.txtAmount()->setText(QStringLiteral("50"));
        dlg.txtDetails()->setText(QStringLiteral("Retainer"));
        QSignalSpy saved(&dlg, &DepositApi::DataIsSaved);
        dlg.button(QStringLiteral("Save"))->trigger();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(saved.count(), 0);
        QVERIFY(dlg.isVisible());
        // The dialog has to stay in new mode after the failure. If it switched to edit mode,
        // another Save would look for a row that was never stored.
        QCOMPARE(dlg.EditMode(), frmDeposit::ModeNew);
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(0));
        // The message box names the place of the failure; the database's own text has to be found
        // in the log.
        QVERIFY(w.fx.logText().contains(QStringLiteral("disk refused the row")));
    }

    // Another program deleted the client, its items or the entry while the
    // window was open: Save stores nothing, asks about no balance, says what
    // is gone, tells the workspace and closes.
    void saveAfterAnotherProgramDeletedStoresNothing_data() { TransactionFixture::deletedUnderTheWindowRows(); }

    // Runs for new and edited deposits alike. The deletion happens after the window is open, so
    // the dialog cannot rely on what it read then and has to look again when saving.
    void saveAfterAnotherProgramDeletedStoresNothing()
    {
        QFETCH(bool, edit);
        QFETCH(QString, deleted);
        QFETCH(bool, clientGone);
        World w;
        const qint64 stored = w.fx.addDeposit(w.client, QStringLiteral("100.00"));
        ScriptedPrompts prompts;
        prompts.expectMsgBox(TransactionFixture::goneMessage(clientGone), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation);
        frmDeposit dlg;
        if (edit)
            dlg.EditRecord(long(stored), long(w.client));
        else
            TransactionFixture::openNew(dlg, w.client);
        QVERIFY(TransactionFixture::showActive(dlg));
        w.fx.deleteAsAnotherProgram(deleted, w.client, stored);
        // Taken after the deletion, so the comparison at the end shows changes made by Save alone.
        const QString before = w.fx.storedEntries();
        // Lowers the balance, so the old code asked about it first.
        dlg.txtAmount()->setText(QStringLiteral("-50"));
        dlg.txtDetails()->setText(QStringLiteral("Correction"));
        QSignalSpy saved(&dlg, &DepositApi::DataIsSaved);
        // DataIsGone is the counterpart of DataIsSaved: exactly one of the two may come out of
        // this Save, and it carries the client's id.
        QSignalSpy gone(&dlg, &DepositApi::DataIsGone);
        dlg.button(QStringLiteral("Save"))->trigger();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(w.fx.storedEntries(), before);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(gone.count(), 1);
        QCOMPARE(gone.at(0).at(0).toLongLong(), w.client);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // The missing record is an expected outcome with its own message, so it must not be logged
        // as a failed write.
        QVERIFY(!w.fx.logText().contains(QStringLiteral("fDeposit.SaveData")));
    }

    void cancelAsks102EveryTime()
    {
        World w;
        ScriptedPrompts prompts;
        const QString msg102 = QStringLiteral("Are you sure you want to Cancel this Transaction?");
        // The answers are used in order: Esc gets No and the window stays, then Alt+C gets Yes and
        // it closes. The question comes although nothing was entered, and comes again after a No.
        prompts.expectMsgBox(msg102, Vb::YesNo | Vb::Question, Vb::No);
        prompts.expectMsgBox(msg102, Vb::YesNo | Vb::Question, Vb::Yes);
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.txtDetails()->setFocus();
        QTest::keyClick(dlg.txtDetails(), Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        QTest::keyClick(dlg.txtDetails(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(prompts.verifyDone());
    }

    // F2 saves and Esc cancels whatever else is held, except Alt alone.
    void keysSave_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("saves");
        QTest::addColumn<bool>("asks102");
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << true << false;
        QTest::newRow("Shift+F2") << int(Qt::Key_F2) << int(Qt::ShiftModifier) << true << false;
        QTest::newRow("Ctrl+F2") << int(Qt::Key_F2) << int(Qt::ControlModifier) << true << false;
        // Alt alone blocks the key. The entry is complete in this test, so a save slipping through
        // would show as a stored row and a closed window.
        QTest::newRow("Alt+F2 does nothing") << int(Qt::Key_F2) << int(Qt::AltModifier) << false << false;
        QTest::newRow("Shift+Esc cancels") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << false << true;
        QTest::newRow("Ctrl+Esc cancels") << int(Qt::Key_Escape) << int(Qt::ControlModifier) << false << true;
        QTest::newRow("Alt+Esc does nothing") << int(Qt::Key_Escape) << int(Qt::AltModifier) << false << false;
    }

    void keysSave()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, saves);
        QFETCH(bool, asks102);
        World w;
        ScriptedPrompts prompts;
        // Answered with No, so a cancelling key leaves the window open. That lets one check below
        // serve all rows: the window is closed only where the key saved.
        if (asks102)
            prompts.expectMsgBox(QStringLiteral("Are you sure you want to Cancel this Transaction?"),
                                 Vb::YesNo | Vb::Question, Vb::No);
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        // Fills in a valid entry, so that whether a row is stored depends on the key alone.
        dlg.txtAmount()->setText(QStringLiteral("5"));
        dlg.txtDetails()->setText(QStringLiteral("Fee"));
        dlg.txtDetails()->setFocus();
        QTest::keyClick(dlg.txtDetails(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(dlg.isVisible(), !saves);
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(saves ? 1 : 0));
    }

    void titleBarCloseAsks101_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // Yes starts a normal save. The untouched amount is 0.00, so the entry check stops it with
        // Msg201 and the window has to stay open.
        QTest::newRow("Yes stops at the zero amount") << int(Vb::Yes) << false;
        QTest::newRow("No closes without a row") << int(Vb::No) << true;
        QTest::newRow("Cancel stays") << int(Vb::Cancel) << false;
    }

    void titleBarCloseAsks101()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        World w;
        ScriptedPrompts prompts;
        prompts.expectMsgBox(QStringLiteral("Do you want to save changes you made in this dialog?"),
                             Vb::YesNoCancel | Vb::Exclamation, answer);
        // The second message is queued after the question, in the order in which the dialog raises
        // them.
        if (answer == Vb::Yes)
            prompts.expectMsgBox(Msg201, Vb::OK);
        frmDeposit dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        // Goes through the window's close event, as the title bar does. It has its own question
        // with three answers, unlike the Yes or No of Cancel.
        dlg.close();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(!dlg.isVisible(), closes);
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(0));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below it
// because a class with Q_OBJECT that is defined in a source file needs its generated code in the
// same unit.
QTEST_MAIN(tst_frmDeposit)
#include "tst_frmDeposit.moc"
