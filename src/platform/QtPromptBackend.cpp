/*
 * Answers the program's prompts with Qt's modal dialogs and passes opening, starting and ending on
 * to Shell. Each dialog takes the same path: stop the process if nobody can answer, build the
 * dialog over the active window, run it, then turn Qt's answer into the program's own result type.
 * Building a message or file dialog is kept apart from running it, so the build functions return
 * it unshown. No state is held between calls.
 */
#include "platform/QtPromptBackend.h"

#include "platform/Prompts.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Must stay the mirror of resultFor: a button added here but unknown there reads back as 0, and
// resultOf then answers as if nothing had been clicked.
QMessageBox::StandardButton standardButtonFor(int result)
{
    switch (result) {
    case Vb::OK: return QMessageBox::Ok;
    case Vb::Cancel: return QMessageBox::Cancel;
    case Vb::Abort: return QMessageBox::Abort;
    case Vb::Retry: return QMessageBox::Retry;
    case Vb::Ignore: return QMessageBox::Ignore;
    case Vb::Yes: return QMessageBox::Yes;
    case Vb::No: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

int resultFor(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return Vb::OK;
    case QMessageBox::Cancel: return Vb::Cancel;
    case QMessageBox::Abort: return Vb::Abort;
    case QMessageBox::Retry: return Vb::Retry;
    case QMessageBox::Ignore: return Vb::Ignore;
    case QMessageBox::Yes: return Vb::Yes;
    case QMessageBox::No: return Vb::No;
    default: return 0;
    }
}

QMessageBox::Icon iconFor(int style)
{
    switch (Vb::icon(style)) {
    case Vb::Critical: return QMessageBox::Critical;
    case Vb::Question: return QMessageBox::Question;
    case Vb::Exclamation: return QMessageBox::Warning;
    case Vb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Texts are joined with CR LF by the program; a box shows plain lines.
QString displayText(QString text)
{
    // CR LF goes first: with the single CR replaced before it, "a\r\nb" would become "a\n\nb" and
    // show an empty line.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

std::unique_ptr<QMessageBox> QtPromptBackend::buildMessageBox(const QString& text, int style,
                                                              const QString& title, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(title);
    // Plain text always: messages carry "<" and ">" (error sources) that
    // must not be read as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(displayText(text));
    box->setIcon(iconFor(style));

    const QList<int> buttons = Vb::buttonsOf(style);
    for (int result : buttons)
        box->addButton(standardButtonFor(result));
    // The index counts from 0 within `buttons`: a Yes/No box with DefaultButton2 gets index 1, so
    // Enter answers No. Qt ignores a default or escape button that is not in the box yet, so both
    // are set after the buttons are added.
    box->setDefaultButton(standardButtonFor(buttons.at(Vb::defaultButtonIndex(style))));
    if (const int escape = Vb::escapeResult(style))
        box->setEscapeButton(standardButtonFor(escape));
    return box;
}

// The clicked button decides. With none clicked, or one that has no Vb number, the style's escape
// result stands in, and where that is 0, its safe answer.
int QtPromptBackend::resultOf(const QMessageBox& box, int style)
{
    if (QAbstractButton* clicked = box.clickedButton()) {
        if (const int result = resultFor(box.standardButton(clicked)))
            return result;
    }
    const int escape = Vb::escapeResult(style);
    return escape ? escape : Vb::safeAnswer(style);
}

std::unique_ptr<QFileDialog> QtPromptBackend::buildFileDialog(const FileDialogRequest& request, bool save,
                                                              QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setWindowTitle(!request.title.isEmpty() ? request.title
                                                    : save ? QStringLiteral("Save As")
                                                           : QStringLiteral("Open"));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // fileMustExist counts for opening alone; a save has to accept a name that does not exist yet.
    dialog->setFileMode(!save && request.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setNameFilters(request.qtNameFilters());
    // A file to be replaced is asked about by Prompts, after it is checked
    // for write protection: never by the dialog before that.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.defaultExt.isEmpty())
        dialog->setDefaultSuffix(request.defaultExt);
    if (!request.initDir.isEmpty())
        dialog->setDirectory(request.initDir);
    // Comes after setDirectory because a full path here moves the dialog to its own folder. When
    // Prompts asks again it passes the path just chosen, so the dialog reopens there and not in
    // initDir.
    if (!request.fileName.isEmpty())
        dialog->selectFile(request.fileName);
    return dialog;
}

// A modal dialog comes first, so that a prompt raised from inside it appears above it. Null when
// the program has no active window; the prompt then has no parent.
QWidget* QtPromptBackend::parentWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

// qFatal ends the process, so callers need no return after this call.
void QtPromptBackend::refuseToBlock(const char* what, const QString& text)
{
    qFatal("Quorvale: %s shown with nobody to answer it (platform \"%s\"); tests script it with "
           "ScriptedPrompts: \"%s\"",
           what, qPrintable(QGuiApplication::platformName()), qPrintable(text));
}

int QtPromptBackend::msgBox(const QString& text, int style, const QString& title)
{
    // Asked before any widget is made: without a QApplication, building the box would itself
    // abort, with a message that does not name the prompt.
    if (Prompts::nobodyToAnswer())
        refuseToBlock("a message box", text);
    auto box = buildMessageBox(text, style, title, parentWindow());
    box->exec();
    // exec's own return value is not used; the answer is read from the box, which must still exist
    // here.
    return resultOf(*box, style);
}

FileDialogResult QtPromptBackend::runFileDialog(const FileDialogRequest& request, bool save)
{
    if (Prompts::nobodyToAnswer())
        refuseToBlock(save ? "a save file dialog" : "an open file dialog", request.title);
    auto dialog = buildFileDialog(request, save, parentWindow());
    if (dialog->exec() != QDialog::Accepted)
        return FileDialogResult::cancel();
    const QStringList files = dialog->selectedFiles();
    // An accepted dialog without a file counts as a cancel, so first() is never called on an empty
    // list.
    if (files.isEmpty())
        return FileDialogResult::cancel();
    return FileDialogResult::chosen(files.first());
}

FileDialogResult QtPromptBackend::openFile(const FileDialogRequest& request)
{
    return runFileDialog(request, false);
}

FileDialogResult QtPromptBackend::saveFile(const FileDialogRequest& request)
{
    return runFileDialog(request, true);
}

std::optional<FontChoice> QtPromptBackend::chooseFont(const std::optional<FontChoice>& preset,
                                                      const QString& title)
{
    if (Prompts::nobodyToAnswer())
        refuseToBlock("a font dialog", title);
    // Without a preset the dialog starts from the application's font.
    QFontDialog dialog(preset ? preset->toQFont() : QApplication::font(), parentWindow());
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice::fromQFont(dialog.selectedFont());
}

bool QtPromptBackend::openWithDesktop(const QString& pathOrUrl)
{
    return Shell::openWithDesktop(pathOrUrl);
}

bool QtPromptBackend::startProgram(const QString& program, const QStringList& args)
{
    return Shell::startProgram(program, args);
}

// Reached through Prompts::endProgramNow, which gives up the instance locks first; a direct call
// would leave out that step.
void QtPromptBackend::endProgramNow(int exitCode)
{
    Shell::endProgramNow(exitCode);
}
