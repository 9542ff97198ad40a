/*
 * Fetches one address into a SafeFileWriter under a byte limit and a single deadline. download()
 * opens the writer and starts the fake or the network; both pass their bytes through write(), and
 * finish() alone commits the file and emits the signal. Failures met before the transfer, or
 * through stop(), reach finish() by way of finishLater(). m_busy allows one report per run, and
 * m_run ties queued calls to the run that made them.
 */
#include "platform/Downloader.h"

#include "platform/SafeFileWriter.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace {

// Shared by all downloaders and consulted when a download starts, so a change affects later
// downloads, not one already answered.
Downloader::Fake g_fake;

} // namespace

Downloader::Downloader(QObject* parent)
    : QObject(parent)
{
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] { stop(tooSlowText(m_timeoutMs)); });
}

QString Downloader::tooLargeText(qint64 maxBytes)
{
    // Rounded up to whole KB: 1024 bytes read as 1 KB, 1025 as 2 KB.
    return QStringLiteral("the answer is larger than %1 KB").arg((maxBytes + 1023) / 1024);
}

QString Downloader::tooSlowText(int timeoutMs)
{
    // Rounded up as well: 1000 ms gives "1 second", 1500 ms gives "2 seconds".
    const int seconds = (timeoutMs + 999) / 1000;
    return QStringLiteral("no complete answer came within %1 %2")
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
}

Downloader::~Downloader()
{
    if (m_reply) {
        // abort() emits finished at once; without the disconnect, onFinished() would send a report
        // during destruction.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
    // An uncommitted writer removes its temporary file.
}

bool Downloader::download(const QString& url, const QString& localPath)
{
    if (m_busy)
        return false;
    m_busy = true;
    // Calls still queued for an earlier run hold the old number and drop out when they compare it.
    ++m_run;
    m_localPath = localPath;
    m_writeError.clear();
    m_written = 0;

    const QUrl address = QUrl::fromUserInput(url.trimmed());
    if (url.trimmed().isEmpty() || !address.isValid()) {
        // From here on the run counts as started, so even a bad address returns true and its
        // failure arrives by signal.
        finishLater(false, QStringLiteral("\"%1\" is not an address.").arg(url));
        return true;
    }
    if (localPath.isEmpty()) {
        finishLater(false, QStringLiteral("No local path was given."));
        return true;
    }

    // The file is replaced whole once every byte is on the disk, or not at
    // all: a full disk never leaves a short file reported as downloaded.
    m_file = std::make_unique<SafeFileWriter>(localPath);
    if (!m_file->open()) {
        const QString reason = QStringLiteral("\"%1\" cannot be written: %2").arg(localPath, m_file->errorString());
        m_file.reset();
        finishLater(false, reason);
        return true;
    }

    // A timeout of zero or less becomes 1 ms.
    m_deadline->start(std::max(1, m_timeoutMs));
    if (g_fake)
        startFake(address);
    else
        startNetwork(address);
    return true;
}

void Downloader::startFake(const QUrl& url)
{
    // The fake is asked during download() itself; only the handling of its answer waits for the
    // event loop.
    const FakeAnswer answer = g_fake(url);
    QTimer::singleShot(0, this, [this, answer, run = m_run] {
        if (run != m_run || !m_busy)
            return; // stopped meanwhile
        if (!answer.failure.isEmpty()) {
            finish(false, answer.failure);
            return;
        }
        QFile source(answer.fromFile);
        if (!source.open(QIODevice::ReadOnly)) {
            finish(false, QStringLiteral("\"%1\" cannot be read: %2").arg(answer.fromFile, source.errorString()));
            return;
        }
        // Asking for one byte past the limit exposes a file that is too large: with a limit of 10,
        // a longer file yields 11 bytes and write() refuses them, while one of exactly 10 passes.
        if (!write(source.read(m_maxBytes + 1))) {
            finish(false, m_writeError);
            return;
        }
        finish(true, {});
    });
}

void Downloader::startNetwork(const QUrl& url)
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    // The deadline of the whole download stands for the transfer's own
    // timeout too: a reply that sends nothing fails at it all the same.
    QNetworkRequest request(url);
    m_reply = m_manager->get(request);
    // What is not yet written waits in a small buffer: the reply stops
    // reading from the network while it is full.
    m_reply->setReadBufferSize(std::min<qint64>(m_maxBytes + 1, 64 * 1024));
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &Downloader::checkAnnouncedSize);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { writeFrom(m_reply); });
    connect(m_reply, &QNetworkReply::finished, this, &Downloader::onFinished);
}

void Downloader::checkAnnouncedSize()
{
    if (!m_reply)
        return;
    // A server may leave the length out; then nothing is refused here and write() enforces the
    // limit as bytes arrive.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    bool known = false;
    const qint64 announced = length.toLongLong(&known);
    if (length.isValid() && known && announced > m_maxBytes)
        stop(tooLargeText(m_maxBytes));
}

bool Downloader::write(const QByteArray& chunk)
{
    // Bytes past the limit are never written, not even in part.
    if (m_written + chunk.size() > m_maxBytes) {
        m_writeError = tooLargeText(m_maxBytes);
        return false;
    }
    if (!m_file || !m_file->write(chunk)) {
        m_writeError = QStringLiteral("\"%1\" cannot be written: %2")
                           .arg(m_localPath, m_file ? m_file->errorString() : QStringLiteral("the file is not open"));
        return false;
    }
    m_written += chunk.size();
    return true;
}

void Downloader::writeFrom(QNetworkReply* reply)
{
    if (!reply || !m_file || !m_writeError.isEmpty())
        return;
    // Emptying the reply's buffer is what lets it go on reading from the network.
    if (!write(reply->readAll()))
        stop(m_writeError);
}

void Downloader::stop(const QString& reason)
{
    if (!m_busy)
        return;
    // m_busy stays true until the queued report is delivered, so download() refuses a new start in
    // between.
    m_deadline->stop();
    if (m_reply) {
        // The reply is detached before abort(), whose immediate finished signal would otherwise
        // enter onFinished() from here. It is deleted later because this can run inside one of its
        // own signals.
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_file.reset(); // nothing of it stays on the disk
    // Reported from the event loop, never from inside the reply's own signal.
    finishLater(false, reason);
}

void Downloader::onFinished()
{
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();

    if (!m_writeError.isEmpty()) {
        finish(false, m_writeError);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        finish(false, reply->errorString());
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A file address has no HTTP status and skips this test; for http, 206 passes and 304 fails.
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        finish(false, QStringLiteral("The server answered %1 %2.")
                          .arg(status.toInt())
                          .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
        return;
    }
    // The local pointer is passed because m_reply is already null; should this write fail, stop()
    // finds no reply to abort and just drops the file and queues the report.
    writeFrom(reply);   // anything left unread
    if (!m_writeError.isEmpty())
        return;         // stop() reports it
    finish(true, {});
}

void Downloader::finish(bool ok, const QString& reason)
{
    if (!m_busy)
        return; // reported already
    m_deadline->stop();
    QString why = reason;
    // A failed commit turns success into failure; its error text must be taken before the writer
    // is reset.
    if (ok && m_file && !m_file->commit()) {
        ok = false;
        why = QStringLiteral("\"%1\" cannot be written: %2").arg(m_localPath, m_file->errorString());
    }
    m_file.reset();   // an uncommitted file leaves nothing behind
    // The path is copied because a slot may start another download, which overwrites m_localPath.
    const QString savedAs = ok ? m_localPath : QString();
    // Cleared before the signal, so that a slot can call download() again straight away.
    m_busy = false;
    Q_EMIT fileDownloadStatus(ok, savedAs, ok ? QString() : why);
}

void Downloader::finishLater(bool ok, const QString& reason)
{
    // The run number is captured by value, and the timer dies with this object, so no report comes
    // after destruction.
    QTimer::singleShot(0, this, [this, ok, reason, run = m_run] {
        if (run == m_run)
            finish(ok, reason);
    });
}

void Downloader::setFake(Fake fake)
{
    g_fake = std::move(fake);
}

void Downloader::clearFake()
{
    g_fake = nullptr;
}

bool Downloader::isFake()
{
    return bool(g_fake);
}

// Each scope holds the fake it displaced, so nested scopes must end in reverse order to restore
// the right one.
Downloader::ScopedFake::ScopedFake(Fake fake) : m_previous(std::move(g_fake))
{
    g_fake = std::move(fake);
}

Downloader::ScopedFake::~ScopedFake()
{
    g_fake = std::move(m_previous);
}

#include "moc_Downloader.cpp"
