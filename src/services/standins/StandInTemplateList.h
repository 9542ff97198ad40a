#pragma once

#include "services/TemplateListApi.h"

// Stands in for the template list until it lands: keeps the ids it is given
// and prints nothing.
class StandInTemplateList : public TemplateListApi {
    Q_OBJECT
public:
    explicit StandInTemplateList(QWidget* parent = nullptr);

    long ClientID() const override { return m_clientId; }
    void setClientID(long ClientID) override { m_clientId = ClientID; }
    long TransID() const override { return m_transId; }
    void setTransID(long TransID) override { m_transId = TransID; }

private:
    long m_clientId = 0;
    long m_transId = 0;
};
