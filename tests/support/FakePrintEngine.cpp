#include "support/FakePrintEngine.h"

#include "core/ErrorTrap.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"

#include "printing/Printers.h"

FakePrintEngine::FakePrintEngine(PrinterSource printers, QObject* parent)
    : PrintEngineApi(parent), m_source(std::move(printers))
{
    setObjectName(QStringLiteral("cPrint"));
    if (!m_source)
        m_source = [] { return Printers::names(); };
}

void FakePrintEngine::Init()
{
    ErrorTrap trap(QStringLiteral("cPrint.Init  line No:"));
    trap.step(10, [&] { GetPrinters(); });
}

QStringList FakePrintEngine::GetPrinters()
{
    ErrorTrap trap(QStringLiteral("cPrint.GetPrinters line No:"));
    m_printers = QStringList{QStringLiteral("No Printers Found")};
    trap.step(20, [&] {
        const QStringList names = m_source();
        if (!names.isEmpty())
            m_printers = names;
    });
    if (m_printers.constFirst().toUpper() == QLatin1String("NO PRINTERS FOUND"))
        Prompts::msgBox(QStringLiteral("No Printers Installed on this Computer!"), Vb::Exclamation);
    return m_printers;
}

void FakePrintEngine::setFontName(const QString& FontName)
{
    m_fontName = FontName.trimmed().isEmpty() ? QStringLiteral("Verdana") : FontName;
}

void FakePrintEngine::setFontSize(int FontSize)
{
    m_fontSize = FontSize == 0 ? QStringLiteral("8") : QString::number(FontSize);
}

void FakePrintEngine::SetProportion()
{
    ErrorTrap trap(QStringLiteral("cPrint.SetProportion line No:"));
    if (m_layoutWidth == 0 || m_layoutHeight == 0) {
        trap.report(30, 11, QStringLiteral("Division by zero"));
        return;
    }
    m_factorX = (m_pageWidth * 1440.0f) / (m_layoutWidth * 1440.0f);
    m_factorY = (m_pageHeight * 1440.0f) / (m_layoutHeight * 1440.0f);
}

void FakePrintEngine::PrintValue(const QString& Text)
{
    m_texts.append({QPointF(m_x, m_y), Text});
}

void FakePrintEngine::ShowPage(bool ShowForm)
{
    Q_UNUSED(ShowForm)
    ++m_pagesShown;
}
