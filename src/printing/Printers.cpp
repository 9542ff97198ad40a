#include "printing/Printers.h"

#include <QPrinterInfo>

#include <cups/cups.h>

#include <cerrno>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

struct FakeList {
    QStringList names;
    QString defaultName;
    QString unreachable; // not empty: the print system cannot be reached, for this reason
};

// How long the print system has to answer before it counts as unreachable.
constexpr int AnswerMs = 10000;

std::optional<FakeList> g_fake;

// Connects to `address` and closes again; 0, or the error of the attempt
// (ETIMEDOUT after AnswerMs without an answer).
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
                ready = ::poll(&wait, 1, AnswerMs);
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

} // namespace

QStringList Printers::names()
{
    if (g_fake)
        return g_fake->names;
    return QPrinterInfo::availablePrinterNames();
}

QString Printers::defaultName()
{
    if (g_fake)
        return g_fake->defaultName;
    return QPrinterInfo::defaultPrinterName();
}

bool Printers::isInstalled(const QString& name)
{
    return !name.isEmpty() && names().contains(name);
}

bool Printers::reachable(QString* why)
{
    if (g_fake) {
        if (why)
            *why = g_fake->unreachable;
        return g_fake->unreachable.isEmpty();
    }
    // Each address of the print system is tried with a connection of our
    // own, whose error is read before anything else runs: libcups closes its
    // sockets after a failed attempt, and errno then tells of the close.
    const QByteArray port = QByteArray::number(ippPort());
    http_addrlist_t* addresses = httpAddrGetList(cupsServer(), AF_UNSPEC, port.constData());
    int failure = 0;
    for (http_addrlist_t* at = addresses; at; at = at->next) {
        failure = connectionError(at->addr.addr.sa_family, &at->addr.addr, socklen_t(httpAddrLength(&at->addr)));
        if (failure == 0)
            break;
    }
    const bool reached = addresses && failure == 0;
    httpAddrFreeList(addresses);
    if (reached)
        return true;
    if (why)
        *why = failure != 0 ? qt_error_string(failure)
                            : QStringLiteral("no answer from %1").arg(QString::fromUtf8(cupsServer()));
    return false;
}

QString Printers::unreachableText(const QString& why)
{
    return why.isEmpty() ? QStringLiteral("The print system cannot be reached.")
                         : QStringLiteral("The print system cannot be reached (%1).").arg(why);
}

void Printers::setFake(const QStringList& names, const QString& defaultName)
{
    QString chosen = defaultName;
    if (chosen.isEmpty() && !names.isEmpty())
        chosen = names.constFirst();
    g_fake = FakeList{names, chosen, {}};
}

void Printers::clearFake()
{
    g_fake.reset();
}

bool Printers::isFake()
{
    return g_fake.has_value();
}

Printers::ScopedFake::ScopedFake(const QStringList& names, const QString& defaultName)
    : m_wasFake(g_fake.has_value())
    , m_names(g_fake ? g_fake->names : QStringList())
    , m_defaultName(g_fake ? g_fake->defaultName : QString())
    , m_unreachable(g_fake ? g_fake->unreachable : QString())
{
    setFake(names, defaultName);
}

Printers::ScopedFake::~ScopedFake()
{
    if (m_wasFake)
        g_fake = FakeList{m_names, m_defaultName, m_unreachable};
    else
        g_fake.reset();
}

Printers::ScopedUnreachable::ScopedUnreachable(const QString& reason) : m_none(QStringList())
{
    g_fake->unreachable = reason.isEmpty() ? QStringLiteral("no answer") : reason;
}
