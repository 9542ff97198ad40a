#include "support/LoopbackReplies.h"

#include <QTcpSocket>
#include <QTimer>

namespace LoopbackReplies {

void trickle(QTcpSocket* socket, const QByteArray& head, int intervalMs)
{
    socket->write(head);
    auto* drip = new QTimer(socket);
    QObject::connect(drip, &QTimer::timeout, socket, [socket] {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write("x");
    });
    drip->start(intervalMs);
}

void flood(QTcpSocket* socket, const QByteArray& head, const QByteArray& block)
{
    socket->write(head);
    auto more = [socket, block] {
        // A few blocks ahead of the client at most, so the server's own memory stays small.
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 4 * block.size())
            socket->write(block);
    };
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

} // namespace LoopbackReplies
