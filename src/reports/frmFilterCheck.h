#pragma once

#include "services/FilterCheckApi.h"

#include <memory>

class DatePicker;
class QComboBox;
class QGroupBox;
class QToolBar;
class cFilter;

// The check list filter dialog: the cleared checks (type 0), the checks not
// cleared (1) or all checks with their status (2), dated in a range, with a
// print date and a sort order. Report shows the list of the caption above
// the dialog, which stays open for another run; a range that ends before it
// starts is refused with a message. Close or Esc closes it.
class frmFilterCheck : public FilterCheckApi {
    Q_OBJECT
public:
    explicit frmFilterCheck(QWidget* parent = nullptr);
    ~frmFilterCheck() override;

    void setChecksReportType(long ChecksReportType) override;

    // The toolbar's buttons by key ("Report", "Close"; any case).
    void tlbClient_ButtonClick(const QString& key);

    cFilter& filter() { return *m_filter; }

    QToolBar* tlbClient = nullptr;
    QGroupBox* fraClient = nullptr;
    DatePicker* dtpClientFromdt = nullptr;
    DatePicker* dtpClientTodt = nullptr;
    DatePicker* dtpClientPrintdt = nullptr;
    QComboBox* cmbClientStatus = nullptr;

private:
    void showReport();

    std::unique_ptr<cFilter> m_filter;
};
