#pragma once

#include "services/LedgerSheetApi.h"

// Stands in for the master ledger until it lands. Counts its showings, so a
// test can tell that the same object was shown again.
class StandInLedgerSheet : public LedgerSheetApi {
    Q_OBJECT
public:
    explicit StandInLedgerSheet(QWidget* parent = nullptr);

    int showCount() const { return m_showCount; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_showCount = 0;
};
