#include "printing/QtPrintDialogBackend.h"

#include "platform/Prompts.h"
#include "printing/Printers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>

std::unique_ptr<QPrintDialog> QtPrintDialogBackend::buildDialog(const PrintDialogRequest& request,
                                                                QPrinter& printer, QWidget* parent)
{
    if (!request.printerName.isEmpty())
        printer.setPrinterName(request.printerName);
    printer.setCopyCount(qMax(1, request.copies));
    printer.setPrintRange(QPrinter::AllPages);

    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    dialog->setWindowTitle(request.title);
    dialog->setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog;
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
    QPrinter printer(QPrinter::HighResolution);
    auto dialog = buildDialog(request, printer, parent);
    if (dialog->exec() != QDialog::Accepted)
        return PrintDialogResult::cancel();
    return PrintDialogResult::chosen(printer.printerName(), printer.copyCount());
}
