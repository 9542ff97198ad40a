/*
 * Drives a Downloader through successful, failing, limited and faked downloads, and checks what it
 * reports and what it leaves on disk. The answers come from m_server, a web server of the test's
 * own, from files in m_source, or from a Downloader::ScopedFake. initTestCase() prepares server
 * and source once; init() gives the coming test an empty m_target. The usual path is to attach a
 * QSignalSpy, call download(), wait for fileDownloadStatus with its success flag, local path and
 * error text, and then compare the folder. The spy has to be attached before download(), and
 * spy.wait() is what runs the event loop.
 */
#include <QtTest>

#include "platform/Downloader.h"
#include "support/FileSizeLimit.h"
#include "support/LoopbackServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpSocket>

#include <optional>

namespace {

// 47 bytes long. limitsEndTheDownload_data() takes its limits from the size of this body, so the
// text may change without touching those rows, but it must stay shorter than the old content in
// successReplacesTheFileThatWasThere().
QByteArray okBody()
{
    return QByteArrayLiteral("[VERSION 6.2.0]\r\nSETUP=http://127.0.0.1/setup\r\n");
}

// 20000 lines of nine digits and a line feed make 200000 bytes, far above the limits of 1000 and
// 4096 bytes used below. As the lines are numbered, a lost, doubled or swapped piece shows when
// the content is compared.
QByteArray bigBody()
{
    QByteArray body;
    for (int i = 0; i < 20000; ++i)
        body += QByteArray::number(i).rightJustified(9, '0') + '\n';
    return body;
}

// The test's web server answers by path: /ok, /big, /redirect (to /ok),
// /cut (closes half way through the body), /slow (never answers), /stream
// (the big body without a length, then closes), /trickle (a byte every
// 50 ms, for ever); any other path is missing (404).
void serveDownloads(LoopbackServer& server)
{
    server.on("/ok", [](QTcpSocket* s) { LoopbackServer::reply(s, "200 OK", okBody()); });
    server.on("/big", [](QTcpSocket* s) { LoopbackServer::reply(s, "200 OK", bigBody()); });
    // The address is asked for when a request comes in, because the handlers are registered before
    // the server is started. The handler keeps a reference to the server, which therefore has to
    // outlive it, as the member m_server does.
    server.on("/redirect", [&server](QTcpSocket* s) {
        LoopbackServer::reply(s, "302 Found", {}, "Location: " + server.url(QStringLiteral("/ok")).toLatin1() + "\r\n");
    });
    // Ten bytes of an announced 1000 are sent. The status line says success, so the 990 missing
    // bytes are what tells the downloader that it failed.
    server.on("/cut", [](QTcpSocket* s) {
        LoopbackServer::cut(s, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n0123456789");
    });
    server.on("/slow", [](QTcpSocket*) {});
    // Without an announced length the end of the connection marks the end of the body, so a size
    // limit can be kept here just by counting what arrives.
    server.on("/stream", [](QTcpSocket* s) {
        LoopbackServer::cut(s, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + bigBody());
    });
    server.on("/trickle", [](QTcpSocket* s) {
        LoopbackServer::trickle(s, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n");
    });
}

// A file that cannot be opened gives the same result as an empty one. The callers compare with
// content that has bytes in it, so a missing file fails their check.
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test finds the private slots by name: initTestCase() runs once at the start, init() before
// each test and each row of a table, and a slot ending in _data fills the table for its namesake.
class tst_Downloader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void download_data();
    void download();
    void failureKeepsTheFileThatWasThere();
    void successReplacesTheFileThatWasThere();
    void fullDiskKeepsTheFileThatWasThere_data();
    void fullDiskKeepsTheFileThatWasThere();
    void reportComesLaterAndOnce();
    void secondDownloadWhileBusyIsRefused();
    void timeoutFails();
    void limitsEndTheDownload_data();
    void limitsEndTheDownload();
    void destroyingStopsWithoutReport();
    void fake_data();
    void fake();

private:
    QStringList filesIn(const QString& folder) const;

    LoopbackServer m_server;
    // Holds m_source and the numbered target folders, and removes them all when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_source;    // files served through file:// addresses
    QString m_target;    // a fresh empty folder for every test
    // Counts the calls of init(), giving target-1, target-2 and so on. The earlier folders stay
    // until the end, so a new number is what makes m_target empty.
    int m_round = 0;
};

void tst_Downloader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    serveDownloads(m_server);
    QVERIFY(m_server.start());
    m_source = m_dir.filePath(QStringLiteral("source"));
    QVERIFY(QDir().mkpath(m_source));
    QFile file(QDir(m_source).filePath(QStringLiteral("version.ini")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes may still be in the buffer here. The file is flushed and closed as it goes out of
    // scope, before a test reads version.ini.
    file.write(okBody());
}

void tst_Downloader::init()
{
    m_target = m_dir.filePath(QStringLiteral("target-%1").arg(++m_round));
    QVERIFY(QDir().mkpath(m_target));
}

QStringList tst_Downloader::filesIn(const QString& folder) const
{
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot is
    // noticed. Folders are not listed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// This table is filled before init() has made the folder for its first row. The local name is
// therefore stored relative, and download() joins it to m_target.
void tst_Downloader::download_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("localName");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");

    const QString fileUrl = QUrl::fromLocalFile(QDir(m_source).filePath(QStringLiteral("version.ini"))).toString();
    const QString missingUrl = QUrl::fromLocalFile(QDir(m_source).filePath(QStringLiteral("none.ini"))).toString();

    QTest::newRow("file address") << fileUrl << "version.ini" << true << okBody() << QString();
    QTest::newRow("plain local path") << QDir(m_source).filePath(QStringLiteral("version.ini")) << "version.ini"
                                      << true << okBody() << QString();
    // The reason is a part of the error text to look for, without regard to case. Here the text
    // has to name the file that is missing.
    QTest::newRow("missing file") << missingUrl << "version.ini" << false << QByteArray() << "none.ini";
    QTest::newRow("http") << m_server.url(QStringLiteral("/ok")) << "version.ini" << true << okBody()
                          << QString();
    QTest::newRow("http, large") << m_server.url(QStringLiteral("/big")) << "big.txt" << true
                                 << bigBody() << QString();
    QTest::newRow("http, redirected") << m_server.url(QStringLiteral("/redirect")) << "version.ini" << true
                                      << okBody() << QString();
    QTest::newRow("http 404") << m_server.url(QStringLiteral("/missing")) << "version.ini" << false << QByteArray()
                              << "Not Found";
    // The wording for a broken connection is left open: the row gives no reason, so download()
    // asks just for some error text and an empty folder.
    QTest::newRow("http, cut off") << m_server.url(QStringLiteral("/cut")) << "version.ini" << false
                                   << QByteArray() << QString();
    QTest::newRow("no address") << QString() << "version.ini" << false << QByteArray() << "not an address";
    // The source is readable, so the failure has to come from the target side: a missing folder is
    // reported and not created.
    QTest::newRow("folder missing") << fileUrl << "no such folder/version.ini" << false << QByteArray()
                                    << "cannot be written";
}

void tst_Downloader::download()
{
    QFETCH(QString, url);
    QFETCH(QString, localName);
    QFETCH(bool, ok);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);

    const QString localPath = QDir(m_target).filePath(localName);
    Downloader downloader;
    QSignalSpy spy(&downloader, &Downloader::fileDownloadStatus);
    QVERIFY(downloader.download(url, localPath));
    QVERIFY(downloader.isBusy());
    // wait() looks for a signal that arrives after it was called. A report raised inside
    // download() would not count, so this line also proves that the answer comes later.
    QVERIFY(spy.wait(10000));
    QVERIFY(!downloader.isBusy());
    QCOMPARE(spy.size(), 1);

    const QList<QVariant> report = spy.at(0);
    QCOMPARE(report.at(0).toBool(), ok);
    QCOMPARE(report.at(1).toString(), ok ? localPath : QString());
    if (ok) {
        QVERIFY(report.at(2).toString().isEmpty());
        QCOMPARE(contentOf(localPath), content);
        // Comparing the whole list, and not just looking for the name, also proves that a
        // temporary file used on the way is gone.
        QCOMPARE(filesIn(m_target), QStringList{QFileInfo(localPath).fileName()});
    } else {
        QVERIFY(!report.at(2).toString().isEmpty());
        QVERIFY2(report.at(2).toString().contains(reason, Qt::CaseInsensitive), qPrintable(report.at(2).toString()));
        QVERIFY(filesIn(m_target).isEmpty());   // no half file, no temporary file
    }
    // The event loop runs a little longer so that a second report still in the queue would be
    // counted.
    QTest::qWait(20);
    QCOMPARE(spy.size(), 1);
}

void tst_Downloader::failureKeepsTheFileThatWasThere()
{
    const QString localPath = QDir(m_target).filePath(QStringLiteral("version.ini"));
    QFile old(localPath);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    // Closing puts the old content on disk before the downloader touches the same path.
    old.close();

    Downloader downloader;
    QSignalSpy spy(&downloader, &Downloader::fileDownloadStatus);
    // The answer begins as a success and breaks off after ten bytes. A downloader that opened the
    // target at the first byte would have emptied the old file by then.
    QVERIFY(downloader.download(m_server.url(QStringLiteral("/cut")), localPath));
    QVERIFY(spy.wait(10000));
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(contentOf(localPath), QByteArrayLiteral("old"));
    QCOMPARE(filesIn(m_target), QStringList{QStringLiteral("version.ini")});
}

void tst_Downloader::successReplacesTheFileThatWasThere()
{
    const QString localPath = QDir(m_target).filePath(QStringLiteral("version.ini"));
    QFile old(localPath);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // This text has 79 bytes and the new one 47. Writing over it in place without cutting the file
    // would leave 32 old bytes at the end, and the comparison would fail.
    old.write("a much longer old content than the new one, and then some more of it to be sure");
    old.close();

    Downloader downloader;
    QSignalSpy spy(&downloader, &Downloader::fileDownloadStatus);
    QVERIFY(downloader.download(m_server.url(QStringLiteral("/ok")), localPath));
    QVERIFY(spy.wait(10000));
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(contentOf(localPath), okBody());
    QCOMPARE(filesIn(m_target), QStringList{QStringLiteral("version.ini")});
}

// The disk fills up while the file comes in: a failure is reported, and the
// file that was there is as it was (never a short file reported as done).
void tst_Downloader::fullDiskKeepsTheFileThatWasThere_data()
{
    QTest::addColumn<bool>("fake");
    QTest::newRow("from the server") << false;
    QTest::newRow("from the fake") << true;
}

void tst_Downloader::fullDiskKeepsTheFileThatWasThere()
{
    QFETCH(bool, fake);
    const QString big = QDir(m_source).filePath(QStringLiteral("big.ini"));
    {
        // The block closes the file, so its 200000 bytes are written out before the limit of 4096
        // bytes is set further down.
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bigBody());
    }
    // The fake lasts as long as this object, and the optional lets one test body run with and
    // without it. The lambda refers to big, which is declared earlier and so outlives it.
    std::optional<Downloader::ScopedFake> network;
    if (fake)
        network.emplace([&](const QUrl&) { return Downloader::FakeAnswer::file(big); });
    const QString localPath = QDir(m_target).filePath(QStringLiteral("version.ini"));
    const QByteArray old = "[VERSION 6.1.0]\r\nSETUP=http://127.0.0.1/old\r\n";
    {
        QFile file(localPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(old);
    }

    Downloader downloader;
    QSignalSpy spy(&downloader, &Downloader::fileDownloadStatus);
    {
        // The limit covers the download up to its report and ends with the block. The old file was
        // written before it, and the checks come after it.
        FileSizeLimit full(4096);   // the file is some 200 kB
        QVERIFY(full.isActive());
        QVERIFY(downloader.download(m_server.url(QStringLiteral("/big")), localPath));
        QVERIFY(spy.wait(10000));
    }
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QCOMPARE(spy.at(0).at(1).toString(), QString());
    QVERIFY(!spy.at(0).at(2).toString().isEmpty());
    QCOMPARE(contentOf(localPath), old);
    QCOMPARE(filesIn(m_target), QStringList{QStringLiteral("version.ini")});
}

void tst_Downloader::reportComesLaterAndOnce()
{
    // Even an answer known at once (no address) comes after download() returned.
    Downloader downloader;
    QSignalSpy spy(&downloader, &Downloader::fileDownloadStatus);
    QVERIFY(downloader.download(QString(), QDir(m_target).filePath(QStringLiteral("x"))));
    // Nothing may have been reported yet, even though the missing address can be seen without any
    // network.
    QCOMPARE(spy.size(), 0);
    QVERIFY(spy.wait(60000));
    QCOMPARE(spy.size(), 1);

    // The downloader serves again once it has reported.
    QVERIFY(downloader.download(m_server.url(QStringLiteral("/ok")), QDir(m_target).filePath(QStringLiteral("y"))));
    // The second download has been accepted but has not reported, so the count is still that of
    // the first.
    QCOMPARE(spy.size(), 1);
    QVERIFY(spy.wait(10000));
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).at(0).toBool(), true);
}

void tst_Downloader::secondDownloadWhileBusyIsRefused()
{
    Downloader downloader;
    QSignalSpy spy(&downloader, &Downloader::fileDownloadStatus);
    const QString first = QDir(m_target).filePath(QStringLiteral("first"));
    const QString second = QDir(m_target).filePath(QStringLiteral("second"));
    QVERIFY(downloader.download(m_server.url(QStringLiteral("/ok")), first));
    // A refused call returns false and must change nothing: no report of its own, no file called
    // second, and the first download still ends with its own path.
    QVERIFY(!downloader.download(m_server.url(QStringLiteral("/big")), second));
    QVERIFY(spy.wait(10000));
    QTest::qWait(50);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(1).toString(), first);
    QCOMPARE(filesIn(m_target), QStringList{QStringLiteral("first")});
}

void tst_Downloader::timeoutFails()
{
    Downloader downloader;
    // The /slow handler takes the request and says nothing, so the timeout is what ends this
    // download. 300 ms is far below the ten seconds the spy waits.
    downloader.setTimeoutMs(300);
    QCOMPARE(downloader.timeoutMs(), 300);
    QSignalSpy spy(&downloader, &Downloader::fileDownloadStatus);
    QVERIFY(downloader.download(m_server.url(QStringLiteral("/slow")), QDir(m_target).filePath(QStringLiteral("v"))));
    QVERIFY(spy.wait(10000));
    QCOMPARE(spy.at(0).at(0).toBool(), false);
    QVERIFY(!spy.at(0).at(2).toString().isEmpty());
    QVERIFY(filesIn(m_target).isEmpty());
}

// Too much, or too slowly: the download fails with the reason, within its
// deadline, and leaves no file; exactly the limit is no failure.
void tst_Downloader::limitsEndTheDownload_data()
{
    QTest::addColumn<QString>("path");      // "fake": the fake answers with the big body
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QString>("reason");    // empty: fetched
    QTest::addColumn<int>("deadlineMs");
    // Only the trickle is to run into its deadline; the others get one they
    // cannot reach, however loaded the machine.
    const int never = 600000;
    // The edge is tested from both sides: with 47 bytes in the body a limit of 47 lets it through,
    // and a limit of 46 fails with the text for 46.
    const qint64 ok = okBody().size();
    // The cast is needed because a value must have exactly the type of its column, and a plain
    // 1000 is an int.
    QTest::newRow("announced past the limit") << "/big" << qint64(1000) << Downloader::tooLargeText(1000) << never;
    // No length comes with this answer, so the limit must act while the body is arriving and not
    // on a header.
    QTest::newRow("sent past the limit") << "/stream" << qint64(1000) << Downloader::tooLargeText(1000) << never;
    QTest::newRow("fake past the limit") << "fake" << qint64(1000) << Downloader::tooLargeText(1000) << never;
    QTest::newRow("trickling") << "/trickle" << Downloader::DefaultMaxBytes << Downloader::tooSlowText(700) << 700;
    QTest::newRow("exactly the limit") << "/ok" << ok << QString() << never;
    QTest::newRow("one byte past the limit") << "/ok" << ok - 1 << Downloader::tooLargeText(ok - 1) << never;
}

void tst_Downloader::limitsEndTheDownload()
{
    QFETCH(QString, path);
    QFETCH(qint64, maxBytes);
    QFETCH(QString, reason);
    QFETCH(int, deadlineMs);
    const QString big = QDir(m_source).filePath(QStringLiteral("big.ini"));
    {
        QFile file(big);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bigBody());
    }
    std::optional<Downloader::ScopedFake> network;
    // In this row the path is a mark, not a place on the server. The address built from it below
    // goes to the fake, which does not look at it.
    if (path == QLatin1String("fake"))
        network.emplace([&](const QUrl&) { return Downloader::FakeAnswer::file(big); });
    const QString localPath = QDir(m_target).filePath(QStringLiteral("version.ini"));
    Downloader downloader;
    downloader.setMaxBytes(maxBytes);
    downloader.setTimeoutMs(deadlineMs);
    QCOMPARE(downloader.maxBytes(), maxBytes);
    QSignalSpy spy(&downloader, &Downloader::fileDownloadStatus);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(downloader.download(m_server.url(path), localPath));
    QVERIFY(spy.wait(120000));
    // Ended by its limit, long before a trickle could have sent the file.
    QVERIFY2(clock.elapsed() < 45000, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(20);
    QCOMPARE(spy.size(), 1);
    // An empty reason stands for success, so the one column gives the expected flag, the error
    // text and the list of files.
    QCOMPARE(spy.at(0).at(0).toBool(), reason.isEmpty());
    QCOMPARE(spy.at(0).at(2).toString(), reason);
    QCOMPARE(filesIn(m_target), reason.isEmpty() ? QStringList{QStringLiteral("version.ini")} : QStringList());

    // The downloader serves again.
    network.reset();
    downloader.setMaxBytes(Downloader::DefaultMaxBytes);
    QVERIFY(downloader.download(m_server.url(QStringLiteral("/ok")), localPath));
    QVERIFY(spy.wait(10000));
    QCOMPARE(spy.size(), 2);
    QVERIFY(spy.at(1).at(0).toBool());
    QCOMPARE(contentOf(localPath), okBody());
}

void tst_Downloader::destroyingStopsWithoutReport()
{
    int reports = 0;
    {
        Downloader downloader;
        // The counter is declared outside the block, so a report sent during or after the
        // destruction of the downloader would still be counted.
        connect(&downloader, &Downloader::fileDownloadStatus, this, [&reports] { ++reports; });
        QVERIFY(downloader.download(m_server.url(QStringLiteral("/slow")),
                                    QDir(m_target).filePath(QStringLiteral("v"))));
        // Gives the request time to get under way, so that a running download is destroyed and not
        // one that has yet to start.
        QTest::qWait(50);
    }
    QTest::qWait(50);
    QCOMPARE(reports, 0);
    QVERIFY(filesIn(m_target).isEmpty());
}

void tst_Downloader::fake_data()
{
    QTest::addColumn<QString>("fromFile");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("reason");

    QTest::newRow("answers from a file") << QDir(m_source).filePath(QStringLiteral("version.ini")) << QString()
                                         << true << QString();
    QTest::newRow("fails") << QString() << QStringLiteral("Host not found") << false << "Host not found";
    QTest::newRow("file missing") << QDir(m_source).filePath(QStringLiteral("none.ini")) << QString() << false
                                  << "none.ini";
}

void tst_Downloader::fake()
{
    QFETCH(QString, fromFile);
    QFETCH(QString, failure);
    QFETCH(bool, ok);
    QFETCH(QString, reason);

    // Declared before the fake that writes to it, so it is destroyed after it.
    QList<QUrl> asked;
    std::optional<Downloader::ScopedFake> network;
    network.emplace([&](const QUrl& url) {
        asked << url;
        return failure.isEmpty() ? Downloader::FakeAnswer::file(fromFile) : Downloader::FakeAnswer::fail(failure);
    });
    QVERIFY(Downloader::isFake());

    const QString localPath = QDir(m_target).filePath(QStringLiteral("version.ini"));
    Downloader downloader;
    QSignalSpy spy(&downloader, &Downloader::fileDownloadStatus);
    // Port 9 on this machine: nothing must go there, the fake answers.
    QVERIFY(downloader.download(QStringLiteral("http://127.0.0.1:9/updates/version.ini"), localPath));
    // The fake keeps the rule of the real network: no report before download() has returned.
    QCOMPARE(spy.size(), 0);
    QVERIFY(spy.wait(60000));
    QCOMPARE(spy.size(), 1);
    // Exactly one question with the address unchanged: the fake is asked once and sees what the
    // caller passed in.
    QCOMPARE(asked, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/updates/version.ini"))});
    QCOMPARE(spy.at(0).at(0).toBool(), ok);
    QCOMPARE(spy.at(0).at(1).toString(), ok ? localPath : QString());
    QVERIFY2(spy.at(0).at(2).toString().contains(reason), qPrintable(spy.at(0).at(2).toString()));
    if (ok)
        QCOMPARE(contentOf(localPath), okBody());
    else
        QVERIFY(filesIn(m_target).isEmpty());

    // The end of the ScopedFake switches the real network back on. Without that, later tests in
    // this process would get the faked answers.
    network.reset();
    QVERIFY(!Downloader::isFake());
}

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it is
// included here, after the class.
QTEST_MAIN(tst_Downloader)
#include "tst_Downloader.moc"
