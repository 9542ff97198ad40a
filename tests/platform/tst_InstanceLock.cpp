// The lock a running copy holds on the program's folder and on its book, as
// an office shares one book: users of one group take turns on it, a file a
// crashed copy left behind does not lock anyone out, a copy that runs says
// who it is, and the signals of a logout take the files with them.

#include <QtTest>

#include "platform/InstanceLock.h"
#include "support/OfficeUsers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kChildVariable = "QUORVALE_LOCK_CHILD";

// A copy that holds the lock and runs until its pipe closes.
class RunningCopy {
public:
    RunningCopy(uid_t uid, gid_t gid, const QString& lockPath, const QString& book)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_hold) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(m_hold[1]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(100);
            InstanceLock lock(lockPath, book);
            const char taken = lock.tryAcquire() ? '1' : '0';
            (void)::write(ready[1], &taken, 1);
            char end;
            (void)::read(m_hold[0], &end, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_hold[0]);
        char taken = '0';
        m_running = m_pid > 0 && ::read(ready[0], &taken, 1) == 1 && taken == '1';
        ::close(ready[0]);
    }
    ~RunningCopy()
    {
        ::close(m_hold[1]);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    bool running() const { return m_running; }

private:
    pid_t m_pid = -1;
    int m_hold[2] = {-1, -1};
    bool m_running = false;
};

} // namespace

class tst_InstanceLock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anotherUserOfTheGroupTakesTurnsOnTheBook_data();
    void anotherUserOfTheGroupTakesTurnsOnTheBook();
    void terminationSignalsTakeTheLockFilesWithThem_data();
    void terminationSignalsTakeTheLockFilesWithThem();
};

void tst_InstanceLock::anotherUserOfTheGroupTakesTurnsOnTheBook_data()
{
    QTest::addColumn<QString>("leftBy");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a copy that crashed") << QStringLiteral("crash") << true;
    QTest::newRow("an older copy's private file, naming another computer") << QStringLiteral("older") << true;
    QTest::newRow("a copy that still runs") << QStringLiteral("running") << false;
}

// User A worked on a book of the office's group (660); user B of the same
// group starts next.
void tst_InstanceLock::anotherUserOfTheGroupTakesTurnsOnTheBook()
{
    QFETCH(QString, leftBy);
    QFETCH(bool, taken);
    if (::geteuid() != 0)
        QSKIP("making the users of the test needs root");
    OfficeUsers office;
    QVERIFY(office.made());
    const uid_t a = office.uid(0);
    const gid_t group = office.gid();

    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0711) == 0);
    const QString shared = dir.filePath(QStringLiteral("office"));
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(::chown(QFile::encodeName(shared).constData(), 0, group) == 0);
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0770) == 0);
    const QString book = shared + QStringLiteral("/Trust.mdb");
    {
        QFile f(book);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("book");
    }
    QVERIFY(::chown(QFile::encodeName(book).constData(), a, group) == 0);
    QVERIFY(::chmod(QFile::encodeName(book).constData(), 0660) == 0);
    const QString lockPath = InstanceLock::databaseLockPath(book);
    const QByteArray lockName = QFile::encodeName(lockPath);

    std::unique_ptr<RunningCopy> running;
    if (leftBy == QLatin1String("crash")) {
        // The copy ends without a word: its lock file stays behind.
        QCOMPARE(office.runAs(0,
                              [&] {
                                  InstanceLock lock(lockPath, book);
                                  if (lock.tryAcquire())
                                      ::_exit(0);
                                  return 1;
                              }),
                 0);
    } else if (leftBy == QLatin1String("older")) {
        QFile f(lockPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("4242\nQuorvale\nfront-desk\n");
        f.close();
        QVERIFY(::chown(lockName.constData(), a, group) == 0);
        QVERIFY(::chmod(lockName.constData(), 0644) == 0);
    } else {
        running = std::make_unique<RunningCopy>(a, group, lockPath, book);
        QVERIFY(running->running());
    }
    QVERIFY(QFile::exists(lockPath));

    // 0: taken; 1: refused, naming A on this computer and the file to remove;
    // 2: refused otherwise.
    const QString nameOfA = office.name(0);
    const int answer = office.runAs(1, [&] {
        InstanceLock lock(lockPath, book);
        if (lock.tryAcquire())
            ::_exit(0); // kept, as by a copy that runs on
        const InstanceLock::Holder& holder = lock.refusal().holder;
        const bool named = lock.heldElsewhere() && holder.user == nameOfA
                           && holder.host == QSysInfo::machineHostName() && holder.since.isValid()
                           && holder.lockFile == lockPath;
        return named ? 1 : 2;
    });
    QCOMPARE(answer, taken ? 0 : 1);

    if (taken) {
        // The lock file B holds is made as the book is: whoever may write the
        // book may take it over in turn.
        struct stat st;
        QCOMPARE(::stat(lockName.constData(), &st), 0);
        QCOMPARE(st.st_gid, group);
        QCOMPARE(st.st_mode & 07777, mode_t(0660));
        QCOMPARE(office.runAs(0, [&] { return InstanceLock(lockPath, book).tryAcquire() ? 0 : 1; }), 0);
    }
}

void tst_InstanceLock::terminationSignalsTakeTheLockFilesWithThem_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM (a logout)") << int(SIGTERM);
    QTest::newRow("SIGHUP (a closed terminal)") << int(SIGHUP);
}

void tst_InstanceLock::terminationSignalsTakeTheLockFilesWithThem()
{
    QFETCH(int, signalNumber);
    QTemporaryDir dir;
    const QString programLock = dir.filePath(QStringLiteral("Quorvale.lock"));
    const QString book = dir.filePath(QStringLiteral("Trust.mdb"));
    QVERIFY(QFile(book).open(QIODevice::WriteOnly));
    const QString bookLock = InstanceLock::databaseLockPath(book);

    QProcess copy;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), programLock + u'\n' + book);
    copy.setProcessEnvironment(env);
    copy.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(copy.waitForStarted());
    QByteArray said;
    while (!said.contains("locked") && copy.waitForReadyRead())
        said += copy.readAllStandardOutput();
    QVERIFY2(said.contains("locked"), said.constData());
    QVERIFY(QFile::exists(programLock));
    QVERIFY(QFile::exists(bookLock));

    QCOMPARE(::kill(pid_t(copy.processId()), signalNumber), 0);
    QVERIFY(copy.waitForFinished());
    QCOMPARE(copy.exitStatus(), QProcess::CrashExit); // ended by the signal, as before
    QVERIFY(!QFile::exists(programLock));
    QVERIFY(!QFile::exists(bookLock));
}

// The copy of the signal test: takes both locks as a run of the program does
// and waits for its end.
static int runLockingCopy(const QString& places)
{
    const QStringList paths = places.split(u'\n');
    InstanceLock program(paths.at(0));
    if (!program.tryAcquire() || !InstanceLock::lockDatabase(paths.at(1)))
        return 2;
    InstanceLock::releaseOnTerminationSignals();
    std::printf("locked\n");
    std::fflush(stdout);
    char end;
    (void)::read(0, &end, 1);
    return 0;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString child = qEnvironmentVariable(kChildVariable);
    if (!child.isEmpty())
        return runLockingCopy(child);
    tst_InstanceLock test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_InstanceLock.moc"
