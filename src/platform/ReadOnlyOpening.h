#pragma once

#include "platform/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

// Leaves the folder of a database that is only read as it was. SQLite makes
// its shared-memory file ("<path>-shm") and an empty log ("<path>-wal")
// beside a database in write-ahead mode even when it opens it only to read
// (beside the file a symbolic link leads to); for the lifetime of this
// object such files, made while it lived, are removed when it goes (a log
// only while it is empty). Declare it before the read-only handle, so that
// it goes after it:
//
//     ReadOnlyOpening untouched(source);
//     sqlite3_open_v2(..., SQLITE_OPEN_READONLY, ...);
class ReadOnlyOpening {
public:
    explicit ReadOnlyOpening(const QString& path)
        : m_shm(ReplacementFile::finalTarget(path) + QStringLiteral("-shm")),
          m_had(QFileInfo::exists(m_shm) || QFileInfo(m_shm).isSymLink()),
          m_wal(ReplacementFile::finalTarget(path) + QStringLiteral("-wal")),
          m_hadWal(QFileInfo::exists(m_wal) || QFileInfo(m_wal).isSymLink())
    {
    }
    ~ReadOnlyOpening()
    {
        if (!m_had)
            QFile::remove(m_shm);
        const QFileInfo wal(m_wal);
        if (!m_hadWal && wal.isFile() && !wal.isSymLink() && wal.size() == 0)
            QFile::remove(m_wal);
    }
    ReadOnlyOpening(const ReadOnlyOpening&) = delete;
    ReadOnlyOpening& operator=(const ReadOnlyOpening&) = delete;

private:
    QString m_shm;
    bool m_had;
    QString m_wal;
    bool m_hadWal;
};
