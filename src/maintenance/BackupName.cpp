/*
 * Builds backup file names from text alone, except for the search for a free name, which looks at
 * the disk.
 */
#include "maintenance/BackupName.h"

#include <QDir>
#include <QFileInfo>

namespace BackupName {

QString forFileName(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    return stem + QStringLiteral(".bak");
}

QString forChosenPath(const QString& chosenPath)
{
    const QFileInfo chosen(chosenPath);
    return QDir(chosen.path()).filePath(forFileName(chosen.fileName()));
}

QString forReplacedDatabase(const QString& databasePath, const QDateTime& when)
{
    const QFileInfo database(databasePath);
    const QString bak = forFileName(database.fileName());
    // Takes the four characters of ".bak" off again. The time is written with hyphens because
    // Windows file names cannot hold colons.
    const QString stem = bak.left(bak.size() - 4) + QStringLiteral(" before restore ")
                         + when.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QDir folder(database.absolutePath());
    QString name = folder.filePath(stem + QStringLiteral(".bak"));
    // exists() follows links, so a link to a missing file needs its own test to count as taken.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = folder.filePath(stem + QStringLiteral(" (%1).bak").arg(n));
    return name;
}

} // namespace BackupName
