#pragma once

#include <QFont>
#include <QList>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <functional>

class Page;
class QPainter;
struct PrintDialogResult;

// Printed pages: a letter page (8.5 x 11 in) painted by the caller and sent
// to a printer or written to a PDF file. The caller paints one page at a
// time on a painter measured in twips (1440 per inch) from the top-left of
// the printable area (of the whole page on a PDF), and says whether
// another page follows:
//
//     PageOutput::Target target;              // the default printer, one copy
//     const PageOutput::Result result = PageOutput::print(
//         [&](QPainter& p, int page) {
//             p.setFont(PageOutput::pageFont("Verdana", 8));
//             p.drawText(QPointF(720, 1440), "Pay to the order of");
//             return page + 1 < pageCount;       // true: another page follows
//         }, target);
//     if (!result.ok) ... result.error says why ...
//
// Each page starts afresh: twips, a 10-point font, a black pen. Text sizes
// are twips too: pageFont() gives a font whose size is right on every
// output. The printer name and copies usually come from PrintDialog;
// the printer must be one of Printers::names().
//
// A printer's pages are handed to the print system as one job once they are
// all painted (PrintJob), so the result says whether it took them: a
// printer that does not accept jobs is a failure (ok false, error the print
// system's reason), and a stopped printer that keeps the job until it is
// started gives ok with held.
//
// Tests never reach a printer: they set the printers and send every
// printer's output to a PDF file,
//
//     Printers::ScopedFake printers({"Front Desk"});
//     PageOutput::ScopedRedirect redirect(dir.filePath("out.pdf"));
//     ... the window prints ...
//     QCOMPARE(PageOutput::records().at(0).target.printerName, "Front Desk");
//
// and without a redirect, printing to a printer fails (with a warning)
// while the printers are fake or real printers are not allowed. The program
// allows them; every test program starts with them refused (tests/harness), and
// a test that prints through a print server of its own allows them for its
// run (ScopedRealPrinters).
class PageOutput {
public:
    static constexpr int PageWidthTwips = 12240;    // 8.5 in
    static constexpr int PageHeightTwips = 15840;   // 11 in

    // Paints page `pageIndex` (from 0); returns true when another page follows.
    using PaintPage = std::function<bool(QPainter& painter, int pageIndex)>;
    // Makes page `pageIndex` (from 0) into `page`, an empty letter page;
    // returns true when another page follows.
    using MakePage = std::function<bool(int pageIndex, Page& page)>;

    struct Target {
        QString printerName;    // empty: the default printer
        QString pdfPath;        // not empty: write this PDF file instead of printing
        int copies = 1;
        QString documentName;   // the name the print queue shows
        // How a printer is to print (a PDF file ignores them): copies one
        // whole set after another, sides and colour, and the print system's
        // own job options as the print dialog set them (name, value, ...).
        bool collate = true;
        QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
        QPrinter::ColorMode colorMode = QPrinter::Color;
        QStringList printerOptions;
        // Told after each page is painted how many are done; answering false
        // stops the output: a PDF file is then not written at all (it is
        // written under another name and takes its own only when whole), and
        // a print job is abandoned.
        std::function<bool(int pagesDone)> progress;
    };

    // The print engine property (QPrintEngine::property) under which Qt's
    // print dialog leaves the print system's job options on a printer.
    static constexpr int PrintSystemOptionsKey = 0xfe00;

    // The printer's part of a print dialog's answer: printer, copies,
    // collation, sides, colour and job options. Which pages to print, and
    // in which order, the caller honours itself.
    static Target targetFor(const PrintDialogResult& answer);

    struct Result {
        bool ok = false;
        QString error;          // why it was not (all) printed
        int pages = 0;          // pages painted
        QString writtenTo;      // the printer's name, or the PDF file's path
        bool cancelled = false; // stopped through Target::progress; nothing was written
        // The printer took the job but is stopped: it prints when the
        // printer is started.
        bool held = false;
    };

    // One document printed while a redirect was installed.
    struct Record {
        Target target;          // as the caller asked (printer name filled in when it was the default)
        QString pdfPath;        // where it was written
        int pages = 0;
    };

    static Result print(const PaintPage& paint, const Target& target);
    static Result print(const PaintPage& paint);   // the default printer, one copy
    // Pages made whole: a PDF file (target.pdfPath) is written from them
    // directly (PdfPageWriter), many times faster than through a painter;
    // a printer, or the PDF file a redirect puts in its place, gets them
    // painted by PagePainter as print() paints.
    static Result printPages(const MakePage& make, const Target& target);
    // The same for pages already made; no pages prints one blank page.
    static Result printPages(const QList<Page>& pages, const Target& target);

    // A font of `pointSize` points for the twips painter.
    static QFont pageFont(const QString& family, double pointSize);

    // Sends every document meant for a printer to the PDF file `path`
    // instead: the first document to `path` itself, the n-th to the same
    // name with "-n" before the extension ("out-2.pdf"). The printer is
    // still checked against Printers. Documents asked for as a PDF file go
    // to their own path. Every document is recorded until clearRedirect().
    static void redirectToPdf(const QString& path);
    static void clearRedirect();
    static bool isRedirected();

    // Whether a document may reach a real printer (true unless set).
    static void allowRealPrinters(bool allow);
    static bool realPrintersAllowed();
    static QList<Record> records();

    // redirectToPdf(path) for its lifetime; the redirect before it (or
    // none), with its records, is back at its end.
    class ScopedRedirect {
    public:
        explicit ScopedRedirect(const QString& path);
        ~ScopedRedirect();
        ScopedRedirect(const ScopedRedirect&) = delete;
        ScopedRedirect& operator=(const ScopedRedirect&) = delete;

    private:
        bool m_wasRedirected;
        QString m_path;
        QList<Record> m_records;
    };

    // allowRealPrinters(allow) for its lifetime, then the setting before it.
    class ScopedRealPrinters {
    public:
        explicit ScopedRealPrinters(bool allow = true);
        ~ScopedRealPrinters();
        ScopedRealPrinters(const ScopedRealPrinters&) = delete;
        ScopedRealPrinters& operator=(const ScopedRealPrinters&) = delete;

    private:
        bool m_previous;
    };
};
