/*
 * Adds a panel with a sort list and a check box to the shared dialog body and lets openers reach
 * these controls by reference. Qt's parent ownership keeps them alive as long as the dialog, so a
 * reference must not outlive it. The report type is stored and selects the caption.
 */
#include "services/standins/StandInFilterAccRec.h"

#include "platform/Twips.h"
#include "services/standins/StandInBody.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QVBoxLayout>

StandInFilterAccRec::StandInFilterAccRec(QWidget* parent) : FilterAccRecApi(parent)
{
    QVBoxLayout* layout = StandIns::buildBody(*this, QStringLiteral("frmFilterAccRec"), QString());

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("fraClient"));
    m_frame->setFrameShape(QFrame::StyledPanel);
    m_frame->setFixedHeight(Twips::toPixels(1155));
    auto* inner = new QVBoxLayout(m_frame);
    m_sortList = new QComboBox(m_frame);
    m_sortList->setObjectName(QStringLiteral("cmbClientStatus"));
    inner->addWidget(m_sortList);
    m_allActive = new QCheckBox(QStringLiteral("Check this box for a complete report of all active files"), m_frame);
    m_allActive->setObjectName(QStringLiteral("chkAllRpt"));
    // Hidden explicitly, so showing the dialog does not show it; an opener that wants it must make
    // it visible.
    m_allActive->setVisible(false);
    inner->addWidget(m_allActive);
    inner->addStretch();

    // Index 1 places the panel second in the layout that buildBody returned.
    layout->insertWidget(1, m_frame);
}

QWidget& StandInFilterAccRec::fraClient()
{
    return *m_frame;
}

void StandInFilterAccRec::setAccndLedgerReportType(long AccndLedgerReportType)
{
    m_type = AccndLedgerReportType;
    // Type 1 has no case of its own and shares the default, so 1 and 7 both give "Client ledger
    // detail".
    switch (AccndLedgerReportType) {
    case 0: setWindowTitle(QStringLiteral("Account & Reconciliation")); break;
    case 2: setWindowTitle(QStringLiteral("Client Complete Account Details")); break;
    case 3: setWindowTitle(QStringLiteral("All Checks and Deposits Details")); break;
    default: setWindowTitle(QStringLiteral("Client ledger detail")); break;
    }
}
