#pragma once

#include "platform/FileDialogRequest.h"
#include "platform/FileDialogResult.h"
#include "platform/FontChoice.h"
#include "platform/MsgBoxStyle.h"

#include <QString>
#include <QStringList>
#include <optional>

class PromptBackend;

// The one door to everything that waits for the user or leaves the
// program: message boxes, input boxes, file and font dialogs, opening a
// document with the desktop, starting another program, ending at once.
// Windows call these static functions; the installed PromptBackend answers
// them (Qt's dialogs in production, a script in tests).
class Prompts {
public:
    // The title every box carries when it is given none.
    static QString applicationTitle() { return QStringLiteral("Quorvale"); }

    // Message box. `style` is a sum of Vb::MsgBoxStyle values; the result is
    // a Vb::MsgBoxResult. An empty title means applicationTitle().
    static int msgBox(const QString& text, int style = Vb::OKOnly, const QString& title = {});

    // File dialogs. A cancel is FileDialogResult::cancelled (callers that
    // keep the error-driven flow map it to CancelErrorNumber, 32755). The
    // file chosen is checked here, whoever answered the dialog: with
    // noReadOnlyReturn a write-protected file is refused first (said once,
    // and the dialog comes again), and only then, with overwritePrompt, is a
    // file that exists asked about ("... already exists. Do you want to
    // replace it?"; No shows the dialog again).
    static FileDialogResult openFile(const FileDialogRequest& request);
    static FileDialogResult saveFile(const FileDialogRequest& request);

    // Font dialog, preset with `preset` when given; nullopt when cancelled.
    static std::optional<FontChoice> chooseFont(const std::optional<FontChoice>& preset = {},
                                                const QString& title = {});

    // Opens a document, folder or web address with the program the desktop
    // associates with it. A path that exists is opened as a file; other text
    // is read as an address ("www.example.com" becomes http://...).
    static bool openWithDesktop(const QString& pathOrUrl);

    // Starts another program, detached; false when it could not be started.
    static bool startProgram(const QString& program, const QStringList& args = {});

    // Ends the program at once: no window handler runs afterwards and
    // nothing more is saved; the run's instance locks are given up first.
    // Under a test backend this throws ProgramEnded.
    [[noreturn]] static void endProgramNow(int exitCode = 0);

    // Installs `backend` (not owned) and returns the one it replaces;
    // nullptr puts back the production backend.
    static PromptBackend* setBackend(PromptBackend* backend);
    static PromptBackend* backend();

    // True when no user can answer a prompt: no QApplication, or a platform
    // with no screen (offscreen, minimal). The production backend refuses to
    // block then and stops the process with a message naming the prompt, so
    // a test that forgot to script a prompt fails instead of hanging.
    static bool nobodyToAnswer();
};
