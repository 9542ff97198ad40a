/*
 * Checks the closing-date dialog as a user meets it: its opening state, the ways to confirm or
 * cancel it, typed dates, and its run inside a modal loop. A test builds the dialog, acts on it by
 * key, click or close, then compares what came out through OkClicked and CancelClicked. The tests
 * share Module1::Options, so a date format is put there before the dialog is built. Tests that
 * leave the date alone expect 15 March 2024.
 */
#include "clients/ClientWindows.h"
#include "clients/frmCloseDate.h"
#include "core/Settings.h"
#include "platform/DatePicker.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "services/ServiceWindows.h"

#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"
#include "support/TestWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

class tst_frmCloseDate : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and each data row, and cleanup after it even
    // when a check failed, so a date format set by one test cannot reach the next.
    void init() { Module1::Options = Settings(); }
    void cleanup() { Module1::Options = Settings(); }
    void windowAndDefaults();
    void enterRaisesOkWithTodayAndTheId();
    void escapeRaisesCancelOnly();
    void closeBoxCountsAsCancel();
    void withoutClientIdHandsBackZero();
    void showsTheDateFormat();
    void typedDateCounts();
    void impossibleDateSaysWhy_data();
    void impossibleDateSaysWhy();
    void eventsComeInsideTheModalShow();
    void tabOrderAndPicture();
};

void tst_frmCloseDate::windowAndDefaults()
{
    // Declared before the dialog, here and in the other tests, so that it is destroyed after it:
    // locals go in reverse order.
    TestApp app;
    frmCloseDate d;
    QCOMPARE(d.objectName(), QStringLiteral("frmCloseDate"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Enter closing Date"));
    QCOMPARE(d.Label1()->text(), QStringLiteral("Date"));
    QCOMPARE(d.cmdOK()->text(), QStringLiteral("&OK"));
    QCOMPARE(d.cmdCancel()->text(), QStringLiteral("&Cancel"));
    QVERIFY(d.cmdOK()->isDefault());
    // A fixed expected date works only while the tests' today is held at this day. The Enter test,
    // the format test and the typed-day test rest on it too.
    QCOMPARE(d.dtDate()->value(), QDate(2024, 3, 15));
    QCOMPARE(d.ClientID(), 0L);
    // Wide enough for the whole title in a bold face beside the icon and
    // the buttons of its title bar.
    QFont bold = d.font();
    bold.setBold(true);
    // The floor of 30 keeps the check meaningful under a style that reports a tiny title bar: the
    // window must then still leave 3 * 30 = 90 pixels beside the title.
    const int bar = std::max(30, d.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &d));
    QVERIFY2(d.width() >= QFontMetrics(bold).horizontalAdvance(d.windowTitle()) + 3 * bar,
             qPrintable(QString::number(d.width())));
    TestWindow::grab(d, QStringLiteral("frmCloseDate"));
}

void tst_frmCloseDate::enterRaisesOkWithTodayAndTheId()
{
    TestApp app;
    frmCloseDate d;
    d.setClientID(42);
    QSignalSpy ok(&d, &CloseDateApi::OkClicked);
    // Watched as well, because confirming must not raise Cancel when the dialog then closes.
    QSignalSpy cancel(&d, &CloseDateApi::CancelClicked);
    QVERIFY(TestWindow::showActive(d));
    // The key goes to the date box and not to a button, so the way from the box to OK is tested
    // too.
    QTest::keyClick(d.dtDate(), Qt::Key_Return);
    QCOMPARE(ok.count(), 1);
    QCOMPARE(ok.at(0).at(0).toDate(), QDate(2024, 3, 15));
    // The ID is compared as a long on both sides, since QCOMPARE wants matching types.
    QCOMPARE(ok.at(0).at(1).value<long>(), 42L);
    QCOMPARE(cancel.count(), 0);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
}

void tst_frmCloseDate::escapeRaisesCancelOnly()
{
    TestApp app;
    frmCloseDate d;
    QSignalSpy ok(&d, &CloseDateApi::OkClicked);
    QSignalSpy cancel(&d, &CloseDateApi::CancelClicked);
    QVERIFY(TestWindow::showActive(d));
    QTest::keyClick(d.dtDate(), Qt::Key_Escape);
    QCOMPARE(cancel.count(), 1);
    QCOMPARE(ok.count(), 0);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Rejected));

    // The Cancel button: once per showing.
    QVERIFY(TestWindow::showActive(d));
    // The same dialog object is shown a second time. A guard that lasted for the object's life
    // instead of one showing would leave the count at 1.
    d.cmdCancel()->click();
    QCOMPARE(cancel.count(), 2);
}

void tst_frmCloseDate::closeBoxCountsAsCancel()
{
    TestApp app;
    frmCloseDate d;
    QSignalSpy ok(&d, &CloseDateApi::OkClicked);
    QSignalSpy cancel(&d, &CloseDateApi::CancelClicked);
    QVERIFY(TestWindow::showActive(d));
    // Exactly one Cancel is expected: closing a QDialog also runs its reject, so a signal raised
    // in both places would count 2.
    d.close();
    QVERIFY(!d.isVisible());
    QCOMPARE(cancel.count(), 1);
    QCOMPARE(ok.count(), 0);
}

void tst_frmCloseDate::withoutClientIdHandsBackZero()
{
    TestApp app;
    frmCloseDate d;
    QSignalSpy ok(&d, &CloseDateApi::OkClicked);
    QVERIFY(TestWindow::showActive(d));
    d.cmdOK()->click();
    QCOMPARE(ok.count(), 1);
    // Without setClientID the dialog's starting ID of 0 is passed on; OK is not held back for want
    // of a client.
    QCOMPARE(ok.at(0).at(1).value<long>(), 0L);
    // A later reject of the same showing raises nothing more.
    d.reject();
    QCOMPARE(ok.count(), 1);
}

void tst_frmCloseDate::showsTheDateFormat()
{
    TestApp app;
    // The format has to be in the options before the constructor runs; no test changes it under a
    // living dialog.
    Module1::Options.DateFormat = QStringLiteral("MM/dd/yyyy");
    frmCloseDate d;
    QCOMPARE(d.dtDate()->text(), QStringLiteral("03/15/2024"));
}

void tst_frmCloseDate::typedDateCounts()
{
    TestApp app;
    Module1::Options.DateFormat = QStringLiteral("MM/dd/yyyy");
    frmCloseDate d;
    d.setClientID(7);
    QSignalSpy ok(&d, &CloseDateApi::OkClicked);
    QVERIFY(TestWindow::showActive(d));
    d.dtDate()->setFocus();
    // With the day section selected, the two digits replace only the 15, so 03/15/2024 becomes
    // 03/02/2024.
    d.dtDate()->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(d.dtDate(), QStringLiteral("02"));
    // A real mouse press, unlike click(), can take the focus out of the date box, so the typed day
    // must survive that as well.
    QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    QCOMPARE(ok.count(), 1);
    QCOMPARE(ok.at(0).at(0).toDate(), QDate(2024, 3, 2));
    QCOMPARE(ok.at(0).at(1).value<long>(), 7L);
}

// A date that cannot be, typed and then confirmed by Enter or by OK, is
// refused with the reason; mended, it is taken.
void tst_frmCloseDate::impossibleDateSaysWhy_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter"); // Enter in the box, else OK clicked
    // Gives four rows, two patterns by two ways to confirm. 2027 is no leap year and April has 30
    // days, so both dates are impossible while their separate numbers are in range.
    for (const bool enter : {true, false}) {
        const char* how = enter ? "Enter" : "OK";
        QTest::addRow("%s 02/29/27", how) << "MM/dd/yy"
                                          << "02/29/27" << enter;
        QTest::addRow("%s 31/04/2026", how) << "dd/MM/yyyy"
                                            << "31/04/2026" << enter;
    }
}

void tst_frmCloseDate::impossibleDateSaysWhy()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    TestApp app;
    Module1::Options.DateFormat = pattern;
    frmCloseDate d;
    QSignalSpy ok(&d, &CloseDateApi::OkClicked);
    QVERIFY(TestWindow::showActive(d));
    d.dtDate()->setFocus();
    QTest::keyClicks(d.dtDate(), typed);
    ScriptedPrompts prompts;
    // Queued before the key or click, because the message box opens inside that call and must be
    // answered there.
    prompts.expectMsgBox(DatePicker::refusedDateMessage(QStringLiteral("Date"), pattern), Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Information);
    if (enter)
        QTest::keyClick(d.dtDate(), Qt::Key_Return);
    else
        QTest::mouseClick(d.cmdOK(), Qt::LeftButton);
    QVERIFY(prompts.verifyDone());
    QCOMPARE(ok.count(), 0);
    QVERIFY(d.isVisible());
    // The focus must be back in the date box even after the click on OK, so that the user can mend
    // the date at once.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.dtDate()));
    QVERIFY(d.dtDate()->isRefused());
    // The same text is read by either pattern: 5 December 2026 with the month first, 12 May 2026
    // with the day first. Under yyyy the two-digit year must still come out as 2026.
    QTest::keyClicks(d.dtDate(), QStringLiteral("12/05/26"));
    QTest::keyClick(d.dtDate(), Qt::Key_Return);
    QCOMPARE(ok.count(), 1);
    QCOMPARE(ok.at(0).at(0).toDate(),
             QDate(2026, pattern.startsWith(u'M') ? 12 : 5, pattern.startsWith(u'M') ? 5 : 12));
}

void tst_frmCloseDate::eventsComeInsideTheModalShow()
{
    TestApp app;
    // Makes ServiceWindows build the real dialog; the cast below confirms that it does.
    registerClientWindows();
    ScriptedPrompts prompts;
    auto dlg = ServiceWindows::createCloseDate();
    QVERIFY(dynamic_cast<frmCloseDate*>(dlg.get()));
    dlg->setClientID(12);
    QDate received;
    // Starts at -1 because 0 is a value the dialog can really hand over.
    long receivedId = -1;
    bool cancelled = false;
    connect(dlg.get(), &CloseDateApi::OkClicked, this, [&](QDate date, long id) {
        received = date;
        receivedId = id;
        QVERIFY(dlg->isVisible()); // still open while the opener handles it
    });
    connect(dlg.get(), &CloseDateApi::CancelClicked, this, [&] { cancelled = true; });
    // Must be queued before exec, which does not return until this callback has closed the dialog.
    prompts.expectDialog(QStringLiteral("frmCloseDate"), [](QDialog& d) {
        auto& form = static_cast<frmCloseDate&>(d);
        form.dtDate()->setValue(QDate(2024, 3, 1));
        form.cmdOK()->click();
    });
    QCOMPARE(ModalRunner::exec(*dlg), int(QDialog::Accepted));
    QCOMPARE(received, QDate(2024, 3, 1));
    QCOMPARE(receivedId, 12L);
    QVERIFY(!cancelled);

    // Closed by the box inside the modal show: Cancel.
    auto again = ServiceWindows::createCloseDate();
    // The flag is still false from the first run, so only this second dialog can set it.
    connect(again.get(), &CloseDateApi::CancelClicked, this, [&] { cancelled = true; });
    prompts.expectDialog(QStringLiteral("frmCloseDate"), [](QDialog& d) { d.close(); });
    QCOMPARE(ModalRunner::exec(*again), int(QDialog::Rejected));
    QVERIFY(cancelled);
    // The factories live outside the dialogs, so the registration would otherwise stay for later
    // tests.
    ServiceWindows::resetAllFactories();
}

void tst_frmCloseDate::tabOrderAndPicture()
{
    TestApp app;
    frmCloseDate d;
    QVERIFY(TestWindow::showActive(d));
    // Tab goes from the date to the buttons and round again.
    d.dtDate()->setFocus();
    QTest::keyClick(d.dtDate(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.cmdOK()));
    QTest::keyClick(d.cmdOK(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.cmdCancel()));
    QTest::keyClick(d.cmdCancel(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.dtDate()));
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so both are sent.
    QTest::keyClick(d.dtDate(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(d.cmdCancel()));
    // An unset variable reads as an empty string, so an ordinary run writes no picture.
    const QString out = qEnvironmentVariable("QUORVALE_GRAB_DIR");
    if (!out.isEmpty())
        QVERIFY(d.grab().save(out + QStringLiteral("/frmCloseDate.png")));
    d.cmdCancel()->click();
    QVERIFY(!d.isVisible());
}

QTEST_MAIN(tst_frmCloseDate)
#include "tst_frmCloseDate.moc"
