#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include "platform/AppFolder.h"
#include "platform/Clock.h"

// A test's private world: the application folder is a fresh temporary
// folder and the clock stands still at a fixed time (moved with
// Clock::advance). Both are put back when the object goes.
//
//     TestApp app;                        // 2024-03-15 10:00:00
//     app.writeFile("Preference.ini", "[Preference]\n...");
//     QCOMPARE(AppFolder::file("Preference.ini"), app.file("Preference.ini"));
class TestApp {
public:
    static QDateTime defaultNow() { return QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)); }

    explicit TestApp(const QDateTime& now = defaultNow());
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    // Writes `content` to `name` in the application folder (sub-folders made).
    bool writeFile(const QString& name, const QByteArray& content);
    // Copies `sourcePath` into the application folder, as `name` or under its own name.
    bool copyIn(const QString& sourcePath, const QString& name = {});

private:
    QTemporaryDir m_dir;
    AppFolder::ScopedOverride m_folder;
    Clock::ScopedFake m_clock;
};
