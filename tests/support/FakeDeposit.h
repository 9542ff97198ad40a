#pragma once

#include "services/DepositApi.h"

#include <QStringList>

// A fake deposit dialog for tests of its openers. Records its set-up; saves
// nothing and raises no event.
class FakeDeposit : public DepositApi {
    Q_OBJECT
public:
    explicit FakeDeposit(QWidget* parent = nullptr);

    void AddNew(long ClientID, const QString& ClientName, const QString& FileNo) override;
    void EditRecord(long TransID, long ClientID) override;

    // "AddNew(7, O'Brien, F-100)", "EditRecord(31, 7)".
    const QStringList& calls() const { return m_calls; }

private:
    QStringList m_calls;
};
