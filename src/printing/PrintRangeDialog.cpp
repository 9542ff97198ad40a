/*
 * Checks the page range before Qt's dialog may close. The override reads Qt's own controls and
 * calls the base accept() only when the range gives no problem.
 */
#include "printing/PrintRangeDialog.h"

#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "printing/PrintDialog.h"

#include <QRadioButton>
#include <QSpinBox>

PrintRangeDialog::PrintRangeDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {}

void PrintRangeDialog::accept()
{
    // Object names inside Qt's dialog; if one is not found, the check is skipped and OK works as
    // in Qt.
    const auto* range = findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* from = findChild<QSpinBox*>(QStringLiteral("from"));
    auto* to = findChild<QSpinBox*>(QStringLiteral("to"));
    if (range && from && to && range->isChecked()) {
        const QString problem = PrintDialog::rangeProblem(from->value(), to->value());
        if (!problem.isEmpty()) {
            Prompts::msgBox(problem, Vb::OKOnly | Vb::Exclamation);
            from->setFocus();
            from->selectAll();
            return;
        }
    }
    QPrintDialog::accept();
}
