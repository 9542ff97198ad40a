#pragma once

#include "services/FilterTransApi.h"

class DatePicker;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QToolBar;

// The transaction list filter dialog: the credit list or the debit list,
// chosen once by its set-up method, under four optional criteria (client
// name, file number, transaction date range, payee; a change of a field
// ticks its box) and a print date. Report shows the list above the dialog,
// which stays open for another run; Close or Esc closes it. A ticked date
// range that ends before it starts is refused with a message.
class frmFilterTrans : public FilterTransApi {
    Q_OBJECT
public:
    explicit frmFilterTrans(QWidget* parent = nullptr);

    void proSetCreditReportFrm() override;
    void proSetDebitReportFrm() override;

    // 0 the credit list, 1 the debit list.
    int listKind() const { return m_kind; }

    // The toolbar's buttons by key ("Report", "Close"; any case).
    void tlbClient_ButtonClick(const QString& key);

    QToolBar* tlbClient = nullptr;
    QGroupBox* fratransaction = nullptr;
    QCheckBox* ChkClientName = nullptr;
    QLineEdit* txtClientName = nullptr;
    QCheckBox* chkFileNo = nullptr;
    QLineEdit* txtFileNo = nullptr;
    QCheckBox* chkTransDate = nullptr;
    DatePicker* dtpfrmdt = nullptr;
    DatePicker* dtpTodt = nullptr;
    QCheckBox* chkPayee = nullptr;
    QLineEdit* txtPayee = nullptr;
    DatePicker* dtpprintdt = nullptr;

private:
    void ProShowTranslistCreditDebitRpt();

    int m_kind = 0;
};
