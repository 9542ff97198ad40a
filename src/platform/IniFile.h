#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A Windows-style INI file ("[Section]" headers and "key=value" lines) that
// is read and rewritten without disturbing what it does not change.
//
// - Section and key names match without regard to letter case; the first
//   section and the first key of a name count.
// - Values are read with the blanks around them removed; nothing else in a
//   value (backslashes, commas, quotes) is touched, and there is no length
//   limit.
// - Lines starting with ";" or "#" are comments. Lines the reader does not
//   understand, comments, keys nobody asks for and their order are kept.
// - A write replaces the key's line in place (a write of the value already
//   there leaves the line as it is), adds a new key after the last line of
//   its section, and a new section at the end of the file.
// - CR LF and LF line ends are both read; each line keeps its own line end,
//   and new lines take the first line end of the file (CR LF in a new file).
// - The file is UTF-8 (a leading byte-order mark is kept). A file that is
//   not valid UTF-8 is read as Windows-1252 and written back as UTF-8.
// - save() replaces the file as a whole (written to a temporary file, then
//   renamed over it), so a failed save leaves the old file untouched, and
//   every failure is reported through the result and errorString().
class IniFile {
public:
    explicit IniFile(const QString& path = QString());

    QString path() const { return m_path; }
    void setPath(const QString& path) { m_path = path; }

    // Reads the file. A missing file reads as an empty one (true); a file
    // that exists but cannot be read gives false, and save() then refuses to
    // overwrite it.
    bool load();
    // Writes the file when something was changed since load() or the last
    // save(); true when the file now holds the contents.
    bool save();
    QString errorString() const { return m_error; }
    bool isModified() const { return m_modified; }

    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;
    bool contains(const QString& section, const QString& key) const;
    // False (with errorString()) when a name or the value could not be
    // written as one line: line breaks anywhere, "]" in a section name, "="
    // in a key, a key that is empty or would read as a section or comment.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Removes a key's line; false when there was no such key.
    bool remove(const QString& section, const QString& key);

    bool containsSection(const QString& section) const;
    // Adds an empty section at the end of the file when it is missing.
    bool addSection(const QString& section);
    // Removes a section's header and every line up to the next section.
    bool removeSection(const QString& section);
    // Section names and a section's key names, in file order, as spelled in
    // the file (first occurrences only).
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // Every line of a section in file order (duplicates too), blank lines and
    // comments left out: a key line as "key=value" with the blanks around
    // key and value removed, any other line trimmed. Empty when the section
    // is missing.
    QStringList sectionLines(const QString& section) const;

    // One-shot helpers in the manner of the platform's profile functions.
    static QString readValue(const QString& path, const QString& section, const QString& key,
                             const QString& defaultValue = QString());
    static bool writeValue(const QString& path, const QString& section, const QString& key,
                           const QString& value, QString* errorString = nullptr);

private:
    struct Line {
        QString text;
        QByteArray eol; // "\r\n", "\n", or empty for a last line without one
    };
    struct Range {
        qsizetype header = -1; // index of the section's header line, -1 when missing
        qsizetype end = -1;    // one past the section's last line
    };

    Range findSection(const QString& section) const;
    qsizetype findKey(const Range& range, const QString& key) const;
    void insertLine(qsizetype at, const QString& text);
    bool checkSection(const QString& section);
    bool fail(const QString& message);

    QString m_path;
    QList<Line> m_lines;
    QByteArray m_bom;
    QByteArray m_newEol = "\r\n";
    QString m_error;
    bool m_modified = false;
    bool m_loadFailed = false;
};
