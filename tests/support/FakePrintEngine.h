#pragma once

#include "checks/cPrint.h"

#include <QList>
#include <QPointF>
#include <functional>

// The check print engine for tests of its openers: the engine itself (printer
// list, fonts, scale), with the printer list taken from `printers` and a page
// only recorded, never printed.
class FakePrintEngine : public cPrint {
    Q_OBJECT
public:
    using PrinterSource = std::function<QStringList()>;

    // `printers` gives the installed printers' names; by default the
    // system's (Printers::names).
    explicit FakePrintEngine(PrinterSource printers = {}, QObject* parent = nullptr);

    QStringList GetPrinters() override;
    void ClearPage() override { m_texts.clear(); }
    void PrintValue(const QString& Text) override;
    void ShowPage(bool ShowForm) override;
    bool PagePrinted() const override { return m_pagesShown > 0; }

    struct PlacedText {
        QPointF at; // paper twips
        QString text;
    };
    const QList<PlacedText>& pageTexts() const { return m_texts; }
    int pagesShown() const { return m_pagesShown; }

private:
    PrinterSource m_source;
    QList<PlacedText> m_texts;
    int m_pagesShown = 0;
};
