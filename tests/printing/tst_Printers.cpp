#include <QtTest>

#include "printing/Printers.h"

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
};

void tst_Printers::cleanup()
{
    Printers::clearFake();
}

void tst_Printers::fakeList_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("defaultGiven");
    QTest::addColumn<QString>("defaultName");

    QTest::newRow("none") << QStringList{} << QString() << QString();
    QTest::newRow("one") << QStringList{"Front Desk"} << QString() << QString("Front Desk");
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
    QVERIFY(!Printers::isInstalled(QString()));
}

void tst_Printers::clearFakeGivesTheSystemsList()
{
    Printers::setFake({QStringLiteral("Front Desk")});
    Printers::clearFake();
    QVERIFY(!Printers::isFake());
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
    const auto back = qScopeGuard([] { cupsSetServer(nullptr); });
    QString why;
    QVERIFY(!Printers::reachable(&why));
    QCOMPARE(why, qt_error_string(error));
}

QTEST_MAIN(tst_Printers)
#include "tst_Printers.moc"
