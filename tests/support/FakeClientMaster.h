#pragma once

#include "services/ClientMasterApi.h"

#include <QStringList>

// A fake client record window for tests of its openers. Records what the
// workspace hands it; raises no event.
class FakeClientMaster : public ClientMasterApi {
    Q_OBJECT
public:
    explicit FakeClientMaster(QWidget* parent = nullptr);

    void AddNEw() override;
    void SetClientRecordset(const QString& SqlString, long ClientID) override;
    void EditRecord(long ClientID) override;

    // Every call, in order: "AddNEw()", "SetClientRecordset( Where Active = TRUE, 0)",
    // "EditRecord(12)".
    const QStringList& calls() const { return m_calls; }
    // 0 view, 1 add, 2 edit.
    int editMode() const { return m_editMode; }
    QString sqlString() const { return m_sqlString; }
    long recordsetClientId() const { return m_recordsetClientId; }
    long editedClientId() const { return m_editedClientId; }

private:
    QStringList m_calls;
    int m_editMode = 0;
    QString m_sqlString;
    long m_recordsetClientId = 0;
    long m_editedClientId = 0;
};
