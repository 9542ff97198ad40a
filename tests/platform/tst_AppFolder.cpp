/*
 * Checks how AppFolder picks the folder that holds the program's settings and database: an
 * override if one is set, else the program's own folder if it can be written, else the user's
 * folder, filled with copies of what is missing there. The tests build small program and home
 * folders in temporary directories and pass a lambda in place of the real write check, so the
 * outcome doesn't depend on who runs them. The override and the remembered choice belong to the
 * whole process, so the scoped guards must restore them in reverse order, and cleanup() clears the
 * override after each test.
 */
#include <QtTest>

#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "support/TestApp.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

// True only if the file opened and took every byte. The folder must already exist, since QFile
// makes none. The file is closed when f goes out of scope, so callers may read it or change its
// permissions straight away.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

// A missing file and an empty one both give an empty array, so the tests compare with texts that
// are not empty: a match then also proves that the file is there.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_AppFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test function and every data row, also when a failed check has returned
    // early, so an override left behind can't decide the folder of the next test.
    void cleanup() { AppFolder::setOverride({}); }
    void overrideAndFile();
    void scopedOverrideIsPutBack();
    void testAppPointsTheFolderAtATemporaryOne();
    void writableExecutableFolderIsUsed();
    void readOnlyExecutableFolderFallsBackWithShippedFiles();
    void laterStartsKeepTheUsersFiles();
    void fallbackThatCannotBeMadeKeepsTheExecutableFolder();
    void canWriteIn();
    void readOnlyFolderOnDiskCannotBeWritten();
    void settingsOfTheProgramFolderAreCopiedOnce_data();
    void settingsOfTheProgramFolderAreCopiedOnce();
    void installedProgramKeepsItsFilesInTheUsersFolder();
    void scopedPlacesAreUsedByPathAndPutBack();
};

void tst_AppFolder::overrideAndFile()
{
    QTemporaryDir dir;
    // The slash at the end must be gone from path(), or file() would join names with a doubled
    // one.
    AppFolder::setOverride(dir.path() + QStringLiteral("/"));
    QCOMPARE(AppFolder::path(), QDir::cleanPath(dir.path()));
    QCOMPARE(AppFolder::file(QStringLiteral("Preference.ini")), dir.filePath(QStringLiteral("Preference.ini")));
    AppFolder::setOverride({});
    QVERIFY(AppFolder::overridePath().isEmpty());
}

void tst_AppFolder::scopedOverrideIsPutBack()
{
    QTemporaryDir outer;
    QTemporaryDir inner;
    {
        const AppFolder::ScopedOverride first(outer.path());
        {
            // The inner guard has to remember the outer folder rather than simply clear the
            // override when it ends: after this block path() is the outer folder again, and only
            // after the next one is there no override.
            const AppFolder::ScopedOverride second(inner.path());
            QCOMPARE(AppFolder::path(), QDir::cleanPath(inner.path()));
        }
        QCOMPARE(AppFolder::path(), QDir::cleanPath(outer.path()));
        QCOMPARE(AppFolder::overridePath(), QDir::cleanPath(outer.path()));
    }
    QVERIFY(AppFolder::overridePath().isEmpty());
}

void tst_AppFolder::testAppPointsTheFolderAtATemporaryOne()
{
    QString folder;
    {
        TestApp app;
        folder = app.folder();
        QCOMPARE(AppFolder::path(), folder);
        // The name holds a subfolder that nothing here has made, so writeFile() of TestApp has to
        // make it. Reading the text back through AppFolder::file() shows that both mean the same
        // place.
        QVERIFY(app.writeFile(QStringLiteral("Quorvale_ErrorLog/15-03-2024.txt"), "line\r\n"));
        QCOMPARE(readFile(AppFolder::file(QStringLiteral("Quorvale_ErrorLog/15-03-2024.txt"))), QByteArray("line\r\n"));
    }
    // The end of TestApp both deletes its folder and lifts the override; either one alone would
    // leave later code pointed at a folder that is gone, or files lying about.
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(AppFolder::overridePath().isEmpty());
}

void tst_AppFolder::writableExecutableFolderIsUsed()
{
    QTemporaryDir exe, home;
    QVERIFY(writeFile(exe.filePath(QStringLiteral("Quorvale.mdb")), "db"));
    const QString fallback = home.filePath(QStringLiteral("share/Quorvale"));
    // Without a third argument the folder is really tried on disk; the next call answers yes
    // through the lambda. Both must give the program's folder, and neither may make the fallback
    // folder on the way.
    QCOMPARE(AppFolder::resolve(exe.path(), fallback), QDir::cleanPath(exe.path()));
    QCOMPARE(AppFolder::resolve(exe.path(), fallback, [](const QString&) { return true; }),
             QDir::cleanPath(exe.path()));
    QVERIFY(!QFileInfo::exists(fallback));
}

void tst_AppFolder::readOnlyExecutableFolderFallsBackWithShippedFiles()
{
    QTemporaryDir exe, home;
    // 3 << 20 is 3,145,728 bytes, so a copy that stopped after its first chunk would show in the
    // comparison below.
    QVERIFY(writeFile(exe.filePath(QStringLiteral("Quorvale.mdb")), QByteArray(3 << 20, 'd')));   // bigger than one chunk
    QVERIFY(writeFile(exe.filePath(QStringLiteral("zipcodes.csv")), "1,00501,Holtsville,NY\r\n"));
    QVERIFY(writeFile(exe.filePath(QStringLiteral("MasterLedgerTips.txt")), "tips"));
    // Lies beside the shipped files but is not one of them, so it must be absent from the list of
    // the fallback folder at the end.
    QVERIFY(writeFile(exe.filePath(QStringLiteral("Quorvale")), "the executable"));
    // Installed files are often read-only; the user's copy must not be.
    QVERIFY(QFile::setPermissions(exe.filePath(QStringLiteral("Quorvale.mdb")),
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    const QString fallback = home.filePath(QStringLiteral("share/Quorvale"));
    // Records each folder the check is asked about: the program's folder once, in its cleaned
    // form, and not the fallback.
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
    // The fallback exists from an earlier start and holds a database of its own, while
    // zipcodes.LICENSE is still missing there. One call must therefore keep the first file and
    // copy the second.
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
    // copyMissing() returns the names it copied. Quorvale.mdb is in both folders and is left out;
    // shipped names that the program's folder lacks are passed over without an error.
    QCOMPARE(AppFolder::copyMissing(exe.path(), fallback, AppFolder::shippedFiles()),
             QStringList{QStringLiteral("zipcodes.LICENSE")});
    QCOMPARE(readFile(fallback + QStringLiteral("/Quorvale.mdb")), QByteArray("the user's own rows"));
}

void tst_AppFolder::fallbackThatCannotBeMadeKeepsTheExecutableFolder()
{
    QTemporaryDir exe, home;
    // A plain file stands where the parent of the fallback should be, so the folder can't be made,
    // even by root. resolve() then returns the program's folder although the check has said it
    // can't be written: a caller still gets a folder that exists.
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

// A folder with its write bits off. Root writes there all the same, so as
// root the check runs in a child process that has become an ordinary user.
void tst_AppFolder::readOnlyFolderOnDiskCannotBeWritten()
{
    QTemporaryDir dir;
    const QString readOnly = dir.filePath(QStringLiteral("program"));
    const QString open = dir.filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkpath(readOnly) && QDir().mkpath(open));
    // Read and enter for everybody, write for nobody (0555). Adding allWrite gives 0777 for the
    // folder that serves as the control.
    const auto all = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                     | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const auto allWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // QTemporaryDir makes its folder for the owner alone. The ordinary user of the child process
    // must be able to pass through it, or both folders inside would look unwritable for the wrong
    // reason.
    QVERIFY(QFile::setPermissions(dir.path(), all | QFileDevice::WriteOwner));
    QVERIFY(QFile::setPermissions(readOnly, all));
    QVERIFY(QFile::setPermissions(open, all | allWrite));

    // Gives 1 for writable and 0 for not, 3 if the child could not change its user, and -1 if it
    // could not be started or did not exit normally. The two last values match neither expected
    // answer, so a broken setup can't pass as a result.
    const auto canWrite = [](const QString& folder) -> int {
        if (::geteuid() != 0)
            return AppFolder::canWriteIn(folder) ? 1 : 0;
        // The change of user is made in a child because a process that has given up root this way
        // can't take it back, and the tests after this one would run as the ordinary user.
        const pid_t child = ::fork();
        if (child == 0) {
            const uid_t nobody = 65534;
            // The group goes first: once setuid() has given up root, setgid() to another group is
            // refused.
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                ::_exit(3);
            ::_exit(AppFolder::canWriteIn(folder) ? 1 : 0);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    };
    // The open folder is tried first as a control. If even that one fails for the ordinary user,
    // for instance because a folder further up is closed to others, a 0 for the read-only folder
    // would prove nothing.
    if (::geteuid() == 0 && canWrite(open) != 1)
        QSKIP("the temporary folder cannot be reached by an ordinary user");
    QCOMPARE(canWrite(open), 1);
    QCOMPARE(canWrite(readOnly), 0);

    // Gives the owner the write bit back before dir removes the whole tree.
    QFile::setPermissions(readOnly, all | QFileDevice::WriteOwner);
}

// The two rows differ in where DatabasePath points: into another folder, where the path must stay
// as it is, or into the program's folder, where the database has to come along.
void tst_AppFolder::settingsOfTheProgramFolderAreCopiedOnce_data()
{
    QTest::addColumn<bool>("databaseBesideProgram");
    QTest::newRow("database elsewhere") << false;
    QTest::newRow("database in the program folder") << true;
}

void tst_AppFolder::settingsOfTheProgramFolderAreCopiedOnce()
{
    QFETCH(bool, databaseBesideProgram);
    QTemporaryDir exe, home, office;
    const QString program = QDir::cleanPath(exe.path());
    const QString user = QDir::cleanPath(home.filePath(QStringLiteral("Quorvale")));
    QVERIFY(writeFile(exe.filePath(QStringLiteral("Quorvale.mdb")), "starting database"));
    const QString database = databaseBesideProgram ? exe.filePath(QStringLiteral("Trust.mdb"))
                                                   : office.filePath(QStringLiteral("Trust.mdb"));
    QVERIFY(writeFile(database, "the user's rows"));
    // %1 is the database and %2, used twice, the program's folder. Both go into one arg() call,
    // which fills all places in one pass, so a percent sign and digit within a path are not taken
    // for another place.
    const QByteArray settings = QStringLiteral("[Preference]\r\nDatabasePath=%1\r\nLastBackupPath=%2\r\n"
                                               "VERSIONFILEPATH=%2/VerFile.txt\r\nDateFormat=dd/MM/yyyy\r\n"
                                               "; kept as it is\r\n")
                                    .arg(database, program)
                                    .toUtf8();
    QVERIFY(writeFile(exe.filePath(QStringLiteral("Preference.ini")), settings));
    // Read-only like an installed file, so the check of WriteOwner further down shows that the
    // copy did not take over the permissions of its source.
    QVERIFY(QFile::setPermissions(exe.filePath(QStringLiteral("Preference.ini")), QFileDevice::ReadOwner));

    const auto readOnly = [](const QString&) { return false; };
    const AppFolder::Choice choice = AppFolder::choose(exe.path(), user, readOnly);
    QCOMPARE(choice.folder, user);
    QCOMPARE(choice.programFolder, program);
    // moved says the folder is not the program's own, madeFolder that it was created by this call,
    // settingsCopied that Preference.ini came along. This first start is the one the user should
    // hear about.
    QVERIFY(choice.moved && choice.madeFolder && choice.settingsCopied && !choice.installed);
    QVERIFY(choice.shouldTell());

    IniFile ini(user + QStringLiteral("/Preference.ini"));
    QVERIFY(ini.load());
    // For a database beside the program the setting must name the copy in the user's folder, for
    // example <user>/Trust.mdb in place of <exe>/Trust.mdb. One kept elsewhere is still opened
    // where it lies and is not copied.
    const QString opened = databaseBesideProgram ? user + QStringLiteral("/Trust.mdb") : database;
    QCOMPARE(ini.value(QStringLiteral("Preference"), QStringLiteral("DatabasePath")), opened);
    QCOMPARE(readFile(opened), QByteArray("the user's rows"));
    QCOMPARE(ini.value(QStringLiteral("Preference"), QStringLiteral("LastBackupPath")), user);
    // VerFile.txt exists nowhere: the path is rewritten because it starts with the program's
    // folder, whether or not there is a file behind it.
    QCOMPARE(ini.value(QStringLiteral("Preference"), QStringLiteral("VERSIONFILEPATH")),
             user + QStringLiteral("/VerFile.txt"));
    QCOMPARE(ini.value(QStringLiteral("Preference"), QStringLiteral("DateFormat")), QStringLiteral("dd/MM/yyyy"));
    // Read as raw bytes, because a comment line is no setting that IniFile::value() could return.
    // The copy must keep such lines and not just the known keys.
    QVERIFY(readFile(user + QStringLiteral("/Preference.ini")).contains("; kept as it is"));
    QVERIFY(QFileInfo(user + QStringLiteral("/Preference.ini")).permissions() & QFileDevice::WriteOwner);
    QCOMPARE(readFile(user + QStringLiteral("/Quorvale.mdb")), QByteArray("starting database"));
    // The program folder is left as it was.
    QCOMPARE(readFile(exe.filePath(QStringLiteral("Preference.ini"))), settings);
    QVERIFY(!QFileInfo::exists(exe.filePath(QStringLiteral("VerFile.txt"))));

    // Once: the user's settings are theirs from now on.
    QVERIFY(IniFile::writeValue(user + QStringLiteral("/Preference.ini"), QStringLiteral("Preference"),
                                QStringLiteral("DateFormat"), QStringLiteral("MM/dd/yy")));
    // The program's Preference.ini still says dd/MM/yyyy. A second copy would bring that back, so
    // the MM/dd/yy read below shows that existing settings win; with nothing made or copied there
    // is nothing to tell either.
    const AppFolder::Choice later = AppFolder::choose(exe.path(), user, readOnly);
    QCOMPARE(later.folder, user);
    QVERIFY(later.moved && !later.madeFolder && !later.settingsCopied);
    QVERIFY(!later.shouldTell());
    QCOMPARE(IniFile::readValue(user + QStringLiteral("/Preference.ini"), QStringLiteral("Preference"),
                                QStringLiteral("DateFormat")),
             QStringLiteral("MM/dd/yy"));
}

// <prefix>/bin/Quorvale beside <prefix>/share/quorvale: the user's folder,
// whether or not bin can be written, filled from share/quorvale.
void tst_AppFolder::installedProgramKeepsItsFilesInTheUsersFolder()
{
    QTemporaryDir prefix, home;
    QVERIFY(QDir().mkpath(prefix.filePath(QStringLiteral("bin"))));
    QVERIFY(QDir().mkpath(prefix.filePath(QStringLiteral("share/quorvale"))));
    QVERIFY(writeFile(prefix.filePath(QStringLiteral("share/quorvale/Quorvale.mdb")), "starting database"));
    QVERIFY(writeFile(prefix.filePath(QStringLiteral("share/quorvale/MasterLedgerTips.txt")), "tips"));
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    // The share folder is looked for beside the folder given, so bin finds
    // <prefix>/share/quorvale. The prefix itself and an unrelated folder have none beside them and
    // give an empty string.
    QCOMPARE(AppFolder::installedShareFolder(bin), QDir::cleanPath(prefix.filePath(QStringLiteral("share/quorvale"))));
    QCOMPARE(AppFolder::installedShareFolder(prefix.path()), QString());
    QCOMPARE(AppFolder::installedShareFolder(home.path()), QString());

    const QString user = QDir::cleanPath(home.filePath(QStringLiteral(".local/share/Quorvale")));
    // The lambda would answer yes, but it must not be asked at all: for an installed program the
    // share folder decides, and a writable bin changes nothing.
    int asked = 0;
    const AppFolder::Choice choice = AppFolder::choose(bin, user, [&asked](const QString&) {
        ++asked;
        return true;
    });
    QCOMPARE(asked, 0);
    QCOMPARE(choice.folder, user);
    QVERIFY(choice.installed && choice.moved && choice.madeFolder && !choice.settingsCopied);
    QVERIFY(!choice.shouldTell());   // where a Linux program keeps its files
    QCOMPARE(readFile(user + QStringLiteral("/Quorvale.mdb")), QByteArray("starting database"));
    QCOMPARE(readFile(user + QStringLiteral("/MasterLedgerTips.txt")), QByteArray("tips"));
    // Hidden entries are listed too, so a probe file or a copy left in bin would show.
    QCOMPARE(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void tst_AppFolder::scopedPlacesAreUsedByPathAndPutBack()
{
    // TestApp sets an override, which would normally win over every other place. It is there so
    // that the test can see ScopedPlaces lift it and put it back.
    TestApp app;
    QTemporaryDir exe, home;
    const QString user = QDir::cleanPath(home.filePath(QStringLiteral("Quorvale")));
    {
        AppFolder::ScopedPlaces places(exe.path(), user, [](const QString&) { return false; });
        QVERIFY(AppFolder::overridePath().isEmpty());
        // Nothing has called choose() or resolve() here: path() makes the choice from the given
        // places, and lastChoice() then holds its outcome.
        QCOMPARE(AppFolder::path(), user);
        QCOMPARE(AppFolder::lastChoice().folder, user);
        QVERIFY(AppFolder::lastChoice().madeFolder);
        {
            // A guard inside another puts back the outer one's places.
            QTemporaryDir innerExe, innerHome;
            const QString innerUser = QDir::cleanPath(innerHome.filePath(QStringLiteral("Quorvale")));
            AppFolder::ScopedPlaces inner(innerExe.path(), innerUser, [](const QString&) { return false; });
            QCOMPARE(AppFolder::path(), innerUser);
        }
        QCOMPARE(AppFolder::path(), user);
    }
    QCOMPARE(AppFolder::path(), app.folder());
    // Back under the override of TestApp, the remembered choice is the empty one from before the
    // guard, so no later code sees the folders of this test, which are about to be deleted.
    QCOMPARE(AppFolder::lastChoice().folder, QString());
}

QTEST_MAIN(tst_AppFolder)
#include "tst_AppFolder.moc"
