#include "printing/QtPrintDialogBackend.h"

#include "platform/Prompts.h"
#include "printing/PageOutput.h"
#include "printing/PrintRangeDialog.h"
#include "printing/Printers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>

std::unique_ptr<QPrintDialog> QtPrintDialogBackend::buildDialog(const PrintDialogRequest& request,
                                                                QPrinter& printer, QWidget* parent)
{
    if (!request.printerName.isEmpty())
        printer.setPrinterName(request.printerName);
    printer.setCopyCount(qMax(1, request.copies));
    printer.setPrintRange(QPrinter::AllPages);

    std::unique_ptr<QPrintDialog> dialog = std::make_unique<PrintRangeDialog>(&printer, parent);
    dialog->setWindowTitle(request.title);
    dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog->setOption(QAbstractPrintDialog::PrintShowPageSize, false);
    // The range is the program's to honour: the pages asked for are the
    // pages sent.
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog->setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (request.pageCount > 0)
        dialog->setMinMax(1, request.pageCount);
    // The print system's free page list ("Pages: 1,3-5") is not offered: it
    // refuses what is typed into it here, and the range from one page to
    // another is what the program sends.
    for (const char* name : {"pagesRadioButton", "pagesLineEdit"}) {
        if (auto* control = dialog->findChild<QWidget*>(QLatin1String(name)))
            control->hide();
    }
    return dialog;
}

PrintDialogResult QtPrintDialogBackend::resultOf(QPrinter& printer)
{
    PrintDialogResult result = PrintDialogResult::chosen(printer.printerName(), printer.copyCount());
    result.collate = printer.collateCopies();
    if (printer.printRange() == QPrinter::PageRange) {
        result.fromPage = printer.fromPage();
        result.toPage = printer.toPage();
    }
    result.reverse = printer.pageOrder() == QPrinter::LastPageFirst;
    result.duplex = printer.duplex();
    result.colorMode = printer.colorMode();
    if (printer.printEngine())
        result.printerOptions = printer.printEngine()
                                    ->property(QPrintEngine::PrintEnginePropertyKey(PageOutput::PrintSystemOptionsKey))
                                    .toStringList();
    return result;
}

PrintDialogResult QtPrintDialogBackend::askPrint(const PrintDialogRequest& request)
{
    if (Prompts::nobodyToAnswer() || Printers::isFake())
        qFatal("Quorvale: the print dialog shown with nobody to answer it (platform \"%s\"); tests "
               "install a PrintDialogBackend: \"%s\"",
               qPrintable(QGuiApplication::platformName()), qPrintable(request.title));

    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    // The dialog lists the printers through Qt's print support, which waits
    // minutes on a print system that takes the connection and never answers:
    // it is asked first, within its bound.
    QString why;
    if (!Printers::reachable(&why))
        return PrintDialogResult::notShown(Printers::unreachableText(why));
    QPrinter printer(QPrinter::HighResolution);
    auto dialog = buildDialog(request, printer, parent);
    if (dialog->exec() != QDialog::Accepted)
        return PrintDialogResult::cancel();
    return resultOf(printer);
}
