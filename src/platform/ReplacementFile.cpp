/*
 * Writes new contents under a temporary name in the target's folder and renames it into place, so
 * that the target's name leads to the old file or the finished new one. The order is create(),
 * write() as often as needed, then commit(). A failure in any of them keeps its reason and drops
 * the temporary file, as the destructor does when nothing was committed. Symbolic links are
 * followed first, so the file they lead to is replaced and the link stays. A process-wide fault
 * set by ScopedFault makes creating or writing fail on demand.
 */
#include "platform/ReplacementFile.h"

#include "platform/FileAccess.h"
#include "platform/PartialCopies.h"
#include "platform/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ReplacementFile::Fault g_fault;
qint64 g_written = 0; // bytes written since the fault started

QString folderOf(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absolutePath());
}

// The longest file name the folder of `path` takes, in bytes.
qsizetype nameMax(const QString& path)
{
    // pathconf() gives -1 when the folder cannot be asked or names no limit; NAME_MAX then serves.
    const long most = ::pathconf(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), _PC_NAME_MAX);
    return most > 0 ? qsizetype(most) : qsizetype(NAME_MAX);
}

// The longest start of `name` whose bytes fit `budget`, cut between
// characters (a pair of surrogates is one character).
QString fitted(const QString& name, qsizetype budget)
{
    if (QFile::encodeName(name).size() <= budget)
        return name;
    // Counts encoded bytes, not characters: with a budget of 5 and é taking two bytes, "ééé" is
    // cut to "éé", since a third would reach 6.
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < name.size()) {
        const qsizetype width = name.at(end).isHighSurrogate() && end + 1 < name.size() ? 2 : 1;
        const qsizetype bytes = QFile::encodeName(name.mid(end, width)).size();
        if (used + bytes > budget)
            break;
        used += bytes;
        end += width;
    }
    return name.left(end);
}

} // namespace

ReplacementFile::ReplacementFile(const QString& path) : m_target(finalTarget(path)) {}

ReplacementFile::~ReplacementFile()
{
    discard();
}

QString ReplacementFile::finalTarget(const QString& path)
{
    QString file = path;
    // The limit ends a loop of links. The path returned is then still a link, which create()
    // refuses. A link to a missing file gives that file's name.
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray name = QFile::encodeName(file);
        struct stat st {};
        if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        QByteArray link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(name.constData(), link.data(), size_t(link.size()));
        // A link that fills the buffer may have been cut short, so it is not followed.
        if (length <= 0 || length >= link.size())
            break;
        link.truncate(length);
        const QString next = QFile::decodeName(link);
        // A relative link is read from the folder the link is in.
        file = next.startsWith(u'/') ? next : QFileInfo(file).absolutePath() + u'/' + next;
    }
    return file;
}

QString ReplacementFile::temporaryName(const QString& target, const QString& prefix, const QString& suffix, int reserve)
{
    const QFileInfo info(target);
    // With a limit of 255, a prefix of 1 byte, a suffix of 8 and a reserve of 6, the file's own
    // name may take 240 bytes.
    const qsizetype budget =
        nameMax(target) - QFile::encodeName(prefix).size() - QFile::encodeName(suffix).size() - reserve;
    return info.absolutePath() + u'/' + prefix + fitted(info.fileName(), qMax<qsizetype>(1, budget)) + suffix;
}

QString ReplacementFile::reason(int error, const QString& path)
{
    return QStringLiteral("%1 (in the folder '%2')").arg(SystemError::text(error), folderOf(path));
}

QString ReplacementFile::noNewFileReason(int error, const QString& path)
{
    return QStringLiteral("no new file can be made in the folder '%1' (%2), and the file is never written in place")
        .arg(folderOf(path), SystemError::text(error));
}

bool ReplacementFile::writeAll(int fd, const char* data, qint64 size, const QString& path, QString* error, int* number)
{
    qint64 done = 0;
    // write() may take fewer bytes than asked, so the loop goes on from what was taken until all
    // is written.
    while (done < size) {
        qint64 wanted = size - done;
        int failure = 0;
        if (g_fault.active && g_fault.step == Step::Write) {
            // A fault lets its room be written first: with a room of 10 and 25 bytes to write, the
            // first pass writes 10 and the second fails with the fault's error.
            const qint64 room = qMax<qint64>(0, g_fault.room - g_written);
            if (room == 0)
                failure = g_fault.error;
            wanted = qMin(wanted, room);
        }
        if (failure == 0) {
            const ssize_t n = ::write(fd, data + done, size_t(wanted));
            // A signal came before anything was written; the same bytes are tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                failure = errno;
            else if (n == 0)
                failure = ENOSPC; // a write that stops short: the disk is full
            else {
                done += n;
                g_written += n;
                continue;
            }
        }
        if (number)
            *number = failure;
        if (error)
            *error = reason(failure, path);
        return false;
    }
    return true;
}

bool ReplacementFile::syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool ReplacementFile::fail(const QString& why)
{
    // discard() leaves m_error alone, so a later write() or commit() on the closed file reports
    // this first reason again.
    m_error = why;
    discard();
    return false;
}

bool ReplacementFile::create()
{
    discard();
    m_error.clear();
    // A chain of links that never ends (a loop) leads to no file: the link
    // is never replaced by one.
    struct stat st {};
    if (::lstat(QFile::encodeName(m_target).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return fail(reason(ELOOP, m_target));
    // Another process can take the name between its choice and the opening. Only that case
    // (EEXIST) is tried again; other errors end the search at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = PartialCopies::nameBeside(m_target);
        if (name.isEmpty())
            break;
        if (g_fault.active && g_fault.step == Step::Create)
            return fail(noNewFileReason(g_fault.error, m_target));
        // O_EXCL refuses a name that exists, even as a link, so no other file is overwritten. Mode
        // 0600 keeps the contents to the owner until commit() sets the final access.
        const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            m_fd = fd;
            m_temporary = name;
            return true;
        }
        if (errno != EEXIST)
            return fail(noNewFileReason(errno, m_target));
    }
    return fail(QStringLiteral("no temporary name is free in the folder '%1'").arg(folderOf(m_target)));
}

bool ReplacementFile::write(const char* data, qint64 size)
{
    if (m_fd < 0)
        return fail(m_error.isEmpty() ? QStringLiteral("the file is not open") : m_error);
    QString why;
    if (!writeAll(m_fd, data, size, m_target, &why))
        return fail(why);
    return true;
}

void ReplacementFile::setMode(mode_t mode)
{
    m_mode = mode;
    m_modeSet = true;
}

bool ReplacementFile::commit()
{
    if (m_fd < 0)
        return fail(m_error.isEmpty() ? QStringLiteral("the file is not open") : m_error);
    // The contents must be on the disk before the rename, or a crash could leave the target's name
    // on an incomplete file.
    if (::fsync(m_fd) != 0)
        return fail(reason(errno, m_target));
    // The file keeps the group, owner and mode of the file it replaces, or
    // gets the mode a file made by name would have.
    if (m_modeSet)
        ::fchmod(m_fd, m_mode);
    else
        FileAccess::giveAccessOf(m_fd, m_target, FileAccess::newFileMode());
    // m_fd is cleared before the close, so that after a failed close discard() does not close the
    // same number again, which may by then belong to another file.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(reason(errno, m_target));
    // Both names are in one folder, so the rename replaces the target in a single step.
    if (::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
        // Saved at once, because the calls that build the message may change errno.
        const int failure = errno;
        return fail(QStringLiteral("the new file could not take the name '%1': %2")
                        .arg(QDir::toNativeSeparators(m_target), reason(failure, m_target)));
    }
    // The temporary name is gone after the rename; clearing it leaves discard() nothing to remove.
    m_temporary.clear();
    // The rename is on the disk only once the folder is.
    syncFolderOf(m_target);
    return true;
}

void ReplacementFile::discard()
{
    // Closes and removes only the temporary file, never the target. Both members are reset, so a
    // repeated call does nothing.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
}

ReplacementFile::ScopedFault::ScopedFault(Step step, int error, qint64 room) : m_previous(g_fault)
{
    g_fault = Fault{true, step, error, room};
    // The count starts again, so the room is measured from this point and not from earlier writes.
    g_written = 0;
}

ReplacementFile::ScopedFault::~ScopedFault()
{
    // Puts back the fault that was set before, so faults can be nested when the inner one ends
    // first.
    g_fault = m_previous;
}
