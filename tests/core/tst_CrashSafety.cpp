// A copy of the program killed in the middle of its saves (SIGKILL: no
// handler, no clean-up) leaves a database in which every save is there whole
// or not at all, every save it had reported as done is there, and the
// integrity check passes. The child processes save on the program's own
// schema through the same connection and transaction classes as the
// windows; each is killed at a random moment, many times over.

#include <QtTest>

#include "core/DatabaseSchema.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"

#include <QElapsedTimer>
#include <QSet>
#include <random>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Rows of save `n`: a check for each of 1 to 8 payees and the client's marker.
int rowsOf(qint64 n) { return 1 + int(n % 8); }

// The child: saves on and on, writing the number of each save to `fd` once
// its commit has returned. Never returns.
[[noreturn]] void saveUntilKilled(const QString& path, int fd)
{
    try {
        auto db = Database::open(path);
        qint64 n = db->scalar(QStringLiteral("SELECT coalesce(max(CAST(ChkNo AS INTEGER)), 0) FROM Trans"))
                       .toLongLong();
        const QString memo(400, u'm'); // long enough that a save spans several pages
        for (;;) {
            ++n;
            DbTransaction tx(*db);
            for (int i = 0; i < rowsOf(n); ++i) {
                db->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, ChkNo, FileNo, CName, PayTo, "
                                           "Details, Debit, Deposit, Status) VALUES (1, ?, ?, 'F-1', 'Client', ?, ?, "
                                           "?, 0, 'NC')"),
                            {QDate(2024, 3, 15), QString::number(n), QStringLiteral("Payee %1").arg(i), memo,
                             QVariant::fromValue(Currency::fromUnits(10000 + i))});
            }
            db->execute(QStringLiteral("UPDATE Client SET Cleared = '*', CaseDetail = ? WHERE ClientID = 1"),
                        {QString::number(n)});
            tx.commit();
            const QByteArray line = QByteArray::number(n) + '\n';
            if (::write(fd, line.constData(), size_t(line.size())) != line.size())
                ::_exit(3);
        }
    } catch (...) {
        ::_exit(2);
    }
}

} // namespace

class tst_CrashSafety : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedSavesLandWholeOrNotAtAll();
};

void tst_CrashSafety::killedSavesLandWholeOrNotAtAll()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Trust.mdb"));
    DatabaseSchema::createStartingDatabase(path);
    {
        auto db = Database::open(path);
        db->execute(QStringLiteral("INSERT INTO Client (ClientID, FileNo, FName, Active, Cleared, State) "
                                   "VALUES (1, 'F-1', 'Client', 1, ' ', '1')"));
    }

    std::mt19937 random(20240315);
    std::uniform_int_distribution<int> delayMs(1, 40);
    QSet<qint64> reported;
    QElapsedTimer clock;
    clock.start();
    int kills = 0;
    // Many kills, but bounded in time on a slow or busy machine.
    while (kills < 80 && clock.elapsed() < 20000) {
        int pipeFds[2];
        QVERIFY(::pipe(pipeFds) == 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            saveUntilKilled(path, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        QThread::msleep(delayMs(random) + (kills % 4 == 0 ? 60 : 0)); // past the open now and then
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
                 qPrintable(QStringLiteral("the saving process ended by itself (status %1)").arg(status)));
        QByteArray out;
        char buffer[4096];
        for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            out.append(buffer, got);
        ::close(pipeFds[0]);
        for (const QByteArray& line : out.split('\n'))
            if (!line.isEmpty())
                reported.insert(line.toLongLong());
        ++kills;

        // After each kill: every save whole or absent, every reported save there.
        auto db = Database::open(path);
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        QMap<qint64, int> rows;
        for (Recordset rs = db->query(QStringLiteral("SELECT CAST(ChkNo AS INTEGER), count(*) FROM Trans "
                                                     "GROUP BY ChkNo"));
             !rs.eof(); rs.next())
            rows.insert(rs.integer(0), int(rs.integer(1)));
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            QVERIFY2(it.value() == rowsOf(it.key()),
                     qPrintable(QStringLiteral("save %1 landed with %2 of %3 rows")
                                    .arg(it.key()).arg(it.value()).arg(rowsOf(it.key()))));
        for (qint64 n : std::as_const(reported))
            QVERIFY2(rows.contains(n), qPrintable(QStringLiteral("save %1 was reported done but is gone").arg(n)));
        // The client row names the last save that landed.
        const qint64 last = rows.isEmpty() ? 0 : rows.lastKey();
        QCOMPARE(db->scalar(QStringLiteral("SELECT CaseDetail FROM Client WHERE ClientID = 1")).toString(),
                 last ? QString::number(last) : QString());
    }
    QVERIFY(kills >= 10);
    QVERIFY2(!reported.isEmpty(), "no save ever completed");
    qDebug("%d kills, %lld saves reported done", kills, qlonglong(reported.size()));
}

QTEST_GUILESS_MAIN(tst_CrashSafety)
#include "tst_CrashSafety.moc"
