/*
 * Checks that FileIdentity::sameFile() goes by the file behind two paths, not by their spelling or
 * their content. A row names two paths; the test builds a temporary folder with one file, a copy,
 * a symbolic link and two hard links, and asks in both orders.
 */
#include "platform/FileIdentity.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class tst_FileIdentity : public QObject {
    Q_OBJECT
private slots:
    void sameFile_data();
    void sameFile();
};

void tst_FileIdentity::sameFile_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("same");
    QTest::newRow("one path") << "one.mdb"
                              << "one.mdb" << true;
    QTest::newRow("another spelling") << "one.mdb"
                                      << "sub/../././one.mdb" << true;
    QTest::newRow("symbolic link") << "one.mdb"
                                   << "symlink.mdb" << true;
    QTest::newRow("hard link") << "one.mdb"
                               << "hardlink.bak" << true;
    QTest::newRow("hard link in another folder") << "one.mdb"
                                                 << "sub/hardlink.mdb" << true;
    QTest::newRow("a copy") << "one.mdb"
                            << "copy.mdb" << false;
    // With no file to look at, the cleaned path decides: sub/../none.mdb comes down to none.mdb.
    QTest::newRow("missing, same path") << "none.mdb"
                                        << "sub/../none.mdb" << true;
    QTest::newRow("missing and existing") << "none.mdb"
                                          << "one.mdb" << false;
    QTest::newRow("two missing") << "none.mdb"
                                 << "other.mdb" << false;
}

void tst_FileIdentity::sameFile()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, same);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub")));
    QFile one(dir.filePath(QStringLiteral("one.mdb")));
    QVERIFY(one.open(QIODevice::WriteOnly));
    one.write("the book");
    // Closing flushes the text, so the copy below has equal content and differs in identity alone.
    one.close();
    QVERIFY(QFile::copy(one.fileName(), dir.filePath(QStringLiteral("copy.mdb"))));
    QVERIFY(QFile::link(one.fileName(), dir.filePath(QStringLiteral("symlink.mdb"))));
    // QFile::link() makes a symbolic link on Unix, so hard links need the system call, which
    // returns 0 on success. encodeName() gives the path in the bytes the file system uses.
    for (const char* name : {"hardlink.bak", "sub/hardlink.mdb"})
        QCOMPARE(::link(QFile::encodeName(one.fileName()).constData(),
                        QFile::encodeName(dir.filePath(QString::fromLatin1(name))).constData()),
                 0);
    QCOMPARE(FileIdentity::sameFile(dir.filePath(a), dir.filePath(b)), same);
    QCOMPARE(FileIdentity::sameFile(dir.filePath(b), dir.filePath(a)), same);
}

QTEST_GUILESS_MAIN(tst_FileIdentity)
#include "tst_FileIdentity.moc"
