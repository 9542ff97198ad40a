#pragma once

#include <QByteArray>

class QTcpSocket;

// Replies of a web server that misbehaves, for tests that serve 127.0.0.1
// themselves (a QTcpServer): after `head` (the status line and the headers,
// with the blank line that ends them and any first bytes of the body),
//   trickle: one byte every `intervalMs`, for as long as the connection lasts;
//   flood:   `block` again and again, as fast as the client takes it.
namespace LoopbackReplies {

void trickle(QTcpSocket* socket, const QByteArray& head, int intervalMs = 50);
void flood(QTcpSocket* socket, const QByteArray& head, const QByteArray& block);

} // namespace LoopbackReplies
