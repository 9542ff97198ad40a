#pragma once

#include "services/MemoEditorApi.h"

// Stands in for the memo phrase editor until it lands: only shown.
class StandInMemoEditor : public MemoEditorApi {
    Q_OBJECT
public:
    explicit StandInMemoEditor(QWidget* parent = nullptr);
};
