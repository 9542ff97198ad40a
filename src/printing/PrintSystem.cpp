#include "printing/PrintSystem.h"

#include "platform/SystemError.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <cups/cups.h>

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Where the calling thread's print system is: libcups keeps it per thread.
struct Server {
    QByteArray host;
    int port = 0;
    http_encryption_t encryption = HTTP_ENCRYPTION_IF_REQUESTED;
};

struct Work {
    Server server;
    std::function<QString(http_t*)> work;
    std::atomic<bool> unanswered{false};
    QString problem;
};

// Connects to `address` and closes again; 0, or the error of the attempt
// (ETIMEDOUT after ConnectMs without the connection made).
int connectionError(int family, const sockaddr* address, socklen_t length)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::connect(fd, address, length) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            pollfd wait{fd, POLLOUT, 0};
            int ready;
            do
                ready = ::poll(&wait, 1, PrintSystem::ConnectMs);
            while (ready < 0 && errno == EINTR);
            socklen_t size = sizeof error;
            if (ready == 0)
                error = ETIMEDOUT;
            else if (ready < 0)
                error = errno;
            else if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
                error = errno;
        }
    }
    ::close(fd);
    return error;
}

// Called by libcups when an answer has been awaited for AnswerMs: the
// request is given up.
int answerOverdue(http_t*, void* work)
{
    static_cast<Work*>(work)->unanswered = true;
    return 0;
}

QString addressOf(const Server& server)
{
    const QString host = QString::fromUtf8(server.host);
    return host.startsWith(QLatin1Char('/')) ? host : QStringLiteral("%1:%2").arg(host).arg(server.port);
}

// Runs on a thread of its own.
void run(Work& work)
{
    cupsSetServer(work.server.host.constData());
    cupsSetEncryption(work.server.encryption);
    // Each address is first tried with a connection of our own, whose error
    // is read before anything else runs: libcups closes its sockets after a
    // failed attempt, and errno then tells of the close.
    const QByteArray port = QByteArray::number(work.server.port);
    http_addrlist_t* addresses = httpAddrGetList(work.server.host.constData(), AF_UNSPEC, port.constData());
    int failure = 0;
    for (http_addrlist_t* at = addresses; at; at = at->next) {
        failure = connectionError(at->addr.addr.sa_family, &at->addr.addr, socklen_t(httpAddrLength(&at->addr)));
        if (failure == 0)
            break;
    }
    if (!addresses || failure != 0) {
        httpAddrFreeList(addresses);
        work.problem =
            failure != 0 ? SystemError::text(failure) : QStringLiteral("no address for %1").arg(addressOf(work.server));
        return;
    }
    http_t* http = httpConnect2(work.server.host.constData(), work.server.port, addresses, AF_UNSPEC,
                                work.server.encryption, 1, PrintSystem::ConnectMs, nullptr);
    httpAddrFreeList(addresses);
    if (!http) {
        work.problem = QString::fromUtf8(cupsLastErrorString());
        return;
    }
    httpSetTimeout(http, PrintSystem::AnswerMs / 1000.0, answerOverdue, &work);
    const QString problem = work.work(http);
    httpClose(http);
    work.problem = work.unanswered ? PrintSystem::noAnswer(addressOf(work.server)) : problem;
}

Server callersServer()
{
    return Server{QByteArray(cupsServer()), ippPort(), cupsEncryption()};
}

} // namespace

QString PrintSystem::address()
{
    return addressOf(callersServer());
}

QString PrintSystem::noAnswer(const QString& address)
{
    return QStringLiteral("%1 did not answer within %2 seconds").arg(address).arg(AnswerMs / 1000);
}

QString PrintSystem::call(const std::function<QString(http_t* http)>& work)
{
    Work call;
    call.server = callersServer();
    call.work = work;
    QEventLoop loop;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        run(call);
        done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    // Painting and timers go on; what the user does waits for the answer.
    while (!done && QCoreApplication::instance())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return call.problem;
}
