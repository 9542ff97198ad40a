#include "support/TestApp.h"

#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestApp::TestApp(const QDateTime& now) : m_folder(m_dir.path()), m_clock(now) {}

TestApp::~TestApp()
{
    // The locks of this run lie in the folder that goes with this object
    // (the application folder's, and the book's when the book is there):
    // let them go while their files can still be removed.
    InstanceLock::resetApplication();
}

bool TestApp::writeFile(const QString& name, const QByteArray& content)
{
    const QString path = file(name);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

bool TestApp::copyIn(const QString& sourcePath, const QString& name)
{
    const QString target = file(name.isEmpty() ? QFileInfo(sourcePath).fileName() : name);
    QFile::remove(target);
    if (!QFile::copy(sourcePath, target))
        return false;
    return QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
}
