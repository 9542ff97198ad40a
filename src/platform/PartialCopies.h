#pragma once

#include <QString>
#include <QStringList>

// The temporary files a copy of a database, or any file the program
// replaces (ReplacementFile), is written under before it takes its name:
// "<target>.<process id>-<8 hex digits>.partial" beside the target (with
// SQLite's "-journal", "-wal" and "-shm" beside that while it is written),
// the target's name cut short where the whole would not fit the folder. A copy that was killed leaves its file behind, up to the size of
// the database; removeStale() clears those of copies that no longer run:
//
//     PartialCopies::removeStale(folderOfTheDatabase);   // at start, before a backup or restore
//     const QString temporary = PartialCopies::nameBeside(target);
//
// A partial file is stale when the process named in it no longer runs, or
// is this one (a copy of this process never runs while it sweeps); files of
// the older naming without a process id ("<target>.<8 hex>.partial") are
// always stale. Nothing but files of this naming is ever removed.
namespace PartialCopies {

// A free name beside `target` for a copy in progress; empty when none is
// free. The partial files this user's killed copies left in that folder
// (their processes no longer run) are removed first.
QString nameBeside(const QString& target);

// True when `fileName` (a name without folder) is of this naming.
bool isPartialName(const QString& fileName);

// Removes the stale partial files in `folder`; returns the names removed.
// A folder that is empty text or does not exist is no failure.
QStringList removeStale(const QString& folder);

} // namespace PartialCopies
