/*
 * Exercises the helpers that take a widget and act on it by its actual type: text colour,
 * selection, locking, the reports menu and scrolling. Before a test, init() sets up a fresh
 * TestApp and logger, because a helper that fails reports through them; cleanup() takes them down
 * again. A ScriptedPrompts with nothing queued stands for the rule that no box may appear, which
 * is how unsuitable widgets are shown to be ignored quietly.
 */
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>

#include "core/AppReferences.h"
#include "core/FormHelpers.h"
#include "core/cLogger.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBoxStyle.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"

namespace {

// A main window with the menus the report switch works on.
struct MenuWindow {
    QMainWindow window;
    QMenu* reports = nullptr;
    QMenu* transList = nullptr;

    // Passing false leaves out mnuTranCredit, so that a test can see how the switch copes with a
    // missing item.
    explicit MenuWindow(bool withCredit = true)
    {
        window.setObjectName(QStringLiteral("mdiMainTest"));
        reports = window.menuBar()->addMenu(QStringLiteral("Re&ports"));
        reports->setObjectName(QStringLiteral("mnuReports"));
        // The menu and its action are separate objects and a search by type and name sees just one
        // of them, so both carry the name.
        reports->menuAction()->setObjectName(QStringLiteral("mnuReports"));
        for (const char* name : {"mnuRptAllClients", "mnuRptAllAccountsSummary", "mnuRptClientAccountDetails"})
            reports->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
        transList = reports->addMenu(QStringLiteral("View &Transaction List Reports"));
        transList->setObjectName(QStringLiteral("mnuRptTransList"));
        transList->menuAction()->setObjectName(QStringLiteral("mnuRptTransList"));
        transList->addAction(QStringLiteral("&Debit List"))->setObjectName(QStringLiteral("mnuTranDebit"));
        if (withCredit)
            transList->addAction(QStringLiteral("&Credit List"))->setObjectName(QStringLiteral("mnuTranCredit"));
    }

    // Searches through sub-menus too and returns null for an unknown name.
    QAction* action(const char* name) const { return window.findChild<QAction*>(QString::fromLatin1(name)); }
};

// Reads the Active colour group, so the result does not depend on whether the window has the
// focus.
QColor textColor(const QWidget& w)
{
    return w.palette().color(QPalette::Active, QPalette::Text);
}

QColor backColor(const QWidget& w)
{
    return w.palette().color(QPalette::Active, QPalette::Base);
}

} // namespace

class tst_FormHelpers : public QObject {
    Q_OBJECT

    std::unique_ptr<TestApp> m_app;

private slots:
    // Qt Test calls init() and cleanup() around each test, and around each row of a test with
    // data, so no log or setting carries over.
    void init()
    {
        m_app = std::make_unique<TestApp>();
        Module1::ErrorLogger = std::make_unique<cLogger>();
    }

    void cleanup()
    {
        // Goes in the reverse order of init(): the logger's files lie in the TestApp's folder, so
        // the logger is dropped first.
        Module1::ErrorLogger.reset();
        m_app.reset();
    }

    void colorValues_data()
    {
        // Unsigned, because 0x80000000 does not fit a signed 32-bit int.
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("red") << quint32(255) << QColor(255, 0, 0);
        QTest::newRow("black") << quint32(0) << QColor(0, 0, 0);
        QTest::newRow("white") << quint32(0xFFFFFF) << QColor(255, 255, 255);
        // Red is the lowest byte and blue the highest of the three: 0x800000 has blue 0x80, which
        // is 128, and no green or red.
        QTest::newRow("navy") << quint32(0x800000) << QColor(0, 0, 128);
        // With the top bit set the value names a system colour instead of holding one. The
        // expected colour comes from the application's palette and so follows the desktop style.
        QTest::newRow("scroll bars") << quint32(0x80000000) << QApplication::palette().color(QPalette::Window);
    }

    void colorValues()
    {
        QFETCH(quint32, value);
        QFETCH(QColor, expected);
        QCOMPARE(Module1::OleColorToQColor(value), expected);
    }

    void setTextForeColor()
    {
        ScriptedPrompts prompts; // nothing may show
        QLineEdit line;
        QPlainTextEdit memo;
        Module1::SetTextForeColor(&line, Module1::ColorRed);
        Module1::SetTextForeColor(&memo, 255);
        QCOMPARE(textColor(line), QColor(Qt::red));
        QCOMPARE(textColor(memo), QColor(Qt::red));
        Module1::SetTextForeColor(&line, Module1::ColorBlack);
        QCOMPARE(textColor(line), QColor(Qt::black));

        // Not a text box: no effect, nothing shown.
        QComboBox combo;
        // The colour is taken beforehand, since a combo box's own text colour depends on the
        // style.
        const QColor before = textColor(combo);
        Module1::SetTextForeColor(&combo, 255);
        QCOMPARE(textColor(combo), before);
        Module1::SetTextForeColor(nullptr, 255);
    }

    void selectAllText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("twelve characters") << QStringLiteral("O'Brien & Co");
    }

    void selectAllText()
    {
        QFETCH(QString, text);
        ScriptedPrompts prompts;
        QLineEdit line(text);
        // The cursor starts at position 3 where the text is long enough, so a selection that ran
        // from the cursor would miss the beginning.
        line.setCursorPosition(3 < text.size() ? 3 : 0);
        Module1::SelectAllText(&line);
        QCOMPARE(line.selectedText(), text);
        // An empty line edit has no selection and reports -1 as its start, so these checks apply
        // only to the row with text.
        if (!text.isEmpty()) {
            QCOMPARE(line.selectionStart(), 0);
            QCOMPARE(line.selectedText().size(), 12);
        }

        QTextEdit edit;
        edit.setPlainText(text);
        Module1::SelectAllText(&edit);
        QCOMPARE(edit.textCursor().selectedText(), text);

        // The text of an editable combo box sits in an inner line edit, which is where the
        // selection has to be made.
        QComboBox combo;
        combo.setEditable(true);
        combo.setEditText(text);
        Module1::SelectAllText(&combo);
        QCOMPARE(combo.lineEdit()->selectedText(), text);

        QSpinBox spin; // not a text box: left alone
        Module1::SelectAllText(&spin);
        Module1::SelectAllText(nullptr);
    }

    void lockControlsLocksOnlyTextBoxes()
    {
        ScriptedPrompts prompts;
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        auto* name = new QLineEdit(&form);
        auto* details = new QTextEdit(&form);
        auto* combo = new QComboBox(&form);
        // An editable combo box and a spin box each contain a QLineEdit. A search for line edits
        // below the form would find those too, and they must not be locked.
        combo->setEditable(true);
        auto* spin = new QSpinBox(&form);
        for (QWidget* w : std::initializer_list<QWidget*>{name, details, combo, spin})
            layout->addWidget(w);
        const QColor comboBack = backColor(*combo->lineEdit());

        Module1::LockControls(&form, true);
        const QColor grey = Module1::OleColorToQColor(Module1::ColorScrollBars);
        QVERIFY(name->isReadOnly());
        QVERIFY(details->isReadOnly());
        QCOMPARE(backColor(*name), grey);
        QCOMPARE(backColor(*details), grey);
        QVERIFY(!combo->lineEdit()->isReadOnly());
        QCOMPARE(backColor(*combo->lineEdit()), comboBack);
        QVERIFY(!spin->findChild<QLineEdit*>()->isReadOnly());

        Module1::LockControls(&form, false);
        QVERIFY(!name->isReadOnly());
        QVERIFY(!details->isReadOnly());
        // Unlocking sets white outright and does not bring back the colour from before the lock.
        QCOMPARE(backColor(*name), QColor(Qt::white));
        QCOMPARE(backColor(*details), QColor(Qt::white));
    }

    void lockControlsWithoutWindowIsReported()
    {
        ScriptedPrompts prompts;
        // Unlike the colour and selection helpers, which ignore null, LockControls treats a
        // missing form as an error and reports it.
        prompts.expectMsgBoxContaining(QStringLiteral("<Module1.LockControls Error Line:10>"), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);
        Module1::LockControls(nullptr, true);
        QVERIFY(prompts.verifyDone());
    }

    void reportsMenuSwitch()
    {
        ScriptedPrompts prompts;
        MenuWindow w;
        // This item is not among ReportMenuItemNames(), so it shows what happens to the rest of
        // the menu.
        QAction* ledger = w.action("mnuRptClientAccountDetails");

        // The flag is the enabled state to set, whatever the function's name suggests: false turns
        // the menu off.
        Module1::DisableReportsMenu(&w.window, false);
        for (const QString& name : Module1::ReportMenuItemNames()) {
            QAction* a = w.window.findChild<QAction*>(name);
            QVERIFY2(a && !a->isEnabled(), qPrintable(name));
        }
        QVERIFY(!w.reports->isEnabled());
        QVERIFY(!w.reports->menuAction()->isEnabled());
        QVERIFY(!w.transList->menuAction()->isEnabled());
        // Not switched one by one: enabled, but out of reach.
        QVERIFY(ledger->isEnabled());

        Module1::DisableReportsMenu(&w.window, true); // true enables
        for (const QString& name : Module1::ReportMenuItemNames())
            QVERIFY2(w.window.findChild<QAction*>(name)->isEnabled(), qPrintable(name));
        QVERIFY(w.reports->isEnabled());
        QVERIFY(w.reports->menuAction()->isEnabled());
    }

    void reportsMenuMissingItemIsReportedAndTheRestSwitched()
    {
        ScriptedPrompts prompts;
        MenuWindow w(false);
        // The missing credit item fails in the step numbered 60. That costs one box, and the other
        // items are still switched.
        prompts.expectMsgBoxContaining(QStringLiteral("<DisableReportsMenu Error Line:60>"), Vb::OK);
        Module1::DisableReportsMenu(&w.window, false);
        QVERIFY(prompts.verifyDone());
        QVERIFY(!w.action("mnuTranDebit")->isEnabled());
        QVERIFY(!w.action("mnuRptAllAccountsSummary")->isEnabled());
    }

    void reportsMenuWithoutMainWindowDoesNothing()
    {
        ScriptedPrompts prompts;
        MenuWindow w;
        QVERIFY(Module1::MainWindow.isNull());
        // This overload works on Module1::MainWindow. The window made here is not entered there,
        // so its menu stays as it was.
        Module1::DisableReportsMenu(false);
        QVERIFY(w.action("mnuTranDebit")->isEnabled());
    }

    void scrollByOneLine()
    {
        ScriptedPrompts prompts;
        QListWidget list;
        for (int i = 0; i < 200; ++i)
            list.addItem(QStringLiteral("Row %1").arg(i));
        // Far too small for 200 rows, which gives the scroll bar a range. The range is known only
        // after the window has been shown and laid out.
        list.resize(200, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QScrollBar* bar = list.verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // Starts away from both ends, so that a step up or down is not cut short by the limits.
        bar->setValue(10);

        Module1::ScrollLineDown(&list);
        // The step is read from the bar, because it depends on the scroll mode. With a step of 1
        // the value goes from 10 to 11, and two steps up then lead to 9.
        QCOMPARE(bar->value(), 10 + bar->singleStep());
        Module1::ScrollLineUp(&list);
        Module1::ScrollLineUp(&list);
        QCOMPARE(bar->value(), 10 - bar->singleStep());

        // A widget that does not scroll and a null pointer are both passed over without a box.
        QLineEdit notScrolling;
        Module1::ScrollLineDown(&notScrolling);
        Module1::ScrollLineUp(nullptr);
    }

    void scrollGridByOneRow()
    {
        ScriptedPrompts prompts;
        FlexGrid grid;
        grid.setRows(100);
        grid.setCols(2);
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setTopRow(20);
        // Later checks count from the row the grid reports. From 20, one step down gives 21 and
        // two steps up give 19.
        const int top = grid.topRow();
        Module1::ScrollLineDown(&grid);
        QCOMPARE(grid.topRow(), top + 1);
        Module1::ScrollLineUp(&grid);
        Module1::ScrollLineUp(&grid);
        QCOMPARE(grid.topRow(), top - 1);
    }
};

QTEST_MAIN(tst_FormHelpers)
#include "tst_FormHelpers.moc"
