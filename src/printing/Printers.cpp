#include "printing/Printers.h"

#include <QPrinterInfo>

#include <cups/cups.h>

#include <cerrno>
#include <optional>

namespace {

struct FakeList {
    QStringList names;
    QString defaultName;
    QString unreachable; // not empty: the print system cannot be reached, for this reason
};

// How long the print system has to answer before it counts as unreachable.
constexpr int AnswerMs = 10000;

std::optional<FakeList> g_fake;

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
    errno = 0;
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, AnswerMs, nullptr);
    if (http) {
        httpClose(http);
        return true;
    }
    if (why)
        *why = errno != 0 ? qt_error_string(errno)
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
