/*
 * Fills a bare dialog with a label and a Close button and returns the layout, so that what a
 * caller adds lands below them. The dialog owns what is made here, so the returned layout must not
 * be used after the dialog is gone.
 */
#include "support/FakeBody.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace FakeBody {

QVBoxLayout* buildBody(QDialog& dialog, const QString& designName, const QString& caption)
{
    dialog.setObjectName(designName);
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QLabel(QString::fromLatin1(NotAvailableText), &dialog);
    text->setObjectName(QStringLiteral("lblNotAvailable"));
    layout->addWidget(text);

    auto* buttons = new QDialogButtonBox(&dialog);
    // The reject role turns a click into the box's rejected signal, which the connection below
    // passes to the dialog.
    QPushButton* close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("cmdClose"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return layout;
}

} // namespace FakeBody
