#pragma once

#include "services/FilterAccRecApi.h"

class QFrame;

// Stands in for the account reports filter dialog until it lands: has the
// three controls its openers reach (sort list, all-active-files check box,
// frame) and takes the caption of its report type; runs no report.
class StandInFilterAccRec : public FilterAccRecApi {
    Q_OBJECT
public:
    explicit StandInFilterAccRec(QWidget* parent = nullptr);

    void setAccndLedgerReportType(long AccndLedgerReportType) override;
    QComboBox& cmbClientStatus() override { return *m_sortList; }
    QCheckBox& chkAllRpt() override { return *m_allActive; }
    QWidget& fraClient() override;

    long accndLedgerReportType() const { return m_type; }

private:
    long m_type = 0;
    QFrame* m_frame = nullptr;
    QComboBox* m_sortList = nullptr;
    QCheckBox* m_allActive = nullptr;
};
