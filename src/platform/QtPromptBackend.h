#pragma once

#include "platform/PromptBackend.h"

#include <memory>

class QFileDialog;
class QMessageBox;
class QWidget;

// The production backend: Qt's message box, input dialog, file and font
// dialogs, the desktop services and the process end. When nobody can answer
// (Prompts::nobodyToAnswer) it does not block: it stops the process with a
// message naming the prompt.
class QtPromptBackend : public PromptBackend {
public:
    int msgBox(const QString& text, int style, const QString& title) override;
    FileDialogResult openFile(const FileDialogRequest& request) override;
    FileDialogResult saveFile(const FileDialogRequest& request) override;
    std::optional<FontChoice> chooseFont(const std::optional<FontChoice>& preset,
                                         const QString& title) override;
    bool openWithDesktop(const QString& pathOrUrl) override;
    bool startProgram(const QString& program, const QStringList& args) override;
    void endProgramNow(int exitCode) override;

    // The configured boxes, before they are shown (kept apart so that the
    // buttons, default, Esc answer and filters can be checked).
    static std::unique_ptr<QMessageBox> buildMessageBox(const QString& text, int style,
                                                        const QString& title, QWidget* parent = nullptr);
    static int resultOf(const QMessageBox& box, int style);
    static std::unique_ptr<QFileDialog> buildFileDialog(const FileDialogRequest& request, bool save,
                                                        QWidget* parent = nullptr);

private:
    static QWidget* parentWindow();
    static void refuseToBlock(const char* what, const QString& text);
    FileDialogResult runFileDialog(const FileDialogRequest& request, bool save);
};
