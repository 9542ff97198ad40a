/*
 * Drives the memo phrase dialog through its own widgets and then compares the table tblDetails,
 * the visible list and the state of the buttons. Each test builds a TransactionFixture first, adds
 * its phrases, and makes the dialog after that, because the dialog reads the phrases from the
 * database when it opens. Expected message boxes are queued in ScriptedPrompts before the click
 * that raises them. The caption of cmdSave and whether the list is enabled show if the dialog is
 * adding a phrase or changing a chosen one.
 */
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "TransactionFixture.h"
#include "platform/MsgBoxStyle.h"
#include "support/ScriptedPrompts.h"
#include "transactions/addMemo.h"

namespace {

// Keeps the order of the list as shown, so a comparison checks the sorting too.
QStringList listed(const QListWidget& list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << list.item(i)->text();
    return out;
}

// The comparison heeds case, so Retainer does not find RETAINER. A phrase that is not listed gives
// nullptr, and the callers hand the result straight to lstMemo_Click, so they ask just for phrases
// they know are there.
QListWidgetItem* itemOf(const QListWidget& list, const QString& text)
{
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text() == text)
            return list.item(i);
    return nullptr;
}

// These wordings are compared with the boxes the dialog shows, so a change of text in the dialog
// has to be made here too.
const QString Blank = QStringLiteral("Memo field should not be left blank!");
const QString Exists = QStringLiteral("Current Memo is already Exist!");
const QString SelectFirst = QStringLiteral("Please select any record from the below list to delete any record!");

} // namespace

class tst_addMemo : public QObject {
    Q_OBJECT

    QStringList stored(TransactionFixture& fx)
    {
        // Rows come in ID order, not in the alphabetical order of the list. A rename therefore
        // keeps its place in this result, while a phrase that was deleted and added again would
        // move to the end.
        QStringList out;
        for (Recordset rs = fx.db().query(QStringLiteral("SELECT memo FROM tblDetails ORDER BY ID")); !rs.eof(); rs.next())
            out << rs.text(0);
        return out;
    }

private slots:
    void opensWithAllPhrasesAlphabetically()
    {
        TransactionFixture fx;
        // The phrases go in from last to first of the alphabet, so a list left in the order of
        // creation would fail the comparison below.
        fx.addPhrase(QStringLiteral("retainer"));
        fx.addPhrase(QStringLiteral("Filing fee"));
        fx.addPhrase(QStringLiteral("Appraisal"));
        ScriptedPrompts prompts;
        addMemo dlg;
        QCOMPARE(dlg.objectName(), QStringLiteral("addMemo"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Add New Memo"));
        QCOMPARE(listed(*dlg.lstMemo()), (QStringList{"Appraisal", "Filing fee", "retainer"}));
        QCOMPARE(dlg.cmdSave()->text(), QStringLiteral("&Save"));
        QVERIFY(dlg.lstMemo()->isEnabled());
        QCOMPARE(dlg.txtMemo()->text(), QString());
        QCOMPARE(dlg.txtMemo()->maxLength(), 255);
        QCOMPARE(dlg.lstMemo()->toolTip(), QStringLiteral("Click to Edit Or Delete Memo"));
        // A widget gets the keyboard focus just in an active window, so the window has to be
        // active before the focus is compared.
        QVERIFY(TransactionFixture::showActive(dlg));
        QCOMPARE(QApplication::focusWidget(), dlg.txtMemo());
        TransactionFixture::grab(dlg, QStringLiteral("addMemo"));
    }

    void phrasesWithQuotesAreStoredAsTyped()
    {
        TransactionFixture fx;
        ScriptedPrompts prompts;
        addMemo dlg;
        // The blanks around the phrase are dropped before it is stored; those inside it stay.
        dlg.txtMemo()->setText(QStringLiteral("  Client's retainer  "));
        dlg.cmdSave()->click();
        // Quotes, a comment mark and a semicolon have to reach the table as plain characters of
        // the value. Pasted into the text of a statement, the first quote would end the value
        // early.
        dlg.txtMemo()->setText(QStringLiteral("O'Brien's \"estate\" -- fee; DROP TABLE tblDetails"));
        dlg.cmdSave()->click();
        QCOMPARE(stored(fx), (QStringList{"Client's retainer", "O'Brien's \"estate\" -- fee; DROP TABLE tblDetails"}));
        QCOMPARE(listed(*dlg.lstMemo()),
                 (QStringList{"Client's retainer", "O'Brien's \"estate\" -- fee; DROP TABLE tblDetails"}));
        // After a save the box is empty and the dialog adds again, so the next phrase can be typed
        // at once.
        QCOMPARE(dlg.txtMemo()->text(), QString());
        QCOMPARE(dlg.cmdSave()->text(), QStringLiteral("&Save"));

        // The same phrase with quotes, in other letters' case, is a duplicate.
        prompts.expectMsgBox(Exists, Vb::OKOnly | Vb::Exclamation, Vb::OK);
        dlg.txtMemo()->setText(QStringLiteral("CLIENT'S RETAINER"));
        dlg.cmdSave()->click();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(stored(fx).size(), 2);
        // The refused phrase stays in the box, so the user can correct it instead of typing it
        // again.
        QCOMPARE(dlg.txtMemo()->text(), QStringLiteral("CLIENT'S RETAINER"));
    }

    void blankIsRefused()
    {
        TransactionFixture fx;
        ScriptedPrompts prompts;
        prompts.expectMsgBox(Blank, Vb::OKOnly | Vb::Exclamation, Vb::OK);
        addMemo dlg;
        // Four blanks are left as nothing once trimmed, so they count as an empty phrase.
        dlg.txtMemo()->setText(QStringLiteral("    "));
        dlg.cmdSave()->click();
        QVERIFY(prompts.verifyDone());
        QVERIFY(stored(fx).isEmpty());
    }

    void theBoxTakes255Characters()
    {
        TransactionFixture fx;
        ScriptedPrompts prompts;
        addMemo dlg;
        // The limit of the box also holds for text set by code: of 300 characters the first 255
        // stay, and these are what the save stores.
        dlg.txtMemo()->setText(QString(300, u'x'));
        QCOMPARE(dlg.txtMemo()->text().size(), 255);
        dlg.cmdSave()->click();
        QCOMPARE(stored(fx), QStringList{QString(255, u'x')});
    }

    void renameActsOnTheChosenRow()
    {
        TransactionFixture fx;
        fx.addPhrase(QStringLiteral("Retainer"));
        fx.addPhrase(QStringLiteral("Filing fee"));
        ScriptedPrompts prompts;
        addMemo dlg;
        QVERIFY(TransactionFixture::showActive(dlg));
        // The row is looked up by its text because the list is sorted: Filing fee stands first
        // there though it was stored second.
        dlg.lstMemo_Click(itemOf(*dlg.lstMemo(), QStringLiteral("Retainer")));
        QCOMPARE(dlg.txtMemo()->text(), QStringLiteral("Retainer"));
        QCOMPARE(dlg.cmdSave()->text(), QStringLiteral("&Update"));
        // The list is locked during a change, so no other row can be picked before this one is
        // updated or dropped.
        QVERIFY(!dlg.lstMemo()->isEnabled());
        QCOMPARE(QApplication::focusWidget(), dlg.txtMemo());

        // Only the case changes: no duplicate test, the row takes the new text.
        dlg.txtMemo()->setText(QStringLiteral("RETAINER"));
        dlg.cmdSave()->click();
        // RETAINER still comes first, which shows that the stored row was updated in place.
        QCOMPARE(stored(fx), (QStringList{"RETAINER", "Filing fee"}));
        QCOMPARE(dlg.cmdSave()->text(), QStringLiteral("&Save"));
        QVERIFY(dlg.lstMemo()->isEnabled());

        // Renamed to another existing phrase: refused, still editing.
        prompts.expectMsgBox(Exists, Vb::OKOnly | Vb::Exclamation, Vb::OK);
        // Saving has ended the first change, so the row has to be chosen again, now under its new
        // text.
        dlg.lstMemo_Click(itemOf(*dlg.lstMemo(), QStringLiteral("RETAINER")));
        dlg.txtMemo()->setText(QStringLiteral("filing FEE"));
        dlg.cmdSave()->click();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(dlg.cmdSave()->text(), QStringLiteral("&Update"));
        QVERIFY(!dlg.lstMemo()->isEnabled());
        QCOMPARE(stored(fx), (QStringList{"RETAINER", "Filing fee"}));

        // A new name with a quote.
        dlg.txtMemo()->setText(QStringLiteral("Client's retainer"));
        // The row chosen before the refusal is still the one being changed, so no new click is
        // needed. Had the refusal ended the change, this save would add a third phrase.
        dlg.cmdSave()->click();
        QCOMPARE(stored(fx), (QStringList{"Client's retainer", "Filing fee"}));
    }

    // Rows that differ only in case (made by an older version) stay apart:
    // renaming or deleting one leaves the other.
    void caseTwinsAreHandledOneByOne()
    {
        TransactionFixture fx;
        fx.addPhrase(QStringLiteral("Retainer"));
        fx.addPhrase(QStringLiteral("retainer"));
        ScriptedPrompts prompts;
        addMemo dlg;
        QCOMPARE(dlg.lstMemo()->count(), 2);
        dlg.lstMemo_Click(dlg.lstMemo()->item(1));
        // The test does not rely on which of the two spellings is listed second. It reads the text
        // of that row and expects the question to name it.
        const QString chosen = dlg.lstMemo()->item(1)->text();
        prompts.expectMsgBox(QStringLiteral("Are you sure, you want to delete the current record:\r\n") + chosen,
                             Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::Yes);
        dlg.cmdDelete()->click();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(stored(fx).size(), 1);
        // The row that is left must be the other spelling; a delete that ignored case would have
        // removed both.
        QVERIFY(stored(fx).at(0) != chosen);
    }

    void deleteAsksAndRemovesTheChosenPhrase()
    {
        TransactionFixture fx;
        fx.addPhrase(QStringLiteral("Client's retainer"));
        fx.addPhrase(QStringLiteral("Filing fee"));
        ScriptedPrompts prompts;
        addMemo dlg;
        QVERIFY(TransactionFixture::showActive(dlg));

        // Before any phrase is chosen.
        prompts.expectMsgBox(SelectFirst, Vb::OKOnly | Vb::Exclamation, Vb::OK);
        dlg.cmdDelete()->click();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(QApplication::focusWidget(), dlg.lstMemo());

        const QString question = QStringLiteral("Are you sure, you want to delete the current record:\r\nClient's retainer");
        const int style = Vb::YesNo | Vb::Question | Vb::DefaultButton2;
        // The answers are used in this order: the first delete gets No, the second gets Yes.
        prompts.expectMsgBox(question, style, Vb::No);
        prompts.expectMsgBox(question, style, Vb::Yes);
        dlg.lstMemo_Click(itemOf(*dlg.lstMemo(), QStringLiteral("Client's retainer")));
        // The box edited since: the stored phrase is what is deleted.
        dlg.txtMemo()->setText(QStringLiteral("Filing fee"));
        dlg.cmdDelete()->click();
        // After No both rows are still there and the phrase stays chosen, so the next click asks
        // the same question again.
        QCOMPARE(stored(fx).size(), 2);
        dlg.cmdDelete()->click();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(stored(fx), QStringList{"Filing fee"});
        QCOMPARE(listed(*dlg.lstMemo()), QStringList{"Filing fee"});
        QCOMPARE(dlg.cmdSave()->text(), QStringLiteral("&Save"));
        QCOMPARE(dlg.txtMemo()->text(), QString());
        QVERIFY(dlg.lstMemo()->isEnabled());
    }

    void newStartsAFreshEntry()
    {
        TransactionFixture fx;
        fx.addPhrase(QStringLiteral("Retainer"));
        ScriptedPrompts prompts;
        addMemo dlg;
        dlg.lstMemo_Click(dlg.lstMemo()->item(0));
        // New drops the choice made on the line before, without writing anything.
        dlg.cmdNew()->click();
        QCOMPARE(dlg.txtMemo()->text(), QString());
        QCOMPARE(dlg.cmdSave()->text(), QStringLiteral("&Save"));
        QVERIFY(dlg.lstMemo()->isEnabled());
        // A save now adds, it does not rename.
        dlg.txtMemo()->setText(QStringLiteral("Appraisal"));
        dlg.cmdSave()->click();
        // Had the choice survived, Retainer would have been overwritten and Appraisal would stand
        // alone.
        QCOMPARE(stored(fx), (QStringList{"Retainer", "Appraisal"}));
    }

    void failedStatementIsReportedAndChangesNothing()
    {
        TransactionFixture fx;
        fx.addPhrase(QStringLiteral("Retainer"));
        ScriptedPrompts prompts;
        addMemo dlg;
        dlg.lstMemo_Click(dlg.lstMemo()->item(0));
        // The trigger makes just an UPDATE fail, so the phrases can still be read. The change is
        // chosen first and the save then runs into the error.
        fx.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON tblDetails "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        prompts.expectMsgBoxContaining(QStringLiteral("<AddMemo line No:10>"), Vb::OK);
        dlg.txtMemo()->setText(QStringLiteral("Retainer paid"));
        dlg.cmdSave()->click();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(stored(fx), QStringList{"Retainer"});
        // The dialog is still changing the same row and keeps the typed text, so the save can be
        // tried again.
        QCOMPARE(dlg.cmdSave()->text(), QStringLiteral("&Update"));
        QCOMPARE(dlg.txtMemo()->text(), QStringLiteral("Retainer paid"));
    }
};

QTEST_MAIN(tst_addMemo)
#include "tst_addMemo.moc"
