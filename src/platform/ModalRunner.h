#pragma once

#include <functional>

class QDialog;

// Every modal dialog of the program is shown through ModalRunner::exec
// instead of QDialog::exec, so that a test can answer it.
//
// Production (no handler installed): dlg.exec().
// Either way the dialog is first fitted to its screen (ScreenFit).
// Under a handler: the dialog is shown without blocking, the handler gets it
// and drives it (fills fields, clicks buttons, calls accept() or reject()),
// and exec() returns the dialog's result. A dialog the handler leaves open
// is rejected. Code after exec() in the opener then runs as it would after
// the user closed the dialog.
//
// With no handler and nobody to answer (Prompts::nobodyToAnswer), exec()
// does not block: it stops the process with a message naming the dialog.
class ModalRunner {
public:
    using Handler = std::function<void(QDialog&)>;

    static int exec(QDialog& dlg);

    // Installs `handler` and returns the one it replaces; an empty handler
    // puts back the production behaviour.
    static Handler setHandler(Handler handler);
    static bool hasHandler();

    // Installs a handler for its lifetime.
    class ScopedHandler {
    public:
        explicit ScopedHandler(Handler handler) : m_previous(setHandler(std::move(handler))) {}
        ~ScopedHandler() { setHandler(std::move(m_previous)); }
        ScopedHandler(const ScopedHandler&) = delete;
        ScopedHandler& operator=(const ScopedHandler&) = delete;

    private:
        Handler m_previous;
    };
};
