#include "platform/SqliteFile.h"

#include <QByteArray>
#include <QFile>

#include <cstring>

bool SqliteFile::inWriteAheadMode(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(20);
    static const char magic[] = "SQLite format 3";
    return head.size() == 20 && std::memcmp(head.constData(), magic, sizeof magic) == 0
        && (head.at(18) == 2 || head.at(19) == 2);
}
