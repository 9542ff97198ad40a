/*
 * Hands paths, links and programs to the desktop or the system, and ends the process. Blank input
 * is turned away before either kind of launch: urlFor() gives an invalid address for it, which
 * openWithDesktop() reports as false.
 */
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <cstdlib>

QUrl Shell::urlFor(const QString& pathOrUrl)
{
    const QString text = pathOrUrl.trimmed();
    if (text.isEmpty())
        return {};
    // The disk is asked first, so an existing file whose name looks like a web address opens as
    // the file.
    const QFileInfo info(text);
    if (info.exists())
        return QUrl::fromLocalFile(info.absoluteFilePath());
    return QUrl::fromUserInput(text);
}

bool Shell::openWithDesktop(const QString& pathOrUrl)
{
    const QUrl url = urlFor(pathOrUrl);
    return url.isValid() && QDesktopServices::openUrl(url);
}

bool Shell::startProgram(const QString& program, const QStringList& args, const QString& workingDir)
{
    if (program.trimmed().isEmpty())
        return false;
    return QProcess::startDetached(program, args, workingDir);
}

void Shell::endProgramNow(int exitCode)
{
    // _Exit need not write out buffered streams, so they are flushed first.
    std::fflush(nullptr);
    std::_Exit(exitCode);
}
