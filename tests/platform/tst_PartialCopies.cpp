/*
 * Checks the naming and the clearing away of partial files, the temporary copies written beside a
 * target file. Names can carry the id of the process that writes them, and a sweep uses that id to
 * tell whether a file is left over. Two sweeps are tested: removeStale called on a folder, and the
 * one that happens while a ReplacementFile writes there, which spares more files. The sweep tests
 * lay out real files in a temporary folder under ended, running and own process ids, run the sweep
 * and compare the whole folder listing.
 */
#include "platform/PartialCopies.h"
#include "platform/ReplacementFile.h"
#include "support/EndedProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

bool touch(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
}

QString pidText(qint64 pid)
{
    return QString::number(pid);
}

} // namespace

class tst_PartialCopies : public QObject {
    Q_OBJECT
private slots:
    void namesBesideTheTarget();
    void naming_data();
    void naming();
    void staleOnesGoOthersStay();
    void writingInAFolderSweepsWhatKilledCopiesLeftThere();
    void aLinkLoopIsRefusedNotReplaced();
};

void tst_PartialCopies::namesBesideTheTarget()
{
    QTemporaryDir dir;
    // The blank and the percent sign must come through unchanged in the partial name.
    const QString target = dir.filePath(QStringLiteral("100% Ledger.bak"));
    const QString name = PartialCopies::nameBeside(target);
    QVERIFY2(name.startsWith(target + u'.' + pidText(QCoreApplication::applicationPid()) + u'-'), qPrintable(name));
    QVERIFY(name.endsWith(QLatin1String(".partial")));
    // isPartialName takes a bare file name, so the folder is cut off first.
    QVERIFY(PartialCopies::isPartialName(QFileInfo(name).fileName()));
    // Asking for a name creates no file.
    QVERIFY(!QFileInfo::exists(name));
}

void tst_PartialCopies::naming_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ours");
    QTest::newRow("with a process id") << "Books.mdb.4242-0a1b2c3d.partial" << true;
    // Without a process id, eight lower-case hex digits alone are enough; later rows fail on
    // capitals, on seven digits or on text after .partial.
    QTest::newRow("older naming") << "Books.mdb.0a1b2c3d.partial" << true;
    QTest::newRow("its journal") << "Monday.bak.4242-0a1b2c3d.partial-journal" << true;
    QTest::newRow("its log") << "Monday.bak.0a1b2c3d.partial-wal" << true;
    QTest::newRow("blanks in the name") << "My Books.mdb.7-ffffffff.partial" << true;
    QTest::newRow("plain .partial") << "notes.partial" << false;
    QTest::newRow("capital hex") << "Books.mdb.0A1B2C3D.partial" << false;
    QTest::newRow("seven digits") << "Books.mdb.0a1b2c3.partial" << false;
    QTest::newRow("after .partial") << "Books.mdb.0a1b2c3d.partial.txt" << false;
    QTest::newRow("no name before") << ".0a1b2c3d.partial" << false;
}

void tst_PartialCopies::naming()
{
    QFETCH(QString, name);
    QFETCH(bool, ours);
    QCOMPARE(PartialCopies::isPartialName(name), ours);
}

// Partial files of copies that no longer run go; those of a copy that runs,
// and files of any other naming, stay.
void tst_PartialCopies::staleOnesGoOthersStay()
{
    QTemporaryDir dir;
    const qint64 endedPid = endedProcessId();
    QProcess running;
    // A live process other than this one, long enough to outlast the first sweep.
    running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(running.waitForStarted());
    const qint64 runningPid = running.processId();
    const qint64 ownPid = QCoreApplication::applicationPid();

    // removeStale also takes files under this process's own id and those that name no process; the
    // sweep during writing, tested below, leaves both kinds.
    const QStringList stale = {
        QStringLiteral("Books.mdb.%1-0a1b2c3d.partial").arg(endedPid),
        QStringLiteral("Books.mdb.%1-0a1b2c3d.partial-journal").arg(endedPid),
        QStringLiteral("Monday.bak.%1-11112222.partial").arg(ownPid),
        QStringLiteral("Monday.bak.deadbeef.partial"),
    };
    const QStringList kept = {
        QStringLiteral("Books.mdb.%1-33334444.partial").arg(runningPid),
        QStringLiteral("Books.mdb"),
        QStringLiteral("notes.partial"),
        QStringLiteral("Books.mdb.deadbeef.partial.txt"),
    };
    for (const QString& name : stale + kept)
        QVERIFY(touch(dir.filePath(name)));

    // Both lists are sorted before comparing, so the order of removal does not matter.
    QStringList removed = PartialCopies::removeStale(dir.path());
    removed.sort();
    QStringList expected = stale;
    expected.sort();
    QCOMPARE(removed, expected);
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    QStringList keptSorted = kept;
    keptSorted.sort();
    QCOMPARE(left, keptSorted);

    // Once that copy has ended, its file goes too.
    running.kill();
    // Waiting is needed: until the process has ended and been collected, its id can still look
    // alive.
    QVERIFY(running.waitForFinished());
    // Uses kept.first(), so the running process's file must stay first in that list.
    QCOMPARE(PartialCopies::removeStale(dir.path()), QStringList{kept.first()});
    // An empty path or a missing folder gives an empty list.
    QVERIFY(PartialCopies::removeStale(QString()).isEmpty());
    QVERIFY(PartialCopies::removeStale(dir.filePath(QStringLiteral("no such folder"))).isEmpty());
}

// Beside a saved file (or behind a link) no start sweeps: the next file
// written in that folder clears what this user's killed copies left there,
// and nothing else.
void tst_PartialCopies::writingInAFolderSweepsWhatKilledCopiesLeftThere()
{
    QTemporaryDir dir;
    const qint64 endedPid = endedProcessId();
    const qint64 ownPid = QCoreApplication::applicationPid();
    const QString ofAnotherUser = QStringLiteral("Ledger.pdf.%1-55556666.partial").arg(endedPid);
    const QStringList left = {
        QStringLiteral("Ledger.pdf.%1-0a1b2c3d.partial").arg(endedPid),
        QStringLiteral("Summary.pdf.%1-0a1b2c3d.partial-journal").arg(endedPid),
    };
    const QStringList kept = {
        QStringLiteral("Ledger.pdf.1-33334444.partial"),            // a process that runs
        QStringLiteral("Ledger.pdf.%1-11112222.partial").arg(ownPid), // this one's, in progress
        QStringLiteral("Ledger.pdf.deadbeef.partial"),               // no process named
        QStringLiteral("notes.partial"),
        ofAnotherUser,
    };
    for (const QString& name : left + kept)
        QVERIFY(touch(dir.filePath(name)));
    // Only root can give a file to another user. Otherwise the file keeps the test's own user, is
    // swept like the rest, and is taken out of the expected list below.
    if (::geteuid() == 0)
        QVERIFY(::chown(QFile::encodeName(dir.filePath(ofAnotherUser)).constData(), 65534, 65534) == 0);

    ReplacementFile out(dir.filePath(QStringLiteral("Ledger.pdf")));
    // The steps stop at the first failure; the sweep has to have happened by the time commit
    // returns.
    QVERIFY2(out.create() && out.write(QByteArray("%PDF")) && out.commit(), qPrintable(out.error()));

    QStringList expected = kept;
    if (::geteuid() != 0)
        expected.removeOne(ofAnotherUser); // the test's own user made it
    expected << QStringLiteral("Ledger.pdf");
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// A name whose links lead round in a loop names no file: writing to it is
// refused, and the links stay as they were.
void tst_PartialCopies::aLinkLoopIsRefusedNotReplaced()
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("Report.pdf"));
    const QString second = dir.filePath(QStringLiteral("Other.pdf"));
    // link takes the target first and the link's name second: Report.pdf points to Other.pdf, and
    // the next line points it back.
    QVERIFY(QFile::link(second, first));
    QVERIFY(QFile::link(first, second));

    ReplacementFile out(first);
    QVERIFY(!out.create());
    QVERIFY2(out.error().contains(QString::fromLocal8Bit(std::strerror(ELOOP))), qPrintable(out.error()));
    // After a failed create, write and commit must refuse too instead of touching the links.
    QVERIFY(!out.write(QByteArray("%PDF")));
    QVERIFY(!out.commit());
    QCOMPARE(QFileInfo(first).symLinkTarget(), second);
    QCOMPARE(QFileInfo(second).symLinkTarget(), first);
    // No partial file may be left behind by the refused attempt.
    QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.partial*")}, QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_GUILESS_MAIN(tst_PartialCopies)
#include "tst_PartialCopies.moc"
