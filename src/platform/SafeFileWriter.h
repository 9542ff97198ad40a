#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class ReplacementFile;

// Replaces a file as a whole, or not at all.
//
//     SafeFileWriter out(path);
//     if (!out.open() || !out.write(part1) || !out.write(part2) || !out.commit())
//         report(out.errorString());      // the old file is as it was
//
// The new contents go to a temporary file in the same folder
// (ReplacementFile): every write checks that all its bytes reached the file
// (a full disk, a file-size limit or a quota shows up there), and commit()
// syncs it to the disk, and only then renames it over the old file and syncs
// the folder, so that the rename survives a power cut too. A symbolic link
// is written through (its file is replaced; the link stays), and a folder
// that takes no new file is a failure, never a write in place. Any failure
// removes the temporary file and leaves the old file untouched; the reason
// is in errorString(): the system's reason and the folder, without the file's
// name. A writer that is neither committed nor cancelled is cancelled when
// it goes.
class SafeFileWriter {
public:
    explicit SafeFileWriter(const QString& path);
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    QString path() const { return m_path; }

    bool open();
    // Appends to the new contents; false (and the writer is cancelled) when
    // the bytes could not be written.
    bool write(const QByteArray& data);
    // Puts the new contents in place; true only when the file now holds
    // every byte written.
    bool commit();
    // Gives the new contents up; the old file stays.
    void cancel();

    QString errorString() const { return m_error; }

    // One call: the file at `path` holds `data` afterwards (true), or is as
    // it was (false, with the reason in *error).
    static bool replace(const QString& path, const QByteArray& data, QString* error = nullptr);

    // Syncs the folder that holds `path`, so that a file created, renamed or
    // removed there is on the disk. False when the folder cannot be synced.
    static bool syncFolderOf(const QString& path);

private:
    bool fail(const QString& why);

    QString m_path;
    std::unique_ptr<ReplacementFile> m_file;
    QString m_error;
};
