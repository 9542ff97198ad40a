#include "support/FakePrintEngine.h"

#include "printing/Printers.h"

FakePrintEngine::FakePrintEngine(PrinterSource printers, QObject* parent)
    : cPrint(parent), m_source(std::move(printers))
{
}

QStringList FakePrintEngine::GetPrinters()
{
    if (!m_source)
        return cPrint::GetPrinters();
    // The engine's own list, from the given names for this call only.
    Printers::ScopedFake only(m_source());
    return cPrint::GetPrinters();
}

void FakePrintEngine::PrintValue(const QString& Text)
{
    m_texts.append({QPointF(CurrentX(), CurrentY()), Text});
}

void FakePrintEngine::ShowPage(bool ShowForm)
{
    Q_UNUSED(ShowForm)
    ++m_pagesShown;
}
