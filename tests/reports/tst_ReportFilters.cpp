/*
 * Drives the report filter dialogs as a user would: pick a type, edit controls, trigger the Report
 * action, then look at what came out. A press goes from the dialog's controls through its cFilter
 * to a report, which reaches the presenter installed by init() and is recorded there with its
 * layout, title, owner and data. Message boxes are scripted before the step that raises them and
 * checked afterwards with verifyDone(). The clock, the global options, the layouts and the
 * presenter are shared by the code under test, so init() sets them up and cleanup() puts them back
 * around each test.
 */
#include <QtTest>

#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Twips.h"
#include "pages/ReportLayouts.h"
#include "printing/report/ReportPresentation.h"
#include "platform/Currency.h"
#include "reports/CheckListReport.h"
#include "reports/ClientLedgerReport.h"
#include "reports/ReportLayoutCatalogue.h"
#include "reports/ReportWindows.h"
#include "reports/cFilter.h"
#include "reports/frmFilter.h"
#include "reports/frmFilterAccRec.h"
#include "reports/frmFilterCheck.h"
#include "reports/frmFilterTrans.h"
#include "services/ServiceWindows.h"
#include "support/RecordingReportPresenter.h"
#include "support/FilterDialogs.h"
#include "support/ReportFixture.h"
#include "support/ScriptedPrompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <memory>
#include <optional>

// The four report filter dialogs over the small report account: captions,
// controls and defaults of each type, the tick boxes that follow edits, the
// refusals (a bad amount, the reconciliation's range that does not end
// after it starts; other ranges run as chosen), and the
// report each Report press runs, recorded instead of shown.
class tst_ReportFilters : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() by name around each test function, and around each row
    // when a matching _data slot supplies rows. No row therefore sees reports recorded by an
    // earlier one, and counts start from 0.
    void init();
    void cleanup();

    void registeredThroughServiceWindows();
    void filterShowsOrPrintsTheReportOfItsType();

    void accRecCaptionsAndControls_data();
    void accRecCaptionsAndControls();
    void checkCaptionsAndDefaults_data();
    void checkCaptionsAndDefaults();
    void transCaptionsAndDefaults();
    void summaryDefaults();

    void summaryBoxesFollowEdits();
    void summaryReportRunsWithTheClickedFlags();
    void badAmountRefusedWith106_data();
    void badAmountRefusedWith106();
    void amountBoxKeepsTheFocusWhenLeftWithNoAmount();
    void otherAmountBoxIsNotLeftSelected();

    void rangeEndingBeforeItStartsRunsAsChosen_data();
    void rangeEndingBeforeItStartsRunsAsChosen();
    void reconciliationRangeMustEndAfterItStarts_data();
    void reconciliationRangeMustEndAfterItStarts();

    void reportRunsTheRightBuilder_data();
    void reportRunsTheRightBuilder();
    void ledgerWithoutAClientSaysSo();
    void escClosesEveryDialog_data();
    void escClosesEveryDialog();

private:
    std::unique_ptr<ReportFixture> m_fx;
    std::unique_ptr<RecordingReportPresenter> m_recorder;
    // Holds a raw pointer to m_recorder, so it has to be released before the recorder is.
    std::unique_ptr<ReportPresentation::ScopedPresenter> m_use;
    // The global date format as it was before init() changed it, kept for cleanup().
    QString m_dateFormat;
    // Optional so that the fake clock can be started in init() and ended in cleanup() rather than
    // last as long as the test object.
    std::optional<Clock::ScopedFake> m_clock;
};

namespace {

// The day the fake clock shows. Expected values follow from it: the month so far starts on
// 2024-03-01, and a default print date reads 03/15/2024.
const QDate Today(2024, 3, 15);

// Triggers the action directly, with no mouse click and no change of focus, so the dialog need not
// be shown. Whatever a press reports therefore comes from the press itself and not from a box
// losing the focus. The action is found by its object name "Report".
void pressReport(QDialog& d)
{
    d.findChild<QAction*>(QStringLiteral("Report"))->trigger();
}

// Looks a date picker up by object name; findChild gives null when the dialog has none of that
// name.
DatePicker* picker(QDialog& d, const char* name)
{
    return d.findChild<DatePicker*>(QString::fromLatin1(name));
}

} // namespace

void tst_ReportFilters::init()
{
    // Comes before any dialog is built, because the dialogs read their default dates while they
    // are constructed.
    m_clock.emplace(QDateTime(Today, QTime(9, 30)));
    m_fx = std::make_unique<ReportFixture>();
    m_dateFormat = Module1::Options.DateFormat;
    // The expected texts in the tests, such as 03/01/2024, are written in this format, so it must
    // not depend on what the options held before.
    Module1::Options.DateFormat = QStringLiteral("MM/dd/yyyy");
    // Emptied first, so that each test starts from the registered catalogue alone.
    ReportLayouts::clear();
    ReportLayoutCatalogue::registerAll();
    m_recorder = std::make_unique<RecordingReportPresenter>();
    // From here on reports go to the recorder instead of a window or printer. m_recorder keeps the
    // ownership; the scope only borrows it.
    m_use = std::make_unique<ReportPresentation::ScopedPresenter>(m_recorder.get());
}

void tst_ReportFilters::cleanup()
{
    // The scope goes before the recorder it points to; the other way round the installed presenter
    // would dangle for a moment.
    m_use.reset();
    m_recorder.reset();
    m_fx.reset();
    Module1::Options.DateFormat = m_dateFormat;
    // Undoes registerReportWindows(), which one test calls, so its factories do not carry over
    // into the tests that follow.
    ServiceWindows::resetAllFactories();
    m_clock.reset();
}

void tst_ReportFilters::registeredThroughServiceWindows()
{
    registerReportWindows();
    // The created object is a temporary that lives until the end of this expression, so the cast
    // pointer is tested at once and not kept.
    QVERIFY(dynamic_cast<cFilter*>(ServiceWindows::createReportFilter().get()));
    QCOMPARE(ServiceWindows::createFilter()->objectName(), QStringLiteral("frmFilter"));
    QCOMPARE(ServiceWindows::createFilterAccRec()->objectName(), QStringLiteral("frmFilterAccRec"));
    QCOMPARE(ServiceWindows::createFilterTrans()->objectName(), QStringLiteral("frmFilterTrans"));
    QCOMPARE(ServiceWindows::createFilterCheck()->objectName(), QStringLiteral("frmFilterCheck"));
    // None says "not available" any more.
    QVERIFY(!ServiceWindows::createFilterAccRec()->findChild<QLabel*>(QStringLiteral("lblNotAvailable")));
}

// The argument of ShowReport chooses between printing (true) and showing (false). The test calls
// both on one filter and follows the recorder's count through 0, 2, 3 and again 3.
void tst_ReportFilters::filterShowsOrPrintsTheReportOfItsType()
{
    cFilter filter;
    // Types that name no report of the filter do nothing and say nothing.
    for (long type : {2L, 3L, -1L}) {
        filter.setClientReportType(type);
        filter.ShowReport(false);
        filter.ShowReport(true);
    }
    QCOMPARE(m_recorder->reports().size(), 0);

    filter.setClientReportType(0);
    // Differs from the faked day on purpose: 03/01/2024 in the report can come only from this
    // setter, while a fallback to the clock would read 03/15/2024.
    filter.setPrintDate(QDate(2024, 3, 1));
    filter.ShowReport(true);
    filter.ShowReport(false);
    QCOMPARE(m_recorder->reports().size(), 2);
    QVERIFY(m_recorder->reports().at(0).printed);
    QVERIFY(!m_recorder->reports().at(1).printed);
    QCOMPARE(m_recorder->reports().at(0).layout, QStringLiteral("rptAllclientSummary"));
    QVERIFY(m_recorder->reports().at(0).hasText(QStringLiteral("03/01/2024")));

    // A cancelled print dialog prints nothing and says nothing.
    m_recorder->answerPrintWith(ReportOutcome::cancelled());
    filter.ShowReport(true);
    // The cancelled attempt still reached the presenter, so the count goes from 2 to 3 although
    // nothing was printed.
    QCOMPARE(m_recorder->reports().size(), 3);

    // The ledger of no client: its message, and no report.
    filter.setClientReportType(1);
    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("No client is selected"), Vb::OK);
    filter.ShowReport(true);
    QVERIFY(prompts.verifyDone());
    // Still 3: the ledger stops at its message before the presenter is reached.
    QCOMPARE(m_recorder->reports().size(), 3);
}

// --- captions, controls and defaults ----------------------------------------------------

void tst_ReportFilters::accRecCaptionsAndControls_data()
{
    QTest::addColumn<long>("type");
    QTest::addColumn<QString>("caption");
    // The three flags name groups of controls: the From and To pickers with Label1, the print date
    // picker with Label2, and the sort list with its label.
    QTest::addColumn<bool>("range");
    QTest::addColumn<bool>("printDate");
    QTest::addColumn<bool>("sort");
    // The L matters. Qt Test checks a value's type against its column, and a plain 0 would be an
    // int in a long column.
    QTest::newRow("reconciliation") << 0L << "Account & Reconciliation" << true << false << false;
    QTest::newRow("client ledger") << 1L << "Client ledger detail" << false << true << false;
    QTest::newRow("complete account") << 2L << "Client Complete Account Details" << false << true << false;
    QTest::newRow("checks and deposits") << 3L << "All Checks and Deposits Details" << true << false << true;
    // A number without a case of its own gets the caption and controls of type 1, yet the filter
    // still reports the number it was given, here 9.
    QTest::newRow("any other") << 9L << "Client ledger detail" << false << true << false;
}

void tst_ReportFilters::accRecCaptionsAndControls()
{
    QFETCH(long, type);
    QFETCH(QString, caption);
    QFETCH(bool, range);
    QFETCH(bool, printDate);
    QFETCH(bool, sort);

    frmFilterAccRec d;
    // The expected size goes through the same twips conversion as the program's own units, so no
    // pixel count is fixed here.
    QCOMPARE(d.size(), QSize(Twips::toPixels(4425), Twips::toPixels(1995)));
    // As loaded: empty sort list, hidden check box, the month so far.
    QCOMPARE(d.cmbClientStatus().count(), 0);
    // The dialog is never shown in this test, so isVisible() would be false for every child.
    // isHidden() tells whether a control was hidden explicitly, which is what the types change.
    QVERIFY(d.chkAllRpt().isHidden());
    QCOMPARE(d.dtpClientFromdt->value(), QDate(2024, 3, 1));
    QCOMPARE(d.dtpClientTodt->value(), Today);
    QCOMPARE(d.dtpClientPrintdt->value(), Today);
    QCOMPARE(d.dtpClientFromdt->customFormat(), QStringLiteral("MM/dd/yyyy"));

    // Set only after the checks above, which need the dialog as it stands before any type is
    // chosen.
    d.setAccndLedgerReportType(type);
    QCOMPARE(d.windowTitle(), caption);
    QCOMPARE(d.filter().reportType(), type);
    QCOMPARE(!d.dtpClientFromdt->isHidden(), range);
    QCOMPARE(!d.dtpClientTodt->isHidden(), range);
    QCOMPARE(!d.Label1->isHidden(), range);
    QCOMPARE(!d.dtpClientPrintdt->isHidden(), printDate);
    QCOMPARE(!d.Label2->isHidden(), printDate);
    QCOMPARE(!d.lblSortBy->isHidden(), sort);
    QCOMPARE(!d.cmbClientStatus().isHidden(), sort);
    if (printDate) {
        // Moved up into the place of the range.
        QCOMPARE(d.dtpClientPrintdt->y(), Twips::toPixels(450));
        QCOMPARE(d.Label2->y(), Twips::toPixels(480));
    }
    // The type leaves the opener's controls alone.
    QCOMPARE(d.cmbClientStatus().count(), 0);
    QVERIFY(d.chkAllRpt().isHidden());
}

void tst_ReportFilters::checkCaptionsAndDefaults_data()
{
    QTest::addColumn<long>("type");
    QTest::addColumn<QString>("caption");
    QTest::newRow("cleared") << 0L << "All Cleared Checks Details";
    QTest::newRow("not cleared") << 1L << "All Non Cleared Checks Details";
    QTest::newRow("all") << 2L << "All Cleared & Non Cleared Checks Details";
}

void tst_ReportFilters::checkCaptionsAndDefaults()
{
    QFETCH(long, type);
    QFETCH(QString, caption);
    frmFilterCheck d;
    d.setChecksReportType(type);
    QCOMPARE(d.windowTitle(), caption);
    QCOMPARE(d.filter().reportType(), type);
    QCOMPARE(d.size(), QSize(Twips::toPixels(4770), Twips::toPixels(1860)));
    // All three pickers start on the faked day, unlike the account dialog, whose From date starts
    // on the first of the month.
    for (DatePicker* p : {d.dtpClientFromdt, d.dtpClientTodt, d.dtpClientPrintdt}) {
        QCOMPARE(p->value(), Today);
        QCOMPARE(p->customFormat(), QStringLiteral("MM/dd/yyyy"));
    }
    QCOMPARE(d.cmbClientStatus->count(), 3);
    QCOMPARE(d.cmbClientStatus->currentText(), QStringLiteral("Client Name"));
    QCOMPARE(d.cmbClientStatus->itemText(2), QStringLiteral("Check No"));
    QAction* report = d.findChild<QAction*>(QStringLiteral("Report"));
    QAction* close = d.findChild<QAction*>(QStringLiteral("Close"));
    QCOMPARE(report->text(), QStringLiteral("Report"));
    QCOMPARE(report->toolTip(), QStringLiteral("Show Report"));
    // text() returns the caption with its ampersand, which marks C as the shortcut letter; the
    // user does not see it as a character.
    QCOMPARE(close->text(), QStringLiteral("&Close"));
    QCOMPARE(close->toolTip(), QStringLiteral("Close this Dialog"));
}

// Uses two dialogs, one for each setter, so that neither caption nor list kind can be left over
// from the other call.
void tst_ReportFilters::transCaptionsAndDefaults()
{
    frmFilterTrans credit;
    credit.proSetCreditReportFrm();
    QCOMPARE(credit.windowTitle(), QStringLiteral("Transaction List Credit Report"));
    QCOMPARE(credit.listKind(), 0);
    frmFilterTrans debit;
    debit.proSetDebitReportFrm();
    QCOMPARE(debit.windowTitle(), QStringLiteral("Transaction List Debit Report"));
    QCOMPARE(debit.listKind(), 1);

    QCOMPARE(credit.size(), QSize(Twips::toPixels(6015), Twips::toPixels(3570)));
    // The range starts on a fixed day that does not follow the clock; the print date below does.
    QCOMPARE(credit.dtpfrmdt->value(), QDate(2003, 12, 27));
    QCOMPARE(credit.dtpTodt->value(), QDate(2003, 12, 27));
    QCOMPARE(credit.dtpprintdt->value(), Today);
    for (QCheckBox* box : {credit.ChkClientName, credit.chkFileNo, credit.chkTransDate, credit.chkPayee})
        QVERIFY(!box->isChecked());
    QCOMPARE(credit.chkTransDate->text(), QStringLiteral("Transaction Date:"));

    // Each field ticks its box; only the To date changed ticks the range.
    credit.txtPayee->setText(QStringLiteral("b"));
    // setText() emits textChanged but not textEdited, so the tick has to follow any change of the
    // text and not just typing.
    QVERIFY(credit.chkPayee->isChecked());
    credit.dtpTodt->setValue(QDate(2024, 2, 10));
    QVERIFY(credit.chkTransDate->isChecked());
    QVERIFY(!credit.ChkClientName->isChecked());
}

void tst_ReportFilters::summaryDefaults()
{
    frmFilter d;
    d.setClientReportType(0);
    QCOMPARE(d.windowTitle(), QStringLiteral("Client Summary Report"));
    QCOMPARE(d.size(), QSize(Twips::toPixels(6150), Twips::toPixels(4290)));
    // The message names the box, since a failure inside the loop would otherwise not tell which
    // one was ticked.
    for (QCheckBox* box : {d.chkFileNO, d.chkClientName, d.chkDateOpened, d.chkAcctBal, d.chkCity, d.chkClientStatus})
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    cFilter& f = d.filter();
    // The flags of the filter are checked apart from the boxes: the report is run from the filter,
    // so a box and its flag must agree from the start.
    QVERIFY(!f.fileNoFilter() && !f.clientNameFilter() && !f.dateOpenedFilter() && !f.amountFilter()
            && !f.cityFilter() && !f.statusFilter());
    QCOMPARE(d.txtAmt1->text(), QStringLiteral("0.00"));
    QCOMPARE(d.txtAmt2->text(), QStringLiteral("0.00"));
    QCOMPARE(d.cmbClientStatus->currentText(), QStringLiteral("Active"));
    QCOMPARE(d.cmbClientStatus->count(), 3);
    QCOMPARE(d.dtpClientPrintdt->value(), Today);
    QCOMPARE(d.dtpClientFromdt->value(), QDate(2003, 12, 27));
    QCOMPARE(d.dtpClientTodt->value(), QDate(2003, 12, 27));
    QVERIFY(d.txtAmt1->alignment() & Qt::AlignRight);
    QVERIFY(d.findChild<QLabel*>(QStringLiteral("lblgre"))->font().bold());

    // A second dialog, since the checks above describe the one opened with type 0; here only the
    // caption of type 1 matters.
    frmFilter details;
    details.setClientReportType(1);
    QCOMPARE(details.windowTitle(), QStringLiteral("Client Details Report"));
}

// --- tick boxes -----------------------------------------------------------------------------

void tst_ReportFilters::summaryBoxesFollowEdits()
{
    // Most edits are checked twice, on the tick box the user sees and on the flag in the filter
    // that the report uses.
    frmFilter d;
    d.setClientReportType(0);
    d.txtCity->setText(QStringLiteral("b"));
    QVERIFY(d.chkCity->isChecked());
    QVERIFY(d.filter().cityFilter());
    // A combo box signals only when its index really changes, so the test has to choose an entry
    // other than the current one.
    d.cmbClientStatus->setCurrentIndex(1);
    QVERIFY(d.chkClientStatus->isChecked());
    QVERIFY(d.filter().statusFilter());
    d.dtpClientTodt->setValue(QDate(2024, 1, 31));
    QVERIFY(d.chkDateOpened->isChecked());
    // A changed To date ticks the range but does not pull the From date along with it.
    QCOMPARE(d.dtpClientFromdt->value(), QDate(2003, 12, 27));
    d.txtAmt2->setText(QStringLiteral("100"));
    QVERIFY(d.chkAcctBal->isChecked());
    QVERIFY(d.filter().amountFilter());

    // Unticked by hand it stays so; its text stays too.
    d.chkCity->click();
    // click() toggles the box and emits clicked() as a user's click does, whereas setChecked()
    // would not emit clicked(). The flag below has to follow it.
    QVERIFY(!d.chkCity->isChecked());
    QVERIFY(!d.filter().cityFilter());
    QCOMPARE(d.txtCity->text(), QStringLiteral("b"));
    // These two fields were never edited, so their boxes must not have been ticked along with the
    // others.
    QVERIFY(!d.chkFileNO->isChecked());
    QVERIFY(!d.chkClientName->isChecked());
}

// Runs the same dialog twice, with the city criterion on and then off. The row count shows the
// effect: 2 clients with it, 4 without it.
void tst_ReportFilters::summaryReportRunsWithTheClickedFlags()
{
    frmFilter d;
    d.setClientReportType(0);
    // Lower case on purpose: the search has to find the Boston clients whatever the case. Setting
    // the text also ticks the city box, so no click is needed.
    d.txtCity->setText(QStringLiteral("boston"));
    pressReport(d);
    QCOMPARE(m_recorder->reports().size(), 1);
    RecordingReportPresenter::Report first = m_recorder->reports().at(0);
    QCOMPARE(first.layout, QStringLiteral("rptAllclientSummary"));
    QCOMPARE(first.title, QStringLiteral("All Clients summary Report"));
    QCOMPARE(first.owner, &d);
    QVERIFY(first.error.isEmpty());
    // O'Brien only: Zimmer (Boston too) has a balance of 0 and is listed as well.
    QStringList names;
    for (const ReportRow& row : first.document.data.rows)
        names << row.value(QStringLiteral("fname"));
    // Comparing lists checks the order as well as the names. The extra parentheses keep the comma
    // inside the braces from splitting the macro's arguments.
    QCOMPARE(names, (QStringList{"O'Brien, Sean", "Zimmer, Ed"}));

    // The city box unticked by hand: the text stays, the criterion goes; the
    // dialog is still there for the second run.
    d.chkCity->click();
    pressReport(d);
    QCOMPARE(m_recorder->reports().size(), 2);
    QCOMPARE(m_recorder->reports().at(1).document.data.rows.size(), 4);
    // The text is still handed to the filter; only the cleared flag keeps it from narrowing the
    // report.
    QCOMPARE(d.filter().cityString(), QStringLiteral("boston"));
    QCOMPARE(d.filter().printDate(), Today);
}

void tst_ReportFilters::badAmountRefusedWith106_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // The rows cover a text that is no number, no text at all, and digits that do not form one
    // number. Both amount boxes take a turn.
    QTest::newRow("letters") << "txtAmt1" << "abc";
    QTest::newRow("empty") << "txtAmt2" << "";
    QTest::newRow("two points") << "txtAmt2" << "1.2.3";
}

void tst_ReportFilters::badAmountRefusedWith106()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    frmFilter d;
    d.setClientReportType(0);
    d.findChild<QLineEdit*>(box)->setText(text);
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Please enter a Numeric value in this edit box"), Vb::OK)
        .withStyle(Vb::OKOnly)
        .withTitle(QStringLiteral("Quorvale Validation"));
    // The dialog is not shown and no box has the focus, so this message comes from the check made
    // when Report is pressed.
    pressReport(d);
    QVERIFY(prompts.verifyDone());
    QCOMPARE(m_recorder->reports().size(), 0);

    // Mended, the report runs with the new amount.
    d.findChild<QLineEdit*>(box)->setText(QStringLiteral("$1,000.50"));
    // The currency sign and the thousands comma are accepted: "$1,000.50" becomes 100050 cents.
    pressReport(d);
    QCOMPARE(m_recorder->reports().size(), 1);
    // txtAmt1 feeds the left amount and txtAmt2 the right one, so the row's box decides which of
    // them must have changed.
    const Currency amount = box == QLatin1String("txtAmt1") ? d.filter().leftAmount() : d.filter().rightAmount();
    QCOMPARE(amount, Currency::fromCents(100050));
}

void tst_ReportFilters::amountBoxKeepsTheFocusWhenLeftWithNoAmount()
{
    frmFilter d;
    d.setClientReportType(0);
    d.show();
    // Focus works only in a window that is on screen and active, and both arrive through the event
    // loop. That is why the checks of focus here wait instead of looking once.
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    d.txtAmt2->setFocus();
    QTRY_VERIFY(d.txtAmt2->hasFocus());
    d.txtAmt2->clear();
    // Scripted before the focus moves, because leaving the empty box is what raises the message.
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Please enter a Numeric value in this edit box"), Vb::OK)
        .withStyle(Vb::OKOnly)
        .withTitle(QStringLiteral("Quorvale Validation"));
    d.txtCity->setFocus();
    QTRY_VERIFY(prompts.verifyDone());
    // The focus may return only after the message box has closed, so the test polls until it is
    // back in the box that was left.
    QTRY_VERIFY(d.txtAmt2->hasFocus());
}

void tst_ReportFilters::otherAmountBoxIsNotLeftSelected()
{
    // Tab from a box without an amount to the other amount box: message
    // 106 sends the focus back, and the box it had reached shows no
    // selection of its text.
    frmFilter d;
    d.setClientReportType(0);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    d.activateWindow();
    d.txtAmt1->setFocus();
    QTRY_VERIFY(d.txtAmt1->hasFocus());
    d.txtAmt1->clear();
    // The second box needs some text, since an empty box could never show a selection and the
    // check below would prove nothing.
    d.txtAmt2->setText(QStringLiteral("250.00"));
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Please enter a Numeric value in this edit box"), Vb::OK)
        .withStyle(Vb::OKOnly)
        .withTitle(QStringLiteral("Quorvale Validation"));
    // A real Tab key rather than setFocus(): QLineEdit selects its whole text when it is reached
    // by Tab, which is the selection that must not remain after the focus is sent back.
    QTest::keyClick(d.txtAmt1, Qt::Key_Tab);
    QTRY_VERIFY(prompts.verifyDone());
    QTRY_VERIFY(d.txtAmt1->hasFocus());
    QTest::qWait(50); // selections made once the focus has settled
    QVERIFY(!d.txtAmt2->hasSelectedText());

    // Mended, Tab reaches the other box, which selects its whole text.
    d.txtAmt1->setText(QStringLiteral("10.00"));
    QTest::keyClick(d.txtAmt1, Qt::Key_Tab);
    QTRY_VERIFY(d.txtAmt2->hasFocus());
    QTRY_COMPARE(d.txtAmt2->selectedText(), QStringLiteral("250.00"));
    QVERIFY(!d.txtAmt1->hasSelectedText());
}

// --- date order ------------------------------------------------------------------------------

void tst_ReportFilters::rangeEndingBeforeItStartsRunsAsChosen_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<long>("type");
    // The picker names are part of the row because frmFilterTrans calls its range pickers
    // differently from the other dialogs.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("empty"); // the message of an empty result, if the report has one

    QTest::newRow("summary") << "frmFilter" << 0L << "dtpClientFromdt"
                             << "dtpClientTodt" << QString();
    QTest::newRow("credit list") << "frmFilterTrans" << 0L << "dtpfrmdt"
                                 << "dtpTodt" << QString();
    QTest::newRow("debit list") << "frmFilterTrans" << 1L << "dtpfrmdt"
                                << "dtpTodt" << QString();
    // The only row with a message: this report announces an empty result instead of presenting a
    // report without rows.
    QTest::newRow("checks and deposits") << "frmFilterAccRec" << 3L << "dtpClientFromdt"
                                         << "dtpClientTodt"
                                         << "No Records Found!";
    QTest::newRow("cleared checks") << "frmFilterCheck" << 0L << "dtpClientFromdt"
                                    << "dtpClientTodt" << QString();
    QTest::newRow("not cleared checks") << "frmFilterCheck" << 1L << "dtpClientFromdt"
                                        << "dtpClientTodt" << QString();
    QTest::newRow("all checks") << "frmFilterCheck" << 2L << "dtpClientFromdt"
                                << "dtpClientTodt" << QString();
}

void tst_ReportFilters::rangeEndingBeforeItStartsRunsAsChosen()
{
    // A From date after the To date is no mistake to refuse: the report runs
    // as chosen and lists nothing, as a range without items does.
    QFETCH(QString, dialog);
    QFETCH(long, type);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, empty);

    std::unique_ptr<QDialog> d = openFilterDialog(dialog, type);
    // Reversed range: it starts on February 29 and ends on February 1, so no day can lie in it.
    d->findChild<DatePicker*>(from)->setValue(QDate(2024, 2, 29));
    d->findChild<DatePicker*>(to)->setValue(QDate(2024, 2, 1));
    ScriptedPrompts prompts;
    if (!empty.isEmpty())
        prompts.expectMsgBox(empty, Vb::OK).withStyle(Vb::OKOnly | Vb::Exclamation);
    pressReport(*d);
    QVERIFY(prompts.verifyDone());
    // With a message for the empty result nothing reaches the presenter, so there is no report to
    // look into and the row ends here.
    if (!empty.isEmpty()) {
        QCOMPARE(m_recorder->reports().size(), 0);
        return;
    }
    QCOMPARE(m_recorder->reports().size(), 1);
    const ReportData& data = m_recorder->reports().at(0).document.data;
    // Rows and groups are both checked, so that no heading is left over for a group without items.
    QVERIFY(data.rows.isEmpty());
    QVERIFY(data.groups.isEmpty());

    // The same range the right way round lists the items of February.
    d->findChild<DatePicker*>(from)->setValue(QDate(2024, 2, 1));
    d->findChild<DatePicker*>(to)->setValue(QDate(2024, 2, 29));
    pressReport(*d);
    QVERIFY(prompts.verifyDone());
    QCOMPARE(m_recorder->reports().size(), 2);
    // Guards the first half of the test: the empty list came from the order of the dates and not
    // from an account without items in February.
    QVERIFY(!m_recorder->reports().at(1).document.data.rows.isEmpty());
}

void tst_ReportFilters::reconciliationRangeMustEndAfterItStarts_data()
{
    QTest::addColumn<QDate>("fromDate");
    QTest::addColumn<QDate>("toDate");
    QTest::newRow("ends before it starts") << QDate(2024, 2, 10) << QDate(2024, 2, 1);
    // Equal dates are refused too: the To date has to be later, not just not earlier.
    QTest::newRow("one day") << QDate(2024, 2, 10) << QDate(2024, 2, 10);
}

void tst_ReportFilters::reconciliationRangeMustEndAfterItStarts()
{
    QFETCH(QDate, fromDate);
    QFETCH(QDate, toDate);
    std::unique_ptr<QDialog> d = openFilterDialog("frmFilterAccRec", 0L);
    d->findChild<DatePicker*>("dtpClientFromdt")->setValue(fromDate);
    d->findChild<DatePicker*>("dtpClientTodt")->setValue(toDate);
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("To date should be greater than from date."), Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Information)
        .withTitle(QStringLiteral("Quorvale"));
    pressReport(*d);
    QVERIFY(prompts.verifyDone());
    // The refusal comes before the report is run, unlike the reversed ranges of the other dialogs.
    QCOMPARE(m_recorder->reports().size(), 0);

    // The range put right, the report runs.
    d->findChild<DatePicker*>("dtpClientTodt")->setValue(fromDate.addDays(20));
    // The new To date is 20 days after the From date; for both rows that is February 10 to March
    // 1, as 2024 is a leap year. No further message is scripted for this press.
    pressReport(*d);
    QVERIFY(prompts.verifyDone());
    QCOMPARE(m_recorder->reports().size(), 1);
}

// --- which report runs -------------------------------------------------------------------

void tst_ReportFilters::reportRunsTheRightBuilder_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<long>("type");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("title");
    // Each entry is written as section.control=text, the form the test builds from the recorded
    // captions.
    QTest::addColumn<QStringList>("captions");

    QTest::newRow("summary") << "frmFilter" << 0L << "rptAllclientSummary" << "All Clients summary Report"
                             << QStringList{"Section2.lblPrintDate=03/15/2024"};
    // The total of a list without items, which the test brings about by choosing a range in
    // January 2020.
    QTest::newRow("credit list") << "frmFilterTrans" << 0L << "rptTransCredit" << "Transaction Credit List"
                                 << QStringList{"ReportFooter.Function1=$00.00"};
    QTest::newRow("debit list") << "frmFilterTrans" << 1L << "rptTransDebit" << "Transaction Debit List"
                                << QStringList{"PageHeader.lblPrintDate=03/15/2024"};
    // The range on this report is printed with the month's name, independent of the MM/dd/yyyy set
    // in the options.
    QTest::newRow("reconciliation") << "frmFilterAccRec" << 0L << "rptClients" << "Account Reconciliation Report"
                                    << QStringList{"Section2.lblfromdt=Feb 01, 2024",
                                                   "Section2.lbltodt=Feb 29, 2024"};
    QTest::newRow("complete account") << "frmFilterAccRec" << 2L << "rptCompleteAccountDetails"
                                      << "Client Complete Account Details"
                                      << QStringList{"Page_Header.lblPrintDate=03/15/2024"};
    QTest::newRow("checks and deposits") << "frmFilterAccRec" << 3L << "rptAllChecksDeposits"
                                         << "All Cleared & Non Cleared Checks Details"
                                         << QStringList{"Page_Header.lblfromdt=Feb 01, 2024"};
    // The check lists leave layout and title empty, because the test takes the expected values
    // from CheckListReport by kind.
    QTest::newRow("cleared checks") << "frmFilterCheck" << 0L << "" << "" << QStringList{};
    QTest::newRow("not cleared checks") << "frmFilterCheck" << 1L << "" << "" << QStringList{};
    QTest::newRow("all checks") << "frmFilterCheck" << 2L << "" << "" << QStringList{};
}

void tst_ReportFilters::reportRunsTheRightBuilder()
{
    QFETCH(QString, dialog);
    QFETCH(long, type);
    QFETCH(QString, layout);
    QFETCH(QString, title);
    QFETCH(QStringList, captions);

    std::unique_ptr<QDialog> d = openFilterDialog(dialog, type);
    // The pickers are set only where the dialog has them. Hidden ones are found as well, since
    // findChild does not look at visibility; for a type without a range the dates are set but not
    // shown.
    if (DatePicker* from = d->findChild<DatePicker*>(QStringLiteral("dtpClientFromdt")))
        from->setValue(QDate(2024, 2, 1));
    if (DatePicker* to = d->findChild<DatePicker*>(QStringLiteral("dtpClientTodt")))
        to->setValue(QDate(2024, 2, 29));
    if (dialog == QLatin1String("frmFilterTrans")) {
        // A credit list of nothing: a ticked range with no items.
        picker(*d, "dtpfrmdt")->setValue(QDate(2020, 1, 1));
        // Changing the To date is what ticks the range, so it is needed for the dates to count at
        // all.
        picker(*d, "dtpTodt")->setValue(QDate(2020, 1, 2));
    }

    pressReport(*d);
    QCOMPARE(m_recorder->reports().size(), 1);
    // Refers into the recorder's list, so it is used only before the second press below adds
    // another entry.
    const RecordingReportPresenter::Report& r = m_recorder->reports().at(0);
    QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
    QVERIFY(!r.pages.isEmpty()); // laid out on the program's own layout
    QCOMPARE(r.owner, d.get());
    if (dialog == QLatin1String("frmFilterCheck")) {
        // The dialog's type numbers 0, 1 and 2 are used directly as values of Kind, so the two
        // numberings have to stay in step.
        const auto kind = CheckListReport::Kind(type);
        QCOMPARE(r.layout, CheckListReport::layout(kind));
        QCOMPARE(r.title, CheckListReport::title(kind));
    } else {
        QCOMPARE(r.layout, layout);
        QCOMPARE(r.title, title);
    }
    QStringList seen;
    for (const ReportCaption& c : r.document.data.captions)
        seen << c.section + QLatin1Char('.') + c.control + QLatin1Char('=') + c.text;
    // Only the listed captions must be present; others may appear beside them. On a failure the
    // message shows everything that was seen.
    for (const QString& caption : captions)
        QVERIFY2(seen.contains(caption), qPrintable(seen.join(QLatin1String(" | "))));

    // The dialog stays open for another run.
    pressReport(*d);
    QCOMPARE(m_recorder->reports().size(), 2);
}

void tst_ReportFilters::ledgerWithoutAClientSaysSo()
{
    frmFilterAccRec d;
    d.setAccndLedgerReportType(1);
    ScriptedPrompts prompts;
    prompts.expectMsgBoxContaining(QStringLiteral("No client is selected"), Vb::OK);
    pressReport(d);
    QVERIFY(prompts.verifyDone());
    QCOMPARE(m_recorder->reports().size(), 0);
    // Although no report ran, the press has filled the filter: the type, "All" for the clients,
    // and the print date left at the faked day.
    QCOMPARE(d.filter().reportType(), 1L);
    QCOMPARE(d.filter().clientType(), QStringLiteral("All"));
    QCOMPARE(d.filter().printDate(), Today);
}

void tst_ReportFilters::escClosesEveryDialog_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<long>("type");
    // One row for each dialog class is enough, as closing is tested here and not what a type
    // shows.
    QTest::newRow("summary") << "frmFilter" << 0L;
    QTest::newRow("debit list") << "frmFilterTrans" << 1L;
    QTest::newRow("account reports") << "frmFilterAccRec" << 2L;
    QTest::newRow("check lists") << "frmFilterCheck" << 1L;
}

void tst_ReportFilters::escClosesEveryDialog()
{
    QFETCH(QString, dialog);
    QFETCH(long, type);
    std::unique_ptr<QDialog> d = openFilterDialog(dialog, type);
    ScriptedPrompts prompts;
    // Scripted before the dialog is run, because exec() blocks until the dialog closes; the
    // callback acts on it while it is open.
    prompts.expectDialog(dialog, [](QDialog& shown) {
        // The key goes to a picker inside the dialog and not to the dialog itself, so the test
        // fails if the control keeps Escape to itself.
        QWidget* inside = shown.findChild<DatePicker*>();
        inside->setFocus();
        QTest::keyClick(inside, Qt::Key_Escape);
        // Inside the lambda a failed QVERIFY returns from the lambda only; the failure is
        // recorded, but the test function goes on.
        QVERIFY(!shown.isVisible());
    });
    // Escape must end the dialog as rejected, and the check after it makes sure that no report ran
    // on the way out.
    QCOMPARE(ModalRunner::exec(*d), int(QDialog::Rejected));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(m_recorder->reports().size(), 0);
}

QTEST_MAIN(tst_ReportFilters)
#include "tst_ReportFilters.moc"
