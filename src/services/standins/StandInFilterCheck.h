#pragma once

#include "services/FilterCheckApi.h"

// Stands in for the check list filter dialog until it lands: takes the
// caption of its report type; runs no report.
class StandInFilterCheck : public FilterCheckApi {
    Q_OBJECT
public:
    explicit StandInFilterCheck(QWidget* parent = nullptr);

    void setChecksReportType(long ChecksReportType) override;
    long checksReportType() const { return m_type; }

private:
    long m_type = 0;
};
