/*
 * Turns a lock file's newline-separated text into a holder and back. ofThisRun() composes the text
 * that write() stores; read() picks it apart by line position, then fills a missing user or time
 * from the file's metadata. Descriptors stay open and remain the caller's.
 */
#include "platform/LockHolderText.h"

#include "platform/Clock.h"
#include "platform/UserName.h"

#include <QFile>
#include <QList>
#include <QSysInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

InstanceLock::Holder LockHolderText::read(int fd, const QString& lockPath)
{
    InstanceLock::Holder holder;
    holder.lockFile = lockPath;
    QByteArray text;
    if (fd >= 0) {
        char buffer[1024];
        // pread leaves the descriptor's offset alone; text beyond 1024 bytes is not seen.
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, 0);
        if (got > 0)
            text = QByteArray(buffer, int(got));
    }
    // A three-line text ending in a newline splits into four parts, the last empty, so its user
    // comes from the fallback below.
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() > 0)
        holder.pid = lines.at(0).trimmed().toLongLong();
    if (lines.size() > 2)
        holder.host = QString::fromUtf8(lines.at(2).trimmed());
    if (lines.size() > 3)
        holder.user = QString::fromUtf8(lines.at(3).trimmed());
    if (lines.size() > 4)
        holder.since = QDateTime::fromString(QString::fromUtf8(lines.at(4).trimmed()), Qt::ISODate).toLocalTime();
    struct stat st;
    const bool known = fd >= 0 ? ::fstat(fd, &st) == 0 : ::stat(QFile::encodeName(lockPath).constData(), &st) == 0;
    if (known && holder.user.isEmpty())
        holder.user = UserName::of(st.st_uid);
    if (known && !holder.since.isValid())
        holder.since = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);
    return holder;
}

QByteArray LockHolderText::ofThisRun()
{
    QString user = UserName::of(::geteuid());
    return QByteArray::number(qint64(::getpid())) + "\nQuorvale\n" + QSysInfo::machineHostName().toUtf8() + '\n'
           + user.toUtf8() + '\n' + Clock::now().toUTC().toString(Qt::ISODate).toUtf8() + '\n';
}

bool LockHolderText::write(int fd, const QByteArray& text)
{
    // Emptied first, so a shorter text leaves no tail of the old one.
    if (::ftruncate(fd, 0) != 0)
        return false;
    qint64 done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.constData() + done, size_t(text.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A short write resumes at `done`; zero counts as failure, or the loop could spin forever.
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}
