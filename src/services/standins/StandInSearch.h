#pragma once

#include "services/SearchApi.h"

#include <QPointer>
#include <QStringList>

// Stands in for the search window until it lands. Takes the caption of its
// kind and records its set-up; lists nothing and selects nothing.
class StandInSearch : public SearchApi {
    Q_OBJECT
public:
    explicit StandInSearch(QWidget* parent = nullptr);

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
