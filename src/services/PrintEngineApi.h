#pragma once

#include "services/ServiceFactory.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The page and printer engine (cPrint): one object for the whole run, held in
// CheckPrint. The main window's load creates it right after the client
// workspace has opened and calls Init(); the shutdown releases it.
//
// It keeps the list of installed printers (read by the preferences dialog)
// and composes one check page on its canvas and prints it. Calling order for
// one page: the four inch sizes, SetProportion, setFontName, setFontSize,
// ClearPage, then for each text setCurrentX, setCurrentY, PrintValue, and
// last ShowPage(false).
class PrintEngineApi : public QObject {
    Q_OBJECT
public:
    // Builds the printer list (GetPrinters, result dropped). With no printer
    // installed it shows "No Printers Installed on this Computer!" with the
    // exclamation icon. Failures are reported, never thrown.
    virtual void Init() = 0;
    // Rebuilds the printer list and gives a copy of it: the device names in
    // the system's order, or the single entry "No Printers Found".
    virtual QStringList GetPrinters() = 0;
    // A copy of the list made by the last Init/GetPrinters (empty before).
    virtual QStringList PrintersInstalled() const = 0;

    // Canvas font; a blank name gives "Verdana", size 0 gives 8.
    virtual void setFontName(const QString& FontName) = 0;
    virtual void setFontSize(int FontSize) = 0;

    // Paper size and the size of the layout picture positions are measured
    // on, in inches.
    virtual void setPageHeightInINCHES(float inches) = 0;
    virtual void setPageWidthInINCHES(float inches) = 0;
    virtual void setActualpageHeightInINCHES(float inches) = 0;
    virtual void setActualpageWidthInINCHES(float inches) = 0;
    // Scale factors from the four sizes above.
    virtual void SetProportion() = 0;

    // The next text position in layout twips, scaled to the paper by the
    // factors current when set.
    virtual void setCurrentX(float twips) = 0;
    virtual void setCurrentY(float twips) = 0;

    virtual void ClearPage() = 0;
    // Draws Text with its top-left at the current position.
    virtual void PrintValue(const QString& Text) = 0;
    // Prints the canvas on the current printer; shows a preview window only
    // when ShowForm is true (no caller does).
    virtual void ShowPage(bool ShowForm) = 0;
    // Whether the page of the last ShowPage reached the printer: false when
    // it failed, found no printer, or the user did not want it on another
    // printer than the chosen one.
    virtual bool PagePrinted() const = 0;

protected:
    explicit PrintEngineApi(QObject* parent = nullptr) : QObject(parent) {}
};

QUORVALE_SERVICE_WINDOW(PrintEngine)
