/*
 * Shows a modal dialog either by blocking or by handing it to an installed handler, and returns
 * its result code. One process-wide slot decides which: setHandler() swaps its content, and exec()
 * copies it at the start of each call.
 */
#include "platform/ModalRunner.h"

#include "platform/Prompts.h"
#include "platform/ScreenFit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPointer>

namespace {

ModalRunner::Handler& handlerSlot()
{
    static ModalRunner::Handler handler;
    return handler;
}

QString describe(const QDialog& dlg)
{
    // The object name is added only when it says more than the class name.
    QString name = QString::fromLatin1(dlg.metaObject()->className());
    if (!dlg.objectName().isEmpty() && dlg.objectName() != name)
        name += QStringLiteral(" \"%1\"").arg(dlg.objectName());
    if (!dlg.windowTitle().isEmpty())
        name += QStringLiteral(" titled \"%1\"").arg(dlg.windowTitle());
    return name;
}

} // namespace

int ModalRunner::exec(QDialog& dlg)
{
    // Copy: the handler may install another one while it runs.
    const Handler handler = handlerSlot();
    // Whoever answers it, the dialog fits the screen it opens on.
    ScreenFit::fit(&dlg);
    if (!handler) {
        if (Prompts::nobodyToAnswer())
            qFatal("Quorvale: modal dialog %s shown with nobody to answer it (platform \"%s\"); "
                   "tests answer it through ModalRunner or ScriptedPrompts::expectDialog",
                   qPrintable(describe(dlg)), qPrintable(QGuiApplication::platformName()));
        return dlg.exec();
    }

    // The dialog may delete itself when it closes; keep its result apart.
    QPointer<QDialog> guard(&dlg);
    // If the dialog is destroyed inside the handler, this holds what finished() last reported, or
    // Rejected if it never fired.
    int result = QDialog::Rejected;
    const QMetaObject::Connection finished =
        QObject::connect(&dlg, &QDialog::finished, [&result](int r) { result = r; });

    // show() does not reset the result as QDialog::exec() does, so a dialog shown before could
    // still carry an old Accepted.
    dlg.setResult(QDialog::Rejected);
    dlg.show();
    handler(dlg);

    if (guard) {
        if (dlg.isVisible())
            dlg.reject();
        result = dlg.result();
        // The lambda writes to a local of this call, so it must not stay connected to a dialog
        // that outlives it.
        QObject::disconnect(finished);
    }
    return result;
}

ModalRunner::Handler ModalRunner::setHandler(Handler handler)
{
    Handler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

bool ModalRunner::hasHandler()
{
    return bool(handlerSlot());
}
