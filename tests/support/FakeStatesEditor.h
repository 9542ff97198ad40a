#pragma once

#include "services/StatesEditorApi.h"

#include <QStringList>

// A fake states editor for tests of its openers. Records its set-up; raises
// no event (nothing is ever saved).
class FakeStatesEditor : public StatesEditorApi {
    Q_OBJECT
public:
    explicit FakeStatesEditor(QWidget* parent = nullptr);

    void Addnew() override;
    void setEditMode(long ID) override;

    // "Addnew()", "EditMode(4)".
    const QStringList& calls() const { return m_calls; }

private:
    QStringList m_calls;
};
