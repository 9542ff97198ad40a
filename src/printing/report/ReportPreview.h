#pragma once

#include "printing/report/ReportOutcome.h"
#include "pages/ReportPageCache.h"
#include "printing/report/ReportPrinting.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QProgressDialog;
class QScrollArea;
class QTimer;
class QToolBar;
class ReportPageView;

// The report window: one report's pages, one at a time, with page
// navigation, zoom, Print (after the print dialog) and Save as PDF. Its
// object name is the layout's name and its caption the report's title; it
// opens maximised and modal through ModalRunner. The first page shows at
// once; the later pages are laid out while the window is idle (the page
// count reads "Page 1 of 12+" until they all are). Keys: Page Up and Page
// Down, Ctrl+Home and Ctrl+End page; Ctrl++ and Ctrl+- zoom; Alt+Z goes to
// the zoom list; Alt+P prints, Alt+S saves as PDF, Alt+C closes. Printing
// and saving a long report show how far they are and can be cancelled.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    // Zoom choices, in the order of the zoom list.
    enum Zoom { FitWidth, WholePage, Percent50, Percent75, Percent100, Percent150, Percent200 };

    explicit ReportPreview(ReportDocument document, QWidget* parent = nullptr,
                           const TextMeasurer& measurer = TextMeasurer::standard());
    ~ReportPreview() override;

    int currentPage() const { return m_current; }   // from 0
    ReportPageCache& pages() { return m_pages; }
    QString pageText() const;

    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(m_current - 1); }
    void nextPage() { showPage(m_current + 1); }
    void lastPage();
    void setZoom(Zoom zoom);
    // The next percentage up or down from the zoom shown (Ctrl++, Ctrl+-).
    void zoomIn();
    void zoomOut();

    // The toolbar's Print: the print dialog, then the printer; a failure is
    // shown in a message box and told to the document's printFailed, and a
    // report a stopped printer holds is said. The window stays open. Returns
    // how it went.
    ReportOutcome printReport();
    // The toolbar's Save as PDF: asks for the file, writes every page.
    // Both are disabled, and fail without asking anything, once the report's
    // rows could not all be read (its page count says "incomplete").
    ReportOutcome saveAsPdf();

    QToolBar* toolBar = nullptr;
    QAction* actFirst = nullptr;
    QAction* actPrevious = nullptr;
    QAction* actNext = nullptr;
    QAction* actLast = nullptr;
    QLabel* lblPage = nullptr;
    QComboBox* cboZoom = nullptr;
    QAction* actPrint = nullptr;
    QAction* actSavePdf = nullptr;
    QAction* actClose = nullptr;
    QAction* actZoomIn = nullptr;
    QAction* actZoomOut = nullptr;
    // Shown while a long report is counted, printed or saved ("Page 12 of
    // 340"); Cancel stops it and leaves no file.
    QProgressDialog* progress = nullptr;
    QScrollArea* scroll = nullptr;
    ReportPageView* pageView = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutInBackground();
    void applyZoom();
    static double percentOf(Zoom zoom);
    void updateControls();
    // Lays out every page, showing the count on the progress dialog; false
    // when the user cancelled it. With `withinMs` (0 and up), stops when that
    // time is up, with the pages counted so far.
    bool countPages(int withinMs = -1);
    // Shows each page going out on the progress dialog, as `doing` ("Saving
    // page %1 of %2", with "+" while the pages are not all counted); answers
    // false once the user cancelled.
    ReportPrinting::Progress showProgress(const QString& doing);
    void endProgress();

    ReportPageCache m_pages;
    int m_current = 0;
    Zoom m_zoom = FitWidth;
    QTimer* m_idle = nullptr;
    bool m_pagePainted = false; // the page view has been painted once
};
