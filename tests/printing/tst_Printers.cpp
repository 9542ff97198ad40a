/*
 * Checks the printer list in two states: replaced by a fake one, and asked of the real print
 * system. The fake cases compare names, order and default. The others meet a missing socket, a
 * port without a listener and a server that stays silent, and check the reason given. cleanup()
 * puts the real list back between tests, so the failure cases start without a fake.
 */
#include <QtTest>

#include "printing/PrintJob.h"
#include "printing/Printers.h"
#include "support/SilentPrintServer.h"

#include <QPrinterInfo>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class tst_Printers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void fakeList_data();
    void fakeList();
    void clearFakeGivesTheSystemsList();
    void printSystemDownGivesTheRealReason_data();
    void printSystemDownGivesTheRealReason();
    void aPrintSystemThatDoesNotAnswerIsGivenUp();
};

// Runs after every data row too, also when a check has failed and left its function early, so no
// fake list reaches the next test.
void tst_Printers::cleanup()
{
    Printers::clearFake();
}

void tst_Printers::fakeList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("defaultGiven");
    QTest::addColumn<QString>("defaultName");

    // A fake list may be empty: it still counts as fake, and its default name is empty.
    QTest::newRow("none") << QStringList{} << QString() << QString();
    QTest::newRow("one") << QStringList{"Front Desk"} << QString() << QString("Front Desk");
    // Without a given default the first name is the default.
    QTest::newRow("three, first is default")
        << QStringList{"Front Desk", "Back Office", "Checks"} << QString() << QString("Front Desk");
    QTest::newRow("three, default given")
        << QStringList{"Front Desk", "Back Office", "Checks"} << QString("Checks") << QString("Checks");
    QTest::newRow("order kept, not sorted")
        << QStringList{"Zeta", "Alpha", "Mid"} << QString("Alpha") << QString("Alpha");
}

void tst_Printers::fakeList()
{
    QFETCH(QStringList, names);
    QFETCH(QString, defaultGiven);
    QFETCH(QString, defaultName);

    Printers::setFake(names, defaultGiven);
    QVERIFY(Printers::isFake());
    QCOMPARE(Printers::names(), names);
    QCOMPARE(Printers::defaultName(), defaultName);
    for (const QString& name : names)
        QVERIFY(Printers::isInstalled(name));
    QVERIFY(!Printers::isInstalled(QStringLiteral("Not There")));
    // An empty name is no printer, with the empty list as well.
    QVERIFY(!Printers::isInstalled(QString()));
}

void tst_Printers::clearFakeGivesTheSystemsList()
{
    Printers::setFake({QStringLiteral("Front Desk")});
    Printers::clearFake();
    QVERIFY(!Printers::isFake());
    // Compared with Qt's own answer, since the machine running the test may have any printers or
    // none.
    QCOMPARE(Printers::names(), QPrinterInfo::availablePrinterNames());
    QCOMPARE(Printers::defaultName(), QPrinterInfo::defaultPrinterName());
}

void tst_Printers::printSystemDownGivesTheRealReason_data()
{
    QTest::addColumn<bool>("overNetwork");
    QTest::addColumn<int>("error");
    QTest::newRow("local socket missing") << false << int(ENOENT);
    QTest::newRow("nothing listens on the port") << true << int(ECONNREFUSED);
}

// The reason is the system's for the connection that failed, never that of
// a socket closed after it.
void tst_Printers::printSystemDownGivesTheRealReason()
{
    QFETCH(bool, overNetwork);
    QFETCH(int, error);
    QTemporaryDir dir;
    QByteArray server = QFile::encodeName(dir.filePath(QStringLiteral("no-cups.sock")));
    if (overNetwork) {
        // A port of this machine that was free a moment ago.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Port 0, from the zeroed address, lets bind() pick a free port; getsockname() then tells
        // which. Closed again, the port has no listener and refuses connections.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0);
        QVERIFY(::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0);
        ::close(fd);
        server = "127.0.0.1:" + QByteArray::number(ntohs(address.sin_port));
    }
    cupsSetServer(server.constData());
    // Runs also when a check below returns early; otherwise later tests would go on asking this
    // dead server.
    const auto back = qScopeGuard([] { cupsSetServer(nullptr); });
    QString why;
    QVERIFY(!Printers::reachable(&why));
    QCOMPARE(why, qt_error_string(error));
}

// A scheduler that takes the connection and never answers: the printer
// list, the question whether it answers and a job are each given up on
// within their bound, naming it, while the event loop runs (a timer keeps
// firing). Nothing is handed over.
void tst_Printers::aPrintSystemThatDoesNotAnswerIsGivenUp()
{
    SilentPrintServer hung;
    QVERIFY(hung.isListening());
    const QString noAnswer = QStringLiteral("%1 did not answer within").arg(hung.address());
    // The test itself enters no event loop, so a tick can come only from one run inside the call
    // under test. Set back to 0 before the later calls, so that earlier ticks do not count for
    // them.
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
    tick.start(20);

    QVERIFY(Printers::names().isEmpty());
    QVERIFY(ticks > 0);
    QString why;
    ticks = 0;
    QVERIFY(!Printers::reachable(&why));
    // Only the start is compared: the time limit follows it.
    QVERIFY2(why.startsWith(noAnswer), qPrintable(why));
    QVERIFY(ticks > 0);
    QCOMPARE(Printers::unreachableText(why), QStringLiteral("The print system cannot be reached (%1).").arg(why));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("check.job"));
    {
        // The inner scope closes the file, so its bytes are written out before submit() is given
        // the path.
        QFile job(file);
        QVERIFY(job.open(QIODevice::WriteOnly));
        job.write("a job");
    }
    ticks = 0;
    const PrintJob::Outcome job = PrintJob::submit(QStringLiteral("Front Desk"), file, QStringLiteral("Check"), {});
    QVERIFY(!job.taken());
    QVERIFY2(job.error.startsWith(noAnswer), qPrintable(job.error));
    QVERIFY(ticks > 0);
}

QTEST_MAIN(tst_Printers)
#include "tst_Printers.moc"
