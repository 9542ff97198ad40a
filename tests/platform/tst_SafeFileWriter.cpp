#include "platform/SafeFileWriter.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

class tst_SafeFileWriter : public QObject {
    Q_OBJECT

private slots:
    void replacesWholeFiles();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void partsWrittenInTurnLandTogether();
    void cancelledOrAbandonedWriterLeavesTheOldFile();
    void folderThatCannotBeWritten();
};

void tst_SafeFileWriter::replacesWholeFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.txt");
    QString error = "stale";
    QVERIFY(SafeFileWriter::replace(path, "first", &error));
    QCOMPARE(error, QString());
    QCOMPARE(readAll(path), QByteArray("first"));
    QVERIFY(SafeFileWriter::replace(path, "", &error));
    QCOMPARE(readAll(path), QByteArray());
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
    QCOMPARE(after.at(999999), 'j');

    // A part that does not fit gives the whole write up.
    SafeFileWriter again(path);
    QVERIFY(again.open());
    {
        FileSizeLimit full(50000);
        QVERIFY(again.write(QByteArray(10, 'y')));
        const bool wrote = again.write(QByteArray(200000, 'z'));
        QVERIFY(!(wrote && again.commit()));
    }
    QVERIFY(!again.errorString().isEmpty());
    QCOMPARE(readAll(path), after);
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
        QVERIFY(!out.commit());
    }
    {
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
    QVERIFY(!SafeFileWriter::replace(dir.filePath("blocker/a.txt"), "data", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(dir.filePath("blocker")), QByteArray("x"));
}

QTEST_GUILESS_MAIN(tst_SafeFileWriter)
#include "tst_SafeFileWriter.moc"
