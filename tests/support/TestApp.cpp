#include "support/TestApp.h"

#include "platform/AppFolder.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestApp::TestApp(const QDateTime& now)
    : m_previousOverride(AppFolder::overridePath())
{
    AppFolder::setOverride(m_dir.path());
    Clock::setFake(now);
}

TestApp::~TestApp()
{
    Clock::clearFake();
    AppFolder::setOverride(m_previousOverride);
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
