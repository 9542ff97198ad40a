#include <QtTest>

#include "platform/AppFolder.h"
#include "support/TestApp.h"

namespace {

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_AppFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { AppFolder::setOverride({}); }
    void overrideAndFile();
    void testAppPointsTheFolderAtATemporaryOne();
    void writableExecutableFolderIsUsed();
    void readOnlyExecutableFolderFallsBackWithShippedFiles();
    void laterStartsKeepTheUsersFiles();
    void fallbackThatCannotBeMadeKeepsTheExecutableFolder();
    void canWriteIn();
};

void tst_AppFolder::overrideAndFile()
{
    QTemporaryDir dir;
    AppFolder::setOverride(dir.path() + QStringLiteral("/"));
    QCOMPARE(AppFolder::path(), QDir::cleanPath(dir.path()));
    QCOMPARE(AppFolder::file(QStringLiteral("Preference.ini")), dir.filePath(QStringLiteral("Preference.ini")));
    AppFolder::setOverride({});
    QVERIFY(AppFolder::overridePath().isEmpty());
}

void tst_AppFolder::testAppPointsTheFolderAtATemporaryOne()
{
    QString folder;
    {
        TestApp app;
        folder = app.folder();
        QCOMPARE(AppFolder::path(), folder);
        QVERIFY(app.writeFile(QStringLiteral("Quorvale_ErrorLog/15-03-2024.txt"), "line\r\n"));
        QCOMPARE(readFile(AppFolder::file(QStringLiteral("Quorvale_ErrorLog/15-03-2024.txt"))), QByteArray("line\r\n"));
    }
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(AppFolder::overridePath().isEmpty());
}

void tst_AppFolder::writableExecutableFolderIsUsed()
{
    QTemporaryDir exe, home;
    QVERIFY(writeFile(exe.filePath(QStringLiteral("Quorvale.mdb")), "db"));
    const QString fallback = home.filePath(QStringLiteral("share/Quorvale"));
    QCOMPARE(AppFolder::resolve(exe.path(), fallback), QDir::cleanPath(exe.path()));
    QCOMPARE(AppFolder::resolve(exe.path(), fallback, [](const QString&) { return true; }),
             QDir::cleanPath(exe.path()));
    QVERIFY(!QFileInfo::exists(fallback));
}

void tst_AppFolder::readOnlyExecutableFolderFallsBackWithShippedFiles()
{
    QTemporaryDir exe, home;
    QVERIFY(writeFile(exe.filePath(QStringLiteral("Quorvale.mdb")), QByteArray(3 << 20, 'd')));   // bigger than one chunk
    QVERIFY(writeFile(exe.filePath(QStringLiteral("zipcodes.csv")), "1,00501,Holtsville,NY\r\n"));
    QVERIFY(writeFile(exe.filePath(QStringLiteral("MasterLedgerTips.txt")), "tips"));
    QVERIFY(writeFile(exe.filePath(QStringLiteral("Quorvale")), "the executable"));
    // Installed files are often read-only; the user's copy must not be.
    QVERIFY(QFile::setPermissions(exe.filePath(QStringLiteral("Quorvale.mdb")),
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    const QString fallback = home.filePath(QStringLiteral("share/Quorvale"));
    QStringList asked;
    const QString chosen = AppFolder::resolve(exe.path(), fallback, [&asked](const QString& folder) {
        asked << folder;
        return false;
    });
    QCOMPARE(chosen, fallback);
    QCOMPARE(asked, QStringList{QDir::cleanPath(exe.path())});

    QCOMPARE(readFile(fallback + QStringLiteral("/Quorvale.mdb")), QByteArray(3 << 20, 'd'));
    QCOMPARE(readFile(fallback + QStringLiteral("/zipcodes.csv")), QByteArray("1,00501,Holtsville,NY\r\n"));
    QCOMPARE(readFile(fallback + QStringLiteral("/MasterLedgerTips.txt")), QByteArray("tips"));
    QVERIFY(QFileInfo(fallback + QStringLiteral("/Quorvale.mdb")).permissions() & QFileDevice::WriteOwner);
    // Only the shipped files, and no half-copied leftovers.
    QCOMPARE(QDir(fallback).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             QStringList({QStringLiteral("MasterLedgerTips.txt"), QStringLiteral("Quorvale.mdb"),
                          QStringLiteral("zipcodes.csv")}));
}

void tst_AppFolder::laterStartsKeepTheUsersFiles()
{
    QTemporaryDir exe, home;
    const QString fallback = home.filePath(QStringLiteral("Quorvale"));
    QVERIFY(QDir().mkpath(fallback));
    QVERIFY(writeFile(exe.filePath(QStringLiteral("Quorvale.mdb")), "starting database"));
    QVERIFY(writeFile(exe.filePath(QStringLiteral("zipcodes.LICENSE")), "licence"));
    QVERIFY(writeFile(fallback + QStringLiteral("/Quorvale.mdb"), "the user's own rows"));

    const auto readOnly = [](const QString&) { return false; };
    QCOMPARE(AppFolder::resolve(exe.path(), fallback, readOnly), fallback);
    QCOMPARE(readFile(fallback + QStringLiteral("/Quorvale.mdb")), QByteArray("the user's own rows"));
    QCOMPARE(readFile(fallback + QStringLiteral("/zipcodes.LICENSE")), QByteArray("licence"));

    // A file the user deleted comes back; nothing else is touched.
    QVERIFY(QFile::remove(fallback + QStringLiteral("/zipcodes.LICENSE")));
    QCOMPARE(AppFolder::copyMissing(exe.path(), fallback, AppFolder::shippedFiles()),
             QStringList{QStringLiteral("zipcodes.LICENSE")});
    QCOMPARE(readFile(fallback + QStringLiteral("/Quorvale.mdb")), QByteArray("the user's own rows"));
}

void tst_AppFolder::fallbackThatCannotBeMadeKeepsTheExecutableFolder()
{
    QTemporaryDir exe, home;
    const QString blocker = home.filePath(QStringLiteral("share"));
    QVERIFY(writeFile(blocker, "a file where the folder should go"));
    QCOMPARE(AppFolder::resolve(exe.path(), blocker + QStringLiteral("/Quorvale"),
                                [](const QString&) { return false; }),
             QDir::cleanPath(exe.path()));
}

void tst_AppFolder::canWriteIn()
{
    QTemporaryDir dir;
    QVERIFY(AppFolder::canWriteIn(dir.path()));
    QVERIFY(!AppFolder::canWriteIn(dir.filePath(QStringLiteral("missing"))));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());   // the probe is gone
}

QTEST_MAIN(tst_AppFolder)
#include "tst_AppFolder.moc"
