/*
 * Runs the program "true" to its end and returns the id it had.
 */
#include "support/EndedProcess.h"

#include <QProcess>

qint64 endedProcessId()
{
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ended.waitForStarted();
    // Read before the wait for the end, since QProcess gives 0 once the child has finished.
    const qint64 pid = ended.processId();
    ended.waitForFinished();
    return pid;
}
