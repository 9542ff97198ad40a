/*
 * Picks the printer in two steps: find the wanted name, from the kept name or else from the index,
 * then look it up among the installed printers. The fallback is filled in first, so each early
 * return already carries it.
 */
#include "checks/PrinterChoice.h"

PrinterChoice PrinterChoice::resolve(const QStringList& installed, const QStringList& listedAtStart, int index,
                                     const QString& name, const QString& defaultPrinter)
{
    PrinterChoice choice;
    const QString fallback =
        installed.contains(defaultPrinter) ? defaultPrinter : (installed.isEmpty() ? QString() : installed.first());
    choice.printer = fallback;

    // A blank name counts as none; any other is compared untrimmed.
    QString wanted = name.trimmed().isEmpty() ? QString() : name;
    if (wanted.isEmpty()) {
        // Only the index: "No Printers Found" (no printer at start-up) or no
        // selection at all chose nothing.
        const bool listed =
            !listedAtStart.isEmpty() && listedAtStart != QStringList{QStringLiteral("No Printers Found")};
        if (index < 0 || !listed)
            return choice;
        // Index 3 in a list of three names no printer, so `missing` stays empty.
        if (index >= listedAtStart.size()) {
            choice.outcome = Missing;
            return choice;
        }
        wanted = listedAtStart.at(index);
    }
    if (installed.contains(wanted)) {
        choice.outcome = Chosen;
        choice.printer = wanted;
        return choice;
    }
    choice.outcome = Missing;
    choice.missing = wanted;
    return choice;
}
