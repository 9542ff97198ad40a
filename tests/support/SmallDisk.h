#pragma once

#include <QByteArray>
#include <QString>

// A small disk of its own (a tmpfs of `kilobytes`, and of `inodes` files
// and folders when that is not 0), mounted on `folder` for the object's
// lifetime, where the system lets this process mount one.
class SmallDisk {
public:
    SmallDisk(const QString& folder, int kilobytes, int inodes = 0);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool isMounted() const { return m_mounted; }

    // Fills the disk with a file in `folder` until no more than `bytes` are
    // free; true when done.
    bool fillLeaving(qint64 bytes);
    // Makes empty files in `folder` until the disk takes no new file; true
    // when it then refuses one for want of room.
    bool useEveryInode();

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
