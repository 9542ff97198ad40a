#pragma once

#include "services/PrintEngineApi.h"

#include <QList>
#include <QPointF>
#include <functional>

// A fake page and printer engine for tests of its openers. The printer list
// is the real one (Init warns when no printer is installed); a page is only
// recorded, never printed.
class FakePrintEngine : public PrintEngineApi {
    Q_OBJECT
public:
    using PrinterSource = std::function<QStringList()>;

    // `printers` gives the installed printers' names; by default the
    // system's (Printers::names).
    explicit FakePrintEngine(PrinterSource printers = {}, QObject* parent = nullptr);

    void Init() override;
    QStringList GetPrinters() override;
    QStringList PrintersInstalled() const override { return m_printers; }

    void setFontName(const QString& FontName) override;
    void setFontSize(int FontSize) override;
    void setPageHeightInINCHES(float inches) override { m_pageHeight = inches; }
    void setPageWidthInINCHES(float inches) override { m_pageWidth = inches; }
    void setActualpageHeightInINCHES(float inches) override { m_layoutHeight = inches; }
    void setActualpageWidthInINCHES(float inches) override { m_layoutWidth = inches; }
    void SetProportion() override;
    void setCurrentX(float twips) override { m_x = twips * m_factorX; }
    void setCurrentY(float twips) override { m_y = twips * m_factorY; }
    void ClearPage() override { m_texts.clear(); }
    void PrintValue(const QString& Text) override;
    void ShowPage(bool ShowForm) override;

    struct PlacedText {
        QPointF at; // paper twips
        QString text;
    };
    QString fontName() const { return m_fontName; }
    QString fontSize() const { return m_fontSize; }
    const QList<PlacedText>& pageTexts() const { return m_texts; }
    int pagesShown() const { return m_pagesShown; }

private:
    PrinterSource m_source;
    QStringList m_printers;
    QString m_fontName;
    QString m_fontSize;
    float m_pageHeight = 0, m_pageWidth = 0, m_layoutHeight = 0, m_layoutWidth = 0;
    float m_factorX = 0, m_factorY = 0;
    float m_x = 0, m_y = 0;
    QList<PlacedText> m_texts;
    int m_pagesShown = 0;
};
