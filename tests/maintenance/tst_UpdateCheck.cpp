/*
 * Runs the update check against a local web server and compares what the user would see, what the
 * check signals and what stays in the program folder. A network test sets the address in the
 * shared options, queues the expected boxes and windows in ScriptedPrompts, then calls
 * CheckForUpdates, which returns before the outcome is known. The outcome arrives as
 * FileDownloadStatus once the event loop runs, so the tests wait on a signal spy. The server lasts
 * for the whole run, while init() and cleanup() renew the application and options around each data
 * row. Other tests use the notification window alone.
 */
#include "core/AppReferences.h"
#include "core/Settings.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/UpdateCheck.h"
#include "maintenance/VersionFileCheck.h"
#include "maintenance/frmNewUpdate.h"
#include "platform/AppFolder.h"
#include "platform/Downloader.h"
#include "platform/MsgBoxStyle.h"
#include "services/ServiceWindows.h"
#include "workspace/mdiMain.h"

#include "support/FileSizeLimit.h"
#include "support/LoggedTestApp.h"
#include "support/LoopbackServer.h"
#include "support/ScriptedPrompts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// The test's web server answers by path:
//   /update/VerTest.TXT  200 with `body`
//   /slow                the headers and half the body, then nothing
//   /cut                 half the announced body, then the connection closes
//   /huge                500 MB announced, and sent as fast as it is taken
//   /endless             no length announced, bytes sent as fast as they are taken
//   /trickle             a byte every 50 ms, for ever
//   any other path       404
void serveVersionFiles(LoopbackServer& server, const QByteArray& body)
{
    // These are 42 bytes against the 1000 that /slow and /cut announce, so neither reply is ever
    // complete. They already name a section newer than 6.1.3: a check that read a partial file
    // would open a window no test expects.
    const QByteArray half = "[VERSION 9.0]\r\nSETUP=http://127.0.0.1/half";
    const QByteArray block = "[VERSION 9.0]\r\n" + QByteArray(16 * 1024, 'x') + "\r\n";
    // The body is captured by reference, so a request gets what the caller's array holds at that
    // moment. A test can therefore change the reply without registering the path again.
    server.on("/update/VerTest.TXT", [&body](QTcpSocket* s) { LoopbackServer::reply(s, "200 OK", body); });
    server.on("/slow", [half](QTcpSocket* s) {
        LoopbackServer::stall(s, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + half);
    });
    // The announced length is 500 * 1024 * 1024, so the headers alone tell the client that the
    // file is too large.
    server.on("/huge", [block](QTcpSocket* s) {
        LoopbackServer::flood(s, "HTTP/1.1 200 OK\r\nContent-Length: 524288000\r\n\r\n", block);
    });
    // Without a Content-Length the client can't know the size beforehand; it has to count the
    // bytes as they arrive to notice the limit.
    server.on("/endless", [block](QTcpSocket* s) {
        LoopbackServer::flood(s, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n", block);
    });
    // Bytes keep coming, so a timeout that starts anew with each byte would not end this reply. It
    // takes a deadline over the whole transfer.
    server.on("/trickle", [](QTcpSocket* s) {
        LoopbackServer::trickle(s, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n[VERSION 9.0]\r\n");
    });
    // The length is announced although the connection closes, which lets the client tell a reply
    // that was cut off from one that is complete.
    server.on("/cut", [half](QTcpSocket* s) {
        LoopbackServer::cut(s, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n" + half);
    });
}

// What a check shows, in order: "box:<part of the text>" for a message box,
// "win:<link>" for a notification window.
using Shown = QStringList;

} // namespace

// Qt Test calls initTestCase() once, and init() and cleanup() around every data row. A slot ending
// in _data supplies the rows of the slot named before it.
class tst_UpdateCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void check_data();
    void check();
    void statusBarSaysCheckingWhileTheFileComes();
    void limitsEndTheCheckWithAMessage_data();
    void limitsEndTheCheckWithAMessage();
    void secondCheckAnnouncesTheSameItemsAgain();
    void notices_data();
    void notices();
    void linkOpensThroughTheDesktopAndMakesTheDownloadFolder();
    void otherTextIsShownButNeverOpened_data();
    void otherTextIsShownButNeverOpened();
    void registeredAsTheUpdateCheck();
    void mainWindowRunsTheRegisteredCheck();

private:
    // Needs m_app, so it may be called only between init() and cleanup().
    QString versionFile() const { return m_app->file(QStringLiteral("VerFile.txt")); }
    void writeOldVersionFile();

    LoopbackServer m_server;
    QByteArray m_body; // what the server sends as the version file
    // A QPointer turns null when its socket is deleted, so a test can't abort a socket that is
    // already gone.
    QPointer<QTcpSocket> m_held; // the last reply to /held, which sends half its body and waits
    std::unique_ptr<LoggedTestApp> m_app;
    Settings m_saved;
};

void tst_UpdateCheck::initTestCase()
{
    // m_body is still empty here. The handler refers to the member itself, so what the tests
    // assign later is what gets sent.
    serveVersionFiles(m_server, m_body);
    m_server.on("/held", [this](QTcpSocket* s) {
        m_held = s;
        LoopbackServer::stall(s, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n[VERSION 9.0]\r\n");
    });
    QVERIFY(m_server.start());
}

void tst_UpdateCheck::init()
{
    // The application comes first because versionFile() below asks it for the path.
    m_app = std::make_unique<LoggedTestApp>();
    // The options are shared by the whole program. They are copied before the overrides so that
    // cleanup() can put them back for the next row.
    m_saved = Module1::Options;
    Module1::Options.VERSIONFILEPATH = versionFile();
    Module1::Options.VERSIONFILEURL = m_server.url(QStringLiteral("/update/VerTest.TXT"));
    // Comparison uses the first two parts, 6.1. In the rows below 6.2 is therefore newer, while
    // 6.1 and 6.10 are not.
    Module1::Options.CURRENTVERSION = QStringLiteral("6.1.3");
}

// Qt Test calls this after a failed row too, so options and factories changed by one test don't
// reach the next.
void tst_UpdateCheck::cleanup()
{
    Module1::Options = m_saved;
    ServiceWindows::resetAllFactories();
    m_app.reset();
}

void tst_UpdateCheck::writeOldVersionFile()
{
    // A QVERIFY that fails here leaves only this helper: the row is marked as failed, but the
    // calling test goes on. The file is closed when the helper returns, before the check starts.
    QFile old(versionFile());
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("[VERSION 1.0]\r\nSETUP=http://127.0.0.1/old\r\n");
}

void tst_UpdateCheck::check_data()
{
    QTest::addColumn<QString>("path");     // "refused": a port nobody listens on
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("fetched");
    QTest::addColumn<Shown>("shown");

    const QString ok = QStringLiteral("/update/VerTest.TXT");
    const QString failed = QStringLiteral("box:The check for updates failed.");

    // 6.0 is not above 6.1 and is passed over; 6.2 is taken. Its SETUP gives the first window, and
    // UPDATEFILE gives the second with the part after the semicolon as its link. UPDATETABLE shows
    // nothing.
    QTest::newRow("200, a newer section")
        << ok
        << QByteArray("[VERSION 6.0]\r\nSETUP=http://127.0.0.1/old\r\n"
                      "[VERSION 6.2]\r\nSETUP=http://127.0.0.1/a\r\nUPDATEFILE=WINSYS;https://127.0.0.1/b\r\n"
                      "UPDATETABLE=c\r\n")
        << true << Shown{"win:http://127.0.0.1/a", "win:https://127.0.0.1/b"};
    // Both sections are above 6.1. Together with the next row this shows that the order in the
    // file decides, not the highest number: 6.3 wins here, 6.2 there.
    QTest::newRow("200, the first newer section wins")
        << ok << QByteArray("[VERSION 6.3]\nSETUP=http://x/63\n[VERSION 6.2]\nSETUP=http://x/62\n") << true
        << Shown{"win:http://x/63"};
    QTest::newRow("200, the first newer section wins, lower first")
        << ok << QByteArray("[VERSION 6.2]\nSETUP=http://x/62\n[VERSION 6.3]\nSETUP=http://x/63\n") << true
        << Shown{"win:http://x/62"};
    // The part after the point is read as a decimal fraction, so 6.10 equals 6.1 and doesn't count
    // as the tenth minor version.
    QTest::newRow("200, 6.10 is 6.1: nothing newer")
        << ok << QByteArray("[VERSION 6.10]\nSETUP=http://x/610\n[VERSION 6.1]\nSETUP=http://x/61\n") << true
        << Shown{"box:No updates were found!"};
    // 7 would be above 6.1, but a heading without a point isn't considered at all, so neither
    // section causes an error or a window.
    QTest::newRow("200, sections without a point are passed over")
        << ok << QByteArray("[Notes]\nSETUP=http://x/notes\n[VERSION 7]\nSETUP=http://x/7\n") << true
        << Shown{"box:No updates were found!"};
    QTest::newRow("200, only older sections")
        << ok << QByteArray("[VERSION 5.9]\nSETUP=http://x/59\n[VERSION 6.1]\nSETUP=http://x/61\n") << true
        << Shown{"box:No updates were found!"};
    // Two headings can't be read as numbers, yet one box is expected for both. The search then
    // goes on and still finds 6.5.
    QTest::newRow("200, a section name that is no number")
        << ok << QByteArray("[VERSION 6.x]\nSETUP=http://x/a\n[VERSION 6.y]\nSETUP=http://x/b\n[VERSION 6.5]\nSETUP=http://x/65\n")
        << true << Shown{"box:fMdi.CheckVersion Line number :50", "win:http://x/65"};
    // 7.0 is newer, but a comment line is no item. The outcome is an error box, not the message
    // that no updates were found.
    QTest::newRow("200, the newer section is empty")
        << ok << QByteArray("[VERSION 7.0]\n; nothing yet\n") << true << Shown{"box:10001 - @ sign was found"};
    // NONE_SETUP must not be taken for SETUP. A newer section was found, so the message about no
    // updates stays away as well, and the user sees nothing.
    QTest::newRow("200, no setup or file items")
        << ok << QByteArray("[VERSION 7.0]\nUPDATETABLE=t\nNONE_SETUP=a.exe\nREADME=x\n") << true << Shown{};
    // Sixty items test the cap only while MaxAnnounced is below 60. The windows expected are those
    // of the first items in file order, starting at 0.
    QByteArray many = "[VERSION 7.0]\n";
    for (int i = 0; i < 60; ++i)
        many += "SETUP=http://x/" + QByteArray::number(i) + "\n";
    Shown capped;
    for (int i = 0; i < UpdateCheck::MaxAnnounced; ++i)
        capped << QStringLiteral("win:http://x/%1").arg(i);
    QTest::newRow("200, many items: a few windows") << ok << many << true << capped;
    // The flag is true although the check fails: it says that the file was downloaded, not that
    // its content was usable. The file also stays in the folder.
    QTest::newRow("200, empty file") << ok << QByteArray() << true << Shown{failed + "\nThe version file is empty."};
    QTest::newRow("200, blanks only") << ok << QByteArray(" \r\n\r\n") << true
                                      << Shown{failed + "\nThe version file is empty."};
    // The length is passed because the data holds zero bytes. Without it QByteArray would stop at
    // the first of them, after 3 bytes, and the row would no longer send the binary header.
    QTest::newRow("200, binary") << ok << QByteArray("MZ\x90\0\x03\0\0\0[VERSION 7.0]\nSETUP=http://x\n", 32) << true
                                 << Shown{failed + "\nThe version file is not a text file."};
    QTest::newRow("200, a web page")
        << ok << QByteArray("<html><body>Moved</body></html>") << true
        << Shown{failed + "\nThe version file holds no version sections."};
    // The body has 14 + 100000 = 100014 bytes, which must stay above MaxBytes for this row to
    // work. Being too large counts as a failed download, so no file may remain.
    QTest::newRow("200, huge") << ok << QByteArray("[VERSION 7.0]\n") + QByteArray(100000, 'x') << false
                               << Shown{failed + "\nThe version file could not be fetched: "
                                        + Downloader::tooLargeText(VersionFileCheck::MaxBytes)};
    // The expected text ends before the reason, and it is compared as a part of the message. The
    // wording of the network error is left open in this and the following rows.
    QTest::newRow("404") << QStringLiteral("/missing") << QByteArray() << false
                         << Shown{failed + "\nThe version file could not be fetched: "};
    QTest::newRow("slow reply") << QStringLiteral("/slow") << QByteArray() << false
                                << Shown{failed + "\nThe version file could not be fetched: "};
    QTest::newRow("cut off mid-body") << QStringLiteral("/cut") << QByteArray() << false
                                      << Shown{failed + "\nThe version file could not be fetched: "};
    QTest::newRow("refused port") << QStringLiteral("refused") << QByteArray() << false
                                  << Shown{failed + "\nThe version file could not be fetched: "};
}

void tst_UpdateCheck::check()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(bool, fetched);
    QFETCH(Shown, shown);

    m_body = body;
    if (path == QLatin1String("refused")) {
        // Port 0 makes the system choose a free port. The server is destroyed at the end of this
        // block, which leaves a port number that was free a moment ago and has no listener.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        Module1::Options.VERSIONFILEURL = QStringLiteral("http://127.0.0.1:%1/update/VerTest.TXT").arg(closed.serverPort());
    } else {
        Module1::Options.VERSIONFILEURL = m_server.url(path);
    }
    writeOldVersionFile();

    ScriptedPrompts prompts;
    for (const QString& item : shown) {
        const QString what = item.mid(4);
        if (item.startsWith(QLatin1String("box:"))) {
            prompts.expectMsgBoxContaining(what, Vb::OK);
        } else {
            // The text is captured by value because the handler runs during the check, long after
            // this pass of the loop has ended.
            prompts.expectDialog(QStringLiteral("frmNewUpdate"), [what](QDialog& d) {
                auto& w = static_cast<frmNewUpdate&>(d);
                QCOMPARE(w.windowTitle(), QStringLiteral("Download Notification"));
                QCOMPARE(w.lblLink()->text(), what);
                w.cmdSave()->click();
            });
        }
    }

    UpdateCheck check;
    // The spy is connected before the check starts, so that no signal can be missed.
    QSignalSpy events(&check, &UpdateCheckApi::FileDownloadStatus);
    // Only the stalled reply is to run into the deadline; every other case
    // ends on its own long before its deadline, however loaded the machine.
    check.setTimeoutMs(path == QLatin1String("/slow") ? 400 : 600000);
    check.CheckForUpdates();
    QVERIFY(check.cInternetFile());
    QVERIFY(!QFile::exists(versionFile()));   // the old file goes before the fetch
    QCOMPARE(events.size(), 0);               // the outcome comes later
    QVERIFY(events.wait(60000));
    // The extra wait gives a wrongly repeated signal time to arrive; without it the count of 1
    // would prove little.
    QTest::qWait(50);
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.at(0).at(0).toBool(), fetched);
    QVERIFY(prompts.verifyDone());

    // Nothing but the fetched file (or nothing at all) is left in the folder.
    QCOMPARE(QFile::exists(versionFile()), fetched);
    // The bytes are compared whole, so line ends and zero bytes must reach the disk unchanged.
    if (fetched) {
        QFile file(versionFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), body);
    }
    // Files starting with a dot are listed only with QDir::Hidden, and a temporary file might have
    // such a name.
    const QStringList left = QDir(m_app->folder()).entryList({QStringLiteral("VerFile*"), QStringLiteral("*.tmp"),
                                                              QStringLiteral(".*VerFile*")},
                                                             QDir::Files | QDir::Hidden);
    QCOMPARE(left, fetched ? QStringList{QStringLiteral("VerFile.txt")} : QStringList());
    // A failed check shows a single box, so the last record is the one whose style has to be the
    // exclamation mark.
    for (const QString& item : shown) {
        if (item.startsWith(QLatin1String("box:")) && item.contains(QLatin1String("failed")))
            QCOMPARE(prompts.records().constLast().style, int(Vb::OKOnly | Vb::Exclamation));
    }
}

void tst_UpdateCheck::statusBarSaysCheckingWhileTheFileComes()
{
    Module1::MainWindow = new mdiMain;
    Module1::MainWindow->ensureLoaded();
    Module1::Options.VERSIONFILEURL = m_server.url(QStringLiteral("/held"));

    ScriptedPrompts prompts;
    // The order matters: the refusal of the second request comes while the first still runs, and
    // the failure follows when the reply is broken off.
    prompts.expectMsgBox(UpdateCheck::alreadyRunningText(), Vb::OKOnly | Vb::Information, Vb::OK);
    prompts.expectMsgBoxContaining(QStringLiteral("The check for updates failed."), Vb::OK);
    UpdateCheck check;
    QSignalSpy events(&check, &UpdateCheckApi::FileDownloadStatus);
    // A deadline the check cannot reach while the test looks: the test
    // itself ends the reply once it has seen the check running.
    check.setTimeoutMs(600000);
    // A socket left from an earlier request would satisfy the wait further down before this
    // check's request has arrived.
    m_held.clear();
    check.CheckForUpdates();
    // No event has been processed since the call, so the text must be set inside CheckForUpdates
    // itself.
    QCOMPARE(Module1::MainWindow->statusText(), UpdateCheck::checkingText());
    QVERIFY(check.isChecking());

    // The program answers events meanwhile; a second request starts
    // nothing and says that the first still runs.
    QTest::qWait(200);
    check.CheckForUpdates();
    QCOMPARE(prompts.msgBoxTexts(), QStringList{UpdateCheck::alreadyRunningText()});
    QCOMPARE(events.size(), 0);
    QCOMPARE(Module1::MainWindow->statusText(), UpdateCheck::checkingText());

    // The handler that stores the socket runs in this thread's event loop. The macro keeps that
    // loop going until the request has come in, however slow the machine.
    QTRY_VERIFY_WITH_TIMEOUT(m_held, 60000);
    // Closing the connection short of the announced 1000 bytes makes the check fail at once
    // instead of after its ten-minute deadline.
    m_held->abort();
    QVERIFY(events.wait(60000));
    QTest::qWait(50);
    QCOMPARE(events.size(), 1);
    QCOMPARE(Module1::MainWindow->statusText(), QString());
    QVERIFY(prompts.verifyDone());
    delete Module1::MainWindow.data();
}

// A server that sends too much, or too slowly, costs the program a message
// and no more: the check ends within its deadline, nothing is left in the
// program folder, never more than the limit was written, and the next check
// runs.
void tst_UpdateCheck::limitsEndTheCheckWithAMessage_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("deadlineMs");
    // Only the trickle is to run into its deadline: the others get one they
    // cannot reach, so that the limit, not the clock, ends them.
    QTest::newRow("announced past the limit")
        << "/huge" << Downloader::tooLargeText(VersionFileCheck::MaxBytes) << 600000;
    QTest::newRow("sent past the limit") << "/endless" << Downloader::tooLargeText(VersionFileCheck::MaxBytes)
                                         << 600000;
    // 1500 appears twice, in the expected message and as the deadline; the two must be changed
    // together.
    QTest::newRow("trickling") << "/trickle" << Downloader::tooSlowText(1500) << 1500;
}

void tst_UpdateCheck::limitsEndTheCheckWithAMessage()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QFETCH(int, deadlineMs);
    Module1::MainWindow = new mdiMain;
    Module1::MainWindow->ensureLoaded();
    Module1::Options.VERSIONFILEURL = m_server.url(path);
    writeOldVersionFile();

    ScriptedPrompts prompts;
    prompts.expectMsgBox(UpdateCheck::failedText(QStringLiteral("The version file could not be fetched: ") + reason),
                         Vb::OKOnly | Vb::Exclamation, Vb::OK);
    UpdateCheck check;
    QSignalSpy events(&check, &UpdateCheckApi::FileDownloadStatus);
    check.setTimeoutMs(deadlineMs);
    QElapsedTimer clock;
    clock.start();
    {
        // No file of this process may grow past the limit: a byte written
        // beyond it would fail as a full disk, not as the limit.
        FileSizeLimit limit(VersionFileCheck::MaxBytes);
        // If the system limit were not in force, the test would pass without showing how much was
        // written.
        QVERIFY(limit.isActive());
        check.CheckForUpdates();
        QCOMPARE(Module1::MainWindow->statusText(), UpdateCheck::checkingText());
        // The wait lies inside the block so that the limit covers the whole download and is lifted
        // before the next check.
        QVERIFY(events.wait(120000));
    }
    // Ended by its limit: the trickle would have taken 50 s to send its
    // 1000 bytes.
    QVERIFY2(clock.elapsed() < 45000, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(50);
    QCOMPARE(events.size(), 1);
    QVERIFY(!events.at(0).at(0).toBool());
    QVERIFY(prompts.verifyDone());
    QVERIFY(!check.isChecking());
    QCOMPARE(Module1::MainWindow->statusText(), QString());
    // Nothing of the answer in the program folder: no version file, no temporary file.
    const QStringList left = QDir(m_app->folder()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : left)
        QVERIFY2(!name.contains(QLatin1String("VerFile")) && !name.contains(QLatin1String(".tmp")), qPrintable(name));

    // A new check starts after the failed one, and runs.
    Module1::Options.VERSIONFILEURL = m_server.url(QStringLiteral("/update/VerTest.TXT"));
    // 5.0 is below 6.1, so the second check ends with the box about no updates and needs no
    // window.
    m_body = "[VERSION 5.0]\r\nSETUP=http://127.0.0.1/old\r\n";
    prompts.expectMsgBox(UpdateCheck::noUpdatesText(), Vb::OK);
    check.CheckForUpdates();
    QVERIFY(check.isChecking());
    QVERIFY(events.wait(10000));
    // The spy has counted since the first check, so the new outcome is the second entry, at index
    // 1.
    QCOMPARE(events.size(), 2);
    QVERIFY(events.at(1).at(0).toBool());
    QVERIFY(prompts.verifyDone());
    delete Module1::MainWindow.data();
}

void tst_UpdateCheck::secondCheckAnnouncesTheSameItemsAgain()
{
    m_body = "[VERSION 6.2]\r\nSETUP=http://127.0.0.1/a\r\nUPDATEFILE=https://127.0.0.1/b\r\n";
    ScriptedPrompts prompts;
    QStringList links;
    // Two items in each of two checks make four windows. An item remembered as already announced
    // would leave some of them unopened.
    for (int i = 0; i < 4; ++i)
        prompts.expectDialog(QStringLiteral("frmNewUpdate"), [&links](QDialog& d) {
            links << static_cast<frmNewUpdate&>(d).link();
            d.accept();
        });
    UpdateCheck check;
    QSignalSpy events(&check, &UpdateCheckApi::FileDownloadStatus);
    check.CheckForUpdates();
    QVERIFY(events.wait(10000));
    Downloader* first = check.cInternetFile();
    check.CheckForUpdates();
    QCOMPARE(check.cInternetFile(), first);   // one downloader serves every check
    QVERIFY(events.wait(10000));
    QCOMPARE(events.size(), 2);
    QCOMPARE(links, (QStringList{"http://127.0.0.1/a", "https://127.0.0.1/b", "http://127.0.0.1/a",
                                 "https://127.0.0.1/b"}));
    // Two and not four: the second check replaces the collected items instead of adding to them.
    QCOMPARE(check.colVerInfo().size(), 2);
    QVERIFY(prompts.verifyDone());
}

void tst_UpdateCheck::notices_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("setup") << QByteArray("SETUP=http://x/s") << QStringLiteral(
        "There is a new Version available for Download\nYou can download it from the following Link");
    // APPPATH before the semicolon is not part of the link; the notice for a file differs from the
    // one for a setup.
    QTest::newRow("file") << QByteArray("UPDATEFILE=APPPATH;http://x/f") << QStringLiteral(
        "There is a new verion for a file available for download.\nYou can download it from the following Link.");
}

void tst_UpdateCheck::notices()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, message);
    m_body = "[VERSION 6.2]\n" + line + "\n";
    ScriptedPrompts prompts;
    prompts.expectDialog(QStringLiteral("frmNewUpdate"), [&](QDialog& d) {
        auto& w = static_cast<frmNewUpdate&>(d);
        QCOMPARE(w.lblMessage()->text(), message);
        d.reject();   // the close box
    });
    UpdateCheck check;
    QSignalSpy events(&check, &UpdateCheckApi::FileDownloadStatus);
    check.CheckForUpdates();
    QVERIFY(events.wait(10000));
    QVERIFY(prompts.verifyDone());
    // The notice itself uses carriage returns and ends with two of them. The label text compared
    // above has a line feed between its sentences and nothing after the last, so the text is
    // converted on its way into the window.
    QVERIFY(UpdateCheck::setupNotice().endsWith(QLatin1String("Link\r\r")));
    QVERIFY(!UpdateCheck::setupNotice().contains(QLatin1Char('\n')));
}

void tst_UpdateCheck::linkOpensThroughTheDesktopAndMakesTheDownloadFolder()
{
    frmNewUpdate window;
    window.setMessage(UpdateCheck::setupNotice());
    window.setLink(QStringLiteral("https://127.0.0.1/setup.exe"));
    QVERIFY(window.lblLink()->font().underline());
    QCOMPARE(window.lblLink()->palette().color(QPalette::WindowText), QColor(0, 0, 192));
    QCOMPARE(window.lblLink()->cursor().shape(), Qt::PointingHandCursor);
    // The folder must be missing at first, or its presence after the click would prove nothing.
    const QString folder = AppFolder::file(QStringLiteral("Download"));
    QVERIFY(!QDir(folder).exists());

    ScriptedPrompts prompts;
    prompts.expectOpenWithDesktop(QStringLiteral("https://127.0.0.1/setup.exe"));
    // The second expectation makes the desktop report failure, and the window must stay open all
    // the same.
    prompts.expectOpenWithDesktop(QStringLiteral("https://127.0.0.1/setup.exe"), false);
    window.show();
    QTest::mouseClick(window.lblLink(), Qt::LeftButton);
    QVERIFY(QDir(folder).exists());
    QTest::mouseClick(window.lblLink(), Qt::LeftButton);   // again, even when nothing opened it
    QVERIFY(window.isVisible());                              // the window stays open
    QVERIFY(prompts.verifyDone());
    window.grab().save(m_app->file(QStringLiteral("frmNewUpdate.png")));
    // With this variable set, a second picture goes to the folder it names, outside the test's own
    // folder.
    if (qEnvironmentVariableIsSet("QUORVALE_SHOTS"))
        window.grab().save(qEnvironmentVariable("QUORVALE_SHOTS") + QStringLiteral("/frmNewUpdate.png"));
}

void tst_UpdateCheck::otherTextIsShownButNeverOpened_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("program path") << QStringLiteral("C:\\Windows\\system32\\cmd.exe");
    QTest::newRow("bare name") << QStringLiteral("setup.exe");
    QTest::newRow("file address") << QStringLiteral("file:///etc/passwd");
    QTest::newRow("script") << QStringLiteral("javascript:alert(1)");
    QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1/setup.exe");
    // The scheme is an accepted one, but the host between the slashes is empty, so checking the
    // scheme alone would let this through.
    QTest::newRow("no host") << QStringLiteral("http:///setup.exe");
    QTest::newRow("empty") << QString();
}

void tst_UpdateCheck::otherTextIsShownButNeverOpened()
{
    QFETCH(QString, link);
    frmNewUpdate window;
    window.setLink(link);
    QCOMPARE(window.lblLink()->text(), link);
    QVERIFY(!window.lblLink()->font().underline());
    QVERIFY(!window.linkIsOpenable());
    ScriptedPrompts prompts;   // any desktop open would fail the test
    window.show();
    QTest::mouseClick(window.lblLink(), Qt::LeftButton);
    // The handler is also called directly, so it must refuse by itself and not rely on the label
    // ignoring the mouse.
    window.lblLink_Click();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().size(), 0);
    // The refusal has to come before the download folder is made.
    QVERIFY(!QDir(AppFolder::file(QStringLiteral("Download"))).exists());
}

void tst_UpdateCheck::registeredAsTheUpdateCheck()
{
    registerMaintenanceWindows();
    std::unique_ptr<UpdateCheckApi> made = ServiceWindows::createUpdateCheck();
    // The cast gives null for any other implementation, so this checks the type that was
    // registered and not merely that something was made.
    QVERIFY(dynamic_cast<UpdateCheck*>(made.get()));
}

void tst_UpdateCheck::mainWindowRunsTheRegisteredCheck()
{
    // What the workspace's Update button reaches once confirmed: the main
    // window's check, the real one, fetching from the server.
    registerMaintenanceWindows();
    m_body = "[VERSION 6.2]\r\nSETUP=http://127.0.0.1/a\r\n";
    Module1::MainWindow = new mdiMain;
    Module1::MainWindow->ensureLoaded();
    ScriptedPrompts prompts;
    prompts.expectDialog(QStringLiteral("frmNewUpdate"), [](QDialog& d) {
        QCOMPARE(static_cast<frmNewUpdate&>(d).link(), QStringLiteral("http://127.0.0.1/a"));
        d.accept();
    });
    Module1::MainWindow->CheckForUpdates();
    auto* check = dynamic_cast<UpdateCheck*>(Module1::MainWindow->updateCheck());
    QVERIFY(check);
    // The spy can be attached after the start because the outcome needs the event loop, which
    // doesn't run before events.wait().
    QSignalSpy events(check, &UpdateCheckApi::FileDownloadStatus);
    QCOMPARE(Module1::MainWindow->statusText(), UpdateCheck::checkingText());
    QVERIFY(events.wait(10000));
    QTest::qWait(50);
    QCOMPARE(events.size(), 1);
    QVERIFY(events.at(0).at(0).toBool());
    QVERIFY(prompts.verifyDone());
    delete Module1::MainWindow.data();
}

QTEST_MAIN(tst_UpdateCheck)
#include "tst_UpdateCheck.moc"
