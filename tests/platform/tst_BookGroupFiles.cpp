// A book shared by an office group in a folder without the setgid bit,
// where a new file takes its writer's own group: the journal of a save cut
// short takes the book's group, so the colleague who starts next can open
// the book (SQLite rolls the cut-short save back) without waiting for the
// writer.

#include <QtTest>

#include "platform/Database.h"
#include "support/OfficeUsers.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

class tst_BookGroupFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cutShortSaveLeavesAJournalTheGroupCanOpen();
};

void tst_BookGroupFiles::cutShortSaveLeavesAJournalTheGroupCanOpen()
{
    if (::geteuid() != 0)
        QSKIP("making the users of the test needs root");
    OfficeUsers office(OfficeUsers::Groups::OwnAndOffice);
    QVERIFY(office.made());
    QVERIFY(office.ownGid(0) != office.gid());

    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0711) == 0);
    const QString shared = dir.filePath(QStringLiteral("office"));
    QVERIFY(QDir().mkpath(shared));
    const QByteArray folder = QFile::encodeName(shared);
    QVERIFY(::chown(folder.constData(), 0, office.gid()) == 0);
    QVERIFY(::chmod(folder.constData(), 0770) == 0); // no setgid bit
    const QString book = shared + QStringLiteral("/Trust.mdb");
    Database::create(book)->execute(QStringLiteral("CREATE TABLE Client (FName TEXT)"));
    QVERIFY(::chown(QFile::encodeName(book).constData(), office.uid(0), office.gid()) == 0);
    QVERIFY(::chmod(QFile::encodeName(book).constData(), 0660) == 0);
    const QByteArray journal = QFile::encodeName(book + QStringLiteral("-journal"));

    // User A's save is cut short: the program ends within the transaction.
    const mode_t mask = ::umask(007);
    const int cut = office.runAs(0, [&] {
        try {
            auto db = Database::open(book);
            db->execute(QStringLiteral("BEGIN"));
            db->execute(QStringLiteral("INSERT INTO Client (FName) VALUES ('Half saved')"));
            db->execute(QStringLiteral("CREATE TABLE Gone (x)"));
            // Ended here, the connection open: nothing rolls the save back.
            ::_exit(::access(journal.constData(), F_OK) == 0 ? 0 : 2);
        } catch (...) {
            return 1;
        }
    });
    QCOMPARE(cut, 0);
    struct stat st {};
    QCOMPARE(::stat(journal.constData(), &st), 0);
    QCOMPARE(st.st_gid, office.gid());
    QCOMPARE(st.st_mode & 0777, mode_t(0660));

    // User B starts next and finds the book as it was before the save.
    const int opened = office.runAs(1, [&] {
        try {
            auto db = Database::open(book);
            const qint64 rows = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Client")).toLongLong();
            const qint64 tables = db->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toLongLong();
            return rows == 0 && tables == 1 ? 0 : 3;
        } catch (...) {
            return 4;
        }
    });
    ::umask(mask);
    QCOMPARE(opened, 0);
}

QTEST_GUILESS_MAIN(tst_BookGroupFiles)
#include "tst_BookGroupFiles.moc"
