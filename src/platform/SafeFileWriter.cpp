/*
 * Drives one ReplacementFile through open, write and commit, holding it only while a replacement
 * is under way. A failure drops it but keeps the reason, which later writes and commits repeat
 * until open() starts afresh.
 */
#include "platform/SafeFileWriter.h"

#include "platform/ReplacementFile.h"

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
    m_file = std::make_unique<ReplacementFile>(m_path);
    if (!m_file->create())
        return fail(m_file->error());
    return true;
}

bool SafeFileWriter::write(const QByteArray& data)
{
    if (!m_file)
        return fail(m_error.isEmpty() ? QStringLiteral("the file is not open") : m_error);
    if (!m_file->write(data))
        return fail(m_file->error());
    return true;
}

bool SafeFileWriter::commit()
{
    if (!m_file)
        return fail(m_error.isEmpty() ? QStringLiteral("the file is not open") : m_error);
    if (!m_file->commit())
        return fail(m_file->error());
    // With m_file gone and m_error empty, a write after this fails as not open.
    m_file.reset();
    return true;
}

void SafeFileWriter::cancel()
{
    m_file.reset(); // the temporary file goes with it
}

bool SafeFileWriter::replace(const QString& path, const QByteArray& data, QString* error)
{
    SafeFileWriter out(path);
    // The first failing step skips the rest, and its reason stays in out.
    const bool ok = out.open() && out.write(data) && out.commit();
    if (error)
        *error = ok ? QString() : out.errorString();
    return ok;
}

bool SafeFileWriter::syncFolderOf(const QString& path)
{
    return ReplacementFile::syncFolderOf(path);
}
