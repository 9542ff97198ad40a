#pragma once

#include "checks/PrinterChoice.h"
#include "pages/Page.h"
#include "pages/PageFont.h"
#include "printing/Printers.h"
#include "services/PrintEngineApi.h"

#include <QString>
#include <QStringList>

// The page and printer engine: one page of text at positions in paper
// twips, and the list of installed printers.
//
// Callers give positions measured on a smaller layout picture; the engine
// scales them to the paper by the factors SetProportion derives from the
// paper size and the layout picture's size, both in inches. The canvas is a
// Page that keeps everything drawn on it until ClearPage; ShowPage prints it
// through the one page painter, text as real text at its twip position.
//
// The page goes to the printer chosen in the settings (PrinterChoice: by
// its name, or by its index in PrintersInstalled in files without the
// name). Nothing chosen: the default printer. A chosen printer that is not
// installed is said and logged, and the user is asked before the check goes
// to the default printer; with no printer at all the user is told the check
// was not printed, and a print system that cannot be reached (which lists
// no printer) is said as such and logged. A printer that does not take the job (not accepting jobs,
// gone) leaves the check not printed, said and logged; a stopped printer
// keeps it in its queue, and the user is told it prints when the printer
// is started.
class cPrint : public PrintEngineApi {
    Q_OBJECT
public:
    explicit cPrint(QObject* parent = nullptr);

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
    void setCurrentX(float twips) override { m_currentX = twips * m_factorX; }
    void setCurrentY(float twips) override { m_currentY = twips * m_factorY; }
    void ClearPage() override;
    void PrintValue(const QString& Text) override;
    void ShowPage(bool ShowForm) override;

    // Prints the canvas, one page; false (after telling the user or
    // reporting the failure, or when the user did not want the check on
    // another printer than the chosen one) when it was not printed.
    bool PrintOnPrinter();
    bool PagePrinted() const override { return m_lastPrinted; }

    // What the engine holds (the preview, tests).
    const Page& page() const { return m_page; }
    QString FontName() const { return m_fontName; }
    QString FontSize() const { return m_fontSize; }
    float CurrentX() const { return m_currentX; }
    float CurrentY() const { return m_currentY; }
    float horizontalFactor() const { return m_factorX; }
    float verticalFactor() const { return m_factorY; }
    // The printer the next page goes to: empty when there is none, or when
    // the chosen printer is not installed (then the user is asked first).
    QString chosenPrinter() const;
    PrinterChoice printerChoice() const;
    // The same from printers already listed.
    PrinterChoice printerChoice(const Printers::Listing& printers) const;
    // Pages printed so far.
    int pagesPrinted() const { return m_pagesPrinted; }

private:
    PageFont canvasFont() const;

    Page m_page;
    QStringList m_printers;
    QString m_fontName = QStringLiteral("Verdana");
    QString m_fontSize = QStringLiteral("8");
    float m_pageHeight = 0;
    float m_pageWidth = 0;
    float m_layoutHeight = 0;
    float m_layoutWidth = 0;
    float m_pageHeightTwips = 0;
    float m_pageWidthTwips = 0;
    float m_layoutHeightTwips = 0;
    float m_layoutWidthTwips = 0;
    float m_factorX = 0;
    float m_factorY = 0;
    float m_currentX = 0;
    float m_currentY = 0;
    int m_pagesPrinted = 0;
    bool m_lastPrinted = false;
};
