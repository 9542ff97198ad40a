#include "support/LoopbackServer.h"

#include <QNetworkProxyFactory>
#include <QTcpSocket>
#include <QTimer>

bool LoopbackServer::start()
{
    // The proxy settings are dropped for the whole process and not put back, so requests to this
    // server go to it directly.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        }
    });
    // Port 0 lets the system choose a free port, so tests running side by side do not collide.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

void LoopbackServer::on(const QByteArray& path, Handler handler)
{
    m_handlers.insert(path, std::move(handler));
}

QString LoopbackServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void LoopbackServer::answer(QTcpSocket* socket)
{
    // A request may arrive in pieces, so each socket has its own buffer; a new socket starts with
    // an empty one. Once the buffer holds the blank line, the request counts as answered.
    QByteArray& request = m_requests[socket];
    if (request.contains("\r\n\r\n")) {
        socket->readAll();   // answered already; what follows is not read
        return;
    }
    request += socket->readAll();
    if (!request.contains("\r\n\r\n"))
        return;
    // "GET /a?b=1 HTTP/1.1" gives "/a?b=1", so a query is part of the key a handler must be
    // registered under. A request without a space gives an empty path.
    const QByteArray path = request.split(' ').value(1);
    const auto handler = m_handlers.constFind(path);
    if (handler != m_handlers.constEnd())
        (*handler)(socket);
    else
        reply(socket, "404 Not Found", "not here");
}

void LoopbackServer::reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                           const QByteArray& extraHeaders)
{
    // The extra headers are put in as they are, so each must bring its own line end.
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + body);
    // The socket closes only after the bytes still waiting have been written.
    socket->disconnectFromHost();
}

// When the head announces a longer body than it carries, the client sees the connection end too
// early.
void LoopbackServer::cut(QTcpSocket* socket, const QByteArray& head)
{
    socket->write(head);
    socket->flush();
    socket->disconnectFromHost();
}

// The connection is left open with nothing more to come, so the client has to end the wait itself.
void LoopbackServer::stall(QTcpSocket* socket, const QByteArray& head)
{
    socket->write(head);
    socket->flush();
}

void LoopbackServer::trickle(QTcpSocket* socket, const QByteArray& head, int intervalMs)
{
    socket->write(head);
    // The timer is the socket's child, so the drip ends when the socket is deleted.
    auto* drip = new QTimer(socket);
    QObject::connect(drip, &QTimer::timeout, socket, [socket] {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write("x");
    });
    drip->start(intervalMs);
}

void LoopbackServer::flood(QTcpSocket* socket, const QByteArray& head, const QByteArray& block)
{
    socket->write(head);
    // With a block of 1000 bytes, another is written only while fewer than 4000 are waiting, so
    // that write leaves fewer than 5000 queued.
    auto more = [socket, block] {
        // A few blocks ahead of the client at most, so the server's own memory stays small.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * block.size())
            socket->write(block);
    };
    // Each batch of bytes that leaves calls for the next block; the direct call below writes the
    // first one.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}
