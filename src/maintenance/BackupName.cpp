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

} // namespace BackupName
