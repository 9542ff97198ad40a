#pragma once

#include "services/FilterApi.h"

#include <memory>

class DatePicker;
class LeaveCheck;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolBar;
class cFilter;

// The clients summary filter dialog, "Client Summary Report". Each tick box
// says whether its criterion applies and writes its flag into the dialog's
// report filter as it changes; a change of a criterion's field ticks its
// box. Report writes the fields into the filter and shows the clients
// summary above the dialog, which stays open for another run; Close or Esc
// closes it.
//
// Report is refused, with message 106 and the focus in the box, while an
// amount box holds no amount; and, with a message, while a ticked date range
// ends before it starts.
class frmFilter : public FilterApi {
    Q_OBJECT
public:
    explicit frmFilter(QWidget* parent = nullptr);
    ~frmFilter() override;

    void setClientReportType(long ClientReportType) override;

    // The toolbar's buttons by key ("Report", "Close"; any case).
    void tlbClient_ButtonClick(const QString& key);

    cFilter& filter() { return *m_filter; }

    QToolBar* tlbClient = nullptr;
    QGroupBox* fraClient = nullptr;
    QCheckBox* chkFileNO = nullptr;
    QLineEdit* txtFileNo = nullptr;
    QCheckBox* chkClientName = nullptr;
    QLineEdit* txtClientName = nullptr;
    QCheckBox* chkDateOpened = nullptr;
    DatePicker* dtpClientFromdt = nullptr;
    DatePicker* dtpClientTodt = nullptr;
    QCheckBox* chkAcctBal = nullptr;
    QLineEdit* txtAmt1 = nullptr;
    QLineEdit* txtAmt2 = nullptr;
    QCheckBox* chkCity = nullptr;
    QLineEdit* txtCity = nullptr;
    QCheckBox* chkClientStatus = nullptr;
    QComboBox* cmbClientStatus = nullptr;
    DatePicker* dtpClientPrintdt = nullptr;

private:
    void Form_Load();
    void showReport();
    // The amount box's check on leaving it: 106 and false when it holds no
    // amount.
    bool amountIsNumeric(QLineEdit* box);

    std::unique_ptr<cFilter> m_filter;
    LeaveCheck* m_leave = nullptr;
};
