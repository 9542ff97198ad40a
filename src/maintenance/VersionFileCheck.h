#pragma once

#include <QString>

// Tells whether a fetched version file can be read as one at all, before
// the reader looks at it: what is refused, and why, in words for the user.
class VersionFileCheck {
public:
    // Larger files are not version files (a page of the web site, a program).
    static constexpr qint64 MaxBytes = 64 * 1024;

    // Empty text when the file is a readable INI text with at least one
    // section; otherwise what is wrong with it ("The version file is empty.").
    static QString problem(const QString& path);
};
