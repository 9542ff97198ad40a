/*
 * Runs the check dialog against a real database: new checks, edited ones, refused entries,
 * printing, closing, keys and the memo editor. Each test makes a World, which holds the database
 * and one client with a deposit, queues the boxes and dialogs it expects in ScriptedPrompts, then
 * opens a frmCheck and acts on its widgets. Results are read back from the Trans table, from the
 * signals DataIsSaved and DataIsGone, and from the shared Module1::CheckData that carries a check
 * to printing. Expectations have to be queued before the action that raises them, since a modal
 * box waits for its answer inside that action.
 */
#include <QtTest>

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include "FakeTemplateList.h"
#include "TransactionFixture.h"
#include "core/FormHelpers.h"
#include "platform/DatePicker.h"
#include "platform/MsgBoxStyle.h"
#include "support/ScriptedPrompts.h"
#include "support/TextArrival.h"
#include "transactions/TransactionWindows.h"
#include "transactions/addMemo.h"
#include "transactions/frmCheck.h"

namespace {

// Gives the entries in list order, which matters here: the memo list is alphabetical for a new
// check and in order of creation for an edited one.
QStringList items(const QComboBox& cbo)
{
    QStringList out;
    for (int i = 0; i < cbo.count(); ++i)
        out << cbo.itemText(i);
    return out;
}

// Kept here because several tests expect the same box; the wording has to match the dialog's.
const QString PayToMessage = QStringLiteral("You must enter 'Pay To' Information for this transaction.");
const QString CheckNoMessage = QStringLiteral("Please, enter Check Number!");

} // namespace

class tst_frmCheck : public QObject {
    Q_OBJECT

    struct World {
        FakeTemplateList::Scope templateList;
        TransactionFixture fx;
        qint64 client = 0;
        World()
        {
            // The deposit gives the client a balance of 5000, enough for the amounts most tests
            // write. It is also a row of Trans, which is why the counts below start at 1 and not
            // at 0.
            client = fx.addPat();
            fx.addDeposit(client, QStringLiteral("5000.00"));
        }
    };

private slots:
    void newCheckStartsEmptyWithListsFilled()
    {
        World w;
        Module1::Options.BusinessName = QStringLiteral("Hale & Hart LLP");
        w.fx.addPhrase(QStringLiteral("Retainer"));
        w.fx.addPhrase(QStringLiteral("Filing fee"));
        w.fx.addPhrase(QStringLiteral("court costs"));
        // The same payee is written for two clients in two spellings, and a third check has a
        // payee of its own. The list must merge the first two and still take in the other client's
        // check.
        const qint64 other = w.fx.addClient(QStringLiteral("Other"), QStringLiteral("F-2"));
        w.fx.addCheck(other, QStringLiteral("10"), QStringLiteral("NC"), QStringLiteral("1"), QStringLiteral("Court Clerk"));
        w.fx.addCheck(w.client, QStringLiteral("10"), QStringLiteral("C"), QStringLiteral("2"), QStringLiteral("COURT CLERK"));
        w.fx.addCheck(w.client, QStringLiteral("10"), QStringLiteral("NC"), QStringLiteral("3"), QStringLiteral("Expert O'Hara"));

        ScriptedPrompts prompts;
        frmCheck dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("frmCheck"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Write Check"));
        // The lists are filled on opening, so the phrases, the checks and the firm's name have to
        // be in place before this call.
        TransactionFixture::openNew(dlg, w.client);
        QCOMPARE(dlg.EditMode(), frmCheck::ModeNew);
        QCOMPARE(dlg.lblClientName()->text(), QStringLiteral("O'Brien, Pat"));
        QCOMPARE(dlg.dtDate()->value(), QDate(2024, 3, 15));
        QCOMPARE(dlg.dtDate()->text(), QStringLiteral("03/15/24"));
        QCOMPARE(dlg.txtAmount()->text(), QStringLiteral("0.00"));
        QCOMPARE(dlg.txtCheckNo()->text(), QString());
        // The limits of the two boxes matter later: a stored number can be longer than 9
        // characters, and a grouped amount can be longer than 14.
        QCOMPARE(dlg.txtCheckNo()->maxLength(), 9);
        QCOMPARE(dlg.txtAmount()->maxLength(), 14);
        // The memo button shows a picture only: a screen reader names it as
        // its tip does.
        QAccessibleInterface* addMemo = QAccessible::queryAccessibleInterface(dlg.cmdAdd());
        // The local variable hides the class addMemo in the rest of this method. The query gives
        // null for a widget without an accessible interface, so that is tested before the name is
        // read.
        QVERIFY(addMemo);
        QCOMPARE(addMemo->text(QAccessible::Name), QStringLiteral("Add New Memo"));
        // Memo phrases alphabetically, the first one shown.
        QCOMPARE(items(*dlg.cmbDetails()), (QStringList{"court costs", "Filing fee", "Retainer"}));
        QCOMPARE(dlg.cmbDetails()->currentText(), QStringLiteral("court costs"));
        // Every payee of every client once (text compares without case), an
        // empty entry for the deposits, the firm's name last; the box empty.
        QStringList payees = items(*dlg.cmbPayTo());
        // Four entries: the empty one, one for both spellings of the clerk, Expert O'Hara and the
        // firm.
        QCOMPARE(payees.size(), 4);
        QCOMPARE(payees.last(), QStringLiteral("Hale & Hart LLP"));
        payees.removeLast();
        // The firm's name is taken off first because its place at the end is tested by itself. The
        // others are sorted here, so the test does not depend on their order; the empty text sorts
        // first.
        payees.sort(Qt::CaseInsensitive);
        QCOMPARE(payees.at(0), QString());
        // Either spelling may be the one that is kept, so the comparison is made in lower case.
        QCOMPARE(payees.at(1).toLower(), QStringLiteral("court clerk"));
        QCOMPARE(payees.at(2), QStringLiteral("Expert O'Hara"));
        QCOMPARE(dlg.cmbPayTo()->currentText(), QString());

        QVERIFY(TransactionFixture::showActive(dlg));
        TransactionFixture::grab(dlg, QStringLiteral("frmCheck"));
    }

    void newCheckWithoutPhrasesHasEmptyMemo()
    {
        World w;
        ScriptedPrompts prompts;
        frmCheck dlg;
        TransactionFixture::openNew(dlg, w.client);
        // With no phrases there is no first one to show, and the box stays empty.
        QCOMPARE(dlg.cmbDetails()->count(), 0);
        QCOMPARE(dlg.cmbDetails()->currentText(), QString());
    }

    // The entry rules in their order; the first that fails wins, nothing is
    // written and the dialog stays open.
    void entryRules_data()
    {
        QTest::addColumn<QString>("chkNo");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("payTo");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("style");
        // The rows that fail on the number expect cmbPayTo, the box focused before the save: that
        // refusal leaves the focus alone and marks the amount red. The other rows expect the focus
        // to move to the box at fault, without the red.
        QTest::addColumn<QString>("focus"); // the box that has the focus afterwards
        QTest::addColumn<bool>("amountRed");

        const int info = Vb::OKOnly | Vb::Information;
        const int excl = Vb::OKOnly | Vb::Exclamation;
        const QString msg106 = QStringLiteral("Please enter a Numeric value in this edit box");
        const QString msg103 = QStringLiteral("Please Enter the Debit Amount");
        const QString msg104 = QStringLiteral("You must enter the Detail for this transaction.");

        QTest::newRow("letters") << "2001" << "abc" << "Clerk" << "Fee" << msg106 << info << "cmbPayTo" << true;
        // The whole text has to be a number. A reader that stopped at the first letter would take
        // this as 12.
        QTest::newRow("digits then letters") << "2001" << "12abc" << "Clerk" << "Fee" << msg106 << info << "cmbPayTo" << true;
        QTest::newRow("empty amount") << "2001" << "" << "Clerk" << "Fee" << msg106 << info << "cmbPayTo" << true;
        // Read as a number with an exponent this would be 1000, so the exponent form has to be
        // refused outright.
        QTest::newRow("exponent") << "2001" << "1e3" << "Clerk" << "Fee" << msg106 << info << "cmbPayTo" << true;
        QTest::newRow("currency sign") << "2001" << "$5" << "Clerk" << "Fee" << msg106 << info << "cmbPayTo" << true;
        // A comma must stand before groups of three digits. Without this rule 1,23 could pass as
        // 123.
        QTest::newRow("bad grouping") << "2001" << "1,23" << "Clerk" << "Fee" << msg106 << info << "cmbPayTo" << true;
        // The check number, payee and memo are missing too, yet the one box is about the amount:
        // that it is a number is tested first.
        QTest::newRow("amount wins over check number") << "" << "abc" << "" << "" << msg106 << info << "cmbPayTo" << true;
        QTest::newRow("blank check number") << "   " << "10.00" << "Clerk" << "Fee" << CheckNoMessage << excl
                                            << "txtCheckNo" << false;
        // -5.00 passes as a number, so the text is not red, and is refused by a later rule because
        // it is below zero.
        QTest::newRow("negative amount") << "2001" << "-5.00" << "Clerk" << "Fee" << msg103 << info << "txtAmount" << false;
        // The missing number is reported before the zero amount is questioned, so no question
        // about $0 appears in this row.
        QTest::newRow("check number wins over zero") << "" << "0" << "Clerk" << "Fee" << CheckNoMessage << excl
                                                     << "txtCheckNo" << false;
        // Three blanks count as an empty memo, just as blanks count as empty for the check number
        // and the payee.
        QTest::newRow("blank memo") << "2001" << "10.00" << "Clerk" << "   " << msg104 << info << "cmbDetails" << false;
        // Both the memo and the payee are missing; the memo is asked for first, so the payee rule
        // is the last of the order.
        QTest::newRow("memo wins over payee") << "2001" << "10.00" << "" << "" << msg104 << info << "cmbDetails" << false;
        QTest::newRow("blank payee") << "2001" << "10.00" << "  " << "Fee" << PayToMessage << excl << "cmbPayTo"
                                     << false;
    }

    void entryRules()
    {
        QFETCH(QString, chkNo);
        QFETCH(QString, amount);
        QFETCH(QString, payTo);
        QFETCH(QString, details);
        QFETCH(QString, message);
        QFETCH(int, style);
        QFETCH(QString, focus);
        QFETCH(bool, amountRed);

        World w;
        ScriptedPrompts prompts;
        // One box is queued, the one for the first rule that fails. A save that went on to the
        // next rule would meet a box nobody expects.
        prompts.expectMsgBox(message, style, Vb::OK);
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        TransactionFixture::fillCheck(dlg, chkNo, amount, payTo, details);
        dlg.cmbPayTo()->setFocus(); // toolbar buttons leave the focus where it is
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        dlg.button(QStringLiteral("Save"))->trigger();

        QVERIFY(prompts.verifyDone());
        QCOMPARE(saved.count(), 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.EditMode(), frmCheck::ModeNew);
        // The deposit of the World has a zero debit, so this condition leaves it out and counts
        // checks.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans WHERE Debit <> 0")), qint64(0));
        QCOMPARE(TransactionFixture::isRed(*dlg.txtAmount()), amountRed);
        QWidget* focused = QApplication::focusWidget();
        QVERIFY(focused);
        // An editable combo box or a date box gives the focus to an inner line edit that may have
        // no name. In that case the name of its parent is taken, so the row can name the box
        // itself.
        const QString focusedName = focused->objectName().isEmpty() && focused->parentWidget()
                                        ? focused->parentWidget()->objectName()
                                        : focused->objectName();
        QCOMPARE(focusedName, focus);
        // The entry stays as it was.
        QCOMPARE(dlg.txtAmount()->text(), amount);
        QCOMPARE(dlg.txtCheckNo()->text(), chkNo);
    }

    // A zero amount is questioned (the amount as typed, No preselected): No
    // leaves nothing written and the focus in the amount; Yes goes on with
    // the other rules and writes the $0.00 check, which moves no money.
    void zeroAmountIsQuestioned_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("details");
        QTest::addColumn<bool>("written");
        QTest::newRow("0.00, No") << "0.00" << int(Vb::No) << "Fee" << false;
        QTest::newRow("0.00, Yes") << "0.00" << int(Vb::Yes) << "Fee" << true;
        QTest::newRow("bare 0, Yes") << "0" << int(Vb::Yes) << "Fee" << true;
        // At two decimals 0.004 is 0.00, so it is questioned as a zero, but the question must show
        // $0.004, not the rounded amount.
        QTest::newRow("rounds to zero, as typed") << "0.004" << int(Vb::No) << "Fee" << false;
        // Yes does not skip the rules that follow: the empty memo still stops the save, and the
        // second box comes after the question.
        QTest::newRow("Yes, then the memo is asked for") << "0.00" << int(Vb::Yes) << "" << false;
    }

    void zeroAmountIsQuestioned()
    {
        QFETCH(QString, amount);
        QFETCH(int, answer);
        QFETCH(QString, details);
        QFETCH(bool, written);
        World w;
        ScriptedPrompts prompts;
        // The amount is put in as the row typed it, so the bare 0 must appear as $0 and not as
        // $0.00.
        prompts.expectMsgBox(QStringLiteral("You are trying to print a check with $") + amount
                                 + QStringLiteral(" Amount. Continue?"),
                             Vb::YesNo | Vb::Question | Vb::DefaultButton2, answer);
        // Boxes are answered in the order they are queued, so this one has to follow the question.
        if (answer == Vb::Yes && details.isEmpty())
            prompts.expectMsgBox(QStringLiteral("You must enter the Detail for this transaction."),
                                 Vb::OKOnly | Vb::Information, Vb::OK);
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        // The amount is left empty here and typed with keys below, as a user would enter it.
        TransactionFixture::fillCheck(dlg, QStringLiteral("2001"), QString(), QStringLiteral("Clerk"), details);
        dlg.txtAmount()->setFocus();
        dlg.txtAmount()->selectAll();
        QTest::keyClicks(dlg.txtAmount(), amount);
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        // F2 saves while the focus is still in the amount. The box has not been left, so its text
        // has not yet been rounded or grouped, and the question can show what was typed.
        QTest::keyClick(dlg.txtAmount(), Qt::Key_F2);

        QVERIFY(prompts.verifyDone());
        QCOMPARE(saved.count(), written ? 1 : 0);
        QCOMPARE(dlg.isVisible(), !written);
        // The deposit is one row; a written check makes it two.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(written ? 2 : 1));
        if (written) {
            // The helper returns the single number of the query, here the debit of the new check
            // and not a count.
            QCOMPARE(w.fx.count(QStringLiteral("SELECT Debit FROM Trans WHERE TransID = ?"), {qint64(dlg.TransID())}),
                     qint64(0));
        } else if (answer == Vb::No) {
            // The row that answers Yes without a memo is stopped by another rule, so the focus is
            // compared just for No.
            QCOMPARE(QApplication::focusWidget(), dlg.txtAmount());
        }
    }

    // A date typed into the date box is saved as typed, whatever the date
    // format; Save & Print is pressed (F5) with the focus still in the box.
    void typedDateIsSaved_data() { TransactionFixture::typedDateRows(); }

    void typedDateIsSaved()
    {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        // An invalid date in a row means that the typed text must be refused. The test chooses
        // both its expected box and its checks by this.
        QFETCH(QDate, stored);
        World w;
        ScriptedPrompts prompts;
        // Set before the dialog is made, so its date box uses this format from the start.
        Module1::Options.DateFormat = format;
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        TransactionFixture::fillCheck(dlg, QStringLiteral("2001"), QStringLiteral("10.00"), QStringLiteral("Court"),
                                      QStringLiteral("Fee"));
        // Typed last, so the focus is still in the date box when the save begins and the text has
        // not been taken over by leaving the box.
        TransactionFixture::typeIntoDateBox(dlg.dtDate(), typed);
        // A date that stops the save says so, naming the box and the form.
        if (!stored.isValid())
            prompts.expectMsgBox(DatePicker::refusedDateMessage(QStringLiteral("Date"), format), Vb::OK)
                .withStyle(Vb::OKOnly | Vb::Information);
        // The save itself has to read the text of the date box, since no change of focus comes
        // first.
        QTest::keyClick(dlg.dtDate(), Qt::Key_F2);
        QVERIFY(prompts.verifyDone());
        const QString sql = QStringLiteral("SELECT TransDate FROM Trans WHERE Debit <> 0");
        if (stored.isValid()) {
            QVERIFY(!dlg.isVisible());
            // The column holds the date in ISO form whatever format the box shows, so the
            // comparison does not depend on the row's format.
            QCOMPARE(w.fx.db().scalar(sql).toString(), stored.toString(Qt::ISODate));
        } else {
            QVERIFY(dlg.isVisible());
            // No check was written, so the query finds no row and the value is null.
            QVERIFY(w.fx.db().scalar(sql).isNull());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(dlg.dtDate()));
            // The refused text stays as typed for correction; it is not replaced by the last good
            // date.
            QCOMPARE(dlg.dtDate()->text(), typed);
            QVERIFY(dlg.dtDate()->isRefused());
        }
    }

    void saveWritesTheRowAndCloses()
    {
        World w;
        ScriptedPrompts prompts;
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.dtDate()->setValue(QDate(2024, 3, 1));
        // Any check number is taken as typed; a grouped amount is read whole.
        TransactionFixture::fillCheck(dlg, QStringLiteral("A-12"), QStringLiteral("1,500.00"), QStringLiteral("  Smith & O'Hara  "),
             QStringLiteral("  Filing fee  "));
        // The spies have to be connected before the save, since they count just the signals sent
        // after they are made.
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        QSignalSpy finished(&dlg, &QDialog::finished);
        dlg.button(QStringLiteral("Save"))->trigger();

        QCOMPARE(saved.count(), 1);
        // The signal carries the client, not the new row: listeners learn whose items have
        // changed.
        QCOMPARE(saved.at(0).at(0).value<long>(), long(w.client));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        QVERIFY(dlg.IsSaved());
        // Once the row is written the dialog counts as editing it, and TransID names it, which the
        // query below relies on.
        QCOMPARE(dlg.EditMode(), frmCheck::ModeEdit);

        Recordset rs = w.fx.db().query(QStringLiteral("SELECT * FROM Trans WHERE TransID = ?"), {qint64(dlg.TransID())});
        QVERIFY(!rs.eof());
        QCOMPARE(rs.integer("ClientID"), w.client);
        QCOMPARE(rs.date("TransDate"), QDate(2024, 3, 1));
        // The file number and the client's name are copied into the row, so a later change to the
        // client does not alter this check.
        QCOMPARE(rs.text("FileNo"), QStringLiteral("F-100"));
        QCOMPARE(rs.text("CName"), QStringLiteral("O'Brien, Pat"));
        QCOMPARE(rs.text("ChkNo"), QStringLiteral("A-12"));
        // The payee keeps the blanks around it, while the memo on the next line is trimmed. Both
        // were typed with two blanks on each side.
        QCOMPARE(rs.text("PayTo"), QStringLiteral("  Smith & O'Hara  "));
        QCOMPARE(rs.text("Details"), QStringLiteral("Filing fee"));
        QCOMPARE(rs.currency("Debit"), Currency::fromInt(1500));
        QCOMPARE(rs.currency("Deposit"), Currency());
        // A new check starts with the status NC; a save in edit mode leaves the status as it is.
        QCOMPARE(rs.text("Status"), QStringLiteral("NC"));
        QVERIFY(prompts.verifyDone());
    }

    // A name and address block pasted into Pay to shows and is saved on
    // one line, each line break a blank: it can never print over the item
    // below it.
    void payeePastedOverLinesIsSavedOnOneLine()
    {
        World w;
        ScriptedPrompts prompts;
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        TransactionFixture::fillCheck(dlg, QStringLiteral("1001"), QStringLiteral("87.56"), QString(),
                                         QStringLiteral("Settlement"));
        // The text is pasted into the line edit inside the combo box, which exists just while the
        // combo box is editable.
        QLineEdit* payTo = dlg.cmbPayTo()->lineEdit();
        QVERIFY(payTo);
        // The lines end in a carriage return and a line feed. The pair has to become one blank,
        // not two, as the expected line shows.
        QGuiApplication::clipboard()->setText(
            QStringLiteral("Acme Holdings LLC\r\nAttn: Accounts Payable\r\n100 Main Street, Springfield"));
        payTo->setFocus();
        // The change of focus is handled before the paste key is sent.
        QApplication::processEvents();
        QTest::keyClick(payTo, Qt::Key_V, Qt::ControlModifier);
        const QString oneLine = QStringLiteral("Acme Holdings LLC Attn: Accounts Payable 100 Main Street, Springfield");
        // The box is compared before the save, which shows that the breaks are taken out on
        // arrival and not just when the row is written.
        QCOMPARE(payTo->text(), oneLine);
        dlg.button(QStringLiteral("Save"))->trigger();
        QVERIFY(dlg.IsSaved());
        Recordset rs =
            w.fx.db().query(QStringLiteral("SELECT PayTo FROM Trans WHERE TransID = ?"), {qint64(dlg.TransID())});
        QVERIFY(!rs.eof());
        QCOMPARE(rs.text("PayTo"), oneLine);
        QVERIFY(prompts.verifyDone());
    }

    // An amount, a payee or a memo put in by a middle click, a drop or a
    // menu's Paste that does not fit its column is refused whole, saying
    // so: what the boxes held is what is saved, never a part of it.
    void textPastTheColumnIsRefusedHoweverItArrives_data()
    {
        QTest::addColumn<QString>("box"); // txtAmount, cmbPayTo, cmbDetails
        // The limit of a line edit alone would cut a long text and keep its start. These rows
        // cover the ways in other than the paste key, where the dialog has to refuse the text as a
        // whole.
        QTest::addColumn<QString>("how"); // as TextArrival::put
        QTest::addColumn<QString>("pasted");
        // This text has 18 characters and the box takes 14. Cut to fit, it would read
        // 92233720368547, a number the other rules could accept, so nobody would notice the loss.
        QTest::newRow("amount by a middle click") << "txtAmount"
                                                  << "middle click"
                                                  << "922337203685477.58";
        // 19 characters; the first 14 are the nines before the point, so a cut text would again
        // pass as a whole amount.
        QTest::newRow("amount by a middle click, cents") << "txtAmount"
                                                         << "middle click"
                                                         << "99999999999999.9999";
        QTest::newRow("amount dropped") << "txtAmount"
                                        << "drop"
                                        << "922337203685477.58";
        QTest::newRow("amount by the menu") << "txtAmount"
                                            << "menu"
                                            << "99999999999999.9999";
        // 300 characters, where the column takes 255.
        QTest::newRow("Pay to by its menu") << "cmbPayTo"
                                            << "menu" << QString(300, u'P');
        QTest::newRow("Pay to by a middle click") << "cmbPayTo"
                                                  << "middle click" << QString(300, u'P');
        QTest::newRow("Memo by its menu") << "cmbDetails"
                                          << "menu" << QString(300, u'M');
        QTest::newRow("Memo dropped") << "cmbDetails"
                                      << "drop" << QString(300, u'M');
    }

    void textPastTheColumnIsRefusedHoweverItArrives()
    {
        QFETCH(QString, box);
        QFETCH(QString, how);
        QFETCH(QString, pasted);
        World w;
        ScriptedPrompts prompts;
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.dtDate()->setValue(QDate(2024, 3, 1));
        TransactionFixture::fillCheck(dlg, QStringLiteral("1001"), QStringLiteral("1000"), QStringLiteral("Smith"),
                                      QStringLiteral("Filing fee"));
        // The amount is a plain line edit, so combo is null in its rows. For the other two the box
        // is found by its object name and the text goes into the line edit inside it.
        QComboBox* combo = box == QLatin1String("txtAmount") ? nullptr : dlg.findChild<QComboBox*>(box);
        QLineEdit* line = combo ? combo->lineEdit() : dlg.txtAmount();
        QVERIFY(line);
        line->setFocus();
        // With the old text selected, an accepted paste would replace it. The refusal must
        // therefore also leave the selected text in place.
        line->selectAll();
        // Just a part of the message is compared: the limit, which is 255 for the combo boxes and
        // 14 for the amount.
        prompts.expectMsgBoxContaining(
            combo ? QStringLiteral("but this box takes at most 255") : QStringLiteral("at most 14 characters"), Vb::OK);
        TextArrival::put(how, line, combo, pasted);
        QVERIFY(prompts.verifyDone());
        dlg.button(QStringLiteral("Save"))->trigger();
        QVERIFY(dlg.IsSaved());
        Recordset rs = w.fx.db().query(QStringLiteral("SELECT Debit, PayTo, Details FROM Trans WHERE TransID = ?"),
                                       {qint64(dlg.TransID())});
        QVERIFY(!rs.eof());
        // The earlier entries are still what is saved, in the box that was pasted into as in the
        // two others.
        QCOMPARE(rs.currency("Debit"), Currency::fromInt(1000));
        QCOMPARE(rs.text("PayTo"), QStringLiteral("Smith"));
        QCOMPARE(rs.text("Details"), QStringLiteral("Filing fee"));
        QVERIFY(prompts.verifyDone());
    }

    // Leaving the amount box rounds it to cents and shows it grouped; what
    // is saved is what the box shows.
    void amountIsRoundedOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("grouping and cents") << "1234.5" << "1,234.50";
        // The third decimal is a 5, so 12.345 goes up to 12.35, while 12.344 in the next row goes
        // down.
        QTest::newRow("rounded half up") << "12.345" << "12.35";
        QTest::newRow("rounded down") << "12.344" << "12.34";
        QTest::newRow("blanks around") << " 7 " << "7.00";
        QTest::newRow("already shown") << "1,234.50" << "1,234.50";
        // Grouped it would be 1,234,567,890.50, which is 16 characters and does not fit the 14 of
        // the box. Without commas it has 13, so the cents are added and the grouping is left out.
        QTest::newRow("too long to group") << "1234567890.5" << "1234567890.50";
        // The typed text already fills the 14 characters. With two decimals it would need 15 even
        // without commas, so it stays as it is, and the save still reads 123456789012.50.
        QTest::newRow("too long either way") << "123456789012.5" << "123456789012.5";
    }

    void amountIsRoundedOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        World w;
        // The largest amount in the rows is above a hundred billion. This deposit keeps it within
        // the client's balance, so no question about the balance gets in the way.
        w.fx.addDeposit(w.client, QStringLiteral("999999999999"));
        ScriptedPrompts prompts;
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        // The empty amount clears the 0.00 of a new check; the keys below would otherwise add to
        // it.
        TransactionFixture::fillCheck(dlg, QStringLiteral("1"), QString(), QStringLiteral("Clerk"), QStringLiteral("Fee"));
        dlg.txtAmount()->setFocus();
        QTest::keyClicks(dlg.txtAmount(), typed);
        // Nothing is reformatted while typing; that waits until the focus leaves the box.
        QCOMPARE(dlg.txtAmount()->text(), typed);
        dlg.cmbPayTo()->setFocus();
        QCOMPARE(dlg.txtAmount()->text(), shown);
        QVERIFY(!TransactionFixture::isRed(*dlg.txtAmount()));
        dlg.button(QStringLiteral("Save"))->trigger();
        QVERIFY(!dlg.isVisible());
        Recordset rs = w.fx.db().query(QStringLiteral("SELECT Debit FROM Trans WHERE TransID = ?"), {qint64(dlg.TransID())});
        // The stored amount is compared with both the shown and the typed text. If rounding for
        // display and rounding for the save ever differed by a cent, one of the two would fail.
        QCOMPARE(rs.currency(0), *Currency::parseRounded(shown, 2));
        QCOMPARE(rs.currency(0), *Currency::parseRounded(typed, 2));
        QVERIFY(prompts.verifyDone());
    }

    void amountThatIsNoNumberKeepsTheFocus()
    {
        World w;
        ScriptedPrompts prompts;
        // Queued before the focus moves, because leaving the box is what raises it; no save is
        // involved.
        prompts.expectMsgBox(QStringLiteral("Please enter a Numeric value in this edit box"),
                             Vb::OKOnly | Vb::Information, Vb::OK);
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.txtAmount()->setFocus();
        dlg.txtAmount()->selectAll();
        QTest::keyClicks(dlg.txtAmount(), QStringLiteral("12abc"));
        // The focus is asked to go to the check number, but the amount is no number, so the focus
        // has to come back.
        dlg.txtCheckNo()->setFocus();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(QApplication::focusWidget(), dlg.txtAmount());
        QVERIFY(TransactionFixture::isRed(*dlg.txtAmount()));
        QCOMPARE(dlg.txtAmount()->text(), QStringLiteral("12abc"));
        // Any change turns it black again.
        QTest::keyClick(dlg.txtAmount(), Qt::Key_Backspace);
        // What is left is 12ab, which is still no number. The red goes with the change itself, and
        // the text is judged again when the box is left.
        QVERIFY(!TransactionFixture::isRed(*dlg.txtAmount()));
    }

    void saveAndPrintHandsTheCheckOver()
    {
        World w;
        ScriptedPrompts prompts;
        frmCheck dlg;
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        // The start values of -1 and false cannot pass for results, so the comparisons below fail
        // if the handler never ran.
        long listClient = -1;
        long listTrans = -1;
        bool checkDialogClosed = false;
        int eventsBefore = -1;
        // The handler runs while the template list is open, inside the trigger of Print further
        // down. What it sees there is the state at the hand-off, which could not be read after the
        // trigger has returned. It holds references to the dialog and the spy, so both are made
        // before it.
        prompts.expectDialog(QStringLiteral("frmTemplate"), [&](QDialog& d) {
            // The cast to a reference throws if the dialog does not offer this interface, so the
            // values below cannot come from a wrong window.
            auto& list = dynamic_cast<TemplateListApi&>(d);
            listClient = list.ClientID();
            listTrans = list.TransID();
            checkDialogClosed = !dlg.isVisible();
            eventsBefore = int(saved.count());
            // The list is modal, so it has to be closed for the trigger to return.
            d.reject();
        });
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        dlg.dtDate()->setValue(QDate(2024, 3, 14));
        TransactionFixture::fillCheck(dlg, QStringLiteral("3050"), QStringLiteral("1234.5"), QStringLiteral("Court Clerk"),
             QStringLiteral("Filing fee"));
        // CheckData is shared and outlives a check. A leftover memo is put in to show that the
        // hand-off clears it.
        Module1::CheckData.Memo = QStringLiteral("left from an earlier check");
        dlg.button(QStringLiteral("Print"))->trigger();

        QVERIFY(prompts.verifyDone());
        QCOMPARE(saved.count(), 1);
        QCOMPARE(eventsBefore, 1); // the event came before the hand-off
        // The check dialog was already hidden when the list opened, so the two do not stand on
        // screen together.
        QVERIFY(checkDialogClosed);
        QCOMPARE(listClient, long(w.client));
        QVERIFY(dlg.TransID() > 0);
        QCOMPARE(listTrans, dlg.TransID());
        // The check is the newest row, so its number is the largest, and the list was given that
        // same number.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT max(TransID) FROM Trans")), qint64(dlg.TransID()));
        QCOMPARE(Module1::CheckData.ChkNo, QStringLiteral("3050"));
        QCOMPARE(Module1::CheckData.ChkDate, QDate(2024, 3, 14));
        QCOMPARE(Module1::CheckData.OrderOf, QStringLiteral("Court Clerk"));
        QCOMPARE(Module1::CheckData.Amount, *Currency::parse(u"1234.50"));
        // The amount was typed as 1234.5; the half becomes 50 hundredths and the rest is written
        // out.
        QCOMPARE(Module1::CheckData.AmountInWords, QStringLiteral("One Thousand Two Hundred Thirty-Four And 50/100"));
        // The entry had the memo Filing fee, yet the hand-off leaves this field empty: neither the
        // old text nor the new one is in it.
        QCOMPARE(Module1::CheckData.Memo, QString());
        Recordset rs = w.fx.db().query(QStringLiteral("SELECT Debit FROM Trans WHERE TransID = ?"), {qint64(listTrans)});
        QCOMPARE(rs.currency(0), *Currency::parse(u"1234.50"));
    }

    // Printing a check being edited hands over that check's own row, with
    // the amount as changed and the row's client.
    void printAfterEditHandsTheRowOver()
    {
        World w;
        // The check has the status C and the amount 80. Both are compared at the end, where the
        // amount must have changed and the status must not.
        const qint64 check = w.fx.addCheck(w.client, QStringLiteral("80"), QStringLiteral("C"), QStringLiteral("1500"),
                                           QStringLiteral("Smith & O'Hara"), QStringLiteral("Appraisal"));
        ScriptedPrompts prompts;
        long listClient = -1;
        long listTrans = -1;
        prompts.expectDialog(QStringLiteral("frmTemplate"), [&](QDialog& d) {
            auto& list = dynamic_cast<TemplateListApi&>(d);
            listClient = list.ClientID();
            listTrans = list.TransID();
            d.reject();
        });
        frmCheck dlg;
        // The row comes first and the client second; both are plain long numbers, so the compiler
        // would not notice a swap.
        dlg.EditRecord(long(check), long(w.client));
        QVERIFY(TransactionFixture::showActive(dlg));
        // Set by code and never left, so the box still shows 95.5 at the save. Both the row and
        // the hand-off must nevertheless hold 95.50.
        dlg.txtAmount()->setText(QStringLiteral("95.5"));
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        dlg.button(QStringLiteral("Print"))->trigger();

        QVERIFY(prompts.verifyDone());
        QCOMPARE(saved.count(), 1);
        QCOMPARE(listClient, long(w.client));
        QCOMPARE(listTrans, long(check));
        // The deposit and the one check: printing updated the row and did not add a second one.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(2));
        QCOMPARE(Module1::CheckData.ChkNo, QStringLiteral("1500"));
        QCOMPARE(Module1::CheckData.OrderOf, QStringLiteral("Smith & O'Hara"));
        QCOMPARE(Module1::CheckData.Amount, *Currency::parse(u"95.50"));
        QCOMPARE(Module1::CheckData.AmountInWords, QStringLiteral("Ninety-Five And 50/100"));
        Recordset rs = w.fx.db().query(QStringLiteral("SELECT Debit, Status FROM Trans WHERE TransID = ?"), {check});
        QCOMPARE(rs.currency("Debit"), *Currency::parse(u"95.50"));
        QCOMPARE(rs.text("Status"), QStringLiteral("C"));
    }

    void printWithARefusedEntryDoesNothingMore()
    {
        World w;
        ScriptedPrompts prompts;
        prompts.expectMsgBox(CheckNoMessage, Vb::OK);
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        TransactionFixture::fillCheck(dlg, QString(), QStringLiteral("10"), QStringLiteral("Clerk"), QStringLiteral("Fee"));
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        // The handler is called directly with a button name in lower case, where the other tests
        // trigger the button itself.
        dlg.tblClient_ButtonClick(QStringLiteral("print"));
        QVERIFY(prompts.verifyDone()); // no template list
        QCOMPARE(saved.count(), 0);
        QVERIFY(dlg.isVisible());
        // CheckData is filled just after a successful save, so a refused entry leaves its number
        // empty.
        QCOMPARE(Module1::CheckData.ChkNo, QString());
    }

    void editLoadsTheRowAndKeepsItsStatus()
    {
        World w;
        // The phrases are added against the alphabet, so the order of creation can be told from
        // the sorted order that a new check shows.
        w.fx.addPhrase(QStringLiteral("Zoning fee"));
        w.fx.addPhrase(QStringLiteral("Appraisal"));
        // The number has 13 digits and leading zeros, while the box of a new check takes 9. It has
        // to be handled as text and must not be cut.
        const qint64 check = w.fx.addCheck(w.client, QStringLiteral("1234.5"), QStringLiteral("C"),
                                           QStringLiteral("0001234567890"), QStringLiteral("Court Clerk"),
                                           QStringLiteral("Old memo"));
        // The client was renamed since: the row keeps its own copies.
        w.fx.db().execute(QStringLiteral("UPDATE Trans SET CName = 'Pat O''Brien', FileNo = 'F-OLD' WHERE TransID = ?"),
                          {check});

        ScriptedPrompts prompts;
        frmCheck dlg;
        dlg.EditRecord(long(check), long(w.client));
        QCOMPARE(dlg.EditMode(), frmCheck::ModeEdit);
        QCOMPARE(dlg.dtDate()->value(), QDate(2024, 2, 5));
        // The name comes from the row, not from the client's record, which still has the other
        // form.
        QCOMPARE(dlg.lblClientName()->text(), QStringLiteral("Pat O'Brien"));
        QCOMPARE(dlg.txtAmount()->text(), QStringLiteral("1,234.50"));
        QCOMPARE(dlg.cmbPayTo()->currentText(), QStringLiteral("Court Clerk"));
        QCOMPARE(dlg.cmbPayTo()->count(), 0); // no payee list when editing
        // Old memo is not among the phrases. The box has to show the text of the row even so, and
        // not fall back to a phrase from the list.
        QCOMPARE(dlg.cmbDetails()->currentText(), QStringLiteral("Old memo"));
        QCOMPARE(items(*dlg.cmbDetails()), (QStringList{"Zoning fee", "Appraisal"})); // creation order
        // A longer number stored earlier is shown whole.
        QCOMPARE(dlg.txtCheckNo()->text(), QStringLiteral("0001234567890"));

        QVERIFY(TransactionFixture::showActive(dlg));
        // The comma is part of the text, so this save also has to read a grouped amount.
        dlg.txtAmount()->setText(QStringLiteral("1,000.01"));
        dlg.cmbDetails()->setEditText(QStringLiteral("Appraisal"));
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        dlg.button(QStringLiteral("Save"))->trigger();
        QCOMPARE(saved.count(), 1);
        QVERIFY(!dlg.isVisible());

        Recordset rs = w.fx.db().query(QStringLiteral("SELECT * FROM Trans WHERE TransID = ?"), {check});
        QCOMPARE(rs.currency("Debit"), *Currency::parse(u"1000.01"));
        QCOMPARE(rs.text("Status"), QStringLiteral("C"));
        // The name and file number of the row survive the save; copying them again from the client
        // would undo the difference made above.
        QCOMPARE(rs.text("CName"), QStringLiteral("Pat O'Brien"));
        QCOMPARE(rs.text("FileNo"), QStringLiteral("F-OLD"));
        // The number was not touched, so it has to come back with its zeros and full length.
        QCOMPARE(rs.text("ChkNo"), QStringLiteral("0001234567890"));
        QCOMPARE(rs.text("Details"), QStringLiteral("Appraisal"));
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(2));
        QVERIFY(prompts.verifyDone());
    }

    // Another program deleted the client, its items or the check while the
    // window was open: Save & Print stores nothing, asks about no balance,
    // prints nothing, says what is gone, tells the workspace and closes.
    void saveAfterAnotherProgramDeletedStoresNothing_data() { TransactionFixture::deletedUnderTheWindowRows(); }

    void saveAfterAnotherProgramDeletedStoresNothing()
    {
        QFETCH(bool, edit);
        QFETCH(QString, deleted);
        QFETCH(bool, clientGone);
        World w;
        // The check is stored in both modes. In edit mode it is the one open in the window; for a
        // new check it is just another item of the client.
        const qint64 stored = w.fx.addCheck(w.client, QStringLiteral("10.00"));
        ScriptedPrompts prompts;
        prompts.expectMsgBox(TransactionFixture::goneMessage(clientGone), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation);
        frmCheck dlg;
        if (edit)
            dlg.EditRecord(long(stored), long(w.client));
        else
            TransactionFixture::openNew(dlg, w.client);
        QVERIFY(TransactionFixture::showActive(dlg));
        // Deleted after the window is open, so the dialog still holds numbers of rows that are
        // gone and has to find that out when it saves.
        w.fx.deleteAsAnotherProgram(deleted, w.client, stored);
        // Taken after the deletion, so the later comparison shows what the save itself did to the
        // entries.
        const QString before = w.fx.storedEntries();
        // More than the client's balance, so the old code asked about it first.
        TransactionFixture::fillCheck(dlg, QStringLiteral("1002"), QStringLiteral("6000"), QStringLiteral("Clerk"),
                                      QStringLiteral("Fee"));
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        QSignalSpy gone(&dlg, &CheckApi::DataIsGone);
        // Print is the longer way: it would save, hand over and open the template list. No list is
        // queued, so it has to stop before that.
        dlg.button(QStringLiteral("Print"))->trigger();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(w.fx.storedEntries(), before);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(gone.count(), 1);
        // The signal names the client, so a listener can refresh or drop what it shows for that
        // client.
        QCOMPARE(gone.at(0).at(0).toLongLong(), w.client);
        QVERIFY(!dlg.isVisible());
        // The dialog closes as rejected, so a caller does not take it for a saved check.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // A deleted row is an expected case with a message of its own; it must not be logged as an
        // error of the save.
        QVERIFY(!w.fx.logText().contains(QStringLiteral("fCheck.SaveData")));
    }

    // A write the database refuses lands nothing, is reported, raises no
    // event and leaves the dialog open; the next try adds the row once.
    void failedWriteIsReportedNotSaved()
    {
        World w;
        // Made after the World, whose deposit is itself an INSERT into Trans and would be refused
        // too.
        w.fx.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Trans "
                                         "BEGIN SELECT RAISE(ABORT, 'disk refused the row'); END"));
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("disk refused the row"), Vb::OK);
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        TransactionFixture::fillCheck(dlg, QStringLiteral("77"), QStringLiteral("25"), QStringLiteral("Clerk"), QStringLiteral("Fee"));
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        // No template list is queued, so a failed save must not go on to printing.
        dlg.button(QStringLiteral("Print"))->trigger();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(saved.count(), 0);
        QVERIFY(dlg.isVisible());
        QVERIFY(!dlg.IsSaved());
        // The mode has to stay New. If it had turned to Edit, the second try would update a row
        // that does not exist.
        QCOMPARE(dlg.EditMode(), frmCheck::ModeNew);
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(1));
        QVERIFY(w.fx.logText().contains(QStringLiteral("<fCheck.SaveData line No:30>")));

        // The cause is removed and the same dialog is used again with its entry untouched.
        w.fx.db().execute(QStringLiteral("DROP TRIGGER refuse"));
        dlg.button(QStringLiteral("Save"))->trigger();
        QCOMPARE(saved.count(), 1);
        // One row with this number: the failed try left nothing behind that the second could
        // double.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans WHERE ChkNo = '77'")), qint64(1));
    }

    void closeButtonAsks102()
    {
        World w;
        ScriptedPrompts prompts;
        const int style = Vb::YesNo | Vb::Question;
        // No stays in the dialog and Yes leaves it. The two answers go to two different ways of
        // closing, first the Escape key and then the Close button, which ask the same question.
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to Cancel this Transaction?"), style, Vb::No);
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to Cancel this Transaction?"), style, Vb::Yes);
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        TransactionFixture::fillCheck(dlg, QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("Clerk"), QStringLiteral("Fee"));
        // Escape would close a plain dialog at once; here it has to ask first.
        QTest::keyClick(dlg.txtCheckNo(), Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        dlg.button(QStringLiteral("Close"))->trigger();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // Just the deposit is left. The check was complete and could have been saved, yet
        // cancelling writes nothing.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(1));
        QVERIFY(prompts.verifyDone());
    }

    void titleBarCloseAsks101_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("rowsWritten");
        // An untouched check has the amount 0.00, which passes as a number, and an empty check
        // number, which is the first rule it fails.
        QTest::newRow("Yes on an untouched check stops at the check number") << int(Vb::Yes) << false << false << 0;
        QTest::newRow("Yes on a complete check saves and closes") << int(Vb::Yes) << true << true << 1;
        // A complete entry is given up without a row, which tells No from Yes.
        QTest::newRow("No closes without a row") << int(Vb::No) << true << true << 0;
        QTest::newRow("Cancel stays") << int(Vb::Cancel) << true << false << 0;
    }

    void titleBarCloseAsks101()
    {
        QFETCH(int, answer);
        QFETCH(bool, filled);
        QFETCH(bool, closes);
        QFETCH(int, rowsWritten);
        World w;
        ScriptedPrompts prompts;
        prompts.expectMsgBox(QStringLiteral("Do you want to save changes you made in this dialog?"),
                             Vb::YesNoCancel | Vb::Exclamation, answer);
        // Yes starts the usual save with its rules, so this box follows the question, and the
        // refused save also stops the closing.
        if (answer == Vb::Yes && !filled)
            prompts.expectMsgBox(CheckNoMessage, Vb::OK);
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        if (filled)
            TransactionFixture::fillCheck(dlg, QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("Clerk"), QStringLiteral("Fee"));
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        // Closes the window as its title bar does, which asks a different question from the Close
        // button and offers Cancel.
        dlg.close();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(!dlg.isVisible(), closes);
        QCOMPARE(saved.count(), rowsWritten);
        // The 1 is the deposit of the World.
        QCOMPARE(w.fx.count(QStringLiteral("SELECT count(*) FROM Trans")), qint64(1 + rowsWritten));
    }

    void keysPressTheButtons_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("saves");
        // A row that prints also saves, because printing writes the check first; no row prints
        // without saving.
        QTest::addColumn<bool>("prints");
        QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier) << true << false;
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << true << false;
        QTest::newRow("Alt+P") << int(Qt::Key_P) << int(Qt::AltModifier) << true << true;
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << true << true;
        // On Windows the AltGr key arrives as Ctrl and Alt together, so a letter typed with it
        // must not start a save.
        QTest::newRow("Ctrl+Alt+S does nothing") << int(Qt::Key_S) << int(Qt::AltModifier | Qt::ControlModifier)
                                                 << false << false;
        // The function keys work with Shift or Ctrl held, but not with Alt, as the two last rows
        // show.
        QTest::newRow("Shift+F2") << int(Qt::Key_F2) << int(Qt::ShiftModifier) << true << false;
        QTest::newRow("Ctrl+F5") << int(Qt::Key_F5) << int(Qt::ControlModifier) << true << true;
        QTest::newRow("Alt+F2 does nothing") << int(Qt::Key_F2) << int(Qt::AltModifier) << false << false;
        QTest::newRow("Alt+F5 does nothing") << int(Qt::Key_F5) << int(Qt::AltModifier) << false << false;
    }

    void keysPressTheButtons()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, saves);
        QFETCH(bool, prints);
        World w;
        ScriptedPrompts prompts;
        // The list is queued just for the print keys; with the others it must not open.
        if (prints)
            prompts.expectDialog(QStringLiteral("frmTemplate"), ScriptedPrompts::reject());
        frmCheck dlg;
        QVERIFY(TransactionFixture::openNewShown(dlg, w.client));
        TransactionFixture::fillCheck(dlg, QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("Clerk"), QStringLiteral("Fee"));
        dlg.cmbPayTo()->setFocus();
        QSignalSpy saved(&dlg, &CheckApi::DataIsSaved);
        // The key goes to the widget with the focus, inside the payee box, and not to the dialog.
        // It has to work from there, as it would for a user who is typing.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(saved.count(), saves ? 1 : 0);
        // A successful save closes the dialog, with or without printing, and a key that does
        // nothing leaves it open.
        QCOMPARE(dlg.isVisible(), !saves);
    }

    // After the memo editor closes the list is in creation order and the
    // memo box is empty.
    void memoEditorRefillsTheList()
    {
        World w;
        // Registers the real windows, so that the Add button can make an addMemo editor.
        registerTransactionWindows();
        w.fx.addPhrase(QStringLiteral("Zoning fee"));
        w.fx.addPhrase(QStringLiteral("Appraisal"));
        ScriptedPrompts prompts;
        QWidget* editorParent = nullptr;
        // The handler runs inside the click on Add, while the editor is open: it adds a phrase
        // there and closes the editor.
        prompts.expectDialog(QStringLiteral("addMemo"), [&](QDialog& d) {
            auto& editor = dynamic_cast<addMemo&>(d);
            editorParent = editor.parentWidget();
            TransactionFixture::grab(editor, QStringLiteral("addMemo-from-check"));
            editor.txtMemo()->setText(QStringLiteral("Client's retainer"));
            editor.cmdSave()->click();
            // The editor is closed as rejected although it has saved a phrase. The list must be
            // filled again whatever the result of the dialog is.
            d.reject();
        });
        frmCheck dlg;
        TransactionFixture::openNew(dlg, w.client);
        // Before the editor opens the list is sorted, so Appraisal is first and shown. This is the
        // state that changes below.
        QCOMPARE(dlg.cmbDetails()->currentText(), QStringLiteral("Appraisal"));
        QVERIFY(TransactionFixture::showActive(dlg));
        dlg.cmdAdd()->click();
        QVERIFY(prompts.verifyDone());
        // The editor belongs to the check dialog, which keeps it in front of that window.
        QCOMPARE(editorParent, &dlg);
        QCOMPARE(items(*dlg.cmbDetails()), (QStringList{"Zoning fee", "Appraisal", "Client's retainer"}));
        // The earlier memo is not put back after the refill, so the user has to choose or type
        // one.
        QCOMPARE(dlg.cmbDetails()->currentText(), QString());
    }

    // Without a registered memo editor Add shows nothing and the check
    // stays usable.
    void memoEditorThatIsNotInstalledShowsNothing()
    {
        World w;
        w.fx.addPhrase(QStringLiteral("Appraisal"));
        ScriptedPrompts prompts; // no box, no dialog
        frmCheck dlg;
        TransactionFixture::openNew(dlg, w.client);
        QVERIFY(TransactionFixture::showActive(dlg));
        // Has to come before the click: it announces the one warning expected, and the test fails
        // if that warning does not arrive.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no factory is registered for MemoEditorApi"));
        dlg.cmdAdd()->click();
        QVERIFY(prompts.verifyDone());
        QVERIFY(dlg.isVisible());
        // The list keeps its phrase, so a missing editor does not empty it.
        QCOMPARE(items(*dlg.cmbDetails()), QStringList{"Appraisal"});
    }

    void registrationMakesTheRealWindows()
    {
        World w;
        registerTransactionWindows();
        // The windows are made by the registered factories, and the casts show their real classes.
        // A cast that does not fit gives null and fails the test.
        QVERIFY(dynamic_cast<frmCheck*>(ServiceWindows::createCheck().get()));
        QVERIFY(dynamic_cast<addMemo*>(ServiceWindows::createMemoEditor().get()));
        // The deposit window is told by its object name instead of by a cast to its class.
        QCOMPARE(ServiceWindows::createDeposit()->objectName(), QStringLiteral("frmDeposit"));
    }
};

QTEST_MAIN(tst_frmCheck)
#include "tst_frmCheck.moc"
