/*
 * Decides which folder holds the program's files and, when that is not the program's own folder,
 * fills it with copies. path() answers from an override if there is one, otherwise from a choice
 * made on the first call and kept in static slots. choose() does the deciding and touches the
 * disk: it may make the fallback folder, copy the settings and redirect paths in them, then copy
 * the shipped files that are not there yet. The scoped classes swap the slots and put them back,
 * and each swap drops the kept choice.
 */
#include "platform/AppFolder.h"

#include "platform/IniFile.h"
#include "platform/ReplacementFile.h"
#include "platform/SystemError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes `folder` and the folders above it that are missing; when it cannot,
// `reason` is the system's words for the first one that could not be made.
bool makeFolder(const QString& folder, QString* reason)
{
    if (QDir().mkpath(folder))
        return true;
    // Climbs to the topmost missing folder: for /a/b/c where only /a exists, it stops at /a/b. At
    // the root path() returns its own argument, which ends the loop too.
    QString missing = folder;
    while (true) {
        const QString above = QFileInfo(missing).path();
        if (above == missing || QFileInfo::exists(above))
            break;
        missing = above;
    }
    // mkpath() tells only success or failure, so this one folder is tried again directly to get an
    // errno to report.
    errno = 0;
    if (::mkdir(QFile::encodeName(missing).constData(), 0700) == 0)
        errno = EIO; // made now, yet the whole path could not be
    *reason = SystemError::text(errno);
    return false;
}

QString& overrideSlot()
{
    static QString folder;
    return folder;
}

// Empty means no choice has been made yet, and path() then makes one.
QString& resolvedSlot()
{
    static QString folder;
    return folder;
}

AppFolder::Choice& choiceSlot()
{
    static AppFolder::Choice choice;
    return choice;
}

AppFolder::Places& placesSlot()
{
    static AppFolder::Places places;
    return places;
}

const QString kSettingsFile = QStringLiteral("Preference.ini");

// Gives an absolute path without "..", doubled or trailing slashes, so that folders can be
// compared as plain strings in copySettings(). Symbolic links are not followed.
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
        const Places& places = placesSlot();
        QString exeDir = places.exeDir;
        // applicationDirPath() needs the application object; before there is one, the current
        // folder stands in.
        if (!places.set)
            exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        choiceSlot() = choose(exeDir, places.set ? places.fallbackDir : defaultFallbackPath(), places.isWritable);
        resolvedSlot() = choiceSlot().folder;
    }
    return resolvedSlot();
}

QString AppFolder::file(const QString& name)
{
    return path() + QLatin1Char('/') + name;
}

void AppFolder::setOverride(const QString& folder)
{
    // Empty is kept as empty, which means no override; clean() would turn it into the current
    // folder.
    overrideSlot() = folder.isEmpty() ? QString() : clean(folder);
    // The next path() without an override chooses afresh, disk work included.
    resolvedSlot().clear();
    choiceSlot() = Choice();
}

AppFolder::Choice AppFolder::lastChoice()
{
    return overrideSlot().isEmpty() ? choiceSlot() : Choice();
}

// The old override is saved in the initialiser list, before setOverride() replaces it. Nested
// scopes must end in reverse order to restore correctly.
AppFolder::ScopedOverride::ScopedOverride(const QString& folder) : m_previous(overrideSlot())
{
    setOverride(folder);
}

AppFolder::ScopedOverride::~ScopedOverride()
{
    setOverride(m_previous);
}

AppFolder::ScopedPlaces::ScopedPlaces(const QString& exeDir, const QString& fallbackDir, WritableTest isWritable)
    : m_previousPlaces(placesSlot()), m_previousOverride(overrideSlot())
{
    placesSlot() = Places{true, exeDir, fallbackDir, std::move(isWritable)};
    // Clears the override, which would hide the new places, and also the choice kept from the old
    // ones.
    setOverride({});
}

AppFolder::ScopedPlaces::~ScopedPlaces()
{
    placesSlot() = m_previousPlaces;
    setOverride(m_previousOverride);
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
    // Really makes a file, which also finds out a read-only file system that the permission bits
    // would not show. The probe removes its file when it goes.
    QTemporaryFile probe(folder + QStringLiteral("/.quorvale-write-test-XXXXXX"));
    return probe.open();
}

// Both signs are needed: for /usr/bin the answer is /usr/share/quorvale if that folder exists. A
// folder not called "bin", or one without the share folder, gives an empty string, meaning not
// installed.
QString AppFolder::installedShareFolder(const QString& exeDir)
{
    const QString exe = clean(exeDir);
    if (QFileInfo(exe).fileName() != QLatin1String("bin"))
        return {};
    const QString share = clean(exe + QStringLiteral("/../share/quorvale"));
    return QFileInfo(share).isDir() ? share : QString();
}

QString AppFolder::resolve(const QString& exeDir, const QString& fallbackDir, const WritableTest& isWritable)
{
    return choose(exeDir, fallbackDir, isWritable).folder;
}

AppFolder::Choice AppFolder::choose(const QString& exeDir, const QString& fallbackDir, const WritableTest& isWritable)
{
    Choice choice;
    const QString exe = clean(exeDir);
    const QString share = installedShareFolder(exe);
    choice.installed = !share.isEmpty();
    choice.programFolder = choice.installed ? share : exe;
    // The executable's folder is the answer until the fallback is known to exist, so a failure
    // below still returns a usable path, with the reason beside it.
    choice.folder = exe;
    // An installed program never writes beside its executable, even where
    // it could (run by root, or from a prefix the user owns).
    if (!choice.installed && (isWritable ? isWritable(exe) : canWriteIn(exe)))
        return choice;

    const QString fallback = clean(fallbackDir);
    // Looked up before makeFolder(), after which the folder would always seem to have been there.
    choice.madeFolder = !QFileInfo(fallback).isDir();
    if (!makeFolder(fallback, &choice.unmadeReason)) {
        choice.madeFolder = false;
        choice.unmadeFolder = fallback;
        return choice;
    }
    choice.folder = fallback;
    choice.moved = true;
    choice.settingsCopied = copySettings(choice.programFolder, fallback);
    copyMissing(choice.programFolder, fallback, shippedFiles());
    return choice;
}

bool AppFolder::copySettings(const QString& programDir, const QString& userDir)
{
    // Settings already in the user's folder are left untouched, so the redirecting below happens
    // only on the run that copies them.
    if (QFileInfo::exists(userDir + QLatin1Char('/') + kSettingsFile)
        || copyMissing(programDir, userDir, {kSettingsFile}).isEmpty())
        return false;

    // Settings that name the program folder or a file in it follow the move:
    // the file is copied, and the setting names the copy.
    IniFile ini(userDir + QLatin1Char('/') + kSettingsFile);
    // True even if the copy cannot be loaded: the result tells that the file was copied, not that
    // its paths were changed.
    if (!ini.load())
        return true;
    for (const QString& section : ini.sections()) {
        for (const QString& key : ini.keys(section)) {
            const QString value = ini.value(section, key);
            if (value.isEmpty() || !QDir::isAbsolutePath(value))
                continue;
            // With programDir /opt/q and userDir /home/u/q, the value /opt/q becomes /home/u/q and
            // /opt/q/a.mdb becomes /home/u/q/a.mdb. /opt/q/sub/a.mdb stays as it is, since only
            // files directly in the folder follow.
            const QString named = clean(value);
            if (named == programDir) {
                ini.setValue(section, key, userDir);
            } else if (QFileInfo(named).absolutePath() == programDir && !QFileInfo(named).isDir()) {
                // A file there, or one the program will write (the version file).
                const QString name = QFileInfo(named).fileName();
                copyMissing(programDir, userDir, {name});
                ini.setValue(section, key, userDir + QLatin1Char('/') + name);
            }
        }
    }
    ini.save();
    return true;
}

// Copies the named files that toDir lacks and returns the names that were copied. One that exists
// there is never overwritten, and one that fails is passed over without stopping the rest.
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
        ReplacementFile out(target);
        if (!out.create())
            continue;
        bool ok = true;
        for (;;) {
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty()) {
                // An empty read means either the end or an error, and only a clean end lets the
                // copy be committed. An empty source file ends here at once and is still copied.
                ok = in.atEnd() && in.error() == QFileDevice::NoError;
                break;
            }
            if (!out.write(chunk)) {
                ok = false;
                break;
            }
        }
        if (!ok)
            continue;   // the temporary file is removed when `out` goes
        // The copy keeps the source's permissions but its owner can always read and write it: a
        // read-only 0444 becomes 0644.
        struct stat sourceStat {};
        const mode_t owner = S_IRUSR | S_IWUSR;
        out.setMode(::stat(QFile::encodeName(in.fileName()).constData(), &sourceStat) == 0
                        ? (sourceStat.st_mode & 07777) | owner
                        : mode_t(0644));
        if (!out.commit())
            continue;
        copied << name;
    }
    return copied;
}
