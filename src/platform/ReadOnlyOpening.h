#pragma once

#include "platform/ReplacementFile.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

// Leaves the folder of a database that is only read as it was. SQLite makes
// its shared-memory file ("<path>-shm") beside a database in write-ahead
// mode even when it opens it only to read (beside the file a symbolic
// link leads to); for the lifetime of this object
// such a file, made while it lived, is removed when it goes. Declare it
// before the read-only handle, so that it goes after it:
//
//     ReadOnlyOpening untouched(source);
//     sqlite3_open_v2(..., SQLITE_OPEN_READONLY, ...);
class ReadOnlyOpening {
public:
    explicit ReadOnlyOpening(const QString& path)
        : m_shm(ReplacementFile::finalTarget(path) + QStringLiteral("-shm")),
          m_had(QFileInfo::exists(m_shm) || QFileInfo(m_shm).isSymLink())
    {
    }
    ~ReadOnlyOpening()
    {
        if (!m_had)
            QFile::remove(m_shm);
    }
    ReadOnlyOpening(const ReadOnlyOpening&) = delete;
    ReadOnlyOpening& operator=(const ReadOnlyOpening&) = delete;

private:
    QString m_shm;
    bool m_had;
};
