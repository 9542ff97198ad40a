#pragma once

#include "services/DepositApi.h"

#include <QStringList>

// Stands in for the deposit dialog until it lands. Records its set-up; saves
// nothing and raises no event.
class StandInDeposit : public DepositApi {
    Q_OBJECT
public:
    explicit StandInDeposit(QWidget* parent = nullptr);

    void AddNew(long ClientID, const QString& ClientName, const QString& FileNo) override;
    void EditRecord(long TransID, long ClientID) override;

    // "AddNew(7, O'Brien, F-100)", "EditRecord(31, 7)".
    const QStringList& calls() const { return m_calls; }

private:
    QStringList m_calls;
};
