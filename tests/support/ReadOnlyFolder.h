#pragma once

#include <QByteArray>
#include <QString>

// A folder made read-only media for the object's lifetime (the folder bound
// read-only onto itself), where the system lets this process mount: root
// is then refused there as on a CD, which a folder's mode bits cannot do.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool isMounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};
