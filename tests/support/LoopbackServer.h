#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A web server on 127.0.0.1 (never any other address), for tests of what
// fetches over HTTP. Each path is answered by the handler the test gave it
// for that path (the path as the request line has it, query included),
// once the request's headers are in; any other path gets a 404.
//
//     LoopbackServer server;
//     server.on("/ok", [](QTcpSocket* s) { LoopbackServer::reply(s, "200 OK", "[VERSION 6.2]"); });
//     QVERIFY(server.start());
//     fetch(server.url("/ok"));
//
// The replies below are those of a server that behaves and of several that
// do not.
class LoopbackServer : public QObject {
public:
    using Handler = std::function<void(QTcpSocket*)>;

    // Listens on a free port of 127.0.0.1. This program then reaches the
    // server directly, never through a proxy of the environment or system.
    bool start();
    void on(const QByteArray& path, Handler handler);
    // http://127.0.0.1:<port><path>
    QString url(const QString& path) const;

    // `status` ("200 OK") with `body` and its length, then the connection closes.
    static void reply(QTcpSocket* socket, const QByteArray& status, const QByteArray& body,
                      const QByteArray& extraHeaders = {});
    // After `head` (the status line and the headers, with the blank line
    // that ends them and any first bytes of the body):
    //   cut:     the connection closes;
    //   stall:   nothing more, the connection stays open;
    //   trickle: one byte every `intervalMs`, for as long as the connection lasts;
    //   flood:   `block` again and again, as fast as the client takes it.
    static void cut(QTcpSocket* socket, const QByteArray& head);
    static void stall(QTcpSocket* socket, const QByteArray& head);
    static void trickle(QTcpSocket* socket, const QByteArray& head, int intervalMs = 50);
    static void flood(QTcpSocket* socket, const QByteArray& head, const QByteArray& block);

private:
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QByteArray, Handler> m_handlers;
    QHash<QTcpSocket*, QByteArray> m_requests;
};
