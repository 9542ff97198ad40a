/*
 * Drives the template list dialog through real mouse, key and focus events and checks the result
 * both in its widgets and in the Template and TemplateFields tables. init() gives each test
 * function, and each data row, a new LoggedTestApp and a database opened anew, so tests don't
 * depend on one another's rows. Most tests then call threeLayouts(), queue the expected boxes or
 * dialogs in ScriptedPrompts, and only then click, because a prompt is answered while the click is
 * still being handled. The printing tests also swap in fake printers, a scoped print engine and a
 * redirected page output, so the result can be read back as a PDF.
 */
#include <QtTest>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "checks/CheckLayout.h"
#include "checks/TemplateStore.h"
#include "checks/cPrint.h"
#include "checks/frmCheckEditor.h"
#include "checks/frmTemplate.h"
#include "core/AppReferences.h"
#include "core/CheckData.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "printing/PageOutput.h"
#include "printing/Printers.h"
#include "support/LoggedTestApp.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"
#include "services/CheckPrint.h"

// The template list "Template to use": ticks apart from the current item,
// the memo options, New, Edit, Delete, Print and Close.
class tst_frmTemplate : public QObject {
    Q_OBJECT

    std::unique_ptr<LoggedTestApp> m_app;

    // Asks Module1 on each call instead of keeping a reference, since init() opens a database anew
    // for each test.
    Database& db() { return Module1::Db(); }

    // Stores a layout with its items at their default positions and returns its new ID. A null
    // QVariant as memoData leaves that column Null.
    qint64 addLayout(const QString& name, bool isDefault, QVariant memoData)
    {
        CheckLayout layout;
        layout.CreateItemLabels(CheckLayout::ItemLabels);
        layout.SetDefaultCoordinates();
        const qint64 id = TemplateStore::insertLayout(db(), name, layout);
        // insertLayout() takes neither of these two columns, so they are set afterwards. Default
        // stands in brackets because it is a reserved word in SQL, and the values bind by
        // position: default, memo option, ID.
        db().execute(QStringLiteral("UPDATE Template SET [Default] = ?, MemoData = ? WHERE ID = ?"), {isDefault, memoData, id});
        return id;
    }

    // IDs of the layouts stored as default, in ID order. Comparing the whole list with one ID
    // proves both that this layout is a default and that no other is.
    QList<qint64> defaults()
    {
        QList<qint64> ids;
        // "<> 0" accepts any stored form of true, be it 1 or -1.
        for (Recordset rs = db().query(QStringLiteral("SELECT ID FROM Template WHERE [Default] <> 0 ORDER BY ID")); !rs.eof(); rs.next())
            ids << rs.integer(0);
        return ids;
    }

    // Texts of the ticked items in row order, read from the check state alone, so neither the
    // selection nor the current row affects the result.
    static QStringList ticked(const frmTemplate& w)
    {
        QStringList names;
        for (int row = 0; row < w.lstTemplates()->count(); ++row)
            if (w.lstTemplates()->item(row)->checkState() == Qt::Checked)
                names << w.lstTemplates()->item(row)->text();
        return names;
    }

    // Text of the current item, or an empty string when no row is current, as after a delete.
    static QString current(const frmTemplate& w)
    {
        return w.lstTemplates()->currentItem() && w.lstTemplates()->currentRow() >= 0
                   ? w.lstTemplates()->currentItem()->text()
                   : QString();
    }

    // Reads what shows as selected. The view keeps this apart from the current item, so tests
    // compare the two to prove that they agree.
    static QStringList selected(const frmTemplate& w)
    {
        QStringList names;
        for (const QListWidgetItem* item : w.lstTemplates()->selectedItems())
            names << item->text();
        return names;
    }

    // Index of the first checked memo option, counted from 0, or -1 when none is checked. The
    // value 2 stored for "O'Brien's" therefore comes back as 2, and an empty list gives -1.
    static int checkedOption(const frmTemplate& w)
    {
        for (int i = 0; i < frmTemplate::MemoOptions; ++i)
            if (w.opnMemoData(i)->isChecked())
                return i;
        return -1;
    }

    // Shows the window and waits until it is active, because focus and key handling depend on
    // that. Returns false on a timeout, so callers wrap it in QVERIFY.
    static bool shown(frmTemplate& w)
    {
        w.show();
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    }

    // IDs of the three layouts. QtTest runs all test functions on one object, so these keep their
    // old values until threeLayouts() sets them again.
    qint64 a = 0, b = 0, c = 0;
    // Rows 0, 1 and 2 of the list are Alpha, O'Brien's and Gamma, with the memo options 1, 2 and
    // Null. The middle one is the default, so a test can tell the default from a mere first row,
    // and its apostrophe exercises quoting in SQL and messages.
    void threeLayouts()
    {
        a = addLayout(QStringLiteral("Alpha"), false, 1);
        b = addLayout(QStringLiteral("O'Brien's"), true, 2);
        c = addLayout(QStringLiteral("Gamma"), false, QVariant()); // a Null memo option
    }

private slots:
    void init()
    {
        // The app object comes first because it supplies the path for the database file.
        m_app = std::make_unique<LoggedTestApp>();
        StartingDatabase::openShared(m_app->file(QStringLiteral("Quorvale.mdb")));
        // CheckData is global and outlives a test, so values stored by a printing test would
        // otherwise reach the next one.
        Module1::CheckData = CheckData();
    }

    // Destroys the app object before init() builds the next. Without this, the assignment in
    // init() would construct the new one while the old one still existed.
    void cleanup() { m_app.reset(); }

    void emptyTable()
    {
        ScriptedPrompts prompts;
        frmTemplate w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Template to use"));
        QVERIFY(shown(w));
        QCOMPARE(w.lstTemplates()->count(), 0);
        QVERIFY(!w.cmdPrint()->isEnabled());
        QVERIFY(!w.cmdEdit()->isEnabled());
        QVERIFY(!w.cmdDelete()->isEnabled());
        QVERIFY(w.cmdNew()->isEnabled());
        QCOMPARE(checkedOption(w), -1);
        // In a button text a single "&" marks the shortcut letter, so "&&" is what displays as one
        // "&".
        QCOMPARE(w.opnMemoData(1)->text(), QStringLiteral("Name && Address"));
        QTest::mouseClick(w.cmdClose(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }

    void firstOpeningTicksTheDefault()
    {
        threeLayouts();
        ScriptedPrompts prompts; // a Null memo option shows no box
        frmTemplate w;
        QVERIFY(shown(w));
        QCOMPARE(ticked(w), QStringList{QStringLiteral("O'Brien's")});
        QCOMPARE(current(w), QStringLiteral("O'Brien's"));
        QCOMPARE(checkedOption(w), 2);
        QCOMPARE(w.MemoOption(), 2);
        QVERIFY(w.cmdPrint()->isEnabled());
        // Moving through the rows must bring up each row's own option: row 0 holds 1, row 2 holds
        // Null.
        w.lstTemplates()->setCurrentRow(0);
        QCOMPARE(checkedOption(w), 1);
        w.lstTemplates()->setCurrentRow(2);
        QCOMPARE(checkedOption(w), 0); // Null counts as 0
        QCOMPARE(w.MemoOption(), 0);
        QCOMPARE(ticked(w), QStringList{QStringLiteral("O'Brien's")}); // the tick is not the current item
        // Saves a picture of the dialog to the folder named by the environment variable; without
        // the variable nothing is written.
        if (!qEnvironmentVariableIsEmpty("QUORVALE_SHOTS"))
            w.grab().save(qEnvironmentVariable("QUORVALE_SHOTS") + QStringLiteral("/frmTemplate.png"));
    }

    void memoOptionIsStoredAtOnce()
    {
        threeLayouts();
        ScriptedPrompts prompts;
        frmTemplate w;
        QVERIFY(shown(w));
        w.lstTemplates()->setCurrentRow(0);
        // A radio button reacts only to clicks on its indicator or label, and the default click
        // point is the widget's centre, which may lie beyond the label. Five pixels from the left
        // edge, at half height, is on the indicator.
        QTest::mouseClick(w.opnMemoData(3), Qt::LeftButton, {}, QPoint(5, w.opnMemoData(3)->height() / 2));
        // Read back with the dialog still open, so Close played no part. The option went to Alpha,
        // the current row, while the ticked layout b keeps its 2.
        QCOMPARE(TemplateStore::memoData(db(), a), std::optional<int>(3));
        QCOMPARE(TemplateStore::memoData(db(), b), std::optional<int>(2));
    }

    // A user's tick leaves exactly that item ticked; reloads (after Delete)
    // keep it; Close makes it the only default.
    void ticksSurviveReloadsAndCloseWritesThem()
    {
        threeLayouts();
        ScriptedPrompts prompts;
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to Delete this Template?"),
                             Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::Yes);
        frmTemplate w;
        QVERIFY(shown(w));
        // Besides moving the tick away from O'Brien's, this makes Alpha current.
        w.lstTemplates()->item(0)->setCheckState(Qt::Checked); // as a click on its box
        QCOMPARE(ticked(w), QStringList{QStringLiteral("Alpha")});
        QCOMPARE(current(w), QStringLiteral("Alpha"));
        w.lstTemplates()->item(0)->setCheckState(Qt::Unchecked); // a click on the ticked box keeps it
        QCOMPARE(ticked(w), QStringList{QStringLiteral("Alpha")});

        // Gamma becomes current while Alpha stays ticked, so the delete below must take the
        // current row and not the ticked one.
        w.lstTemplates()->setCurrentRow(2);
        QTest::mouseClick(w.cmdDelete(), Qt::LeftButton);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(w.lstTemplates()->count(), 2);
        QCOMPARE(ticked(w), QStringList{QStringLiteral("Alpha")});
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TemplateFields WHERE TemplateID = ?"), {c}).toInt(), 0);
        QCOMPARE(defaults(), QList<qint64>{b}); // nothing written before Close
        // The tick on Alpha doesn't count here: Print needs a current row, and the delete left
        // none.
        QVERIFY(!w.cmdPrint()->isEnabled()); // the deleted item was current

        // Escape stores the tick as the Close button does, so the default moves from b to a.
        // Closing the window itself does not, as closeBoxWritesNothing() shows.
        QTest::keyClick(w.lstTemplates(), Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QCOMPARE(defaults(), QList<qint64>{a});
    }

    // Delete asks first. No keeps the layout, current with its memo option;
    // Yes deletes it and its rows, and then no layout is current and no
    // memo option shows as chosen.
    void deleteAsksFirst_data()
    {
        // The answer travels as a plain int, so the enum needs no metatype registration.
        QTest::addColumn<int>("answer");
        QTest::newRow("No keeps the layout") << int(Vb::No);
        QTest::newRow("Yes deletes it") << int(Vb::Yes);
    }

    // Runs once for each row of deleteAsksFirst_data(), with init() and cleanup() around each run.
    // The default layout b is current on opening, so it is the one the question is about.
    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        const bool deleted = answer == Vb::Yes;
        threeLayouts();
        ScriptedPrompts prompts;
        prompts.expectMsgBox(QStringLiteral("Are you sure you want to Delete this Template?"), answer);
        frmTemplate w;
        QVERIFY(shown(w));
        QCOMPARE(checkedOption(w), 2);
        QTest::mouseClick(w.cmdDelete(), Qt::LeftButton);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(w.lstTemplates()->count(), deleted ? 2 : 3);
        // A layout made by addLayout() has 15 rows in TemplateFields, one per item. They must all
        // go with the layout or all stay.
        QCOMPARE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TemplateFields WHERE TemplateID = ?"), {b}).toInt(),
                 deleted ? 0 : 15);
        QCOMPARE(current(w), deleted ? QString() : QStringLiteral("O'Brien's"));
        QCOMPARE(selected(w), deleted ? QStringList() : QStringList{QStringLiteral("O'Brien's")});
        QCOMPARE(checkedOption(w), deleted ? -1 : 2);
        QCOMPARE(w.cmdPrint()->isEnabled(), !deleted);
    }

    void closeBoxWritesNothing()
    {
        threeLayouts();
        ScriptedPrompts prompts;
        frmTemplate w;
        QVERIFY(shown(w));
        w.lstTemplates()->item(2)->setCheckState(Qt::Checked);
        // close() sends the close event that the title bar's box would send, without going through
        // the Close button. The tick on Gamma is dropped and b stays the default.
        w.close();
        QCOMPARE(defaults(), QList<qint64>{b});
    }

    void editShowsTheLayoutInTheEditorThenReloads()
    {
        threeLayouts();
        ScriptedPrompts prompts;
        // Declared outside the handler, which captures it by reference, so the name seen inside
        // the editor can be checked after the dialog has gone.
        QString editedName;
        prompts.expectDialog(QStringLiteral("frmCheckEditor"), [&](QDialog& d) {
            // The cast to a reference throws if another kind of dialog turns up, instead of giving
            // a null pointer.
            auto& editor = dynamic_cast<frmCheckEditor&>(d);
            editedName = editor.txtTemplate()->text();
            editor.txtTemplate()->setText(QStringLiteral("Beta"));
            // setText() emits no textEdited signal as typing would, so the name is also put
            // straight into the editor object that Save works with.
            editor.editor().txtTemplate = QStringLiteral("Beta");
            QTest::mouseClick(editor.cmdSave(), Qt::LeftButton);
        });
        frmTemplate w;
        QVERIFY(shown(w));
        QTest::mouseClick(w.cmdEdit(), Qt::LeftButton);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(editedName, QStringLiteral("O'Brien's"));
        // The renamed layout keeps row 1, and with it the tick and the current row, so the reload
        // goes by something other than the old name.
        QCOMPARE(w.lstTemplates()->item(1)->text(), QStringLiteral("Beta"));
        QCOMPARE(ticked(w), QStringList{QStringLiteral("Beta")});
        QCOMPARE(current(w), QStringLiteral("Beta"));
    }

    void newMakesALayoutInTheEditor()
    {
        threeLayouts();
        ScriptedPrompts prompts;
        prompts.expectDialog(QStringLiteral("frmCheckEditor"), [&](QDialog& d) {
            auto& editor = dynamic_cast<frmCheckEditor&>(d);
            // A failing QCOMPARE returns from this handler only. The test function goes on after
            // the click on New.
            QCOMPARE(editor.editor().EditMode(), int(CheckEditor::NewLayout));
            QCOMPARE(editor.editor().ClientID(), 0L);
            // Real key events here, so the field passes the name on by itself and the editor
            // object needs no separate assignment.
            QTest::keyClicks(editor.txtTemplate(), QStringLiteral("Delta"));
            QTest::mouseClick(editor.cmdSave(), Qt::LeftButton);
        });
        frmTemplate w;
        QVERIFY(shown(w));
        QTest::mouseClick(w.cmdNew(), Qt::LeftButton);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(w.lstTemplates()->count(), 4);
        QCOMPARE(w.lstTemplates()->item(3)->text(), QStringLiteral("Delta"));
        // The new layout is added last, in row 3, and does not take over the tick.
        QCOMPARE(ticked(w), QStringList{QStringLiteral("O'Brien's")});
    }

    // Without a default layout the row Print would use is the row shown
    // selected, with its memo option, however it became current.
    void theRowPrintUsesIsShownSelected()
    {
        threeLayouts();
        db().execute(QStringLiteral("UPDATE Template SET [Default] = 0"));
        ScriptedPrompts prompts;
        frmTemplate w;
        QVERIFY(shown(w));
        // Lets pending focus events arrive first, since they can change the current row.
        QApplication::processEvents();
        // Whatever is current (the list may have taken it with the focus) is
        // what shows selected, and Print is there only with it.
        QCOMPARE(selected(w), current(w).isEmpty() ? QStringList() : QStringList{current(w)});
        QCOMPARE(w.cmdPrint()->isEnabled(), !current(w).isEmpty());
        // Alpha, the first row, is the one that can have become current by focus, and its stored
        // option is 1. With no current row no option may show, hence -1.
        QCOMPARE(checkedOption(w), current(w).isEmpty() ? -1 : 1);

        // The list taking the focus makes its first row current: shown so.
        w.lstTemplates()->setCurrentRow(-1);
        QCOMPARE(selected(w), QStringList());
        QCOMPARE(checkedOption(w), -1);
        QVERIFY(!w.cmdPrint()->isEnabled());
        // Focus must first be elsewhere: setFocus() on a widget that already has it causes no
        // focus-in event, and that event is what makes the first row current.
        w.cmdNew()->setFocus();
        QApplication::processEvents();
        w.lstTemplates()->setFocus(Qt::TabFocusReason); // as by the Tab key
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), w.lstTemplates());
        QCOMPARE(current(w), QStringLiteral("Alpha"));
        QCOMPARE(selected(w), QStringList{QStringLiteral("Alpha")});
        QCOMPARE(checkedOption(w), 1);
        QVERIFY(w.cmdPrint()->isEnabled());

        // A Ctrl-click cannot leave the current row looking unchosen.
        const QRect alpha = w.lstTemplates()->visualItemRect(w.lstTemplates()->item(0));
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list itself. In a plain multiple-selection list a Ctrl-click on a selected row
        // would deselect it.
        QTest::mouseClick(w.lstTemplates()->viewport(), Qt::LeftButton, Qt::ControlModifier, alpha.center());
        QCOMPARE(selected(w), QStringList{current(w)});
        if (!qEnvironmentVariableIsEmpty("QUORVALE_SHOTS"))
            w.grab().save(qEnvironmentVariable("QUORVALE_SHOTS") + QStringLiteral("/frmTemplateNoDefault.png"));
    }

    // Every button shows a picture, from the icon theme or else the style's.
    void buttonsShowPictures()
    {
        ScriptedPrompts prompts;
        frmTemplate w;
        // An icon can be non-null and still yield no picture at a given size, so a 16-pixel pixmap
        // is requested as well. The loop's b hides the member of that name.
        for (QPushButton* b : {w.cmdNew(), w.cmdEdit(), w.cmdDelete(), w.cmdPrint(), w.cmdClose()})
            QVERIFY2(!b->icon().isNull() && !b->icon().pixmap(16).isNull(), qPrintable(b->objectName()));
        frmCheckEditor editor;
        for (QPushButton* b : {editor.cmdPrint(), editor.cmdSave(), editor.cmdClose()})
            QVERIFY2(!b->icon().isNull() && !b->icon().pixmap(16).isNull(), qPrintable(b->objectName()));
    }

    // A layout whose positions were never stored is not printed: the list
    // says which and why, and stays open.
    void layoutWithoutPositionsIsNotPrinted()
    {
        threeLayouts();
        // Removes just the item rows. The layout stays in Template, so it is still listed, ticked
        // and current when the dialog opens.
        db().execute(QStringLiteral("DELETE FROM TemplateFields WHERE TemplateID = ?"), {b});
        Printers::ScopedFake printers({"Front Desk"});
        const Module1::ScopedCheckPrint engine(std::make_unique<cPrint>());
        Module1::CheckPrintEngine()->Init();
        // The check's data must be stored before Print is clicked, because the dialog itself
        // supplies only the layout and the memo option.
        QVERIFY(Module1::StoreCheckData(QStringLiteral("7"), QDate(2024, 3, 5), QStringLiteral("Pat O'Brien"),
                                        *Currency::parse(u"12.34"), QString()));
        PageOutput::ScopedRedirect redirect(m_app->file(QStringLiteral("check.pdf")));
        ScriptedPrompts prompts;
        prompts.expectMsgBox(QStringLiteral("The check was not printed: the layout \"O'Brien's\" holds no positions "
                                            "for the items of a check.\r\nChoose another layout, or open this one "
                                            "with Edit, place its items and save it."),
                             Vb::OKOnly | Vb::Exclamation, Vb::OK);
        {
            frmTemplate w;
            QVERIFY(shown(w));
            QCOMPARE(current(w), QStringLiteral("O'Brien's"));
            QTest::mouseClick(w.cmdPrint(), Qt::LeftButton);
            QVERIFY(prompts.verifyDone());
            QVERIFY(w.isVisible());
            // The refusal comes before any output: not even an empty page was recorded.
            QCOMPARE(PageOutput::records().size(), 0);
            // Another layout prints, and then the list closes.
            w.lstTemplates()->setCurrentRow(0);
            QTest::mouseClick(w.cmdPrint(), Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
        // One record for two clicks on Print: the refused attempt added none.
        QCOMPARE(PageOutput::records().size(), 1);
    }

    void printPrintsWithTheCurrentLayoutAndCloses()
    {
        threeLayouts();
        Printers::ScopedFake printers({"Front Desk"});
        const Module1::ScopedCheckPrint engine(std::make_unique<cPrint>());
        Module1::CheckPrintEngine()->Init();
        QVERIFY(Module1::StoreCheckData(QStringLiteral("7"), QDate(2024, 3, 5), QStringLiteral("Pat O'Brien"),
                                        *Currency::parse(u"12.34"), QString()));
        const QString path = m_app->file(QStringLiteral("check.pdf"));
        PageOutput::ScopedRedirect redirect(path);
        ScriptedPrompts prompts;
        {
            frmTemplate w;
            QVERIFY(shown(w));
            // Chooses Alpha without ticking it, so the print goes by the current row while
            // O'Brien's stays ticked and default.
            w.lstTemplates()->setCurrentRow(0);
            QTest::mouseClick(w.cmdPrint(), Qt::LeftButton);
            QVERIFY(!w.isVisible());
        }
        QCOMPARE(PageOutput::records().size(), 1);
        // Read after the block has destroyed the dialog and the page has been recorded, when the
        // output is complete.
        const PdfText pdf = PdfText::read(path);
        QCOMPARE(pdf.pageCount(), 1);
        // The payee and the amount must each appear three times on the single page. The layout's
        // own name can't add to the count, since Alpha is in use.
        QCOMPARE(pdf.findAll(QStringLiteral("O'Brien")).size(), 3);
        QCOMPARE(pdf.findAll(QStringLiteral("12.34")).size(), 3);
        QCOMPARE(defaults(), QList<qint64>{b}); // Print leaves the default alone
        Module1::ReleaseCheckPrint();
    }
};

// Supplies main() with the application object and runs the private slots as tests. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_frmTemplate)
#include "tst_frmTemplate.moc"
