#pragma once

#include "services/FilterApi.h"

// Stands in for the clients summary filter dialog until it lands: takes the
// caption of its report type; runs no report.
class StandInFilter : public FilterApi {
    Q_OBJECT
public:
    explicit StandInFilter(QWidget* parent = nullptr);

    void setClientReportType(long ClientReportType) override;
    long clientReportType() const { return m_type; }

private:
    long m_type = 0;
};
