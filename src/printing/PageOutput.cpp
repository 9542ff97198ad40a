#include "printing/PageOutput.h"

#include "platform/ReplacementFile.h"
#include "platform/Twips.h"
#include "pages/Page.h"
#include "pages/PageFont.h"
#include "printing/PagePainter.h"
#include "printing/PdfPageWriter.h"
#include "printing/PrintDialogResult.h"
#include "printing/PrintJob.h"
#include "printing/Printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

struct Redirect {
    QString path;
    QList<PageOutput::Record> records;
};

std::optional<Redirect> g_redirect;
bool g_realPrinters = true;

QString numberedPath(const QString& path, int number)
{
    if (number <= 1)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return info.dir().filePath(QStringLiteral("%1-%2%3").arg(info.completeBaseName()).arg(number).arg(suffix));
}

PageOutput::Result failed(const QString& error)
{
    PageOutput::Result result;
    result.error = error;
    return result;
}

// Paints every page on `printer`, which is set up apart from its page.
PageOutput::Result paintPages(QPrinter& printer, const PageOutput::PaintPage& paint, bool wholePage,
                              const std::function<bool(int)>& progress)
{
    printer.setResolution(Twips::PerInch);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    printer.setFullPage(wholePage);

    PageOutput::Result result;
    QPainter painter;
    if (!painter.begin(&printer))
        return failed(QStringLiteral("The output could not be started."));

    const double scaleX = printer.logicalDpiX() / double(Twips::PerInch);
    const double scaleY = printer.logicalDpiY() / double(Twips::PerInch);
    for (int page = 0;; ++page) {
        if (page > 0 && !printer.newPage()) {
            // Qt's PDF engine refuses a new page once a write of the file
            // failed, and says no more: a full disk, as at the job's end.
            painter.end();
            result.error = QStringLiteral("Page %1 could not be started: the output was cut short (%2).")
                               .arg(page + 1)
                               .arg(ReplacementFile::reason(ENOSPC, printer.outputFileName()));
            return result;
        }
        painter.save();
        painter.resetTransform();
        painter.scale(scaleX, scaleY);
        painter.setFont(PageOutput::pageFont(QFont().family(), 10));
        painter.setPen(Qt::black);
        const bool more = paint ? paint(painter, page) : false;
        painter.restore();
        result.pages = page + 1;
        if (progress && !progress(result.pages)) {
            printer.abort();
            painter.end();
            result.cancelled = true;
            return result;
        }
        if (!more)
            break;
    }
    if (!painter.end()) {
        result.error = QStringLiteral("The output could not be finished.");
        return result;
    }
    result.ok = true;
    return result;
}

// Writes every page with PdfPageWriter into the file `writing`.
PageOutput::Result writePages(const QString& writing, const PageOutput::MakePage& make, const QString& documentName,
                              const std::function<bool(int)>& progress)
{
    PageOutput::Result result;
    PdfPageWriter writer(writing, documentName);
    if (!writer.isOpen()) {
        result.error = QStringLiteral("The output could not be started: %1").arg(writer.error());
        return result;
    }
    for (int index = 0;; ++index) {
        Page page(PageOutput::PageWidthTwips, PageOutput::PageHeightTwips);
        const bool more = make ? make(index, page) : false;
        if (!writer.addPage(page)) {
            result.error = QStringLiteral("Page %1 could not be written: %2").arg(index + 1).arg(writer.error());
            return result;
        }
        result.pages = index + 1;
        if (progress && !progress(result.pages)) {
            result.cancelled = true;
            return result;
        }
        if (!more)
            break;
    }
    if (!writer.finish()) {
        result.error = QStringLiteral("The output could not be finished: %1").arg(writer.error());
        return result;
    }
    result.ok = true;
    return result;
}

// Whether the file at `path` ends as every whole PDF file does: a writer
// that lost bytes on the way without saying so (a full disk under Qt's PDF
// engine) leaves a file without its end.
bool endsAsAPdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16 || !file.seek(file.size() - 16))
        return false;
    return file.read(16).trimmed().endsWith("%%EOF");
}

// Writes the PDF with `write` under a name of its own beside the file and
// gives it `path` only when it is whole: a stopped or failed write leaves no
// file, and a file already at `path` is replaced at once or not at all. A
// symbolic link is written through: its target gets the file, written in
// the target's folder, and the link stays a link. Where no file of its own
// can be made beside it, nothing is written: the old file is never written
// in place.
PageOutput::Result writePdf(const QString& path, const std::function<PageOutput::Result(const QString&)>& write)
{
    ReplacementFile part(path);
    if (!part.create()) {
        PageOutput::Result result =
            failed(QStringLiteral("The file \"%1\" could not be written: %2.").arg(path, part.error()));
        result.writtenTo = path;
        return result;
    }
    PageOutput::Result result = write(part.temporaryPath());
    if (result.ok && !endsAsAPdf(part.temporaryPath())) {
        result.ok = false;
        result.error = QStringLiteral("The file \"%1\" could not be written: the output was cut short (%2).")
                           .arg(path, ReplacementFile::reason(ENOSPC, part.target()));
    }
    if (result.ok && !part.commit()) {
        result.ok = false;
        result.error = QStringLiteral("The file \"%1\" could not be written: %2.").arg(path, part.error());
    }
    if (!result.ok) {
        part.discard();
        if (result.cancelled)
            result.pages = 0;
        else if (result.error.isEmpty())
            result.error = QStringLiteral("The file \"%1\" could not be written.").arg(path);
    }
    result.writtenTo = path;
    return result;
}

// The PDF painted through Qt's PDF engine.
PageOutput::Result writePdf(const QString& path, const PageOutput::PaintPage& paint, const QString& documentName,
                            const std::function<bool(int)>& progress)
{
    return writePdf(path, [&](const QString& writing) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(writing);
        printer.setDocName(documentName);
        return paintPages(printer, paint, true, progress);
    });
}

// The job options the print system gets with a printer's pages, as Qt's
// print support gives them: the page's paper, the copies and how they are
// collated, the sides, and the print system's own options of the print
// dialog after them.
QList<PrintJob::Option> jobOptions(QPrinter& printer)
{
    QList<PrintJob::Option> options;
    options.append(PrintJob::Option{"media", printer.pageLayout().pageSize().key().toUtf8()});
    const int copies = printer.copyCount();
    if (copies > 1)
        options.append(PrintJob::Option{"copies", QByteArray::number(copies)});
    if (copies > 1 && printer.collateCopies())
        options.append(PrintJob::Option{"Collate", "True"});
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.append(PrintJob::Option{"sides", "one-sided"});
        break;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide:
        options.append(PrintJob::Option{"sides", "two-sided-long-edge"});
        break;
    case QPrinter::DuplexShortSide:
        options.append(PrintJob::Option{"sides", "two-sided-short-edge"});
        break;
    }
    const QStringList own = printer.printEngine()
        ? printer.printEngine()
              ->property(QPrintEngine::PrintEnginePropertyKey(PageOutput::PrintSystemOptionsKey))
              .toStringList()
        : QStringList();
    for (qsizetype i = 0; i + 1 < own.size(); i += 2)
        options.append(PrintJob::Option{own.at(i).toUtf8(), own.at(i + 1).toUtf8()});
    return options;
}

} // namespace

PageOutput::Result PageOutput::print(const PaintPage& paint, const Target& target)
{
    Target asked = target;
    if (asked.copies < 1)
        asked.copies = 1;

    if (!asked.pdfPath.isEmpty()) {
        Result result = writePdf(asked.pdfPath, paint, asked.documentName, asked.progress);
        if (g_redirect)
            g_redirect->records.append({asked, asked.pdfPath, result.pages});
        return result;
    }

    // One question to the print system: one that cannot be reached or does
    // not answer lists no printer at all, and is said as such.
    const Printers::Listing printers = Printers::list();
    if (!printers.unreachable.isEmpty())
        return failed(Printers::unreachableText(printers.unreachable));
    if (asked.printerName.isEmpty())
        asked.printerName = printers.defaultName;
    if (asked.printerName.isEmpty())
        return failed(QStringLiteral("No printer is installed."));
    if (!printers.names.contains(asked.printerName))
        return failed(QStringLiteral("The printer \"%1\" is not installed.").arg(asked.printerName));

    if (g_redirect) {
        const QString path = numberedPath(g_redirect->path, int(g_redirect->records.size()) + 1);
        Result result = writePdf(path, paint, asked.documentName, asked.progress);
        g_redirect->records.append({asked, path, result.pages});
        return result;
    }

    if (Printers::isFake() || !g_realPrinters) {
        qWarning("Quorvale: a document for the printer \"%s\" while real printers are not allowed; "
                 "tests call PageOutput::redirectToPdf",
                 qPrintable(asked.printerName));
        return failed(QStringLiteral("Printing is not possible here."));
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(asked.printerName);
    printer.setCopyCount(asked.copies);
    printer.setCollateCopies(asked.collate);
    printer.setDuplex(asked.duplex);
    printer.setColorMode(asked.colorMode);
    if (!asked.printerOptions.isEmpty() && printer.printEngine())
        printer.printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(PrintSystemOptionsKey),
                                           asked.printerOptions);
    printer.setDocName(asked.documentName);
    // The printer's pages go to a file of their own, painted as for the
    // printer (its page and printable area), and are handed to the print
    // system here: whether it took the job is then known.
    QTemporaryFile job(QDir(QDir::tempPath()).filePath(QStringLiteral("quorvale-job-XXXXXX.job")));
    if (!job.open()) {
        Result result = failed(QStringLiteral("The print job could not be written to the folder \"%1\".")
                                   .arg(QDir::toNativeSeparators(QDir::tempPath())));
        result.writtenTo = asked.printerName;
        return result;
    }
    job.close();
    printer.setOutputFileName(job.fileName());
    Result result = paintPages(printer, paint, false, asked.progress);
    if (!result.ok && result.pages == 0)
        result.error = QStringLiteral("The printer \"%1\" could not be started.").arg(asked.printerName);
    result.writtenTo = asked.printerName;
    if (!result.ok)
        return result;
    // Qt's PDF engine says nothing of a write that failed (a full temporary
    // folder): a job cut short never goes to the printer.
    if (!endsAsAPdf(job.fileName())) {
        result.ok = false;
        result.error = QStringLiteral("The print job could not be written: the output was cut short (%1).")
                           .arg(ReplacementFile::reason(ENOSPC, job.fileName()));
        return result;
    }
    const PrintJob::Outcome sent =
        PrintJob::submit(asked.printerName, job.fileName(), asked.documentName, jobOptions(printer));
    if (!sent.taken()) {
        result.ok = false;
        result.error = QStringLiteral("The printer \"%1\" did not take the job: %2").arg(asked.printerName, sent.error);
        return result;
    }
    result.held = sent.held;
    return result;
}

PageOutput::Result PageOutput::printPages(const MakePage& make, const Target& target)
{
    if (target.pdfPath.isEmpty()) {
        return print(
            [&make](QPainter& painter, int pageIndex) {
                Page page(PageWidthTwips, PageHeightTwips);
                const bool more = make ? make(pageIndex, page) : false;
                PagePainter::paint(painter, page);
                return more;
            },
            target);
    }
    Target asked = target;
    asked.copies = qMax(1, asked.copies);
    Result result = writePdf(asked.pdfPath, [&](const QString& writing) {
        return writePages(writing, make, asked.documentName, asked.progress);
    });
    if (g_redirect)
        g_redirect->records.append({asked, asked.pdfPath, result.pages});
    return result;
}

PageOutput::Result PageOutput::printPages(const QList<Page>& pages, const Target& target)
{
    return printPages(
        [&pages](int pageIndex, Page& page) {
            if (pageIndex < pages.size())
                page = pages.at(pageIndex);
            return pageIndex + 1 < pages.size();
        },
        target);
}

PageOutput::Target PageOutput::targetFor(const PrintDialogResult& answer)
{
    Target target;
    target.printerName = answer.printerName;
    target.copies = qMax(1, answer.copies);
    target.collate = answer.collate;
    target.duplex = answer.duplex;
    target.colorMode = answer.colorMode;
    target.printerOptions = answer.printerOptions;
    return target;
}

PageOutput::Result PageOutput::print(const PaintPage& paint)
{
    return print(paint, Target());
}

QFont PageOutput::pageFont(const QString& family, double pointSize)
{
    // One point is 20 twips, and the painter's unit is the twip.
    PageFont font;
    font.family = family;
    font.pointSize = pointSize;
    return font.toQFont();
}

void PageOutput::redirectToPdf(const QString& path)
{
    g_redirect = Redirect{path, {}};
}

void PageOutput::clearRedirect()
{
    g_redirect.reset();
}

void PageOutput::allowRealPrinters(bool allow)
{
    g_realPrinters = allow;
}

bool PageOutput::realPrintersAllowed()
{
    return g_realPrinters;
}

PageOutput::ScopedRedirect::ScopedRedirect(const QString& path)
    : m_wasRedirected(g_redirect.has_value())
    , m_path(g_redirect ? g_redirect->path : QString())
    , m_records(g_redirect ? g_redirect->records : QList<Record>())
{
    redirectToPdf(path);
}

PageOutput::ScopedRedirect::~ScopedRedirect()
{
    if (m_wasRedirected)
        g_redirect = Redirect{m_path, m_records};
    else
        g_redirect.reset();
}

PageOutput::ScopedRealPrinters::ScopedRealPrinters(bool allow) : m_previous(g_realPrinters)
{
    g_realPrinters = allow;
}

PageOutput::ScopedRealPrinters::~ScopedRealPrinters()
{
    g_realPrinters = m_previous;
}

bool PageOutput::isRedirected()
{
    return g_redirect.has_value();
}

QList<PageOutput::Record> PageOutput::records()
{
    return g_redirect ? g_redirect->records : QList<Record>{};
}
