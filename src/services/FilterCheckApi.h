#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>

// The check list filter dialog (frmFilterCheck). The Reports menu creates it
// (its load has run), writes ChecksReportType, shows it modally through
// ModalRunner and releases it.
class FilterCheckApi : public QDialog {
    Q_OBJECT
public:
    // Stores the type in the dialog's report filter and sets the caption:
    // 0 "All Cleared Checks Details", 1 "All Non Cleared Checks Details",
    // 2 "All Cleared & Non Cleared Checks Details", 3 "All Checks and
    // Deposits Details".
    virtual void setChecksReportType(long ChecksReportType) = 0;

protected:
    explicit FilterCheckApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(FilterCheck)
