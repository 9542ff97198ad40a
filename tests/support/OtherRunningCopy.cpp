/*
 * Runs the test executable a second time as the whole program and keeps the two processes in step
 * over pipes. In the parent, start() passes the folder in an environment variable and waits for
 * the word "running". In the child, isThisProcess() sees that variable, and run() starts the
 * program, prints the word and blocks on its input. stop() closes that input, which ends the read
 * and with it the child.
 */
#include "support/OtherRunningCopy.h"

#include "core/AppReferences.h"
#include "core/SharedConnection.h"
#include "platform/AppFolder.h"
#include "support/ProgramRun.h"
#include "support/ScriptedPrompts.h"
#include "workspace/Startup.h"
#include "workspace/mdiMain.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>

#include <iostream>
#include <string>

namespace {

const char* const kFolderVariable = "QUORVALE_OTHER_COPY_FOLDER";

} // namespace

OtherRunningCopy::OtherRunningCopy(const QString& folder) : m_folder(folder) {}

OtherRunningCopy::~OtherRunningCopy()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool OtherRunningCopy::start()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kFolderVariable), m_folder);
    m_process.setProcessEnvironment(env);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), {});
    if (!m_process.waitForStarted(20000))
        return false;
    // Output can come in pieces, so it is gathered in m_said. Each wait allows another 30 s, and
    // the loop also ends when the child does.
    while (!m_said.contains("running") && m_process.waitForReadyRead(30000))
        m_said += m_process.readAllStandardOutput();
    return m_said.contains("running") && isRunning();
}

bool OtherRunningCopy::stop()
{
    m_process.closeWriteChannel();
    return m_process.waitForFinished(20000) && m_process.exitStatus() == QProcess::NormalExit
        && m_process.exitCode() == 0;
}

bool OtherRunningCopy::writePreferences(const QString& folder, const QString& databasePath)
{
    QFile f(folder + QStringLiteral("/Preference.ini"));
    return f.open(QIODevice::WriteOnly)
        && f.write(QStringLiteral("[Preference]\r\nDatabasePath=%1\r\n").arg(databasePath).toUtf8()) > 0;
}

bool OtherRunningCopy::isThisProcess()
{
    return !qEnvironmentVariable(kFolderVariable).isEmpty();
}

int OtherRunningCopy::run()
{
    AppFolder::setOverride(qEnvironmentVariable(kFolderVariable));
    ProgramRun program;
    ScriptedPrompts prompts;
    Module1::Main();
    // Leaving before the word is printed makes start() return false in the parent.
    if (!Module1::MainWindow || !Module1::MainWindow->isVisible() || !Module1::DbConnection
        || !Module1::DbConnection->isOpen())
        return 2;
    // std::endl flushes; left in the pipe's buffer, the word would not reach the parent while this
    // process waits for input.
    std::cout << "running" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
