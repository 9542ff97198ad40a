/*
 * Adds a count of showings to the common fake body.
 */
#include "support/FakeLedgerSheet.h"

#include "support/FakeBody.h"

#include <QShowEvent>

FakeLedgerSheet::FakeLedgerSheet(QWidget* parent) : LedgerSheetApi(parent)
{
    FakeBody::buildBody(*this, QStringLiteral("frmLedgerSheet"), QStringLiteral("Master Ledger"));
}

void FakeLedgerSheet::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, such as a restore after minimizing, and is
    // not an opener's doing.
    if (!event->spontaneous())
        ++m_showCount;
    LedgerSheetApi::showEvent(event);
}
