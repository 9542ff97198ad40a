#pragma once

#include <QString>
#include <QStringList>

// Whether a file chosen for a restore may replace the live database: it must
// be another file than the live one, open as a database, pass SQLite's
// integrity check and hold the tables every database of the program holds
// ("Client", "Trans", "Users", "States"; letter case not looked at). The
// file is only read.
//
//     const QString why = RestoreSourceCheck::refusal(chosen, Options.DatabasePath);
//     if (!why.isEmpty()) ... tell the user; nothing is restored
namespace RestoreSourceCheck {

// Empty text when `source` may be restored over `live`; otherwise why not,
// as a sentence for the user.
QString refusal(const QString& source, const QString& live);

// The tables looked for.
QStringList requiredTables();

} // namespace RestoreSourceCheck
