#include "platform/Prompts.h"

#include "platform/InstanceLock.h"
#include "platform/PromptBackend.h"
#include "platform/QtPromptBackend.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

namespace {

PromptBackend* g_backend = nullptr;

PromptBackend& current()
{
    if (g_backend)
        return *g_backend;
    static QtPromptBackend production;
    return production;
}

QString titleOrDefault(const QString& title)
{
    return title.isEmpty() ? Prompts::applicationTitle() : title;
}

// Whether the file chosen may be written: a file no one may write (0444) is
// write-protected, also for the administrator, who could write it all the
// same; so is one in a folder that cannot be written.
bool writableTarget(const QString& path)
{
    const QFileInfo info(path);
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (info.exists())
        return info.isWritable() && (info.permissions() & anyWrite) && QFileInfo(info.absolutePath()).isWritable();
    return QFileInfo(info.absolutePath()).isWritable();
}

// A file dialog's answer, checked before it is taken: a write-protected file
// is refused (once, and the dialog comes again) before anything else is
// asked of it, and only then is a file to be replaced asked about.
FileDialogResult chooseFile(const FileDialogRequest& request, bool save)
{
    const QString title = !request.title.isEmpty() ? request.title
        : save                                     ? QStringLiteral("Save As")
                                                   : QStringLiteral("Open");
    FileDialogRequest asked = request;
    for (;;) {
        const FileDialogResult result = save ? current().saveFile(asked) : current().openFile(asked);
        if (result.cancelled)
            return result;
        const QString& chosen = result.fileName;
        asked.fileName = chosen;
        if (request.noReadOnlyReturn && !writableTarget(chosen)) {
            Prompts::msgBox(chosen
                                + QStringLiteral("\nThe file is read-only or its folder is write-protected.\n"
                                                 "Choose another file."),
                            Vb::OKOnly | Vb::Exclamation, title);
            continue;
        }
        if (save && request.overwritePrompt && QFileInfo::exists(chosen)
            && Prompts::msgBox(
                   QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(chosen).fileName()),
                   Vb::YesNo | Vb::Exclamation | Vb::DefaultButton2, title)
                != Vb::Yes)
            continue;
        return result;
    }
}

} // namespace

int Prompts::msgBox(const QString& text, int style, const QString& title)
{
    return current().msgBox(text, style, titleOrDefault(title));
}

FileDialogResult Prompts::openFile(const FileDialogRequest& request)
{
    return chooseFile(request, false);
}

FileDialogResult Prompts::saveFile(const FileDialogRequest& request)
{
    return chooseFile(request, true);
}

std::optional<FontChoice> Prompts::chooseFont(const std::optional<FontChoice>& preset, const QString& title)
{
    return current().chooseFont(preset, titleOrDefault(title));
}

bool Prompts::openWithDesktop(const QString& pathOrUrl)
{
    return current().openWithDesktop(pathOrUrl);
}

bool Prompts::startProgram(const QString& program, const QStringList& args)
{
    return current().startProgram(program, args);
}

void Prompts::endProgramNow(int exitCode)
{
    // Ending at once skips every destructor: this run's locks are given up
    // here, so that the next copy (another user's too) finds none.
    InstanceLock::releaseAll();
    current().endProgramNow(exitCode);
    // A backend must not come back; if one does, the program still ends.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

PromptBackend* Prompts::setBackend(PromptBackend* backend)
{
    PromptBackend* previous = g_backend;
    g_backend = backend;
    return previous;
}

PromptBackend* Prompts::backend()
{
    return &current();
}

bool Prompts::nobodyToAnswer()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}
