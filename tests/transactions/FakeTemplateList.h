#pragma once

#include "services/ServiceWindows.h"
#include "services/TemplateListApi.h"

#include <memory>

// The template list as the check dialog sees it, for the check dialog's own
// tests: named "frmTemplate" like the real one, it keeps the ids it is
// handed and prints nothing. Registered for the life of a FakeTemplateList::Scope.
class FakeTemplateList : public TemplateListApi {
public:
    FakeTemplateList()
    {
        setObjectName(QStringLiteral("frmTemplate"));
        setWindowTitle(QStringLiteral("Template to use"));
    }

    long ClientID() const override { return m_clientId; }
    void setClientID(long ClientID) override { m_clientId = ClientID; }
    long TransID() const override { return m_transId; }
    void setTransID(long TransID) override { m_transId = TransID; }

    struct Scope : ServiceWindows::ScopedFactory<TemplateListApi> {
        Scope() : ScopedFactory([] { return std::make_unique<FakeTemplateList>(); }) {}
    };

private:
    long m_clientId = 0;
    long m_transId = 0;
};
