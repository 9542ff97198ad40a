/*
 * Builds the transaction list filter dialog and turns its fields into one report run. The
 * constructor places the controls in twips, refits the tight date row, then ties fields to their
 * tick boxes. A set-up method chooses the list through m_kind, and the toolbar's Report key checks
 * the dates, copies the fields into a Criteria and passes it to the report inside an error trap.
 */
#include "reports/frmFilterTrans.h"

#include "core/ErrorTrap.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "reports/FilterDialogParts.h"
#include "reports/ReportRun.h"
#include "reports/TransactionListReport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

#include <algorithm>

using namespace FilterDialogParts;

namespace {

// Start value of both range pickers, so an untouched range is the single day 27 December 2003.
const QDate LaidOutDate(2003, 12, 27);

} // namespace

frmFilterTrans::frmFilterTrans(QWidget* parent) : FilterTransApi(parent)
{
    setUpWindow(*this, QStringLiteral("frmFilterTrans"), 6015, 3570);

    tlbClient = addToolbar(*this, twips(60, 60, 5910, 570), [this](const QString& key) { tlbClient_ButtonClick(key); });
    addBand(*this, twips(120, 660, 5775, 75));
    fratransaction = addFrame(*this, QStringLiteral("fratransaction"), twips(120, 780, 5775, 2715));

    ChkClientName = addTickBox(fratransaction, QStringLiteral("ChkClientName"), QStringLiteral("Client Name:"),
                               twips(180, 360, 1335, 195));
    txtClientName = addTextBox(fratransaction, QStringLiteral("txtClientName"), twips(2400, 360, 3255, 285));
    chkFileNo = addTickBox(fratransaction, QStringLiteral("chkFileNo"), QStringLiteral("File No:"),
                           twips(180, 780, 1335, 195));
    txtFileNo = addTextBox(fratransaction, QStringLiteral("txtFileNo"), twips(2400, 780, 3255, 285));
    chkTransDate = addTickBox(fratransaction, QStringLiteral("chkTransDate"), QStringLiteral("Transaction Date:"),
                              twips(180, 1260, 1575, 195));
    QLabel* from = addLabel(fratransaction, QStringLiteral("Label1"), QStringLiteral("From:"), twips(1920, 1260, 495, 195));
    dtpfrmdt = addDatePicker(fratransaction, QStringLiteral("dtpfrmdt"), twips(2520, 1260, 1215, 315), LaidOutDate);
    QLabel* to = addLabel(fratransaction, QStringLiteral("Label3"), QStringLiteral("To:"), twips(3780, 1260, 255, 195));
    dtpTodt = addDatePicker(fratransaction, QStringLiteral("dtpTodt"), twips(4200, 1260, 1215, 315), LaidOutDate);
    chkPayee = addTickBox(fratransaction, QStringLiteral("chkPayee"), QStringLiteral("Payee:"),
                          twips(180, 1740, 1335, 195));
    txtPayee = addTextBox(fratransaction, QStringLiteral("txtPayee"), twips(2400, 1740, 3255, 285));
    addLabel(fratransaction, QStringLiteral("Label2"), QStringLiteral("Print Date:"), twips(450, 2160, 1335, 195));
    // The print date has no tick box: it starts at today and goes into every run.
    dtpprintdt = addDatePicker(fratransaction, QStringLiteral("dtpprintdt"), twips(2400, 2160, 1335, 315),
                               Clock::today());

    fitControls(*this);
    placeBefore(from, dtpfrmdt);
    placeBefore(to, dtpTodt);
    // The row is tight: "From:" takes no more than its text, close to its
    // picker, and the tick box ends where it begins.
    const int fromWidth = from->sizeHint().width();
    // The label's right edge lands 2 pixels left of the picker: with the picker at 168 and a text
    // 30 wide, x is 136 and the label ends at 166.
    from->setGeometry(dtpfrmdt->x() - 2 - fromWidth, from->y(), fromWidth, from->height());
    // Needs the label's final x, so it follows the move above. When the gap is too small the
    // caption's width wins: a hint of 110 in a gap of 100 gives 110.
    chkTransDate->resize(std::max(chkTransDate->sizeHint().width(), from->x() - chkTransDate->x()),
                         chkTransDate->height());

    // Each call puts its second widget straight after its first, so the pairs must run in order.
    QWidget::setTabOrder(ChkClientName, txtClientName);
    QWidget::setTabOrder(txtClientName, chkFileNo);
    QWidget::setTabOrder(chkFileNo, txtFileNo);
    QWidget::setTabOrder(txtFileNo, chkTransDate);
    QWidget::setTabOrder(chkTransDate, dtpfrmdt);
    QWidget::setTabOrder(dtpfrmdt, dtpTodt);
    QWidget::setTabOrder(dtpTodt, chkPayee);
    QWidget::setTabOrder(chkPayee, txtPayee);
    QWidget::setTabOrder(txtPayee, dtpprintdt);

    tickOnEdit(txtClientName, ChkClientName);
    tickOnEdit(txtFileNo, chkFileNo);
    // Both pickers share one box, and the untouched one keeps its start date: changing only To to
    // 31 January 2004 asks for 27 December 2003 to that day.
    tickOnEdit(dtpfrmdt, chkTransDate);
    tickOnEdit(dtpTodt, chkTransDate);
    tickOnEdit(txtPayee, chkPayee);
}

void frmFilterTrans::proSetCreditReportFrm()
{
    m_kind = 0;
    setWindowTitle(QStringLiteral("Transaction List Credit Report"));
}

void frmFilterTrans::proSetDebitReportFrm()
{
    m_kind = 1;
    setWindowTitle(QStringLiteral("Transaction List Debit Report"));
}

void frmFilterTrans::tlbClient_ButtonClick(const QString& key)
{
    const QString command = key.toUpper();
    if (command == QLatin1String("REPORT"))
        ProShowTranslistCreditDebitRpt();
    else if (command == QLatin1String("CLOSE"))
        reject();
}

void frmFilterTrans::ProShowTranslistCreditDebitRpt()
{
    // All three pickers are checked, even when the range box is clear; a refusal ends the run
    // before any field is read.
    if (!acceptTypedDates({dtpfrmdt, dtpTodt, dtpprintdt}))
        return;
    // A From date after the To date runs as chosen: the list is empty.

    TransactionListReport::Criteria c;
    c.kind = m_kind == 0 ? TransactionListReport::Kind::Credit : TransactionListReport::Kind::Debit;
    // Values are copied even when their box is clear, so the flag beside each one marks whether it
    // was ticked.
    c.clientNameFilter = ChkClientName->isChecked();
    c.clientName = txtClientName->text();
    c.fileNoFilter = chkFileNo->isChecked();
    c.fileNo = txtFileNo->text();
    c.payeeFilter = chkPayee->isChecked();
    c.payee = txtPayee->text();
    c.transDateFilter = chkTransDate->isChecked();
    c.fromDate = dtpfrmdt->value();
    c.toDate = dtpTodt->value();
    c.printDate = dtpprintdt->value();

    ErrorTrap trap(QStringLiteral("fFilterTrans.tlbClient_ButtonClick Line Number: "));
    // The lambda holds c by reference, so it must run before this method returns.
    trap.step(10, [&] {
        ReportRun::present(TransactionListReport::build(c), false, this,
                           QStringLiteral("fFilterTrans.ProShowTranslistCreditDebitRpt Line Number:130"));
    });
}

#include "moc_frmFilterTrans.cpp"
