#pragma once

#include <QPrinter>
#include <QString>
#include <QStringList>

// The outcome of the print dialog: everything it offered, to be honoured
// by whoever prints. A cancelled dialog is its own result: nothing is to be
// printed then.
struct PrintDialogResult {
    bool cancelled = true;
    QString printerName;   // the printer chosen, when not cancelled
    int copies = 1;
    bool collate = true; // several copies one whole set after another
    // The pages asked for, numbered from 1, both included; 0 and 0: every
    // page (a toPage of 0 after a fromPage: to the last page).
    int fromPage = 0;
    int toPage = 0;
    bool reverse = false; // the last page first
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    // The print system's own job options the dialog set (the page set, odd
    // or even pages), as name and value in turn; handed on to the printer
    // as they are.
    QStringList printerOptions;
    // Not empty: the dialog could not be shown (a print system that cannot
    // be reached or does not answer), for this reason; nothing is printed.
    QString unavailable;

    bool accepted() const { return !cancelled; }
    bool allPages() const { return fromPage <= 0 && toPage <= 0; }

    static PrintDialogResult chosen(const QString& printer, int copies = 1)
    {
        PrintDialogResult result;
        result.cancelled = false;
        result.printerName = printer;
        result.copies = copies;
        return result;
    }
    // The same, for pages `from` to `to` only.
    static PrintDialogResult pages(const QString& printer, int from, int to, int copies = 1)
    {
        PrintDialogResult result = chosen(printer, copies);
        result.fromPage = from;
        result.toPage = to;
        return result;
    }
    static PrintDialogResult cancel() { return PrintDialogResult(); }
    static PrintDialogResult notShown(const QString& reason)
    {
        PrintDialogResult result;
        result.unavailable = reason;
        return result;
    }
};
