/*
 * Binds a folder onto itself and remounts that binding read-only, undoing it on destruction.
 */
#include "support/ReadOnlyFolder.h"

#include <QFile>

#include <sys/mount.h>

ReadOnlyFolder::ReadOnlyFolder(const QString& folder) : m_folder(QFile::encodeName(folder))
{
    if (::mount(m_folder.constData(), m_folder.constData(), nullptr, MS_BIND, nullptr) != 0)
        return;
    m_mounted = true;
    // Linux does not apply MS_RDONLY in the call that makes a bind, hence this remount.
    if (::mount(nullptr, m_folder.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
        ::umount2(m_folder.constData(), MNT_DETACH);
        m_mounted = false;
    }
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}
