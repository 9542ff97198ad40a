/*
 * Collects texts on one page held in memory and sends that page to a printer, with a preview on
 * request. The order of calls matters: the sizes in inches come first, then SetProportion, then a
 * position and PrintValue for each text, and ShowPage last. A position is scaled at the moment it
 * is set, so factors worked out later do not move it. Failures are reported through ErrorTrap and,
 * where the user has to know, in a message box.
 */
#include "checks/cPrint.h"

#include "checks/PagePreview.h"
#include "checks/PrinterChoice.h"
#include "core/ErrorTrap.h"
#include "core/Settings.h"
#include "platform/MsgBoxStyle.h"
#include "printing/PageOutput.h"
#include "printing/Printers.h"
#include "platform/Prompts.h"

#include <cmath>

namespace {

// Stands as the one entry of m_printers when no printer is listed, so the list is not empty once
// GetPrinters has run.
const QString NoPrintersFound = QStringLiteral("No Printers Found");

// Paper positions beyond this many twips (about 400 miles) are no place on a
// page; they are refused before anything is converted to whole twips.
constexpr double FarthestTwips = 1 << 30;

} // namespace

cPrint::cPrint(QObject* parent) : PrintEngineApi(parent)
{
    setObjectName(QStringLiteral("cPrint"));
}

// The returned list is not needed here: GetPrinters keeps it in m_printers, and tells the user
// itself when there is no printer.
void cPrint::Init()
{
    ErrorTrap trap(QStringLiteral("cPrint.Init  line No:"));
    trap.step(10, [&] { GetPrinters(); });
}

QStringList cPrint::GetPrinters()
{
    ErrorTrap trap(QStringLiteral("cPrint.GetPrinters line No:"));
    // Set before the print system is asked, so a listing that fails or is empty leaves this entry
    // and leads to the message below.
    m_printers = QStringList{NoPrintersFound};
    Printers::Listing listing;
    trap.step(20, [&] {
        listing = Printers::list();
        if (!listing.names.isEmpty())
            m_printers = listing.names;
    });
    if (m_printers.constFirst().toUpper() == NoPrintersFound.toUpper()) {
        trap.step(30, [&] {
            // No printer is listed also when the print system cannot be
            // reached or does not answer: that is said instead, with its
            // reason.
            if (!listing.unreachable.isEmpty())
                Prompts::msgBox(Printers::unreachableText(listing.unreachable), Vb::OKOnly | Vb::Exclamation);
            else
                Prompts::msgBox(QStringLiteral("No Printers Installed on this Computer!"),
                                Vb::OKOnly | Vb::Exclamation);
        });
    }
    return m_printers;
}

// Blanks are trimmed for the test only; a name that is not blank is kept exactly as given.
void cPrint::setFontName(const QString& FontName)
{
    m_fontName = FontName.trimmed().isEmpty() ? QStringLiteral("Verdana") : FontName;
}

// Only 0 is replaced here. A size of -3 is kept as "-3", and canvasFont then draws with 8 points.
void cPrint::setFontSize(int FontSize)
{
    m_fontSize = FontSize == 0 ? QStringLiteral("8") : QString::number(FontSize);
}

// There are 1440 twips to an inch. Paper 8.5 inches wide over a layout 6.8 inches wide gives 12240
// / 9792 = 1.25, so a later setCurrentX(1000) puts the text at 1250 on the paper.
void cPrint::SetProportion()
{
    ErrorTrap trap(QStringLiteral("cPrint.SetProportion line No:"));
    m_layoutWidthTwips = m_layoutWidth * 1440.0f;
    m_layoutHeightTwips = m_layoutHeight * 1440.0f;
    m_pageWidthTwips = m_pageWidth * 1440.0f;
    m_pageHeightTwips = m_pageHeight * 1440.0f;
    // Without a layout size there is nothing to divide by. The factors stay as the last good call
    // left them, or 0 if there was none.
    if (m_layoutWidthTwips == 0 || m_layoutHeightTwips == 0) {
        trap.report(30, 11, QStringLiteral("Division by zero"));
        return;
    }
    m_factorX = m_pageWidthTwips / m_layoutWidthTwips;
    m_factorY = m_pageHeightTwips / m_layoutHeightTwips;
}

// The new page takes its size from PageOutput, not from the inches set by the caller. Font,
// position and factors stay as they are.
void cPrint::ClearPage()
{
    m_page = Page(PageOutput::PageWidthTwips, PageOutput::PageHeightTwips);
}

// Made anew for each text, so a change of font touches only what is drawn afterwards. A size that
// is no number, or not above 0, becomes 8 points.
PageFont cPrint::canvasFont() const
{
    PageFont font;
    font.family = m_fontName;
    bool ok = false;
    const double size = m_fontSize.toDouble(&ok);
    font.pointSize = ok && size > 0 ? size : 8;
    return font;
}

// The position does not advance after a text: a second call without a new position draws over the
// first.
void cPrint::PrintValue(const QString& Text)
{
    ErrorTrap trap(QStringLiteral("cPrint.PrintValue line No:"));
    trap.step(10, [&] {
        // Written as a negated test so that a position that is not a number is refused too, since
        // its comparisons are false. Within the limit, the rounded value fits an int.
        if (!(std::fabs(m_currentX) <= FarthestTwips && std::fabs(m_currentY) <= FarthestTwips))
            throw RaisedError(6, QStringLiteral("Overflow: \"%1\" is placed off the page").arg(Text));
        m_page.addText(int(std::lround(m_currentX)), int(std::lround(m_currentY)), Text, canvasFont());
    });
}

void cPrint::ShowPage(bool ShowForm)
{
    ErrorTrap trap(QStringLiteral("cPrint.ShowPage line No:"));
    // Cleared first, so PagePrinted does not answer for an earlier page if printing breaks off.
    m_lastPrinted = false;
    trap.step(20, [&] { m_lastPrinted = PrintOnPrinter(); });
    // The preview does not depend on the printing: it is shown also when the page was refused or
    // declined.
    if (ShowForm)
        trap.step(30, [&] { PagePreview::show(m_page); });
}

PrinterChoice cPrint::printerChoice() const
{
    return printerChoice(Printers::list());
}

// Two lists go in: `printers.names` tells what is installed now, m_printers what GetPrinters last
// found.
PrinterChoice cPrint::printerChoice(const Printers::Listing& printers) const
{
    return PrinterChoice::resolve(printers.names, m_printers, Module1::Options.CurrentPrinter,
                                  Module1::Options.CurrentPrinterName, printers.defaultName);
}

QString cPrint::chosenPrinter() const
{
    const PrinterChoice choice = printerChoice();
    // With Missing, `choice.printer` may hold the substitute that PrintOnPrinter offers to the
    // user, so it is not given out as chosen.
    return choice.outcome == PrinterChoice::Missing ? QString() : choice.printer;
}

bool cPrint::PrintOnPrinter()
{
    ErrorTrap trap(QStringLiteral("cPrint.PrintOnPrinter line No:"));
    // Listed once, so the choice and the messages below speak of the same moment.
    const Printers::Listing printers = Printers::list();
    const PrinterChoice choice = printerChoice(printers);
    PageOutput::Target target;
    target.printerName = choice.printer;
    target.documentName = QStringLiteral("Check");
    // Comes before the test for a missing printer: with nothing listed, the chosen printer would
    // look uninstalled although only the print system is down.
    if (choice.printer.isEmpty()) {
        // No printer listed: a print system that cannot be reached or does
        // not answer lists none, whatever is installed.
        if (!printers.unreachable.isEmpty()) {
            const QString down = Printers::unreachableText(printers.unreachable);
            trap.report(10, 482, QStringLiteral("Printer error: ") + down);
            trap.step(10, [&] {
                Prompts::msgBox(down + QStringLiteral("\r\nThe check was not printed."), Vb::OKOnly | Vb::Exclamation);
            });
            return false;
        }
    }
    if (choice.outcome == PrinterChoice::Missing) {
        // The chosen printer is gone: never another one without asking.
        const QString gone = choice.missing.isEmpty()
            ? QStringLiteral("The printer chosen for checks in the preferences is no longer "
                             "installed on this computer.")
            : QStringLiteral("The printer \"%1\" chosen for checks in the preferences is not "
                             "installed on this computer.")
                  .arg(choice.missing);
        trap.report(10, 482, QStringLiteral("Printer error: ") + gone);
        if (choice.printer.isEmpty()) {
            trap.step(10, [&] {
                Prompts::msgBox(
                    gone + QStringLiteral("\r\nNo other printer is installed, so the check was not printed."),
                    Vb::OKOnly | Vb::Exclamation);
            });
            return false;
        }
        // No is both the starting value and the preselected button, so only a plain Yes sends the
        // check to another printer.
        int answer = Vb::No;
        trap.step(10, [&] {
            answer =
                Prompts::msgBox(gone + QStringLiteral("\r\nPrint the check on \"%1\" instead?").arg(choice.printer),
                                Vb::YesNo | Vb::Exclamation | Vb::DefaultButton2);
        });
        if (answer != Vb::Yes)
            return false;
    }
    if (target.printerName.isEmpty()) {
        trap.step(10, [] {
            Prompts::msgBox(QStringLiteral("No printer is installed on this computer, so the check was not printed."),
                            Vb::OKOnly | Vb::Exclamation);
        });
        return false;
    }
    const PageOutput::Result result = PageOutput::printPages({m_page}, target);
    if (!result.ok) {
        trap.report(20, 482, QStringLiteral("Printer error: ") + result.error);
        trap.step(30, [&] {
            Prompts::msgBox(QStringLiteral("The check was not printed on \"%1\": %2")
                                .arg(target.printerName, result.error),
                            Vb::OKOnly | Vb::Exclamation);
        });
        return false;
    }
    // Counts a held job as well, because the queue has accepted it.
    ++m_pagesPrinted;
    // A stopped printer keeps the check in its queue: printed, once the
    // printer is started.
    if (result.held) {
        trap.step(40, [&] {
            Prompts::msgBox(QStringLiteral("The printer \"%1\" is stopped: the check waits in its queue and prints "
                                           "when the printer is started.")
                                .arg(target.printerName),
                            Vb::OKOnly | Vb::Information);
        });
    }
    return true;
}

#include "moc_cPrint.cpp"
