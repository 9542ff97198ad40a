#pragma once

#include "services/FilterTransApi.h"

// Stands in for the transaction list filter dialog until it lands: takes the
// caption of its list; runs no report.
class StandInFilterTrans : public FilterTransApi {
    Q_OBJECT
public:
    explicit StandInFilterTrans(QWidget* parent = nullptr);

    void proSetCreditReportFrm() override;
    void proSetDebitReportFrm() override;
    // 0 credit list, 1 debit list, -1 before either call.
    int listKind() const { return m_kind; }

private:
    int m_kind = -1;
};
