/*
 * Settles a close event from one Yes/No/Cancel answer. Success of the save is judged by the dialog
 * being hidden afterwards, so `save` must hide it when it succeeds and must not delete it.
 */
#include "transactions/CloseQuestion.h"

#include "core/MessageCatalogue.h"
#include "platform/Prompts.h"

#include <QCloseEvent>
#include <QWidget>

bool CloseQuestion::ask(QWidget& dialog, QCloseEvent* event, const std::function<void()>& save)
{
    const int answer = Prompts::msgBox(Module1::LoadRES(101), Vb::YesNoCancel | Vb::Exclamation);
    if (answer == Vb::Yes) {
        save();
        if (dialog.isVisible())
            event->ignore(); // the save did not succeed: the dialog stays
        else
            event->accept();
        return false;
    }
    if (answer == Vb::No)
        return true;
    event->ignore();
    return false;
}
