#pragma once

#include <QDateTime>
#include <QString>

// The file a backup is written to: the name the user chose in the backup
// dialog with its last extension replaced by ".bak", in the chosen folder.
//
//     Ledger       -> Ledger.bak        my.data.mdb -> my.data.bak
//     Ledger.mdb   -> Ledger.bak        Ledger.bak  -> Ledger.bak
//     Ledger.db    -> Ledger.bak        .profile    -> .profile.bak
//
// Only the text after the last dot of the file name counts as an extension,
// and only when that dot is not the name's first character; dots in folder
// names are never looked at.
namespace BackupName {

// The backup file's full path for the chosen path `chosenPath`.
QString forChosenPath(const QString& chosenPath);

// The file-name part alone: `fileName` without its last extension, then ".bak".
QString forFileName(const QString& fileName);

// The name a restore keeps the database it replaces under, beside it and
// ending ".bak" so that the restore dialog lists it: the database's name
// without its extension, " before restore " and the date and time `when`
// ("Quorvale.mdb" -> "Quorvale before restore 2024-03-15 09-30-00.bak"),
// with " (2)", " (3)"... before ".bak" when that name is taken.
QString forReplacedDatabase(const QString& databasePath, const QDateTime& when);

} // namespace BackupName
