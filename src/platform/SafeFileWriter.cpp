#include "platform/SafeFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

} // namespace

SafeFileWriter::SafeFileWriter(const QString& path) : m_path(path) {}

SafeFileWriter::~SafeFileWriter()
{
    cancel();
}

bool SafeFileWriter::fail(const QString& why)
{
    m_error = why;
    cancel();
    return false;
}

bool SafeFileWriter::open()
{
    cancel();
    m_error.clear();
    m_file = std::make_unique<QSaveFile>(m_path);
    // Never write into the old file itself, even where no temporary file
    // can be made beside it: that is what would lose it.
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly))
        return fail(m_file->errorString());
    return true;
}

bool SafeFileWriter::write(const QByteArray& data)
{
    if (!m_file)
        return fail(QStringLiteral("the file is not open"));
    if (m_file->write(data) != data.size() || m_file->error() != QFileDevice::NoError)
        return fail(m_file->errorString());
    return true;
}

bool SafeFileWriter::commit()
{
    if (!m_file)
        return fail(QStringLiteral("the file is not open"));
    // The bytes still buffered are written now: a full disk shows up here.
    // The save file's own commit would rename the temporary file over the
    // old one even after such a failure, so nothing is left to it unchecked.
    if (!m_file->flush() || m_file->error() != QFileDevice::NoError)
        return fail(m_file->errorString());
    const int fd = m_file->handle();
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return fail(systemError(errno));
    if (st.st_size != m_file->pos())
        return fail(QStringLiteral("only %1 of %2 bytes reached the disk").arg(st.st_size).arg(m_file->pos()));
    if (::fsync(fd) != 0)
        return fail(systemError(errno));
    if (!m_file->commit()) {
        const QString why = m_file->errorString();
        m_file.reset();
        m_error = why;
        return false;
    }
    m_file.reset();
    // The rename is on the disk only once the folder is.
    syncFolderOf(m_path);
    return true;
}

void SafeFileWriter::cancel()
{
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset(); // QSaveFile removes its temporary file
    }
}

bool SafeFileWriter::replace(const QString& path, const QByteArray& data, QString* error)
{
    SafeFileWriter out(path);
    const bool ok = out.open() && out.write(data) && out.commit();
    if (error)
        *error = ok ? QString() : out.errorString();
    return ok;
}

bool SafeFileWriter::syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
