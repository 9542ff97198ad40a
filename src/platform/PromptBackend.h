#pragma once

#include "platform/FileDialogRequest.h"
#include "platform/FileDialogResult.h"
#include "platform/FontChoice.h"

#include <QString>
#include <QStringList>
#include <optional>

// Everything that waits for the user or leaves the program, behind one
// interface: the program talks to Prompts, Prompts to the installed backend.
// Production uses QtPromptBackend; tests install a scripted one.
class PromptBackend {
public:
    virtual ~PromptBackend() = default;

    // `title` is never empty here: Prompts has already put in the application title.
    virtual int msgBox(const QString& text, int style, const QString& title) = 0;
    virtual FileDialogResult openFile(const FileDialogRequest& request) = 0;
    virtual FileDialogResult saveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<FontChoice> chooseFont(const std::optional<FontChoice>& preset,
                                                 const QString& title) = 0;
    virtual bool openWithDesktop(const QString& pathOrUrl) = 0;
    virtual bool startProgram(const QString& program, const QStringList& args) = 0;
    // Must not return: it ends the process or throws (ProgramEnded in tests).
    virtual void endProgramNow(int exitCode) = 0;
};
