#pragma once

#include "services/SearchApi.h"

#include <QPointer>
#include <QStringList>

// A fake search window for tests of its openers. Takes the caption of its
// kind and records its set-up; lists nothing and selects nothing.
class FakeSearch : public SearchApi {
    Q_OBJECT
public:
    explicit FakeSearch(QWidget* parent = nullptr);

    void SetupSearchBy(long Owner) override;
    void PressShowAll() override;
    void setParentForm(QWidget* ParentForm) override;
    QWidget* parentForm() const override { return m_parentForm; }

    // "SetupSearchBy(0)", "PressShowAll()", "setParentForm(frmParent)".
    const QStringList& calls() const { return m_calls; }
    long owner() const { return m_owner; }

private:
    QStringList m_calls;
    long m_owner = 0;
    QPointer<QWidget> m_parentForm;
};
