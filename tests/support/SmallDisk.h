#pragma once

#include <QByteArray>
#include <QString>

// A small disk of its own (a tmpfs of `kilobytes`), mounted on `folder` for
// the object's lifetime, where the system lets this process mount one.
class SmallDisk {
public:
    SmallDisk(const QString& folder, int kilobytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool isMounted() const { return m_mounted; }

    // Fills the disk with a file in `folder` until no more than `bytes` are
    // free; true when done.
    bool fillLeaving(qint64 bytes);

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
