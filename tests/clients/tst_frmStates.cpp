/*
 * Drives the frmStates dialog through adding, editing, refused saves, cancelling and focus
 * changes, then checks what reached the States table. A test builds a Fixture, then
 * ScriptedPrompts, then the dialog, and picks a mode with Addnew or setEditMode before it touches
 * the boxes. A message box that a step will raise has to be queued in ScriptedPrompts before that
 * step, and verifyDone afterwards confirms that it came. Outcomes are read from the
 * DatabaseUpdated signal, from the dialog's result or visibility, and from rows queried directly
 * rather than through the form.
 */
#include "clients/ClientWindows.h"
#include "clients/frmStates.h"
#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "core/cLogger.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "services/ServiceWindows.h"

#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"
#include "support/TestApp.h"
#include "support/TestWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// These texts are compared with what the form shows, so a change of wording in the form has to be
// repeated here.
const QString Msg901 = QStringLiteral("Are you sure you want to cancel adding a new State?");
const QString Msg902 = QStringLiteral("There is already a record for the StateID you entered, please enter different ID");
const QString Msg903 =
    QStringLiteral("There is already a record for the State Name you entered, please enter different Name");
const QString Msg904 = QStringLiteral("State Id can't contain numbers, please check State ID");
const QString Msg905 = QStringLiteral("Please enter State ID");
const QString Msg907 = QStringLiteral("Please Enter State Name");

struct Fixture : StartingDatabase {
    // theFactoryGivesTheEditor registers window factories that outlive the test function;
    // resetting them here keeps them from carrying over into the next test.
    ~Fixture() { ServiceWindows::resetAllFactories(); }

    // The result is the numeric key that setEditMode takes, not the code the user sees. A result
    // that is no number becomes 0 through toLongLong, which is why the factory test checks for a
    // value above 0.
    qint64 idOf(const QString& code)
    {
        return db().scalar(QStringLiteral("SELECT ID FROM States WHERE StateID = ?"), {code}).toLongLong();
    }
    QStringList row(qint64 id)
    {
        Recordset rs = db().query(QStringLiteral("SELECT StateID, StateName FROM States WHERE ID = ?"), {id});
        // A missing row gives an empty list, so a comparison with a two-item list fails cleanly
        // instead of reading past the end.
        return rs.eof() ? QStringList() : QStringList{rs.text(0), rs.text(1)};
    }
    // Every row, to tell that nothing was written.
    QStringList table()
    {
        QStringList out;
        // Sorting by ID makes two snapshots comparable item by item. The ID is part of each entry,
        // so a row deleted and inserted again under a new key would show up as a change too.
        for (Recordset rs = db().query(QStringLiteral("SELECT ID, StateID, StateName FROM States ORDER BY ID"));
             !rs.eof(); rs.next())
            out << rs.text(0) + QStringLiteral("|") + rs.text(1) + QStringLiteral("|") + rs.text(2);
        return out;
    }
};

} // namespace

// Wherever a test makes a dialog, the Fixture is declared first. Locals are destroyed in reverse
// order, so the dialog is gone before the database it works on; keep that order in new tests.
class tst_frmStates : public QObject {
    Q_OBJECT
private slots:
    void opensEmptyForANewState()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        frmStates dlg;
        dlg.Addnew();
        QCOMPARE(dlg.objectName(), QStringLiteral("frmStates"));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("States"));
        // EditMode is 1 after Addnew, 2 after setEditMode finds its row, and 0 when it finds none.
        QCOMPARE(dlg.record().EditMode(), 1);
        QCOMPARE(dlg.txtID()->text(), QString());
        QCOMPARE(dlg.txtName()->text(), QString());
        QCOMPARE(dlg.txtID()->maxLength(), 50);
        QCOMPARE(dlg.txtName()->maxLength(), 50);
        // Qt makes push buttons in a QDialog autoDefault unless told otherwise, and Enter in a
        // line edit would then press one. Both flags have to be off for the key test below to
        // hold.
        QVERIFY(!dlg.cmdSave()->isDefault() && !dlg.cmdSave()->autoDefault());
        QVERIFY(!dlg.cmdCancel()->isDefault() && !dlg.cmdCancel()->autoDefault());
        QVERIFY(TestWindow::showActive(dlg));
        // Keyboard focus needs an active window, so this check is only meaningful after
        // showActive.
        QCOMPARE(QApplication::focusWidget(), dlg.txtID());
        TestWindow::grab(dlg, QStringLiteral("frmStates"));
        // Enter and Esc press nothing.
        QSignalSpy updated(&dlg, &StatesEditorApi::DatabaseUpdated);
        QTest::keyClick(dlg.txtID(), Qt::Key_Return);
        // A plain QDialog rejects itself on Escape, so staying visible is behaviour the form has
        // to provide.
        QTest::keyClick(dlg.txtID(), Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        QCOMPARE(updated.count(), 0);
        QCOMPARE(prompts.records().size(), 0);
    }

    void addingStoresTheStateAndCloses()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        frmStates dlg;
        dlg.Addnew();
        QSignalSpy updated(&dlg, &StatesEditorApi::DatabaseUpdated);
        dlg.txtID()->setText(QStringLiteral(" QC "));
        dlg.txtName()->setText(QStringLiteral("Qu\u00e9bec d'en Haut "));
        // The slot is called directly on a dialog that was not shown, so the outcome is read from
        // result() and not from visibility.
        dlg.cmdSave_Click();
        QCOMPARE(updated.count(), 1);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // The blanks typed around both values are gone, while the accent and the apostrophe are
        // stored as typed. The row is looked up by the trimmed code, so an untrimmed one would not
        // be found.
        QCOMPARE(fx.row(fx.idOf(QStringLiteral("QC"))), (QStringList{"QC", "Qu\u00e9bec d'en Haut"}));
        QCOMPARE(prompts.records().size(), 0);
    }

    void saveRules_data()
    {
        QTest::addColumn<QString>("edit");  // code of the state edited; empty: adding
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("focus");
        // Clashes with another row carry the exclamation icon; empty or numeric input carries the
        // information icon when found by Save.
        const int warn = Vb::OKOnly | Vb::Exclamation;
        const int note = Vb::OKOnly | Vb::Information;
        QTest::newRow("new code and name") << "" << "A1" << "Alpha One" << "" << 0 << "";
        QTest::newRow("name with blanks around") << "" << "A2" << "  Alpha Two " << "" << 0 << "";
        QTest::newRow("code with a quote") << "" << "O'B" << "O'Brien Land" << "" << 0 << "";
        // Together with the next two rows this pins down how duplicates are matched: case and
        // outer blanks do not count, so "ny" and " NY  " both clash with NY, and " new york "
        // clashes with New York.
        QTest::newRow("code of another state in lower case") << "" << "ny" << "Nouvelle York" << Msg902 << warn << "txtID";
        QTest::newRow("code with blanks around") << "" << " NY  " << "Nouvelle York" << Msg902 << warn << "txtID";
        QTest::newRow("name of another state") << "" << "ZZ" << " new york " << Msg903 << warn << "txtName";
        // A code is refused when it is a number as a whole: 12 and 3.5 fail, while A1 above is
        // saved.
        QTest::newRow("numeric code") << "" << "12" << "Twelve" << Msg904 << note << "txtID";
        QTest::newRow("decimal code") << "" << "3.5" << "Three" << Msg904 << note << "txtID";
        QTest::newRow("empty code") << "" << "  " << "Nowhere" << Msg905 << note << "txtID";
        QTest::newRow("blank name") << "" << "ZZ" << "   " << Msg907 << note << "txtName";
        // The row being edited must not count as its own duplicate, or neither this row nor the
        // next could be saved. The next one also shows that a change of case alone is written.
        QTest::newRow("edit unchanged") << "NY" << "NY" << "New York" << "" << 0 << "";
        QTest::newRow("edit, code case only") << "NY" << "ny" << "New York" << "" << 0 << "";
        QTest::newRow("edit, name of another state") << "NY" << "NY" << "New Jersey" << Msg903 << warn << "txtName";
        QTest::newRow("edit, code of another state") << "NY" << "nj" << "New York" << Msg902 << warn << "txtID";
    }
    void saveRules()
    {
        QFETCH(QString, edit);
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(int, style);
        QFETCH(QString, focus);
        Fixture fx;
        ScriptedPrompts prompts;
        // Taken before the dialog exists, so a refused save can be compared with the untouched
        // table.
        const QStringList before = fx.table();
        frmStates dlg;
        // The key is fetched before saving because the edit may change the code; "ny" instead of
        // NY is then still checked against the same row.
        const qint64 editedId = edit.isEmpty() ? 0 : fx.idOf(edit);
        if (edit.isEmpty())
            dlg.Addnew();
        else
            dlg.setEditMode(editedId);
        QVERIFY(TestWindow::showActive(dlg));
        QSignalSpy updated(&dlg, &StatesEditorApi::DatabaseUpdated);
        dlg.txtID()->setText(code);
        dlg.txtName()->setText(name);
        // The box is modal and is answered from the script while cmdSave_Click is still running,
        // so the expectation cannot be added later.
        if (!message.isEmpty())
            prompts.expectMsgBox(message, style, Vb::OK);
        dlg.cmdSave_Click();
        QVERIFY(prompts.verifyDone());
        if (message.isEmpty()) {
            QCOMPARE(updated.count(), 1);
            QVERIFY(!dlg.isVisible());
            const qint64 id = edit.isEmpty() ? fx.idOf(code.trimmed()) : editedId;
            QCOMPARE(fx.row(id), (QStringList{code.trimmed(), name.trimmed()}));
            // Adding grows the table by exactly one row, and editing leaves its size alone, so an
            // edit that inserted a second row would fail here.
            QCOMPARE(fx.table().size(), before.size() + (edit.isEmpty() ? 1 : 0));
        } else {
            QCOMPARE(updated.count(), 0);
            QVERIFY(dlg.isVisible());
            QCOMPARE(fx.table(), before);
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
            // A refusal leaves the boxes as typed, blanks included: " NY  " is not trimmed on
            // screen.
            QCOMPARE(dlg.txtID()->text(), code);
            QCOMPARE(dlg.txtName()->text(), name);
        }
    }

    void editingLoadsTheRow()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        frmStates dlg;
        dlg.setEditMode(fx.idOf(QStringLiteral("NJ")));
        QCOMPARE(dlg.record().EditMode(), 2);
        QCOMPARE(dlg.txtID()->text(), QStringLiteral("NJ"));
        QCOMPARE(dlg.txtName()->text(), QStringLiteral("New Jersey"));
    }

    void longerStoredNameIsKeptWhole()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        // The column holds longer names than the box lets the user type.
        const QString name = QStringLiteral("The Commonwealth of the Northern Mariana Islands and Adjacent Waters");
        // The name has 68 characters, against the limit of 50 that a new state's box is given.
        QVERIFY(name.size() > frmStates::BoxMaxLength);
        // Inserted directly, since such a name cannot be typed into the form.
        fx.db().execute(QStringLiteral("INSERT INTO States (StateID, StateName) VALUES (?, ?)"),
                        {QStringLiteral("XL"), name});
        const qint64 id = fx.idOf(QStringLiteral("XL"));
        {
            frmStates dlg;
            dlg.setEditMode(id);
            // QLineEdit cuts its text to maxLength, so the limit has to make way for the stored
            // name. Otherwise opening and saving without a change would shorten the row.
            QCOMPARE(dlg.txtName()->text(), name);
            dlg.cmdSave_Click();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
            QCOMPARE(fx.row(id), (QStringList{"XL", name}));
        }
        // Typing still stops at the limit once the text is within it.
        frmStates dlg;
        dlg.setEditMode(id);
        QVERIFY(TestWindow::showActive(dlg));
        dlg.txtName()->setFocus();
        // With everything selected, the first key replaces the 68 characters; the remaining keys
        // then run into the limit, as 60 are sent.
        dlg.txtName()->selectAll();
        QTest::keyClicks(dlg.txtName(), QString(60, QLatin1Char('x')));
        QCOMPARE(dlg.txtName()->text().size(), frmStates::BoxMaxLength);
        QCOMPARE(prompts.records().size(), 0);
    }

    void editingWithoutAStateIsNoSave()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        const QStringList before = fx.table();
        frmStates dlg;
        // No row has this key, so the record ends up in neither adding nor editing mode.
        dlg.setEditMode(999999);
        QCOMPARE(dlg.record().EditMode(), 0);
        QCOMPARE(dlg.txtID()->text(), QString());
        QVERIFY(TestWindow::showActive(dlg));
        QSignalSpy updated(&dlg, &StatesEditorApi::DatabaseUpdated);
        // Both values pass the checks made by Save, so the attempt gets as far as writing, and it
        // is the write that fails.
        dlg.txtID()->setText(QStringLiteral("ZZ"));
        dlg.txtName()->setText(QStringLiteral("Zed"));
        // The failure is said; the window stays open and nothing is written.
        prompts.expectMsgBoxContaining(QStringLiteral("<cState.SaveData Error Line:20>"), Vb::OK);
        dlg.cmdSave_Click();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(updated.count(), 0);
        QVERIFY(dlg.isVisible());
        QCOMPARE(fx.table(), before);
    }

    // These checks run when a box loses focus and are separate from those in saveRules. The same
    // text 904 comes with a different icon here, so the two expectations must not be merged.
    void leaveChecksOfTheBoxes()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        frmStates dlg;
        dlg.Addnew();
        QVERIFY(TestWindow::showActive(dlg));
        // A numeric code cannot be left: red text, 904 with the exclamation icon.
        dlg.txtID()->setText(QStringLiteral("12"));
        prompts.expectMsgBox(Msg904, Vb::OKOnly | Vb::Exclamation, Vb::OK);
        QTest::keyClick(dlg.txtID(), Qt::Key_Tab);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(QApplication::focusWidget(), dlg.txtID());
        QCOMPARE(dlg.txtID()->palette().color(QPalette::Text), QColor(255, 0, 0));
        // A click on Save does not get past the box either.
        prompts.expectMsgBox(Msg904, Vb::OKOnly | Vb::Exclamation, Vb::OK);
        // The click first tries to move the focus, which raises the leave check. Just one box is
        // queued, so a second one from the save itself would not be expected.
        QTest::mouseClick(dlg.cmdSave(), Qt::LeftButton);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(QApplication::focusWidget(), dlg.txtID());
        // A1 may be left; the text turns black again. So may an empty code.
        dlg.txtID()->setText(QStringLiteral("A1"));
        QTest::keyClick(dlg.txtID(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dlg.txtName());
        QCOMPARE(dlg.txtID()->palette().color(QPalette::Text), QColor(0, 0, 0));
        // A blank name cannot be left (907, information).
        dlg.txtName()->setText(QStringLiteral("  "));
        prompts.expectMsgBox(Msg907, Vb::OKOnly | Vb::Information, Vb::OK);
        QTest::keyClick(dlg.txtName(), Qt::Key_Tab);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(QApplication::focusWidget(), dlg.txtName());
        // Cancel is reached without the check: only its own question.
        prompts.expectMsgBox(Msg901, Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::No);
        // The name is still blank at this point, yet no 907 is queued: leaving for Cancel must
        // skip the check, or the user could not get out of an unfinished entry.
        QTest::mouseClick(dlg.cmdCancel(), Qt::LeftButton);
        QVERIFY(prompts.verifyDone());
        // Answering No moves the focus to the first box, not back to the name box it came from.
        QCOMPARE(QApplication::focusWidget(), dlg.txtID());
        QCOMPARE(dlg.txtID()->text(), QStringLiteral("A1"));
        QVERIFY(dlg.isVisible());
    }

    void cancelAnsweredYesClosesWithoutSaving()
    {
        Fixture fx;
        ScriptedPrompts prompts;
        const QStringList before = fx.table();
        frmStates dlg;
        dlg.setEditMode(fx.idOf(QStringLiteral("NY")));
        QVERIFY(TestWindow::showActive(dlg));
        QSignalSpy updated(&dlg, &StatesEditorApi::DatabaseUpdated);
        dlg.txtName()->setText(QStringLiteral("Changed"));
        prompts.expectMsgBox(Msg901, Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::Yes);
        // click() triggers the button without moving the focus, so no leave check is involved,
        // unlike the mouse click in leaveChecksOfTheBoxes.
        dlg.cmdCancel()->click();
        QVERIFY(prompts.verifyDone());
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QCOMPARE(updated.count(), 0);
        QCOMPARE(fx.table(), before);
    }

    void theFactoryGivesTheEditor()
    {
        Fixture fx;
        // Registration has to come before createStatesEditor, which is expected to hand out the
        // form registered here.
        registerClientWindows();
        ScriptedPrompts prompts;
        auto editor = ServiceWindows::createStatesEditor();
        // This also backs the static_cast in the handler below, which does no check of its own.
        QVERIFY(dynamic_cast<frmStates*>(editor.get()));
        QSignalSpy updated(editor.get(), &StatesEditorApi::DatabaseUpdated);
        editor->Addnew();
        // ModalRunner::exec returns only once the dialog is closed, so the input is queued as a
        // handler that runs while the dialog is open.
        prompts.expectDialog(QStringLiteral("frmStates"), [](QDialog& d) {
            auto& states = static_cast<frmStates&>(d);
            states.txtID()->setText(QStringLiteral("YT"));
            states.txtName()->setText(QStringLiteral("Yukon"));
            states.cmdSave()->click();
        });
        QCOMPARE(ModalRunner::exec(*editor), int(QDialog::Accepted));
        QCOMPARE(updated.count(), 1);
        QVERIFY(fx.idOf(QStringLiteral("YT")) > 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it.
QTEST_MAIN(tst_frmStates)
#include "tst_frmStates.moc"
