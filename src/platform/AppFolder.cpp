#include "platform/AppFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <unistd.h>

namespace {

QString& overrideSlot()
{
    static QString folder;
    return folder;
}

QString& resolvedSlot()
{
    static QString folder;
    return folder;
}

QString clean(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

QString AppFolder::path()
{
    if (!overrideSlot().isEmpty())
        return overrideSlot();
    if (resolvedSlot().isEmpty()) {
        const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                            : QDir::currentPath();
        resolvedSlot() = resolve(exeDir, defaultFallbackPath());
    }
    return resolvedSlot();
}

QString AppFolder::file(const QString& name)
{
    return path() + QLatin1Char('/') + name;
}

void AppFolder::setOverride(const QString& folder)
{
    overrideSlot() = folder.isEmpty() ? QString() : clean(folder);
    resolvedSlot().clear();
}

QString AppFolder::overridePath()
{
    return overrideSlot();
}

QStringList AppFolder::shippedFiles()
{
    return {QStringLiteral("Quorvale.mdb"), QStringLiteral("zipcodes.csv"),
            QStringLiteral("zipcodes.LICENSE"), QStringLiteral("MasterLedgerTips.txt")};
}

QString AppFolder::defaultFallbackPath()
{
    // ~/.local/share (or $XDG_DATA_HOME) followed by the program's name,
    // whatever the application and organisation names are set to.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Quorvale");
}

bool AppFolder::canWriteIn(const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.quorvale-write-test-XXXXXX"));
    return probe.open();
}

QString AppFolder::resolve(const QString& exeDir, const QString& fallbackDir, const WritableTest& isWritable)
{
    const QString exe = clean(exeDir);
    const bool writable = isWritable ? isWritable(exe) : canWriteIn(exe);
    if (writable)
        return exe;

    const QString fallback = clean(fallbackDir);
    if (!QDir().mkpath(fallback))
        return exe;
    copyMissing(exe, fallback, shippedFiles());
    return fallback;
}

QStringList AppFolder::copyMissing(const QString& fromDir, const QString& toDir, const QStringList& names)
{
    QStringList copied;
    for (const QString& name : names) {
        const QString source = fromDir + QLatin1Char('/') + name;
        const QString target = toDir + QLatin1Char('/') + name;
        if (QFileInfo::exists(target) || !QFileInfo(source).isFile())
            continue;

        QFile in(source);
        if (!in.open(QIODevice::ReadOnly))
            continue;
        QTemporaryFile out(target + QStringLiteral(".part-XXXXXX"));
        if (!out.open())
            continue;
        bool ok = true;
        for (;;) {
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty()) {
                ok = in.atEnd() && in.error() == QFileDevice::NoError;
                break;
            }
            if (out.write(chunk) != chunk.size()) {
                ok = false;
                break;
            }
        }
        ok = ok && out.flush() && ::fsync(out.handle()) == 0;
        if (!ok)
            continue;   // the temporary file is removed when `out` goes
        out.setPermissions(in.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString partName = out.fileName();
        out.close();
        out.setAutoRemove(false);
        if (!QFile::rename(partName, target)) {
            QFile::remove(partName);
            continue;
        }
        copied << name;
    }
    return copied;
}
