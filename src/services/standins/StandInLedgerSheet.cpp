/*
 * Counts the showings that the program itself asks for.
 */
#include "services/standins/StandInLedgerSheet.h"

#include "services/standins/StandInBody.h"

#include <QShowEvent>

StandInLedgerSheet::StandInLedgerSheet(QWidget* parent) : LedgerSheetApi(parent)
{
    StandIns::buildBody(*this, QStringLiteral("frmLedgerSheet"), QStringLiteral("Master Ledger"));
}

void StandInLedgerSheet::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and are not counted.
    if (!event->spontaneous())
        ++m_showCount;
    LedgerSheetApi::showEvent(event);
}
