/*
 * Exercises saving by replacement against a real file system: a save either puts the complete new
 * contents at the path or leaves the old file byte for byte. The tests work in temporary folders
 * of their own and share no state. A typical one writes an old file, saves over it directly or in
 * open, write, commit steps, often with a failure forced inside a block, then reads the file back
 * and lists the folder. The listing matters as much as the contents, since it shows that no
 * temporary file was left behind.
 */
#include "platform/PartialCopies.h"
#include "platform/ReplacementFile.h"
#include "platform/SafeFileWriter.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as "<missing>", so a vanished file is not mistaken for an
// empty one, which reads as an empty array.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// Sets up the old contents without going through the writer under test. An existing file is
// truncated, and the file is closed on return, so callers can read it back at once.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data supplies the rows
// for the test of the same name. The names of each pair must therefore stay in step.
class tst_SafeFileWriter : public QObject {
    Q_OBJECT

private slots:
    void replacesWholeFiles();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void partsWrittenInTurnLandTogether();
    void cancelledOrAbandonedWriterLeavesTheOldFile();
    void folderThatCannotBeWritten();
    void folderThatTakesNoNewFileKeepsTheOldFile_data();
    void folderThatTakesNoNewFileKeepsTheOldFile();
    void fullDiskNamesItsCauseAndFolder();
    void temporaryNamesFitTheFolder_data();
    void temporaryNamesFitTheFolder();
    void longFileNamesSave();
    void linksAreWrittenThrough();
};

void tst_SafeFileWriter::replacesWholeFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    // Starts non-empty so that the check below proves a successful save clears an earlier message.
    QString error = "stale";
    QVERIFY(SafeFileWriter::replace(path, "first", &error));
    QCOMPARE(error, QString());
    QCOMPARE(readAll(path), QByteArray("first"));
    QVERIFY(SafeFileWriter::replace(path, "", &error));
    QCOMPARE(readAll(path), QByteArray());
    // QDir::Hidden is needed for leftovers whose names begin with a dot to show up in the list.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
}

// Whether the failure comes at the first byte, in the middle of the file or
// only with the bytes still buffered at the commit, the old file stays.
void tst_SafeFileWriter::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("size");
    QTest::newRow("nothing fits") << 0 << 100;
    QTest::newRow("small file cut short") << 10 << 100;
    QTest::newRow("buffered tail") << 1000 << 5000;
    QTest::newRow("large file cut short") << 100000 << 3000000;
}

void tst_SafeFileWriter::fullDiskKeepsTheOldFile()
{
    QFETCH(int, limit);
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.ini");
    QVERIFY(writeFile(path, "[Preference]\r\nDatabasePath=/data/Trust.mdb\r\n"));
    const QByteArray before = readAll(path);

    bool ok = true;
    QString error;
    {
        // The braces matter: with parentheses this line would declare a function taking an rlim_t
        // called limit, and no limit would be set. The block keeps the limit to the save alone, so
        // the checks after it run without it.
        FileSizeLimit full{rlim_t(limit)};
        QVERIFY(full.isActive());
        ok = SafeFileWriter::replace(path, QByteArray(size, 'x'), &error);
    }
    QVERIFY(!ok);
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"settings.ini"});
}

void tst_SafeFileWriter::partsWrittenInTurnLandTogether()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("backup.bak");
    QVERIFY(writeFile(path, "old"));
    SafeFileWriter out(path);
    QVERIFY(out.open());
    for (int i = 0; i < 10; ++i)
        QVERIFY(out.write(QByteArray(100000, char('a' + i))));
    QCOMPARE(readAll(path), QByteArray("old")); // nothing shows before the commit
    QVERIFY(out.commit());
    const QByteArray after = readAll(path);
    QCOMPARE(after.size(), 1000000);
    // Ten parts of 100000 bytes make 1000000, and the last part (i = 9) is filled with 'a' + 9 =
    // 'j', so the final byte shows that the parts landed in order.
    QCOMPARE(after.at(999999), 'j');

    // A part that does not fit gives the whole write up.
    SafeFileWriter again(path);
    QVERIFY(again.open());
    {
        FileSizeLimit full(50000);
        QVERIFY(again.write(QByteArray(10, 'y')));
        const bool wrote = again.write(QByteArray(200000, 'z'));
        // The 10 bytes fit under 50000 but the next 200000 do not. Buffering decides whether that
        // shows in write() or only in commit(), so either may fail, but both succeeding is an
        // error.
        QVERIFY(!(wrote && again.commit()));
    }
    QVERIFY(!again.errorString().isEmpty());
    QCOMPARE(readAll(path), after);
    // Both writers are still alive here, so the failed one must have removed its temporary file
    // already, without waiting for its destructor.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.bak"});
}

void tst_SafeFileWriter::cancelledOrAbandonedWriterLeavesTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.txt");
    QVERIFY(writeFile(path, "old"));
    {
        SafeFileWriter out(path);
        QVERIFY(out.open());
        QVERIFY(out.write("new"));
        out.cancel();
        // A commit after cancel() must report failure, or a caller would take the dropped contents
        // as saved.
        QVERIFY(!out.commit());
    }
    {
        // This writer is neither committed nor cancelled: leaving the block destroys it, and that
        // alone must discard "new".
        SafeFileWriter out(path);
        QVERIFY(out.open());
        QVERIFY(out.write("new"));
    }
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"log.txt"});
}

void tst_SafeFileWriter::folderThatCannotBeWritten()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("blocker"), "x"));
    QString error;
    // A plain file stands where the folder should be, so the open fails whoever runs the test.
    // Permission bits would not do, as they do not stop root.
    QVERIFY(!SafeFileWriter::replace(dir.filePath("blocker/a.txt"), "data", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(dir.filePath("blocker")), QByteArray("x"));
}

// No temporary file can be made beside the file: it is never written in
// place instead, and the message names the system's reason and the folder.
void tst_SafeFileWriter::folderThatTakesNoNewFileKeepsTheOldFile_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    // The reasons are the C library's English texts for these codes, so the rows expect
    // untranslated system messages.
    QTest::newRow("no right to add a file") << int(EACCES) << "Permission denied";
    QTest::newRow("no inodes left") << int(ENOSPC) << "No space left on device";
    QTest::newRow("read-only disk") << int(EROFS) << "Read-only file system";
}

void tst_SafeFileWriter::folderThatTakesNoNewFileKeepsTheOldFile()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("Preference.ini");
    QVERIFY(writeFile(path, "[Preference]\r\nBusinessName=Zo\xc3\xab & O'Brien\r\n"));
    const QByteArray before = readAll(path);
    QString why;
    {
        ReplacementFile::ScopedFault noNewFile(ReplacementFile::Step::Create, error);
        QVERIFY(!SafeFileWriter::replace(path, "[Preference]\r\n", &why));
    }
    QVERIFY2(why.contains(reason), qPrintable(why));
    QVERIFY2(why.contains(QStringLiteral("'%1'").arg(dir.path())), qPrintable(why));
    QCOMPARE(readAll(path), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Preference.ini"});
}

// A write cut short by a full disk says so, with the folder: never
// "Unknown error".
void tst_SafeFileWriter::fullDiskNamesItsCauseAndFolder()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("export.csv");
    QVERIFY(writeFile(path, "old"));
    SafeFileWriter out(path);
    QVERIFY(out.open());
    {
        ReplacementFile::ScopedFault full(ReplacementFile::Step::Write, ENOSPC, 1000);
        QVERIFY(out.write(QByteArray(600, 'a')));
        // The first 600 bytes stay within the 1000 given to the fault; these would bring the total
        // to 1200, so write() itself has to fail here.
        QVERIFY(!out.write(QByteArray(600, 'b')));
    }
    QCOMPARE(out.errorString(), QStringLiteral("No space left on device (in the folder '%1')").arg(dir.path()));
    // The first part was accepted, so a commit that ignored the failed write would put a 600-byte
    // fragment in place of the old file.
    QVERIFY(!out.commit());
    QCOMPARE(readAll(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"export.csv"});
}

// The name a file is written under first fits the folder's limit of 255
// bytes, with room for SQLite's companions, and is cut between characters.
void tst_SafeFileWriter::temporaryNamesFitTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("short") << QStringLiteral("Quorvale.mdb");
    // The long rows sit just under or at the limit in UTF-8: 251 + 4 = 255 here, then 125 * 2 + 4
    // = 254, 83 * 3 + 4 = 253 and 62 * 4 + 4 = 252. The differing character widths make a cut at a
    // fixed byte likely to fall inside a character.
    QTest::newRow("255 plain bytes") << QString(251, u'x') + QStringLiteral(".bak");
    QTest::newRow("accents") << QString(125, QChar(0x00e9)) + QStringLiteral(".ini");
    QTest::newRow("Chinese") << QString(83, QChar(0x738b)) + QStringLiteral(".csv");
    QTest::newRow("emoji") << QString::fromUtf8("\xf0\x9f\x92\xbc").repeated(62) + QStringLiteral(".pdf");
}

void tst_SafeFileWriter::temporaryNamesFitTheFolder()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString target = dir.filePath(name);
    const QString partial = PartialCopies::nameBeside(target);
    const QByteArray bytes = QFile::encodeName(QFileInfo(partial).fileName());
    // "-journal" takes 8 bytes, which leaves at most 247 for the temporary name.
    QVERIFY2(bytes.size() + qsizetype(qstrlen("-journal")) <= 255, bytes.constData());
    QVERIFY(PartialCopies::isPartialName(QFileInfo(partial).fileName()));
    // Staying in the target's folder keeps both names on one file system, which a rename needs.
    QCOMPARE(QFileInfo(partial).absolutePath(), QFileInfo(target).absolutePath());
    // Cut between characters: the name reads back as it was written.
    QCOMPARE(QFile::encodeName(QFile::decodeName(bytes)), bytes);
    // A name cut as bytes and then decoded would already hold U+FFFD, which survives the round
    // trip above, so it is looked for separately.
    QVERIFY(!QFileInfo(partial).fileName().contains(QChar::ReplacementCharacter));
    // The part taken from the target's name is its start, whole when it fits.
    const QString fileName = QFileInfo(partial).fileName();
    // Strips the tail of digits, a dash, eight hex digits and ".partial". Without a match
    // indexOf() gives -1 and left() returns the whole name, which then fails startsWith() unless
    // it is itself a start of the target's name.
    const QString taken =
        fileName.left(fileName.indexOf(QRegularExpression(QStringLiteral("\\.[0-9]+-[0-9a-f]{8}\\.partial$"))));
    QVERIFY(!taken.isEmpty());
    QVERIFY(name.startsWith(taken));
    if (QFile::encodeName(name).size() < 200)
        QCOMPARE(taken, name);
}

void tst_SafeFileWriter::longFileNamesSave()
{
    QTemporaryDir dir;
    for (const QString& name :
         {QString(251, u'x') + QStringLiteral(".csv"), QString(80, QChar(0x738b)) + QStringLiteral(" O'Brien.csv"),
          QString::fromUtf8("\xf0\x9f\x92\xbc").repeated(62) + QStringLiteral(".csv")}) {
        // The tail of a temporary name takes at least 19 bytes, so 242 + 19 = 261 is past 255:
        // these saves can work only if the temporary name is shortened.
        QVERIFY(QFile::encodeName(name).size() >= 242);
        QVERIFY(QFile::encodeName(name).size() <= 255);
        const QString path = dir.filePath(name);
        QString why;
        QVERIFY2(SafeFileWriter::replace(path, "first", &why), qPrintable(why));
        // The first save creates the file and the second replaces it, so both paths meet the long
        // name.
        QVERIFY2(SafeFileWriter::replace(path, "second", &why), qPrintable(why));
        QCOMPARE(readAll(path), QByteArray("second"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        // Removed so that the next round's listing holds one name again.
        QVERIFY(QFile::remove(path));
    }
}

// A link (or a chain of them, relative or not) is written through: the
// file at its end gets the new contents, written in that file's folder,
// keeps its mode, and the links stay links.
void tst_SafeFileWriter::linksAreWrittenThrough()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("share/books"));
    QVERIFY(QDir(dir.path()).mkpath("desk"));
    const QString real = dir.filePath("share/books/Preference.ini");
    QVERIFY(writeFile(real, "old"));
    QVERIFY(QFile::setPermissions(real, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // desk/Preference.ini -> ../desk/middle.ini -> <absolute> share/books/Preference.ini
    QVERIFY(QFile::link(real, dir.filePath("desk/middle.ini")));
    // A relative target is resolved from the folder holding the link, here desk, and not from the
    // working directory.
    QVERIFY(::symlink("../desk/middle.ini", QFile::encodeName(dir.filePath("desk/Preference.ini")).constData()) == 0);
    const QString link = dir.filePath("desk/Preference.ini");
    QCOMPARE(ReplacementFile::finalTarget(link), real);

    QString why;
    QVERIFY2(SafeFileWriter::replace(link, "new", &why), qPrintable(why));
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // the real one old.
    QVERIFY(QFileInfo(link).isSymLink());
    QVERIFY(QFileInfo(dir.filePath("desk/middle.ini")).isSymLink());
    QCOMPARE(readAll(real), QByteArray("new"));
    // The mask keeps the owner, group and other bits and drops 0x0700, the current user's rights,
    // which Qt reports as well and which would break an exact comparison.
    QCOMPARE(QFile::permissions(real) & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QCOMPARE(QDir(dir.filePath("share/books")).entryList(QDir::Files | QDir::Hidden), QStringList{"Preference.ini"});

    // A link to a file not there yet makes that file.
    QVERIFY(QFile::link(dir.filePath("share/books/new.csv"), dir.filePath("desk/new.csv")));
    QVERIFY2(SafeFileWriter::replace(dir.filePath("desk/new.csv"), "made", &why), qPrintable(why));
    QVERIFY(QFileInfo(dir.filePath("desk/new.csv")).isSymLink());
    QCOMPARE(readAll(dir.filePath("share/books/new.csv")), QByteArray("made"));
}

// Runs without a GUI application, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_SafeFileWriter)
#include "tst_SafeFileWriter.moc"
