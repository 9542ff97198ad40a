#pragma once

#include <QString>
#include <QStringList>

// Which printer a check goes to. The preferences keep the chosen printer's
// name (CurrentPrinterName) and, as files of older versions do, its index
// in the printer list (CurrentPrinter). The name decides when it is kept:
// printers added or removed since do not move the choice to another
// printer. Without a name the index is read in the list the program found
// at start-up.
//
// A chosen printer that is not installed is never replaced silently: the
// choice is Missing, and the caller says so and asks before printing on the
// fallback (the default printer, else the first installed one).
class PrinterChoice {
public:
    enum Outcome {
        Chosen,     // print on `printer`
        NoneChosen, // nothing chosen: print on `printer`, the fallback
        Missing,    // the chosen printer (`missing`, when known) is gone; `printer` is the fallback
    };

    // `installed`: the printers installed now; `listedAtStart`: the list the
    // index was read against; `defaultPrinter`: the system's default.
    static PrinterChoice resolve(const QStringList& installed, const QStringList& listedAtStart, int index,
                                 const QString& name, const QString& defaultPrinter);

    Outcome outcome = NoneChosen;
    QString printer; // empty: no printer at all
    QString missing; // Missing: the chosen printer's name, empty when only its index was kept
};
