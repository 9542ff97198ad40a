#pragma once

#include "services/MemoEditorApi.h"

// A fake memo phrase editor for tests of its openers: only shown.
class FakeMemoEditor : public MemoEditorApi {
    Q_OBJECT
public:
    explicit FakeMemoEditor(QWidget* parent = nullptr);
};
