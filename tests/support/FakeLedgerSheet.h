#pragma once

#include "services/LedgerSheetApi.h"

// A fake master ledger for tests of its openers. Counts its showings, so a
// test can tell that the same object was shown again.
class FakeLedgerSheet : public LedgerSheetApi {
    Q_OBJECT
public:
    explicit FakeLedgerSheet(QWidget* parent = nullptr);

    int showCount() const { return m_showCount; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_showCount = 0;
};
