/*
 * Builds the clients summary dialog, keeps its tick boxes in step with the report filter and runs
 * the report. Flags reach the filter at once through the boxes' toggled signals, while texts,
 * dates and amounts are copied in showReport just before the run. The constructor's order counts:
 * the filter exists before the boxes are connected to it, and the start values are loaded before
 * the status list is connected to its box. Which report the filter runs depends on the type given
 * to setClientReportType.
 */
#include "reports/frmFilter.h"

#include "core/ErrorTrap.h"
#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/DatePicker.h"
#include "platform/LeaveCheck.h"
#include "core/Settings.h"
#include "reports/FilterDialogParts.h"
#include "reports/cFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>

using namespace FilterDialogParts;

namespace {

// Where the date pickers of the date-opened range start.
const QDate LaidOutDate(2003, 12, 27);

} // namespace

frmFilter::frmFilter(QWidget* parent) : FilterApi(parent)
{
    // Sizes are in twips, 1440 to the inch. At 96 dpi 15 twips make one pixel, so 6150 by 4290
    // comes to 410 by 286 pixels.
    setUpWindow(*this, QStringLiteral("frmFilter"), 6150, 4290);

    tlbClient = addToolbar(*this, twips(60, 0, 6030, 570), [this](const QString& key) { tlbClient_ButtonClick(key); });
    addBand(*this, twips(120, 660, 5955, 75));
    fraClient = addFrame(*this, QStringLiteral("fraClient"), twips(120, 780, 5955, 3435));

    chkFileNO = addTickBox(fraClient, QStringLiteral("chkFileNO"), QStringLiteral("File No:"), twips(240, 300, 1335, 195));
    txtFileNo = addTextBox(fraClient, QStringLiteral("txtFileNo"), twips(2400, 300, 2055, 285));
    chkClientName = addTickBox(fraClient, QStringLiteral("chkClientName"), QStringLiteral("Client Name:"),
                               twips(240, 720, 1335, 195));
    txtClientName = addTextBox(fraClient, QStringLiteral("txtClientName"), twips(2400, 720, 3255, 285));
    chkDateOpened = addTickBox(fraClient, QStringLiteral("chkDateOpened"), QStringLiteral("Date Opened:"),
                               twips(240, 1140, 1335, 195));
    QLabel* from = addLabel(fraClient, QStringLiteral("Label1"), QStringLiteral("From:"), twips(1920, 1140, 495, 195));
    dtpClientFromdt = addDatePicker(fraClient, QStringLiteral("dtpClientFromdt"), twips(2400, 1140, 1215, 315),
                                    LaidOutDate);
    QLabel* to = addLabel(fraClient, QStringLiteral("Label3"), QStringLiteral("To:"), twips(4140, 1140, 255, 195));
    dtpClientTodt = addDatePicker(fraClient, QStringLiteral("dtpClientTodt"), twips(4440, 1140, 1215, 315),
                                  LaidOutDate);
    chkAcctBal = addTickBox(fraClient, QStringLiteral("chkAcctBal"), QStringLiteral("Account Balance:"),
                            twips(240, 1560, 1635, 195));
    addLabel(fraClient, QStringLiteral("lblgre"), QStringLiteral(">="), twips(2100, 1560, 195, 255), true);
    txtAmt1 = addTextBox(fraClient, QStringLiteral("txtAmt1"), twips(2400, 1560, 1215, 285));
    txtAmt1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QLabel* lessOrEqual =
        addLabel(fraClient, QStringLiteral("lblless"), QStringLiteral("And <="), twips(3780, 1560, 615, 195), true);
    txtAmt2 = addTextBox(fraClient, QStringLiteral("txtAmt2"), twips(4440, 1560, 1215, 285));
    txtAmt2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chkCity = addTickBox(fraClient, QStringLiteral("chkCity"), QStringLiteral("City:"), twips(240, 1980, 1395, 195));
    txtCity = addTextBox(fraClient, QStringLiteral("txtCity"), twips(2400, 1980, 2115, 285));
    chkClientStatus = addTickBox(fraClient, QStringLiteral("chkClientStatus"), QStringLiteral("Client Status:"),
                                 twips(240, 2580, 1395, 195));
    cmbClientStatus = new QComboBox(fraClient);
    cmbClientStatus->setObjectName(QStringLiteral("cmbClientStatus"));
    cmbClientStatus->setGeometry(twips(2400, 2520, 1275, 315));
    addLabel(fraClient, QStringLiteral("Label2"), QStringLiteral("Print Date:"), twips(510, 3000, 1395, 195));
    dtpClientPrintdt = addDatePicker(fraClient, QStringLiteral("dtpClientPrintdt"), twips(2400, 3000, 1335, 315),
                                     Clock::today());

    // The labels are placed after fitControls, so they go against the fields as that call leaves
    // them.
    fitControls(*this);
    placeBefore(from, dtpClientFromdt);
    placeBefore(to, dtpClientTodt);
    placeBefore(lessOrEqual, txtAmt2);

    // Each call links one pair, and the second widget of a pair is the first of the next, so the
    // calls must stay in this order. A new field goes in by splitting a pair in two.
    QWidget::setTabOrder(chkFileNO, txtFileNo);
    QWidget::setTabOrder(txtFileNo, chkClientName);
    QWidget::setTabOrder(chkClientName, txtClientName);
    QWidget::setTabOrder(txtClientName, chkDateOpened);
    QWidget::setTabOrder(chkDateOpened, dtpClientFromdt);
    QWidget::setTabOrder(dtpClientFromdt, dtpClientTodt);
    QWidget::setTabOrder(dtpClientTodt, chkAcctBal);
    QWidget::setTabOrder(chkAcctBal, txtAmt1);
    QWidget::setTabOrder(txtAmt1, txtAmt2);
    QWidget::setTabOrder(txtAmt2, chkCity);
    QWidget::setTabOrder(chkCity, txtCity);
    QWidget::setTabOrder(txtCity, chkClientStatus);
    QWidget::setTabOrder(chkClientStatus, cmbClientStatus);
    QWidget::setTabOrder(cmbClientStatus, dtpClientPrintdt);

    m_filter = std::make_unique<cFilter>();
    m_filter->setOwner(this);

    // Each box writes its flag as its state changes, by the user or by code.
    const auto flag = [this](QCheckBox* box, void (cFilter::*set)(bool)) {
        // The setter comes in as a member pointer, and get() is needed because unique_ptr has no
        // ->* operator. toggled fires only on a real change of state, so setting a box to the
        // state it already has writes nothing.
        connect(box, &QCheckBox::toggled, this, [this, set](bool on) { (m_filter.get()->*set)(on); });
    };
    flag(chkFileNO, &cFilter::setFileNoFilter);
    flag(chkClientName, &cFilter::setClientNameFilter);
    flag(chkDateOpened, &cFilter::setDateOpenedFilter);
    flag(chkAcctBal, &cFilter::setAmountFilter);
    flag(chkCity, &cFilter::setCityFilter);
    flag(chkClientStatus, &cFilter::setStatusFilter);

    tickOnEdit(txtFileNo, chkFileNO);
    tickOnEdit(txtClientName, chkClientName);
    tickOnEdit(dtpClientFromdt, chkDateOpened);
    tickOnEdit(dtpClientTodt, chkDateOpened);
    tickOnEdit(txtAmt1, chkAcctBal);
    tickOnEdit(txtAmt2, chkAcctBal);
    tickOnEdit(txtCity, chkCity);

    m_leave = new LeaveCheck(this);
    m_leave->watch(txtAmt1, [this] { return amountIsNumeric(txtAmt1); });
    m_leave->watch(txtAmt2, [this] { return amountIsNumeric(txtAmt2); });

    // The amount boxes are already tied to their tick box here, which is why Form_Load clears that
    // box after it has set the texts.
    Form_Load();

    // The load's own selection ticks nothing; the user's choices do.
    connect(cmbClientStatus, &QComboBox::currentIndexChanged, chkClientStatus,
            [this] { chkClientStatus->setChecked(true); });
}

// Defined here because the header only declares cFilter, and unique_ptr needs the complete type to
// delete it.
frmFilter::~frmFilter() = default;

void frmFilter::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fFilter.Form_Load Line No:"));
    trap.step(30, [&] {
        txtAmt1->setText(QStringLiteral("0.00"));
        txtAmt2->setText(QStringLiteral("0.00"));
    });
    // Comes after the texts, so a tick that setting them may have caused does not last. The
    // clearing passes through toggled as well, which leaves the filter's amount flag false.
    trap.step(40, [&] { chkAcctBal->setChecked(false); });
    trap.step(50, [&] {
        // Adding items to an empty combo box already selects the first one and emits the index
        // signal, so the constructor connects that signal only after this call.
        cmbClientStatus->addItems({QStringLiteral("Active"), QStringLiteral("Archived"), QStringLiteral("All")});
        cmbClientStatus->setCurrentIndex(0);
    });
}

void frmFilter::setClientReportType(long ClientReportType)
{
    // The type is passed on as it is, while the title knows two cases: 0 gives the summary title
    // and every other value the details title. A filter that never gets a type stays at 0, the
    // summary.
    m_filter->setClientReportType(ClientReportType);
    setWindowTitle(ClientReportType == 0 ? QStringLiteral("Client Summary Report")
                                         : QStringLiteral("Client Details Report"));
}

bool frmFilter::amountIsNumeric(QLineEdit* box)
{
    if (isAmount(box->text()))
        return true;
    showNotNumeric();
    return false;
}

void frmFilter::tlbClient_ButtonClick(const QString& key)
{
    // Upper case makes "Report" and "report" the same command. A key that matches neither command
    // does nothing.
    const QString command = key.toUpper();
    if (command == QLatin1String("REPORT"))
        showReport();
    else if (command == QLatin1String("CLOSE"))
        reject();
}

void frmFilter::showReport()
{
    ErrorTrap trap(QStringLiteral("fFilter.tlbClient_ButtonClick"));
    // Every refusal comes before the first write to the filter, so a refused run leaves the values
    // of the previous run in place.
    if (!acceptTypedDates({dtpClientFromdt, dtpClientTodt, dtpClientPrintdt}))
        return;
    // An amount that is no amount stops the report: running it with the
    // amount of an earlier run would show other clients than asked for.
    for (QLineEdit* box : {txtAmt1, txtAmt2}) {
        // Both boxes are checked even when the balance box is not ticked: "abc" in the second box
        // stops a report that does not filter by amount. The first bad box gets the focus, with
        // its text selected for retyping, and the other is not looked at until the next try.
        if (!isAmount(box->text())) {
            showNotNumeric();
            box->setFocus();
            box->selectAll();
            return;
        }
    }
    // A From date after the To date runs as chosen: no client is listed.

    const QString symbol = Module1::Options.Currency;
    m_filter->setFileNoString(txtFileNo->text());
    m_filter->setClientNameString(txtClientName->text());
    m_filter->setDateOpenedFirst(dtpClientFromdt->value());
    m_filter->setDateOpenedSecond(dtpClientTodt->value());
    // The currency symbol from the options is given to the parser along with the text. A text for
    // which the parser yields no value counts as zero.
    m_filter->setLeftAmount(Currency::parseMoneyText(txtAmt1->text(), symbol).value_or(Currency()));
    m_filter->setRightAmount(Currency::parseMoneyText(txtAmt2->text(), symbol).value_or(Currency()));
    m_filter->setCityString(txtCity->text());
    // The list's own words are the criterion, so the items added in Form_Load must stay words that
    // setStatusString knows, and a translated item would change the filter.
    m_filter->setStatusString(cmbClientStatus->currentText());
    m_filter->setPrintDate(dtpClientPrintdt->value());
    // false asks for the report window instead of the printer. The call returns when that window
    // is closed, and the dialog and its fields are then as they were, ready for another run.
    trap.step(100, [&] { m_filter->ShowReport(false); });
}

#include "moc_frmFilter.cpp"
