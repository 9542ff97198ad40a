#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The application folder: where Preference.ini, the database, the error log
// folder and the other files of the program live.
//
// It is the folder of the executable when that folder is writable (the build
// tree, a portable install). Otherwise it is ~/.local/share/Quorvale, made on
// first start, into which the shipped files (starting database, zip-code
// file, tips) are copied from the executable's folder when missing.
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

    // The files that ship beside the executable and are copied to the
    // fallback folder when missing there.
    static QStringList shippedFiles();

    // The folder used when the executable's folder cannot be written.
    static QString defaultFallbackPath();

    using WritableTest = std::function<bool(const QString& folder)>;

    // The choice itself, with the executable's folder, the fallback folder
    // and the writability test given: returns `exeDir` when it is writable;
    // otherwise makes `fallbackDir`, copies in the shipped files it lacks and
    // returns it (or `exeDir`, when the fallback cannot be made either).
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
};
