#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The application folder: where Preference.ini, the database, the error log
// folder and the other files of the program live.
//
// It is the folder of the executable when that folder is writable (the build
// tree, a portable install). Otherwise, and always for a program installed
// like a Linux program (<prefix>/bin/Quorvale beside <prefix>/share/quorvale),
// it is ~/.local/share/Quorvale, made on first start, into which the shipped
// files (starting database, zip-code file, tips) are copied when missing from
// the program folder: share/quorvale when installed, else the executable's
// folder.
//
// When the program folder holds settings (Preference.ini) and the user's
// folder has none yet, they are copied once, so that the user's database is
// still found; a setting that names the program folder or a file in it (a
// database kept beside the program, the backup folder) is moved to the
// user's folder with a copy of that file, since nothing in the program folder
// can be written.
class AppFolder {
public:
    // The folder, without a trailing separator. Resolved once (the first
    // call does the first-start copy) unless an override is set.
    static QString path();
    // path() joined with `name` ("Preference.ini", "Quorvale.mdb").
    static QString file(const QString& name);

    // For tests: every later path() answers `folder`; an empty text clears
    // the override and the cached folder.
    static void setOverride(const QString& folder);
    static QString overridePath();

    // setOverride(folder) for its lifetime, then the override before it (or none).
    class ScopedOverride {
    public:
        explicit ScopedOverride(const QString& folder);
        ~ScopedOverride();
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        QString m_previous;
    };

    // The files that ship beside the executable and are copied to the
    // fallback folder when missing there.
    static QStringList shippedFiles();

    // The folder used when the executable's folder cannot be written.
    static QString defaultFallbackPath();

    using WritableTest = std::function<bool(const QString& folder)>;

    // What the choice of the folder found, for telling the user.
    struct Choice {
        QString folder;            // the application folder
        QString programFolder;     // where the shipped files and settings came from
        bool moved = false;        // the folder is the user's, not the program's
        bool installed = false;    // <prefix>/bin beside <prefix>/share/quorvale
        bool madeFolder = false;   // the user's folder was made by this choice
        bool settingsCopied = false;   // Preference.ini was copied by this choice
        QString unmadeFolder;          // the user's folder, when it was needed and could not be made
        QString unmadeReason;          // and the system's words for why

        // Worth saying where the files are now kept: the settings were taken
        // from the program folder, or a program not installed as such moved
        // out of its own folder for the first time.
        bool shouldTell() const { return moved && (settingsCopied || (madeFolder && !installed)); }
    };

    // The choice itself (see resolve()), with what it found and did.
    static Choice choose(const QString& exeDir, const QString& fallbackDir, const WritableTest& isWritable = {});
    // The choice path() made; an empty Choice before path() resolved, or
    // while an override is set.
    static Choice lastChoice();

    // `<exeDir>/../share/quorvale` when `exeDir` is a "bin" folder beside
    // it (an installed program), else empty.
    static QString installedShareFolder(const QString& exeDir);

    // The places path() resolves from, when a test set them.
    struct Places {
        bool set = false;
        QString exeDir;
        QString fallbackDir;
        WritableTest isWritable;
    };

    // For tests: until the object goes, path() resolves from these folders
    // and this writability test in place of the executable's folder, the
    // user's data folder and canWriteIn(); an override is set aside meanwhile.
    // The places and the override that were there before are put back.
    class ScopedPlaces {
    public:
        ScopedPlaces(const QString& exeDir, const QString& fallbackDir, WritableTest isWritable);
        ~ScopedPlaces();
        ScopedPlaces(const ScopedPlaces&) = delete;
        ScopedPlaces& operator=(const ScopedPlaces&) = delete;

    private:
        Places m_previousPlaces;
        QString m_previousOverride;
    };

    // The choice itself, with the executable's folder, the fallback folder
    // and the writability test given: returns `exeDir` when it is writable
    // and not an installed program's; otherwise makes `fallbackDir`, copies
    // in the shipped files it lacks (and the settings, once) and returns it
    // (or `exeDir`, when the fallback cannot be made either).
    static QString resolve(const QString& exeDir, const QString& fallbackDir,
                           const WritableTest& isWritable = {});

    // True when a file can be created in `folder`.
    static bool canWriteIn(const QString& folder);

    // Copies each of `names` from `fromDir` into `toDir` unless `toDir`
    // already holds it or `fromDir` lacks it. A copy is written under a
    // temporary name and renamed when complete, so an interrupted copy never
    // leaves a half file that looks present; the copy is writable by its
    // owner even when the shipped file is read-only. Returns the names copied.
    static QStringList copyMissing(const QString& fromDir, const QString& toDir, const QStringList& names);

private:
    static bool copySettings(const QString& programDir, const QString& userDir);
};
