#include "platform/Downloader.h"

#include "platform/SafeFileWriter.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

Downloader::Fake g_fake;

} // namespace

Downloader::Downloader(QObject* parent)
    : QObject(parent)
{
}

Downloader::~Downloader()
{
    if (m_reply) {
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
    m_localPath = localPath;
    m_writeError.clear();

    const QUrl address = QUrl::fromUserInput(url.trimmed());
    if (url.trimmed().isEmpty() || !address.isValid()) {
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

    if (g_fake)
        startFake(address);
    else
        startNetwork(address);
    return true;
}

void Downloader::startFake(const QUrl& url)
{
    const FakeAnswer answer = g_fake(url);
    QTimer::singleShot(0, this, [this, answer] {
        if (!answer.failure.isEmpty()) {
            finish(false, answer.failure);
            return;
        }
        QFile source(answer.fromFile);
        if (!source.open(QIODevice::ReadOnly)) {
            finish(false, QStringLiteral("\"%1\" cannot be read: %2").arg(answer.fromFile, source.errorString()));
            return;
        }
        if (!m_file->write(source.readAll())) {
            finish(false, QStringLiteral("\"%1\" cannot be written: %2").arg(m_localPath, m_file->errorString()));
            return;
        }
        finish(true, {});
    });
}

void Downloader::startNetwork(const QUrl& url)
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { writeFrom(m_reply); });
    connect(m_reply, &QNetworkReply::finished, this, &Downloader::onFinished);
}

void Downloader::writeFrom(QNetworkReply* reply)
{
    if (!reply || !m_file || !m_writeError.isEmpty())
        return;
    const QByteArray chunk = reply->readAll();
    if (!m_file->write(chunk)) {
        m_writeError = QStringLiteral("\"%1\" cannot be written: %2").arg(m_localPath, m_file->errorString());
        reply->abort();
    }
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
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        finish(false, QStringLiteral("The server answered %1 %2.")
                          .arg(status.toInt())
                          .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
        return;
    }
    writeFrom(reply);   // anything left unread
    if (!m_writeError.isEmpty()) {
        finish(false, m_writeError);
        return;
    }
    finish(true, {});
}

void Downloader::finish(bool ok, const QString& reason)
{
    QString why = reason;
    if (ok && m_file && !m_file->commit()) {
        ok = false;
        why = QStringLiteral("\"%1\" cannot be written: %2").arg(m_localPath, m_file->errorString());
    }
    m_file.reset();   // an uncommitted file leaves nothing behind
    const QString savedAs = ok ? m_localPath : QString();
    m_busy = false;
    Q_EMIT fileDownloadStatus(ok, savedAs, ok ? QString() : why);
}

void Downloader::finishLater(bool ok, const QString& reason)
{
    QTimer::singleShot(0, this, [this, ok, reason] { finish(ok, reason); });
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

Downloader::ScopedFake::ScopedFake(Fake fake) : m_previous(std::move(g_fake))
{
    g_fake = std::move(fake);
}

Downloader::ScopedFake::~ScopedFake()
{
    g_fake = std::move(m_previous);
}
