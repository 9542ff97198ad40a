/*
 * Picks the dialog class by design name, sets the report type on it and hands it over unshown,
 * owned by the caller. A name other than the first three gives frmFilterCheck.
 */
#include "support/FilterDialogs.h"

#include "platform/Twips.h"
#include "reports/frmFilter.h"
#include "reports/frmFilterAccRec.h"
#include "reports/frmFilterCheck.h"
#include "reports/frmFilterTrans.h"

#include <QCheckBox>
#include <QComboBox>

std::unique_ptr<QDialog> openFilterDialog(const QString& which, long type)
{
    if (which == QLatin1String("frmFilter")) {
        auto d = std::make_unique<frmFilter>();
        d->setClientReportType(type);
        return d;
    }
    if (which == QLatin1String("frmFilterTrans")) {
        auto d = std::make_unique<frmFilterTrans>();
        if (type == 0)
            d->proSetCreditReportFrm();
        else
            d->proSetDebitReportFrm();
        return d;
    }
    if (which == QLatin1String("frmFilterAccRec")) {
        auto d = std::make_unique<frmFilterAccRec>();
        if (type == 3) {
            // The items go in before the index is set: index 1 then selects "Date", while on an
            // empty list it would select nothing.
            d->cmbClientStatus().addItems({"Client Name", "Date", "Check No"});
            d->cmbClientStatus().setCurrentIndex(1);
            d->chkAllRpt().setVisible(true);
            // Heights are in twips, 1440 to the inch, so the frame is about 1.2 inches high and
            // the dialog about 2.0.
            d->fraClient().setFixedHeight(Twips::toPixels(1700));
            d->setFixedHeight(Twips::toPixels(2900));
        }
        d->setAccndLedgerReportType(type);
        return d;
    }
    auto d = std::make_unique<frmFilterCheck>();
    d->setChecksReportType(type);
    return d;
}
