/*
 * Offers four account reports through one dialog that changes its fields with the report type.
 * setAccndLedgerReportType shows the fields the type needs and sets the window title, and
 * showReport later reads that title to choose the report, so the title is the state that joins the
 * two. The ledger runs through the dialog's cFilter, while the other three fill a Criteria of
 * their own and go directly to ReportRun::present. The opener reaches the sort list and the
 * complete-report box through accessors and has to prepare them itself.
 */
#include "reports/frmFilterAccRec.h"

#include "core/ErrorTrap.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/Twips.h"
#include "reports/AccountReconciliationReport.h"
#include "reports/AllChecksDepositsReport.h"
#include "reports/CompleteAccountReport.h"
#include "reports/FilterDialogParts.h"
#include "reports/ReportRun.h"
#include "reports/WorkspaceClient.h"
#include "reports/cFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>

using namespace FilterDialogParts;

namespace {

// These captions are also keys: showReport compares the window title with them. They must stay
// different from each other, and a title set from elsewhere would change which report runs.
const QString LedgerCaption = QStringLiteral("Client ledger detail");
const QString ReconciliationCaption = QStringLiteral("Account & Reconciliation");
const QString CompleteCaption = QStringLiteral("Client Complete Account Details");
const QString ChecksDepositsCaption = QStringLiteral("All Checks and Deposits Details");

} // namespace

frmFilterAccRec::frmFilterAccRec(QWidget* parent) : FilterAccRecApi(parent)
{
    setUpWindow(*this, QStringLiteral("frmFilterAccRec"), 4425, 1995);

    tlbClient = addToolbar(*this, twips(120, 0, 4035, 570), [this](const QString& key) { tlbClient_ButtonClick(key); });
    m_band = addBand(*this, twips(120, 660, 4275, 75));
    m_fraClient = addFrame(*this, QStringLiteral("fraClient"), twips(120, 720, 4275, 1155));

    const QDate today = Clock::today();
    Label1 = addLabel(m_fraClient, QStringLiteral("Label1"), QStringLiteral("From:"), twips(120, 300, 495, 195));
    // The range starts as the current month so far: opened on the 27th, it runs from the 1st to
    // the 27th.
    dtpClientFromdt = addDatePicker(m_fraClient, QStringLiteral("dtpClientFromdt"), twips(600, 240, 1335, 315),
                                    QDate(today.year(), today.month(), 1));
    Label3 = addLabel(m_fraClient, QStringLiteral("Label3"), QStringLiteral("To:"), twips(2160, 300, 255, 195));
    dtpClientTodt = addDatePicker(m_fraClient, QStringLiteral("dtpClientTodt"), twips(2520, 240, 1335, 315), today);
    Label2 = addLabel(m_fraClient, QStringLiteral("Label2"), QStringLiteral("Print Date :"), twips(720, 795, 855, 195));
    dtpClientPrintdt = addDatePicker(m_fraClient, QStringLiteral("dtpClientPrintdt"), twips(1560, 720, 1335, 315),
                                     today);
    lblSortBy = addLabel(m_fraClient, QStringLiteral("lblSortBy"), QStringLiteral("Sort By :"),
                         twips(600, 765, 735, 195));
    // The list takes the same place as the print date picker, so the two must not be visible
    // together. It gets no items here; until the opener adds some, its current index is -1.
    m_cmbClientStatus = new QComboBox(m_fraClient);
    m_cmbClientStatus->setObjectName(QStringLiteral("cmbClientStatus"));
    m_cmbClientStatus->setGeometry(twips(1560, 720, 1335, 315));
    m_chkAllRpt = addTickBox(m_fraClient, QStringLiteral("chkAllRpt"),
                             QStringLiteral("Check this box for a complete report of all active files"),
                             twips(120, 1200, 4095, 315));
    // Hidden until the opener shows it. Its hidden state is read again for the layout and for the
    // report.
    m_chkAllRpt->hide();

    fitControls(*this);
    placeBefore(Label1, dtpClientFromdt);
    placeBefore(Label3, dtpClientTodt);
    placeBefore(Label2, dtpClientPrintdt);
    placeBefore(lblSortBy, m_cmbClientStatus);

    QWidget::setTabOrder(dtpClientFromdt, dtpClientTodt);
    QWidget::setTabOrder(dtpClientTodt, dtpClientPrintdt);
    QWidget::setTabOrder(dtpClientPrintdt, m_cmbClientStatus);
    QWidget::setTabOrder(m_cmbClientStatus, m_chkAllRpt);

    m_filter = std::make_unique<cFilter>();
    m_filter->setOwner(this);
}

frmFilterAccRec::~frmFilterAccRec() = default;

QWidget& frmFilterAccRec::fraClient()
{
    return *m_fraClient;
}

void frmFilterAccRec::setAccndLedgerReportType(long AccndLedgerReportType)
{
    m_filter->setAccndLedgerReportType(AccndLedgerReportType);

    // Types other than 0, 2 and 3 count as 1, so 7 gives the ledger dialog. The filter has stored
    // the raw number, but showReport sets it to 1 before it runs the ledger.
    const long type = (AccndLedgerReportType == 0 || AccndLedgerReportType == 2 || AccndLedgerReportType == 3)
                          ? AccndLedgerReportType
                          : 1;
    const bool range = type == 0 || type == 3;
    const bool printDate = type == 1 || type == 2;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label3, dtpClientFromdt, dtpClientTodt})
        w->setVisible(range);
    Label2->setVisible(printDate);
    dtpClientPrintdt->setVisible(printDate);
    if (printDate) {
        // With the range row hidden, the print date moves up from 720 twips to the middle of the
        // frame. The heights are fixed values, not offsets, so a second call moves nothing
        // further, and x keeps what the constructor arranged.
        Label2->move(Label2->x(), Twips::toPixels(480));
        dtpClientPrintdt->move(dtpClientPrintdt->x(), Twips::toPixels(450));
    }
    lblSortBy->setVisible(type == 3);
    // isHidden() is false once the opener has shown the box, even while the dialog is not yet on
    // screen, where isVisible() would still be false. The opener must show the box before it sets
    // the type, or the dialog is not widened.
    if (!m_chkAllRpt->isHidden()) {
        // Its caption is longer than the frame is wide.
        const int need = m_chkAllRpt->x() + m_chkAllRpt->sizeHint().width() + Twips::toPixels(120);
        // Frame, band and window grow by the same amount. If the frame is 285 pixels wide and the
        // box needs 300, each gains 15. A repeated call then finds the need equal to the width and
        // changes nothing.
        if (need > m_fraClient->width()) {
            const int more = need - m_fraClient->width();
            m_chkAllRpt->resize(m_chkAllRpt->sizeHint().width(), m_chkAllRpt->height());
            m_fraClient->resize(need, m_fraClient->height());
            m_band->resize(m_band->width() + more, m_band->height());
            setFixedWidth(width() + more);
        }
    }
    m_cmbClientStatus->setVisible(type == 3);

    switch (type) {
    case 0:
        setWindowTitle(ReconciliationCaption);
        break;
    case 2:
        setWindowTitle(CompleteCaption);
        break;
    case 3:
        setWindowTitle(ChecksDepositsCaption);
        break;
    default:
        setWindowTitle(LedgerCaption);
        break;
    }
}

void frmFilterAccRec::tlbClient_ButtonClick(const QString& key)
{
    const QString command = key.toUpper();
    if (command == QLatin1String("REPORT"))
        showReport();
    else if (command == QLatin1String("CLOSE"))
        reject();
}

void frmFilterAccRec::showReport()
{
    ErrorTrap trap(QStringLiteral("fFilter.tlbClient_ButtonClick"));
    if (!acceptTypedDates({dtpClientFromdt, dtpClientTodt, dtpClientPrintdt}))
        return;
    // The title was set from the type, so it tells which fields the user saw. All three dates are
    // read whatever the report, and each branch takes those it uses.
    const QString caption = windowTitle();
    const QDate from = dtpClientFromdt->value();
    const QDate to = dtpClientTodt->value();
    const QDate printDate = dtpClientPrintdt->value();

    if (caption == LedgerCaption) {
        // Set on each run, since the filter may hold another type. The client type is likewise
        // read from the workspace now, so it fits the client the ledger is built for.
        m_filter->setClientReportType(1);
        m_filter->setPrintDate(printDate);
        m_filter->setClientType(WorkspaceClient::clientType());
        trap.step(50, [&] { m_filter->ShowReport(false); });
    } else if (caption == CompleteCaption) {
        CompleteAccountReport::Criteria c;
        c.printDate = printDate;
        trap.step(80, [&] {
            ReportRun::present(CompleteAccountReport::build(c), false, this,
                               QStringLiteral("fFilter.ProShowCompleteAccountRpt Error Line:"));
        });
    } else if (caption == ChecksDepositsCaption) {
        AllChecksDepositsReport::Criteria c;
        // The positions fix the meaning, so the opener must add its items in the order client
        // name, date, check number. An empty list gives -1 and ends in the default branch.
        switch (m_cmbClientStatus->currentIndex()) {
        case 0:
            c.order = ItemOrder::ClientName;
            break;
        case 1:
            c.order = ItemOrder::Date;
            break;
        case 2:
            c.order = ItemOrder::CheckNo;
            break;
        default:
            return; // no order chosen: nothing runs
        }
        // A tick counts only while the box is shown, so a box checked by code but left hidden does
        // not ask for the complete report.
        c.complete = !m_chkAllRpt->isHidden() && m_chkAllRpt->isChecked();
        c.fromDate = from;
        c.toDate = to;
        c.printDate = printDate;
        // Any range runs, also one that ends before it starts.
        trap.step(120, [&] {
            ReportRun::present(AllChecksDepositsReport::build(c), false, this,
                               QStringLiteral("frmFilterChecks.rptAllChecksDeposits Line Number:"));
        });
    } else {
        // Also reached by any title that matches none of the captions above. An empty refusal
        // means the range is accepted; otherwise its text is shown and nothing is built.
        const QString refusal = AccountReconciliationReport::rangeRefusal(from, to);
        if (!refusal.isEmpty()) {
            showRangeRefusal(refusal);
            return;
        }
        AccountReconciliationReport::Criteria c;
        c.fromDate = from;
        c.toDate = to;
        trap.step(160, [&] {
            ReportRun::present(AccountReconciliationReport::build(c), false, this,
                               QStringLiteral("fFilter.ProShowAccountReconciliationRpt Error Line:"));
        });
    }
}

#include "moc_frmFilterAccRec.cpp"
