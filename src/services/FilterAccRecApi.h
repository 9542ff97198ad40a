#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

// The account reports filter dialog (frmFilterAccRec), one dialog for four
// reports: reconciliation (type 0), client ledger (1), complete account (2)
// and all checks and deposits (3). The opener creates it (its load has run:
// empty sort list, hidden check box, frame 1155 twips high), writes
// AccndLedgerReportType, shows it modally through ModalRunner and releases
// it.
//
// Only the type 3 opener (the Reports menu) touches the three controls
// below before writing the type: it fills the sort list with "Client Name",
// "Date", "Check No" and selects "Date", shows the check box, and makes the
// frame 1700 twips and the dialog 2900 twips high (Twips::toPixels).
class FilterAccRecApi : public QDialog {
    Q_OBJECT
public:
    // Passes the type to the dialog's report filter, lays the dialog out for
    // it and sets the caption: 0 "Account & Reconciliation", 2 "Client
    // Complete Account Details", 3 "All Checks and Deposits Details", any
    // other value "Client ledger detail". Does not fill the sort list and
    // does not touch the check box, the frame or the dialog's height.
    virtual void setAccndLedgerReportType(long AccndLedgerReportType) = 0;

    // The sort list (empty when loaded).
    virtual QComboBox& cmbClientStatus() = 0;
    // "Check this box for a complete report of all active files", hidden
    // when loaded.
    virtual QCheckBox& chkAllRpt() = 0;
    // The frame that holds the dialog's fields.
    virtual QWidget& fraClient() = 0;

protected:
    explicit FilterAccRecApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(FilterAccRec)
