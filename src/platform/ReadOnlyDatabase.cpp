#include "platform/ReadOnlyDatabase.h"

#include "platform/ByteCopy.h"
#include "platform/ReplacementFile.h"
#include "platform/SqliteFile.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <sqlite3.h>

namespace {

// Copies the bytes of `from` to the new file `to`; the system's reason when
// it cannot.
QString copyBytes(const QString& from, const QString& to)
{
    const ByteCopy copy = ByteCopy::copy(from, to);
    switch (copy.failed) {
    case ByteCopy::Failed::Nothing:
        return {};
    case ByteCopy::Failed::Read:
        return QStringLiteral("'%1' cannot be read: %2").arg(from, copy.why);
    case ByteCopy::Failed::Create:
    case ByteCopy::Failed::Write:
        break;
    }
    return QStringLiteral("'%1' cannot be written: %2").arg(to, copy.why);
}

} // namespace

ReadOnlyDatabase::ReadOnlyDatabase(const QString& path) : m_untouched(path)
{
    if (!open(path, SQLITE_OPEN_READONLY)) {
        m_failure = QStringLiteral("it cannot be opened");
        return;
    }
    // SQLite opens lazily: the first read says whether the file can be read
    // where it lies.
    const int rc = sqlite3_exec(m_db, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if ((rc & 0xff) != SQLITE_CANTOPEN || !SqliteFile::inWriteAheadMode(path))
        return; // what fails here fails again, with its reason, on the caller's first read
    close();

    const QString log = ReplacementFile::finalTarget(path) + QStringLiteral("-wal");
    if (QFileInfo(log).size() > 0) {
        openCopy(path, log);
        return;
    }
    // No log holds anything: the file's own bytes are the whole database.
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/") + "?immutable=1";
    if (!open(QString::fromUtf8(uri), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI))
        m_failure = QStringLiteral("it cannot be opened");
}

ReadOnlyDatabase::~ReadOnlyDatabase()
{
    close();
}

bool ReadOnlyDatabase::open(const QString& file, int flags)
{
    return SqliteFile::open(file, flags, nullptr, &m_db) == SQLITE_OK;
}

void ReadOnlyDatabase::close()
{
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool ReadOnlyDatabase::openCopy(const QString& path, const QString& log)
{
    // The log can be read only beside a shared-memory file, which the
    // file's own folder cannot take.
    const auto cannot = [&](const QString& why) {
        m_copy.reset();
        m_failure = QStringLiteral("it is in write-ahead mode with a log beside it ('%1') in a folder that cannot be "
                                   "written, and no copy of the two could be made to read them (%2)")
                        .arg(log, why);
        return false;
    };
    m_copy = std::make_unique<QTemporaryDir>();
    if (!m_copy->isValid())
        return cannot(m_copy->errorString());
    const QString copy = m_copy->filePath(QStringLiteral("database"));
    QString why = copyBytes(path, copy);
    if (why.isEmpty())
        why = copyBytes(log, copy + QStringLiteral("-wal"));
    if (!why.isEmpty())
        return cannot(why);
    if (!open(copy, SQLITE_OPEN_READONLY))
        return cannot(QStringLiteral("the copy cannot be opened"));
    return true;
}
