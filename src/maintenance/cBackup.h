#pragma once

#include "platform/InstanceLock.h"

#include <QObject>
#include <QString>

// Backs the database file up and restores it. Holds no state: the backup
// window makes one for each backup or restore and answers its event.
//
// BackupFile(FileName, BackupPath): FileName is the database file,
// BackupPath the name the user chose; the copy goes to that name with its
// last extension replaced by ".bak" (BackupName). When that file exists the
// user is asked message 2003 (Yes, No, Cancel): Yes replaces it; No asks the
// owner for another name through GetNewFileName (an empty answer ends
// quietly, a name that exists too ends with message 2004, any other name is
// used exactly as given); Cancel ends quietly. A folder that cannot be
// written is said before the copy starts. "Data is backed up" follows a copy
// that was made.
//
// RestoreFile(BakFileName, MDBFilePath): the file chosen is copied over the
// database file, but only when no other running copy of the program works
// on that file (its lock, InstanceLock) and the file is a sound database of
// this program (RestoreSourceCheck) on which the program's saves go through
// (RestoreTrial, tried on the copy before it replaces anything); otherwise it
// is refused with the reason and the database file is left exactly as it
// was. The shared connection is closed first when it is open. The database replaced is kept beside it
// under a dated name (BackupName::forReplacedDatabase), which "Data is
// Restored" names.
//
// Both copies go through DatabaseFileCopy: the file written is a consistent
// copy that passed its check, put in place in one rename (through a symbolic
// link, onto the file it leads to: the link stays), the file restored is only
// read, and a failure
// leaves no partial file and is reported ("cBackup.BackupFile Error Line:",
// "cBackup.RestoreFile Error Line:"); a disk without room for a copy is said
// as such, naming the folder. Partial files that killed copies left
// in the folders involved are removed first (PartialCopies). A missing
// source is told with messages 2001 and 2002 around its path. Every box
// bears the program's title. True when the copy was made.
class cBackup : public QObject {
    Q_OBJECT
public:
    explicit cBackup(QObject* parent = nullptr);

    bool BackupFile(const QString& FileName, const QString& BackupPath);
    bool RestoreFile(const QString& BakFileName, const QString& MDBFilePath);

    // The missing-file text: 2001, " '", the path, "' ", 2002.
    static QString missingFileText(const QString& path);
    static QString backedUpText() { return QStringLiteral("Data is backed up"); }
    // "Data is Restored", and where the replaced data is kept (when it is).
    static QString restoredText(const QString& keptAs = QString());
    // The refusals of a restore over a database another running copy works
    // on (message 701 first, then who works on it and which lock file to
    // remove when that copy no longer runs, as a refused start says it), and
    // over one whose folder cannot hold its lock, with the system's reason
    // (a folder the user may not write, or a disk with no room for a file).
    static QString databaseInUseText(const QString& path, const InstanceLock::Holder& holder);
    static QString databaseNotLockedText(const QString& path, const InstanceLock::Refusal& why = {});
    // The refusal of a backup name that is the database file itself.
    static QString backupIsDatabaseText(const QString& path);
    // The refusal of a backup that no new file can be made for, with the
    // system's reason when it is known (no right to write the folder, no
    // room left, a chain of links that never ends).
    static QString backupFolderNotWritableText(const QString& path, const QString& reason = QString());

Q_SIGNALS:
    // The user declined to replace an existing file: the receiver puts the
    // full path of another one into FileName, or leaves it empty to cancel.
    void GetNewFileName(QString& FileName);

private:
    enum class Overwrite { Go, Stop };
    // Message 2003 and its answers for an existing `target`; may change it.
    Overwrite askOverwrite(QString& target);
};
