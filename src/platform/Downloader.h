#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class SafeFileWriter;
class QTimer;

// Fetches one file from an address (http, https or file) to a local path,
// in the background, and says once how it ended:
//
//     auto* downloader = new Downloader(this);
//     connect(downloader, &Downloader::fileDownloadStatus, this,
//             [](bool status, const QString& fileSavedAs, const QString& reason) { ... });
//     downloader->download(url, localPath);
//
// fileDownloadStatus comes after download() has returned, exactly once for
// every download() that returned true: status true with the path the file
// now lies at, or false with the reason (an empty fileSavedAs then). The
// file is written beside its final place under another name and takes its
// name only when everything has arrived, so a failed download leaves no
// half file and leaves a file already at that path as it was. One
// downloader fetches one file at a time; it can be used again once it has
// reported. Destroying it stops a running download without a report.
//
// A test answers every download without the network by installing a fake
// (downloaders then still report later and write the same way):
//
//     Downloader::ScopedFake network([&](const QUrl& url) {
//         asked << url;
//         return Downloader::FakeAnswer::file(dir.filePath("version.ini"));  // or FakeAnswer::fail("offline")
//     });
//     ...                                   // the previous fake (or none) is back when `network` ends
class Downloader : public QObject {
    Q_OBJECT
public:
    struct FakeAnswer {
        QString fromFile;   // the local file whose content is "downloaded"
        QString failure;    // not empty: the download fails with this reason

        static FakeAnswer file(const QString& path) { return {path, {}}; }
        static FakeAnswer fail(const QString& reason) { return {{}, reason}; }
    };
    using Fake = std::function<FakeAnswer(const QUrl& url)>;

    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;

    // Starts fetching `url` to `localPath`. An address without a scheme is
    // read as a web address, a local path as a file. Returns false, and
    // reports nothing, while an earlier download is still running.
    bool download(const QString& url, const QString& localPath);
    bool isBusy() const { return m_busy; }

    // A download that has not ended this long after it started fails
    // (30 s unless set).
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    // An answer larger than this fails (DefaultMaxBytes unless set).
    static constexpr qint64 DefaultMaxBytes = 1024 * 1024;
    void setMaxBytes(qint64 bytes) { m_maxBytes = bytes; }
    qint64 maxBytes() const { return m_maxBytes; }

    // The reasons of the two limits.
    static QString tooLargeText(qint64 maxBytes);
    static QString tooSlowText(int timeoutMs);

    static void setFake(Fake fake);
    static void clearFake();
    static bool isFake();

    // Installs `fake` for its lifetime and puts back the one before it.
    class ScopedFake {
    public:
        explicit ScopedFake(Fake fake);
        ~ScopedFake();
        ScopedFake(const ScopedFake&) = delete;
        ScopedFake& operator=(const ScopedFake&) = delete;

    private:
        Fake m_previous;
    };

Q_SIGNALS:
    void fileDownloadStatus(bool status, const QString& fileSavedAs, const QString& reason);

private:
    void startFake(const QUrl& url);
    void startNetwork(const QUrl& url);
    void writeFrom(QNetworkReply* reply);
    bool write(const QByteArray& chunk);
    void checkAnnouncedSize();
    void onFinished();
    // Ends the running download as failed with `reason`, reported later.
    void stop(const QString& reason);
    void finish(bool ok, const QString& reason);
    void finishLater(bool ok, const QString& reason);

    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<SafeFileWriter> m_file;
    QString m_localPath;
    QString m_writeError;
    QTimer* m_deadline = nullptr;
    qint64 m_written = 0;
    quint64 m_run = 0; // counts the downloads started, so a late report of one never ends the next
    bool m_busy = false;
    int m_timeoutMs = 30000;
    qint64 m_maxBytes = DefaultMaxBytes;
};
