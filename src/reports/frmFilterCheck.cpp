/*
 * Runs one of three check lists over a date range, in a chosen sort order. A table ties each
 * report type to a caption, a kind of list and an error source. setChecksReportType uses the type
 * as an index to set the window title, and showReport finds the row again by that title, so the
 * type must be set before Report can do anything. The criteria go directly to CheckListReport, not
 * through the dialog's cFilter.
 */
#include "reports/frmFilterCheck.h"

#include "core/ErrorTrap.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "reports/CheckListReport.h"
#include "reports/FilterDialogParts.h"
#include "reports/ReportRun.h"
#include "reports/cFilter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>

using namespace FilterDialogParts;

namespace {

// One row for each list: the window title, the kind handed to the builder and the text passed to
// ReportRun::present as the source of errors.
struct CheckList {
    const char* caption;
    CheckListReport::Kind kind;
    const char* source;
};

// The position of a row is its report type, so 0 is cleared, 1 not cleared and 2 all. Rows must
// not be reordered, and their captions must differ because showReport searches by them.
const CheckList Lists[] = {
    {"All Cleared Checks Details", CheckListReport::Kind::Cleared,
     "frmFilterChecks.showAllClearedChecksReport Line Number:"},
    {"All Non Cleared Checks Details", CheckListReport::Kind::NotCleared,
     "frmFilterChecks.showAllNonClearedChecksReport Line Number:"},
    {"All Cleared & Non Cleared Checks Details", CheckListReport::Kind::All,
     "frmFilterChecks.showAllClearedNonClearedChecksReport Line Number:"},
};

} // namespace

frmFilterCheck::frmFilterCheck(QWidget* parent) : FilterCheckApi(parent)
{
    setUpWindow(*this, QStringLiteral("frmFilterCheck"), 4770, 1860);

    tlbClient = addToolbar(*this, twips(120, 0, 4635, 570), [this](const QString& key) { tlbClient_ButtonClick(key); });
    addBand(*this, twips(115, 600, 4545, 75));
    fraClient = addFrame(*this, QStringLiteral("fraClient"), twips(105, 720, 4635, 1100));

    const QDate today = Clock::today();
    QLabel* from = addLabel(fraClient, QStringLiteral("Label1"), QStringLiteral("From:"), twips(120, 240, 495, 195));
    dtpClientFromdt = addDatePicker(fraClient, QStringLiteral("dtpClientFromdt"), twips(1080, 240, 1215, 315), today);
    QLabel* to = addLabel(fraClient, QStringLiteral("Label3"), QStringLiteral("To:"), twips(2400, 240, 255, 195));
    dtpClientTodt = addDatePicker(fraClient, QStringLiteral("dtpClientTodt"), twips(3120, 240, 1335, 315), today);
    QLabel* print = addLabel(fraClient, QStringLiteral("lblPrintDate"), QStringLiteral("Print Date :"), twips(120, 630, 735, 195));
    dtpClientPrintdt = addDatePicker(fraClient, QStringLiteral("dtpClientPrintdt"), twips(1080, 630, 1215, 315), today);
    QLabel* sort = addLabel(fraClient, QStringLiteral("lblSortBy"), QStringLiteral("Sort By :"), twips(2400, 630, 615, 195));
    cmbClientStatus = new QComboBox(fraClient);
    cmbClientStatus->setObjectName(QStringLiteral("cmbClientStatus"));
    cmbClientStatus->setGeometry(twips(3120, 630, 1335, 315));
    // showReport reads the position, not the text, so a change of order here needs the same change
    // in its switch.
    cmbClientStatus->addItems({QStringLiteral("Client Name"), QStringLiteral("Date"), QStringLiteral("Check No")});
    cmbClientStatus->setCurrentIndex(0);

    fitControls(*this);
    placeBefore(from, dtpClientFromdt);
    placeBefore(to, dtpClientTodt);
    placeBefore(print, dtpClientPrintdt);
    placeBefore(sort, cmbClientStatus);

    QWidget::setTabOrder(dtpClientFromdt, dtpClientTodt);
    QWidget::setTabOrder(dtpClientTodt, dtpClientPrintdt);
    QWidget::setTabOrder(dtpClientPrintdt, cmbClientStatus);

    m_filter = std::make_unique<cFilter>();
    m_filter->setOwner(this);
}

// Kept out of the header, where cFilter is incomplete and unique_ptr could not delete it.
frmFilterCheck::~frmFilterCheck() = default;

void frmFilterCheck::setChecksReportType(long ChecksReportType)
{
    m_filter->setChecksReportType(ChecksReportType);
    // The bounds check keeps the index inside the table. Type 3, one past the last row, clears the
    // title, and Report then finds no row and does nothing.
    if (ChecksReportType >= 0 && ChecksReportType < long(std::size(Lists)))
        setWindowTitle(QString::fromLatin1(Lists[ChecksReportType].caption));
    else
        setWindowTitle(QString());
}

void frmFilterCheck::tlbClient_ButtonClick(const QString& key)
{
    const QString command = key.toUpper();
    if (command == QLatin1String("REPORT"))
        showReport();
    else if (command == QLatin1String("CLOSE"))
        reject();
}

void frmFilterCheck::showReport()
{
    if (!acceptTypedDates({dtpClientFromdt, dtpClientTodt, dtpClientPrintdt}))
        return;
    // Points into the static table, so it stays valid while the report is built and shown. It
    // remains null when no caption equals the title.
    const CheckList* list = nullptr;
    for (const CheckList& l : Lists) {
        if (windowTitle() == QLatin1String(l.caption))
            list = &l;
    }
    if (!list)
        return;

    CheckListReport::Criteria c;
    c.kind = list->kind;
    c.fromDate = dtpClientFromdt->value();
    c.toDate = dtpClientTodt->value();
    c.printDate = dtpClientPrintdt->value();
    // Position 0 and an empty selection both fall to the default, so the list always has an order
    // and sorts by client name unless told otherwise.
    switch (cmbClientStatus->currentIndex()) {
    case 1:
        c.order = ItemOrder::Date;
        break;
    case 2:
        c.order = ItemOrder::CheckNo;
        break;
    default:
        c.order = ItemOrder::ClientName;
        break;
    }
    // A From date after the To date runs as chosen: the list is empty.

    ErrorTrap trap(QStringLiteral("frmFilterChecks.tlbClient_ButtonClick"));
    // Building and presenting share one trap step, so a failure in either is recorded under step
    // 50. The row's source text tells the three lists apart in the call to present.
    trap.step(50, [&] { ReportRun::present(CheckListReport::build(c), false, this, QString::fromLatin1(list->source)); });
}

#include "moc_frmFilterCheck.cpp"
