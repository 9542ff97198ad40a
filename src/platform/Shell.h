#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The real desktop and process operations behind Prompts. Windows do not
// call these directly: they go through Prompts::openWithDesktop,
// Prompts::startProgram and Prompts::endProgramNow, which a test can answer.
class Shell {
public:
    // The address a path or link text is opened as: an existing file or
    // folder as a local file, anything else read as a web address.
    static QUrl urlFor(const QString& pathOrUrl);

    static bool openWithDesktop(const QString& pathOrUrl);
    static bool startProgram(const QString& program, const QStringList& args,
                             const QString& workingDir = {});

    // Flushes standard output and error and leaves the process at once,
    // without running exit handlers, destructors or window events.
    [[noreturn]] static void endProgramNow(int exitCode);
};
