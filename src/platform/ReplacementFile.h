#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// The new contents of a file, written under a temporary name beside it and
// given its name only when whole: the one way every file the program
// replaces is written (settings, exports, downloads, PDF files, the copies
// of backup and restore).
//
//     ReplacementFile out(path);
//     if (!out.create() || !out.write(bytes) || !out.commit())
//         report(out.error());          // the old file is as it was
//
// - A symbolic link is written through: the file it names (at the end of a
//   chain of links) gets the new contents, written beside that file, and the
//   link stays a link (target()); a chain that never ends (a loop) is a
//   failure of create().
// - The temporary file is always made beside the target, never elsewhere,
//   and the target itself is never written in place: a folder that takes no
//   new file (no right to add files, no inodes left) is a failure of
//   create(), and the old file stays whole.
// - Its name fits the folder's limit of a file name (NAME_MAX bytes): the
//   part taken from the target's name is cut short, at a character, when
//   the whole would be too long (temporaryName()).
// - commit() flushes the file to the disk, gives it the group, owner and
//   mode of the file it replaces (FileAccess; a new file: the mode of a file
//   made by name), renames it over the target and syncs the folder. Anything not committed is removed when the object goes.
// - error() names the system's reason (strerror of the real error; a write
//   cut short is a full disk) and the folder.
class ReplacementFile {
public:
    explicit ReplacementFile(const QString& path);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // The file the new contents go to: the path given, or the file its
    // symbolic links lead to.
    QString target() const { return m_target; }
    // The file being written; empty before create() and after commit().
    QString temporaryPath() const { return m_temporary; }
    int handle() const { return m_fd; }

    // Makes the temporary file, empty.
    bool create();
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // The mode the file gets instead of the replaced file's.
    void setMode(mode_t mode);
    // Puts the new contents in place; true only when the target now holds
    // them, on the disk.
    bool commit();
    // Gives the new contents up; the target stays as it was.
    void discard();

    QString error() const { return m_error; }

    // `path`, or the file at the end of its chain of symbolic links (which
    // need not exist yet).
    static QString finalTarget(const QString& path);

    // A name in the folder of `target`: `prefix`, the target's file name,
    // `suffix`; the part from the target's name is cut short (at a
    // character, never inside one) so that the whole name, with `reserve`
    // bytes more, fits the folder's limit.
    static QString temporaryName(const QString& target, const QString& prefix, const QString& suffix, int reserve = 0);

    // The system's reason for `error` (errno) and the folder of `path`:
    // "No space left on device (in the folder '/home/office/Reports')".
    static QString reason(int error, const QString& path);
    // Why no new file could be made beside `path`.
    static QString noNewFileReason(int error, const QString& path);

    // Writes all of `data` to `fd`; on a failure false, with `reason()` of
    // it for `path` in *error and its number in *number (a write that stops
    // short is a full disk, ENOSPC).
    static bool writeAll(int fd, const char* data, qint64 size, const QString& path, QString* error,
                         int* number = nullptr);

    // Syncs the folder that holds `path`; false when it cannot be synced.
    static bool syncFolderOf(const QString& path);

    // Failures for tests: for its lifetime the step fails with the system
    // error `error`; a write fails once `room` bytes (counted from the
    // fault's start, over every write) are written, after writing what
    // still fits, as a disk that fills up.
    enum class Step { Create, Write };
    struct Fault {
        bool active = false;
        Step step = Step::Create;
        int error = 0;
        qint64 room = 0;
    };
    class ScopedFault {
    public:
        ScopedFault(Step step, int error, qint64 room = 0);
        ~ScopedFault();
        ScopedFault(const ScopedFault&) = delete;
        ScopedFault& operator=(const ScopedFault&) = delete;

    private:
        Fault m_previous;
    };

private:
    bool fail(const QString& why);

    QString m_target;
    QString m_temporary;
    int m_fd = -1;
    bool m_modeSet = false;
    mode_t m_mode = 0;
    QString m_error;
};
