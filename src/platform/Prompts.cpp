#include "platform/Prompts.h"

#include "platform/InstanceLock.h"
#include "platform/PromptBackend.h"
#include "platform/QtPromptBackend.h"

#include <QApplication>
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

} // namespace

int Prompts::msgBox(const QString& text, int style, const QString& title)
{
    return current().msgBox(text, style, titleOrDefault(title));
}

FileDialogResult Prompts::openFile(const FileDialogRequest& request)
{
    return current().openFile(request);
}

FileDialogResult Prompts::saveFile(const FileDialogRequest& request)
{
    return current().saveFile(request);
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
