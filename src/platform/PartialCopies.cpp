#include "platform/PartialCopies.h"

#include "platform/ReplacementFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <limits>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace PartialCopies {

namespace {

const QRegularExpression& pattern()
{
    // The target's name, an optional process id, eight hex digits, and the
    // companions SQLite makes beside a file it writes.
    static const QRegularExpression re(
        QStringLiteral("^.+\\.(?:([0-9]{1,10})-)?[0-9a-f]{8}\\.partial(?:-journal|-wal|-shm)?$"));
    return re;
}

bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max())
        return false;
    if (pid == QCoreApplication::applicationPid())
        return false; // this process copies nothing while it sweeps
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Removes the partial files in `folder` that this user's copies of the
// program left when they were killed: each names a process that no longer
// runs. Files of a copy that runs, this one's, files of other users and
// names without a process id are left alone.
void removeLeftoversOfEndedCopies(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.partial*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = pattern().match(name);
        if (!match.hasMatch() || match.captured(1).isEmpty())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (pid == QCoreApplication::applicationPid() || processRuns(pid))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
}

bool taken(const QString& name)
{
    const QFileInfo info(name);
    if (info.exists() || info.isSymLink())
        return true;
    for (const char* companion : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(name + QLatin1String(companion)))
            return true;
    return false;
}

} // namespace

QString nameBeside(const QString& target)
{
    // What killed copies left in this folder goes when the next one is
    // written there (beside a saved file, behind a link, where no start
    // sweeps).
    removeLeftoversOfEndedCopies(QFileInfo(target).absolutePath());
    const qint64 pid = QCoreApplication::applicationPid();
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Joined, not formatted: the target's own name may hold a "%". The
        // target's name is cut short where the whole would not fit the
        // folder, with room for SQLite's "-journal" after it.
        const QString suffix = u'.' + QString::number(pid) + u'-'
            + QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))
            + QStringLiteral(".partial");
        const QString name = ReplacementFile::temporaryName(target, QString(), suffix, int(qstrlen("-journal")));
        if (!taken(name))
            return name;
    }
    return {};
}

bool isPartialName(const QString& fileName)
{
    return pattern().match(fileName).hasMatch();
}

QStringList removeStale(const QString& folder)
{
    QStringList removed;
    if (folder.trimmed().isEmpty())
        return removed;
    const QDir dir(folder);
    if (!dir.exists())
        return removed;
    const QStringList names = dir.entryList({QStringLiteral("*.partial*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = pattern().match(name);
        if (!match.hasMatch())
            continue;
        const QString pid = match.captured(1);
        if (!pid.isEmpty() && processRuns(pid.toLongLong()))
            continue;
        if (QFile::remove(dir.filePath(name)))
            removed.append(name);
    }
    return removed;
}

} // namespace PartialCopies
