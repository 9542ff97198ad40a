#pragma once

#include <QString>

// The bytes of one file copied to a new file (which must not exist yet),
// as they are: the copy of a database file SQLite is not to read. The new
// file is written unbuffered, so that a write that fails says why at once.
//
//     const ByteCopy copy = ByteCopy::copy(from, to);
//     if (copy.failed == ByteCopy::Failed::Write) ... copy.why, copy.number
struct ByteCopy {
    enum class Failed {
        Nothing,
        Read,   // `from` could not be opened or read
        Create, // `to` could not be made
        Write,  // a write to `to` failed
    };
    Failed failed = Failed::Nothing;
    QString why;    // the system's reason, when something failed
    int number = 0; // the error number of a failed write

    static ByteCopy copy(const QString& from, const QString& to);
};
