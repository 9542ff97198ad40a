/*
 * Sends mouse and key events to the editor window and compares what follows in three places: the
 * layout the editor holds, the widgets on screen and the rows in the database. A window is opened
 * either for a new layout, mostly through shownNew, or with EditRecord on a layout stored
 * beforehand. Message boxes and the name dialog are scripted before the action that brings them up
 * and verified after it. init renews the app, the shared database and the check data, which the
 * tests reach through Module1.
 */
#include <QtTest>

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <functional>
#include <memory>

#include "checks/CheckSheet.h"
#include "checks/SpinnerButtons.h"
#include "checks/TemplateStore.h"
#include "checks/frmCheckEditor.h"
#include "checks/frmName.h"
#include "core/AppReferences.h"
#include "core/CheckData.h"
#include "core/FormHelpers.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "pages/FixedTextMeasurer.h"
#include "support/LoggedTestApp.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"

// The check editor window driven as a user drives it, offscreen: labels
// dragged with the mouse, coordinates typed, the spinner, the close question.
class tst_frmCheckEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<LoggedTestApp> m_app;
    // One measurer serves the windows of all tests; as a member it outlives those windows, which
    // are local to the test functions.
    FixedTextMeasurer m_measurer;

    static QList<float> place(const frmCheckEditor& w, int copy, int element)
    {
        // The order is Left, Top, Height, Width, the same as that of the four boxes, so a box's
        // index also finds its value in this list.
        const CheckLabel& l = w.editor().layout().label(copy, element);
        return {l.Left, l.Top, l.Height, l.Width};
    }

    static bool isRed(const QLineEdit* box)
    {
        // Compares with the program's own red, converted from its OLE form, so the test follows
        // that constant if it changes.
        return box->palette().color(QPalette::Text) == Module1::OleColorToQColor(Module1::ColorRed);
    }

    std::unique_ptr<frmCheckEditor> shownNew()
    {
        auto w = std::make_unique<frmCheckEditor>(m_measurer);
        w->AddNew();
        w->show();
        w->activateWindow();
        // Keys and focus need an active window. QVERIFY returns without a value and so cannot be
        // used in a function with a result; a null pointer lets the caller's QVERIFY fail instead.
        if (!QTest::qWaitForWindowActive(w.get()))
            return nullptr;
        return w;
    }

    // A stored layout on the built-in places, changed by `change`.
    static qint64 storeLayout(const QString& name, const std::function<void(CheckLayout&)>& change = {})
    {
        CheckLayout layout;
        layout.CreateItemLabels(CheckLayout::ItemLabels);
        layout.SetDefaultCoordinates();
        // Runs after the built-in places are set, which would otherwise overwrite the change.
        // Calling an empty std::function throws, hence the test.
        if (change)
            change(layout);
        return TemplateStore::insertLayout(Module1::Db(), name, layout);
    }

    // Presses copy 1's label of `element` at `at` (inside it) and releases
    // the button `by` pixels further.
    static void drag(frmCheckEditor& w, int element, QPoint at, QPoint by)
    {
        QLabel* label = w.lblItem(1, element);
        // Positions are relative to the label, so the later ones may lie outside it or be
        // negative. The events still go to this label, as a pressed widget keeps the mouse until
        // the release.
        QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(label, at + by / 2);
        QTest::mouseMove(label, at + by);
        QTest::mouseRelease(label, Qt::LeftButton, Qt::NoModifier, at + by);
    }

    // Types `text` into box `index` and moves the focus on to the next box.
    static void typeAndLeave(frmCheckEditor& w, int index, const QString& text)
    {
        QLineEdit* box = w.txtInputs(index);
        box->setFocus();
        QApplication::processEvents();
        // Selects the old value so that the typed text replaces it.
        box->selectAll();
        QTest::keyClicks(box, text);
        // Leaving the box is what gets its value checked and applied. The remainder takes box 3 on
        // to box 0, so there is always another box to go to, and the events are handled before the
        // caller compares anything.
        w.txtInputs((index + 1) % 4)->setFocus();
        QApplication::processEvents();
    }

private slots:
    void init()
    {
        m_app = std::make_unique<LoggedTestApp>();
        // The file lies in the app's own folder, so the app has to exist first.
        StartingDatabase::openShared(m_app->file(QStringLiteral("Quorvale.mdb")));
        // Check data stored by one test would otherwise appear on the labels of the next.
        Module1::CheckData = CheckData();
    }

    void cleanup() { m_app.reset(); }

    void opensWithItsListsAndPicture()
    {
        ScriptedPrompts prompts;
        TemplateStore::insertLayout(Module1::Db(), QStringLiteral("O'Brien's"), [] {
            CheckLayout l;
            l.CreateItemLabels(5);
            l.SetDefaultCoordinates();
            return l;
        }());
        auto w = shownNew();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Check Editor"));
        QCOMPARE(w->lstTemplates()->item(0)->text(), QStringLiteral("Default Template"));
        // The layout stored above is expected last in the list, and its apostrophe has to survive
        // both storing and reading.
        QCOMPARE(w->lstTemplates()->item(w->lstTemplates()->count() - 1)->text(), QStringLiteral("O'Brien's"));
        QCOMPARE(w->lstTemplates()->currentRow(), -1);
        QCOMPARE(w->lstItems()->count(), 5);
        QCOMPARE(w->lstItems()->item(2)->text(), QStringLiteral("Amount In Words"));
        // The picture: 500 x 648 pixels and a one-pixel border; a third of it shows.
        QCOMPARE(w->picCheck()->size(), QSize(502, 650));
        QCOMPARE(w->picCheck()->pixmap().size(), QSize(500, 648));
        // A third of 650 pixels is 216.67, rounded up.
        QCOMPARE(w->fraPicture()->height(), 217);
        QCOMPARE(w->VScroll1()->minimum(), 1);
        // The bar counts in twips, 15 to a pixel: the picture's 650 pixels are 9750 and the
        // frame's 217 are 3255, which leaves 6495 to scroll.
        QCOMPARE(w->VScroll1()->maximum(), 9750 - 3255);
        // Labels at their twips / 15 inside the border.
        QCOMPARE(w->lblItem(1, 1)->geometry(), QRect(1 + 408, 1 + 40, 80, 14));
        QCOMPARE(w->lblItem(1, 1)->text(), QStringLiteral("Date"));
        // On this stub the caption carries the number of its copy, while the check's own date
        // label shows the bare word.
        QCOMPARE(w->lblItem(3, 2)->text(), QStringLiteral("Order Of3"));
        QVERIFY(w->lblItem(3, 5)->isVisible());
        w->VScroll1()->setValue(3000);
        // 3000 twips at 15 to the pixel move the picture up by 200 pixels.
        QCOMPARE(w->picCheck()->y(), -200);

        // Pictures are saved only when the variable names a folder; an ordinary run skips the
        // whole block, its checks included.
        if (!qEnvironmentVariableIsEmpty("QUORVALE_SHOTS")) {
            const QString dir = qEnvironmentVariable("QUORVALE_SHOTS");
            w->VScroll1()->setValue(1);
            w->lstItems()->setCurrentRow(1);
            w->grab().save(dir + QStringLiteral("/frmCheckEditor.png"));
            // A stored layout with a check on it, as the template list's Edit shows it.
            QVERIFY(Module1::StoreCheckData(QStringLiteral("1001"), QDate(2024, 3, 5), QStringLiteral("John O'Brien"),
                                            *Currency::parse(u"1234.5"), QString()));
            frmCheckEditor filled(m_measurer);
            // The highest ID belongs to the layout stored at the start of this test.
            filled.EditRecord(long(Module1::Db().scalar(QStringLiteral("SELECT max(ID) FROM Template")).toLongLong()),
                              QStringLiteral("O'Brien's"));
            filled.txtAddress()->setPlainText(QStringLiteral("John O'Brien\nFile #: F-17"));
            filled.cmdSet_Click();
            filled.show();
            QVERIFY(QTest::qWaitForWindowExposed(&filled));
            filled.grab().save(dir + QStringLiteral("/frmCheckEditorFilled.png"));
            filled.picCheck()->grab().save(dir + QStringLiteral("/picCheckFilled.png"));
        }
    }

    // A drag of copy 1's date by (+300, +150) twips: 20 and 10 pixels.
    void dragMovesTheCheckAndItsStubs()
    {
        ScriptedPrompts prompts;
        auto w = shownNew();
        QVERIFY(w);
        drag(*w, 1, QPoint(5, 5), QPoint(20, 10));
        QCOMPARE(place(*w, 1, 1), (QList<float>{6420, 750, 205, 1195}));
        // The stubs follow the check at fixed distances, 3040 twips down for copy 2 and 6170 for
        // copy 3, and share its Left, Height and Width.
        QCOMPARE(place(*w, 2, 1), (QList<float>{6420, 750 + 3040, 205, 1195}));
        QCOMPARE(place(*w, 3, 1), (QList<float>{6420, 750 + 6170, 205, 1195}));
        // 6420 / 15 is 428 and 750 / 15 is 50, each with the border's one pixel added.
        QCOMPARE(w->lblItem(1, 1)->pos(), QPoint(1 + 428, 1 + 50));
        QCOMPARE(w->txtInputs(0)->text(), QStringLiteral("6420"));
        QCOMPARE(w->txtInputs(1)->text(), QStringLiteral("750"));
        // The item is chosen: its three labels red, the others black.
        QCOMPARE(w->editor().editing().SelectedItem(), 1);
        QCOMPARE(w->lblItem(2, 1)->palette().color(QPalette::WindowText), QColor(Qt::red));
        QCOMPARE(w->lblItem(1, 2)->palette().color(QPalette::WindowText), QColor(Qt::black));

        // Dropped over its own outline: moved by the pointer's way all the same.
        drag(*w, 1, QPoint(30, 5), QPoint(-3, 2));
        // 3 pixels to the left and 2 down are 45 and 30 twips: 6420 - 45 and 750 + 30.
        QCOMPARE(place(*w, 1, 1), (QList<float>{6375, 780, 205, 1195}));
        QCOMPARE(place(*w, 3, 1), (QList<float>{6375, 780 + 6170, 205, 1195}));
    }

    void dropOnAStubOrOutsideMovesNothing_data()
    {
        QTest::addColumn<int>("scroll");
        // The first row's 203 pixels are 3045 twips, about the 3040 between the check and the
        // first stub. A press 5 pixels inside the check's date label is therefore released inside
        // the stub's.
        QTest::addColumn<QPoint>("by");
        // Scrolled so that the first stub shows; the release over its date label.
        QTest::newRow("on a stub's label") << 3000 << QPoint(0, 203);
        // The press is 414 pixels from the picture's left side (409 for the label and 5 inside
        // it), so going 440 back ends 26 pixels outside.
        QTest::newRow("outside the picture, left") << 1 << QPoint(-440, 0);
        // The release at about 346 pixels down is still within the 650 of the picture, but below
        // the 217 that the frame shows. What counts is the visible part.
        QTest::newRow("below the picture's frame") << 1 << QPoint(0, 300);
    }

    void dropOnAStubOrOutsideMovesNothing()
    {
        QFETCH(int, scroll);
        QFETCH(QPoint, by);
        ScriptedPrompts prompts;
        auto w = shownNew();
        QVERIFY(w);
        w->VScroll1()->setValue(scroll);
        // All fifteen places are kept, since a wrong drop could also move another label or another
        // copy.
        QList<QList<float>> before;
        for (int copy = 1; copy <= 3; ++copy)
            for (int element = 1; element <= 5; ++element)
                before << place(*w, copy, element);
        drag(*w, 1, QPoint(5, 5), by);
        QList<QList<float>> after;
        for (int copy = 1; copy <= 3; ++copy)
            for (int element = 1; element <= 5; ++element)
                after << place(*w, copy, element);
        QCOMPARE(after, before);
        // A drop that moves nothing must still end the drag, so that no item is left in hand.
        QCOMPARE(w->editor().editing().dragging(), 0);
    }

    void coordinateBoxes_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QList<float>>("memo"); // copy 1 afterwards
        // The memo's built-in place on the check, which a refusal must leave as it is.
        const QList<float> unchanged{660, 1920, 800, 2805};
        QTest::newRow("4005") << 0 << "12abc" << "Please enter a Number!" << unchanged;
        QTest::newRow("4006") << 1 << "-1" << "Value can not be less than 0!" << unchanged;
        QTest::newRow("4006 height") << 2 << "-1" << "Value can not be less than 0!" << unchanged;
        // The limits are the sheet's size in twips, 7530 wide and 9750 high. This row and the next
        // two are one above a limit, while "full height" below is exactly on it and accepted.
        QTest::newRow("4007") << 2 << "9751" << "Item Height can not be Bigger than the Check Height!" << unchanged;
        QTest::newRow("4008") << 3 << "7531" << "Item width can not be longer than the Check width!" << unchanged;
        QTest::newRow("left beyond the edge") << 0 << "7531"
                                              << "Item Left can not be beyond the right edge of the Check sheet: the "
                                                 "item would start beyond the check's edge!"
                                              << unchanged;
        QTest::newRow("valid top") << 1 << "2100" << "" << QList<float>{660, 2100, 800, 2805};
        // The height is compared with the sheet's height alone; the item's Top of 1920 is not
        // added to it.
        QTest::newRow("full height") << 2 << "9750" << "" << QList<float>{660, 1920, 9750, 2805};
    }

    void coordinateBoxes()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QList<float>, memo);
        ScriptedPrompts prompts;
        if (!message.isEmpty())
            prompts.expectMsgBox(message, Vb::OKOnly | Vb::Exclamation, Vb::OK);
        auto w = shownNew();
        QVERIFY(w);
        // List rows count from 0 and elements from 1, so row 4 is element 5, the memo.
        w->lstItems()->setCurrentRow(4);
        QCOMPARE(w->txtInputs(0)->text(), QStringLiteral("660"));
        typeAndLeave(*w, box, typed);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(place(*w, 1, 5), memo);
        // Applied boxes place the stubs by the follow rule; a refusal leaves
        // them where the built-in layout put them.
        const bool applied = message.isEmpty();
        // The built-in stub memo stands at 4990, not at 1920 + 3040 = 4960. That shows whether the
        // follow rule ran: "full height" leaves the Top alone and still brings the stub to 4960,
        // while a refusal keeps 4990.
        QCOMPARE(place(*w, 2, 5), (QList<float>{memo[0], applied ? memo[1] + 3040 : 4990, memo[2], memo[3]}));
        if (!message.isEmpty()) {
            // typeAndLeave had moved the focus on, so the refusal has to bring it back to the box
            // in question.
            QCOMPARE(QApplication::focusWidget(), w->txtInputs(box));
            QVERIFY(isRed(w->txtInputs(box)));
            // The box shows again the value that stands.
            QCOMPARE(w->txtInputs(box)->text(), LayoutEditing::boxText(memo.at(box)));
            // One edit is enough to take the red away; the new value is not checked until the box
            // is left.
            QTest::keyClick(w->txtInputs(box), Qt::Key_Backspace);
            QVERIFY(!isRed(w->txtInputs(box)));
        }
    }

    // A Left or Top beyond the sheet is refused as a negative one is; a far
    // position stored by an older version is shown beyond the picture, never
    // wrapped back onto it.
    void farPositions_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString wide = QStringLiteral("Item Left can not be beyond the right edge of the Check sheet: the item "
                                            "would start beyond the check's edge!");
        const QString high = QStringLiteral("Item Top can not be below the foot of the Check sheet: the item would "
                                            "start beyond the check's edge!");
        // 3e9 is more than a 32-bit int can hold. 1e30 and 1e38 still fit a float but no integer
        // type, so a plain conversion would give no usable pixel position.
        QTest::newRow("left 3e9") << 0 << "3e9" << wide;
        QTest::newRow("left 1e30") << 0 << "1e30" << wide;
        QTest::newRow("top 3e9") << 1 << "3e9" << high;
        QTest::newRow("top 1e38") << 1 << "1e38" << high;
    }

    void farPositions()
    {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedPrompts prompts;
        prompts.expectMsgBox(message, Vb::OKOnly | Vb::Exclamation, Vb::OK);
        auto w = shownNew();
        QVERIFY(w);
        w->lstItems()->setCurrentRow(0);
        typeAndLeave(*w, box, typed);
        QVERIFY(prompts.verifyDone());
        // The date still has its built-in place, so the refused number did not reach the layout.
        QCOMPARE(place(*w, 1, 1), (QList<float>{6120, 600, 205, 1195}));

        // The same position stored: shown outside the picture.
        const qint64 id = storeLayout(QStringLiteral("Far"), [&](CheckLayout& stored) {
            // Written through the store, the position does not pass the checks made on typed
            // values. All three copies get it, as each has a row of its own.
            for (int copy = 1; copy <= 3; ++copy) {
                CheckLabel& date = stored.label(copy, 1);
                (box == 0 ? date.Left : date.Top) = float(typed.toDouble());
            }
        });
        frmCheckEditor far(m_measurer);
        far.EditRecord(long(id), QStringLiteral("Far"));
        far.show();
        QVERIFY(QTest::qWaitForWindowExposed(&far));
        for (int copy = 1; copy <= 3; ++copy) {
            const QRect shown = far.lblItem(copy, 1)->geometry();
            // A position wrapped round would come out negative or small, and so fail the
            // comparison. Only the axis that was set far out is checked.
            if (box == 0)
                QVERIFY2(shown.left() > far.picCheck()->width(), qPrintable(QString::number(shown.left())));
            else
                QVERIFY2(shown.top() > far.picCheck()->height(), qPrintable(QString::number(shown.top())));
        }
    }

    // A refused height stays refused: the Close question answered Cancel
    // (Close does not check the box left for it), another box left, Save:
    // the stored height is the one the layout had.
    void refusedHeightIsNeverStored()
    {
        ScriptedPrompts prompts;
        const qint64 id = storeLayout(QStringLiteral("Office"));
        frmCheckEditor w(m_measurer);
        w.EditRecord(long(id), QStringLiteral("Office"));
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.lstItems()->setCurrentRow(4); // the memo, 800 high

        // Scripted before the typing, because the box comes up while typeAndLeave is still
        // running.
        prompts.expectMsgBox(QStringLiteral("Item Height can not be Bigger than the Check Height!"),
                             Vb::OKOnly | Vb::Exclamation, Vb::OK);
        typeAndLeave(w, 2, QStringLiteral("99999"));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(QApplication::focusWidget(), w.txtInputs(2));
        QCOMPARE(w.txtInputs(2)->text(), QStringLiteral("800")); // what a save stores

        // Cancel keeps the window open with the refused box still current, which is the state the
        // next steps start from.
        prompts.expectMsgBox(QStringLiteral("Do you want to save this Template?"), Vb::YesNoCancel | Vb::Question,
                             Vb::Cancel);
        QTest::mouseClick(w.cmdClose(), Qt::LeftButton);
        QVERIFY(prompts.verifyDone());
        QVERIFY(w.isVisible());
        // Left changed and left for Top.
        typeAndLeave(w, 0, QStringLiteral("700"));
        // Only the Left is new; the height is still 800 and not the 99999 typed earlier.
        QCOMPARE(place(w, 1, 5), (QList<float>{700, 1920, 800, 2805}));
        QTest::mouseClick(w.cmdSave(), Qt::LeftButton);
        QVERIFY(prompts.verifyDone());
        QVERIFY(!w.isVisible());
        for (int copy = 1; copy <= 3; ++copy) {
            // Read from the database rather than the editor, and for each copy, since a refused
            // height could have gone into any of the three rows.
            const QVariant height = Module1::Db().scalar(
                QStringLiteral("SELECT [Height] FROM TemplateFields WHERE TemplateID = ? AND ItemID = ?"),
                {id, CheckLayout::ItemID(copy, 5)});
            QCOMPARE(height.toDouble(), 800.0);
        }
        // ItemID 16 is the check's own memo. Its new Left shows that the save did write, so the
        // unchanged heights are not just the result of a save that did nothing.
        QCOMPARE(
            Module1::Db()
                .scalar(QStringLiteral("SELECT [Left] FROM TemplateFields WHERE TemplateID = ? AND ItemID = 16"), {id})
                .toDouble(),
            700.0);
    }

    // The picture shows each text as the page prints it: in the print face,
    // as much smaller as the picture is, whole when the page prints it whole
    // (80 characters print whole: the picture cut them when it measured
    // them in its own bold font), cut only when the page cannot print it,
    // and a label whose text would not print says so.
    void labelsSayWhatWillNotPrint_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("prints");
        // The first two lengths must appear whole and the third must not, so the texts lie on both
        // sides of what the page can print.
        QTest::newRow("payee of 60 characters") << 60 << true;
        QTest::newRow("payee of 80 characters") << 80 << true;
        QTest::newRow("payee of 255 characters") << 255 << false;
    }

    void labelsSayWhatWillNotPrint()
    {
        QFETCH(int, length);
        QFETCH(bool, prints);
        ScriptedPrompts prompts;
        QString payee;
        // Repeats the phrase until it is long enough, then cuts it one short and adds an x. The
        // text so has exactly the wanted length and does not end in a blank, which could be lost
        // on the way.
        while (payee.size() < length)
            payee += QStringLiteral("Harborview Title and Escrow Services as agent for O'Brien ");
        payee = payee.left(length - 1) + QLatin1Char('x');
        QVERIFY(Module1::StoreCheckData(QStringLiteral("1001"), QDate(2024, 3, 5), payee, *Currency::parse(u"1234.5"),
                                        QString()));
        frmCheckEditor w(m_measurer);
        w.EditRecord(long(storeLayout(QStringLiteral("Office"))), QStringLiteral("Office"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QApplication::processEvents();
        // The sheet tells what would go wrong in print, and the picture's warnings are held
        // against it.
        const CheckSheet sheet = w.editor().sheet();
        for (int copy = 1; copy <= 3; ++copy) {
            QLabel* label = w.lblItem(copy, 2);
            QCOMPARE(label->font().family(), PageFont::faceFor(CheckEditor::printFont().family));
            QVERIFY(label->font().pointSizeF() < CheckEditor::printFont().pointSize);
            // Whatever the label shows has to fit its width, whole or cut; the next comparison
            // tells which of the two it is.
            QVERIFY(QFontMetricsF(label->font()).horizontalAdvance(label->text()) <= label->width());
            // The one flag decides four signs that must agree: the whole text shown, no problem on
            // the sheet, no filled background and no warning in the tool tip.
            QCOMPARE(label->text() == payee, prints);
            QCOMPARE(sheet.problemsOf(copy, 2).isEmpty(), prints);
            QCOMPARE(label->autoFillBackground(), !prints);
            QCOMPARE(label->toolTip().contains(QStringLiteral("The Pay To is too long for its place")), !prints);
            // The others print as they are.
            QCOMPARE(w.lblItem(copy, 1)->toolTip(), QString());
            // A warning belongs to its own label: the date next to a payee that is too long stays
            // plain.
            QVERIFY(!w.lblItem(copy, 1)->autoFillBackground());
        }
        if (!qEnvironmentVariableIsEmpty("QUORVALE_SHOTS"))
            w.grab().save(qEnvironmentVariable("QUORVALE_SHOTS") + QStringLiteral("/frmCheckEditorPayee%1.png").arg(length));
    }

    void spinnerStepsFromTheTypedValue()
    {
        ScriptedPrompts prompts;
        auto w = shownNew();
        QVERIFY(w);
        w->lstItems()->setCurrentRow(4);
        QLineEdit* top = w->txtInputs(1);
        top->setFocus();
        QApplication::processEvents();
        QVERIFY(w->ud1()->isVisible());
        // QRect's right() is the last pixel inside, so adding 2 leaves one pixel free between the
        // box and the spinner.
        QCOMPARE(w->ud1()->geometry().left(), top->geometry().right() + 2);
        top->selectAll();
        QTest::keyClicks(top, QStringLiteral("2500"));
        // The 2500 is typed but not yet applied, as the box still has the focus. A step from the
        // value in the layout would give 1921 instead.
        QTest::mouseClick(w->ud1()->upButton(), Qt::LeftButton);
        QCOMPARE(top->text(), QStringLiteral("2501"));
        QCOMPARE(place(*w, 1, 5)[1], 2501.0f);
        QCOMPARE(place(*w, 2, 5)[1], 2501.0f + 3040);
        QTest::mouseClick(w->ud1()->downButton(), Qt::LeftButton);
        QTest::mouseClick(w->ud1()->downButton(), Qt::LeftButton);
        // Two steps down from 2501, each taken from what the box shows by then.
        QCOMPARE(top->text(), QStringLiteral("2499"));
        QCOMPARE(place(*w, 3, 5)[1], 2499.0f + 6170);
        // The buttons must not take the focus: leaving the box would have its value checked in the
        // middle of the stepping.
        QCOMPARE(QApplication::focusWidget(), top);
    }

    void escapeAsksToSave_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("stored");
        // Only Cancel keeps the window open, and only Yes adds a layout.
        QTest::newRow("Cancel") << int(Vb::Cancel) << true << 0;
        QTest::newRow("No") << int(Vb::No) << false << 0;
        QTest::newRow("Yes") << int(Vb::Yes) << false << 1;
    }

    void escapeAsksToSave()
    {
        QFETCH(int, answer);
        QFETCH(bool, open);
        QFETCH(int, stored);
        // The starting database has layouts of its own, so the test compares with a count taken
        // beforehand.
        const qint64 before = Module1::Db().scalar(QStringLiteral("SELECT COUNT(*) FROM Template")).toLongLong();
        ScriptedPrompts prompts;
        prompts.expectMsgBox(QStringLiteral("Do you want to save this Template?"), Vb::YesNoCancel | Vb::Question, answer);
        // Only Yes leads on to the name dialog. It is scripted up front, because the key press
        // below returns only after the question and the dialog have both been answered.
        if (answer == Vb::Yes) {
            prompts.expectDialog(QStringLiteral("frmName"), [](QDialog& d) {
                // A cast to a reference throws if some other dialog comes up, rather than going on
                // with the wrong type.
                auto& name = dynamic_cast<frmName&>(d);
                QTest::keyClicks(name.txtName(), QStringLiteral("Pat's layout"));
                QTest::keyClick(name.txtName(), Qt::Key_Return);
            });
        }
        auto w = shownNew();
        QVERIFY(w);
        w->lstItems()->setFocus();
        // Sent to the list, so the key has to take effect from a child that has the focus and not
        // just from the window itself.
        QTest::keyClick(w->lstItems(), Qt::Key_Escape);
        QVERIFY(prompts.verifyDone());
        QCOMPARE(w->isVisible(), open);
        QCOMPARE(Module1::Db().scalar(QStringLiteral("SELECT COUNT(*) FROM Template")).toLongLong(), before + stored);
        // Three copies of five labels make fifteen rows. The doubled apostrophe is how SQL writes
        // one inside a quoted text.
        if (stored)
            QCOMPARE(Module1::Db()
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM TemplateFields f JOIN Template t ON t.ID = f.TemplateID "
                                                "WHERE t.[Name] = 'Pat''s layout'"))
                         .toLongLong(),
                     15);
    }

    void nameDialog()
    {
        ScriptedPrompts prompts;
        frmName dlg;
        QString named;
        int canceled = 0;
        // The signal hands the name over as a non-const reference, so the lambda has to take it as
        // one too.
        connect(&dlg, &frmName::UpdateName, this, [&named](QString& n) { named = n; });
        connect(&dlg, &frmName::Canceled, this, [&canceled] { ++canceled; });
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Template Name"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Blanks alone do not count as a name; the dialog says so and stays open with its text.
        prompts.expectMsgBox(QStringLiteral("Please enter some name in the Name field"), Vb::OKOnly | Vb::Information, Vb::OK);
        QTest::keyClicks(dlg.txtName(), QStringLiteral("   "));
        QTest::keyClick(dlg.txtName(), Qt::Key_Return);
        QVERIFY(prompts.verifyDone());
        QVERIFY(dlg.isVisible());
        QTest::keyClicks(dlg.txtName(), QStringLiteral("x "));
        QTest::keyClick(dlg.txtName(), Qt::Key_Return);
        // The three blanks refused before are still in the box, so the new characters come after
        // them. The dialog passes the text on untrimmed.
        QCOMPARE(named, QStringLiteral("   x "));
        // Accepting a name also closes the dialog, and that closing must not be reported as a
        // cancel.
        QCOMPARE(canceled, 0);
        QVERIFY(!dlg.isVisible());

        // The close box and Esc are a cancel.
        frmName closed;
        connect(&closed, &frmName::Canceled, this, [&canceled] { ++canceled; });
        closed.show();
        QVERIFY(QTest::qWaitForWindowActive(&closed));
        closed.close();
        // The counter is shared by all three dialogs, so it stands at 1 here and at 2 after Esc.
        QCOMPARE(canceled, 1);
        frmName escaped;
        connect(&escaped, &frmName::Canceled, this, [&canceled] { ++canceled; });
        escaped.show();
        QVERIFY(QTest::qWaitForWindowActive(&escaped));
        QTest::keyClick(escaped.txtName(), Qt::Key_Escape);
        QCOMPARE(canceled, 2);
    }

    void closeBoxOfTheNameDialogStopsTheSave()
    {
        ScriptedPrompts prompts;
        prompts.expectDialog(QStringLiteral("frmName"), [](QDialog& d) { d.close(); });
        auto w = shownNew();
        QVERIFY(w);
        QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
        QVERIFY(prompts.verifyDone());
        // The canceled save leaves the editor open and still in new mode, so the layout is not
        // lost and can be saved again.
        QVERIFY(w->isVisible());
        QCOMPARE(w->editor().EditMode(), int(CheckEditor::NewLayout));
    }

    // A long name typed in the name dialog is stored as the editor's name box
    // shows it, so editing the layout later and saving keeps its name.
    void longNameSurvivesEditing()
    {
        ScriptedPrompts prompts;
        const QString typed(300, QLatin1Char('N'));
        prompts.expectDialog(QStringLiteral("frmName"), [&typed](QDialog& d) {
            auto* dlg = static_cast<frmName*>(&d);
            QTest::keyClicks(dlg->txtName(), typed);
            QTest::keyClick(dlg->txtName(), Qt::Key_Return);
        });
        {
            // The inner block destroys the first window before the layout is opened for editing in
            // another.
            auto w = shownNew();
            QVERIFY(w);
            QTest::mouseClick(w->cmdSave(), Qt::LeftButton);
            QVERIFY(prompts.verifyDone());
            QVERIFY(!w->isVisible());
        }
        const qint64 id = Module1::Db().scalar(QStringLiteral("SELECT MAX(ID) FROM Template")).toLongLong();
        const QString stored = Module1::Db().scalar(QStringLiteral("SELECT Name FROM Template WHERE ID = ?"), {id}).toString();
        // The stored name may be shorter than the 300 characters typed, but it has to be their
        // beginning. The test leaves the exact length open.
        QVERIFY(typed.startsWith(stored));

        frmCheckEditor w(m_measurer);
        w.EditRecord(long(id), stored);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.txtTemplate()->text(), stored);
        // Saved without any change. No name dialog is scripted this time, as a layout opened for
        // editing already has its name.
        QTest::mouseClick(w.cmdSave(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        // A name box that cut the text shorter than the store did would have written a different
        // name here.
        QCOMPARE(Module1::Db().scalar(QStringLiteral("SELECT Name FROM Template WHERE ID = ?"), {id}).toString(), stored);
    }
};

QTEST_MAIN(tst_frmCheckEditor)
#include "tst_frmCheckEditor.moc"
