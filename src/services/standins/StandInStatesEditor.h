#pragma once

#include "services/StatesEditorApi.h"

#include <QStringList>

// Stands in for the states editor until it lands. Records its set-up; raises
// no event (nothing is ever saved).
class StandInStatesEditor : public StatesEditorApi {
    Q_OBJECT
public:
    explicit StandInStatesEditor(QWidget* parent = nullptr);

    void Addnew() override;
    void setEditMode(long ID) override;

    // "Addnew()", "EditMode(4)".
    const QStringList& calls() const { return m_calls; }

private:
    QStringList m_calls;
};
