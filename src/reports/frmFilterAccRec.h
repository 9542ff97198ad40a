#pragma once

#include "services/FilterAccRecApi.h"

#include <QString>
#include <memory>

class DatePicker;
class QFrame;
class QGroupBox;
class QLabel;
class QToolBar;
class cFilter;

// The account reports dialog, one dialog for four reports chosen by its
// type: 0 the account reconciliation (a date range), 1 the ledger of the
// workspace's current client (a print date), 2 the complete account (a
// print date), 3 all checks and deposits (a range, a sort order and, shown
// by its opener, the complete-report box). Report shows the report of the
// caption above the dialog, which stays open for another run; Close or Esc
// closes it.
//
// A range is refused with a message when its end lies before its start;
// the reconciliation also refuses a range of one day, as it always has.
class frmFilterAccRec : public FilterAccRecApi {
    Q_OBJECT
public:
    explicit frmFilterAccRec(QWidget* parent = nullptr);
    ~frmFilterAccRec() override;

    void setAccndLedgerReportType(long AccndLedgerReportType) override;
    QComboBox& cmbClientStatus() override { return *m_cmbClientStatus; }
    QCheckBox& chkAllRpt() override { return *m_chkAllRpt; }
    QWidget& fraClient() override;

    // The toolbar's buttons by key ("Report", "Close"; any case).
    void tlbClient_ButtonClick(const QString& key);

    cFilter& filter() { return *m_filter; }

    QToolBar* tlbClient = nullptr;
    QLabel* Label1 = nullptr;
    DatePicker* dtpClientFromdt = nullptr;
    QLabel* Label3 = nullptr;
    DatePicker* dtpClientTodt = nullptr;
    QLabel* Label2 = nullptr;
    DatePicker* dtpClientPrintdt = nullptr;
    QLabel* lblSortBy = nullptr;

private:
    void showReport();

    std::unique_ptr<cFilter> m_filter;
    QFrame* m_band = nullptr;
    QGroupBox* m_fraClient = nullptr;
    QComboBox* m_cmbClientStatus = nullptr;
    QCheckBox* m_chkAllRpt = nullptr;
};
