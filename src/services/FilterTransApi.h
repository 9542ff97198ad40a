#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>

// The transaction list filter dialog (frmFilterTrans). The Reports menu
// creates it, calls one of the two set-up methods, shows it modally through
// ModalRunner and releases it.
class FilterTransApi : public QDialog {
    Q_OBJECT
public:
    // Credit list; caption "Transaction List Credit Report".
    virtual void proSetCreditReportFrm() = 0;
    // Debit list; caption "Transaction List Debit Report".
    virtual void proSetDebitReportFrm() = 0;

protected:
    explicit FilterTransApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(FilterTrans)
