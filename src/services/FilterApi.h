#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>

// The clients summary filter dialog (frmFilter). The Reports menu creates it
// (its load has run), writes ClientReportType 0, shows it modally through
// ModalRunner and releases it.
class FilterApi : public QDialog {
    Q_OBJECT
public:
    // Stores the type in the dialog's report filter and sets the caption:
    // 0 "Client Summary Report", any other value "Client Details Report".
    virtual void setClientReportType(long ClientReportType) = 0;

protected:
    explicit FilterApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(Filter)
