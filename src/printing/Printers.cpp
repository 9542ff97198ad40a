/*
 * Answers questions about printers either from a fake list or from the print system. The shared
 * g_fake decides which: list() and reachable() look at it first and go through PrintSystem::call()
 * only when it is unset. The names, the default and the installed check are all taken from list(),
 * so each such call is a new question to the print system. The scoped classes set g_fake and put
 * its earlier state back when they end.
 */
#include "printing/Printers.h"

#include "printing/PrintSystem.h"

#include <cups/cups.h>

#include <optional>

namespace {

struct FakeList {
    QStringList names;
    QString defaultName;
    QString unreachable; // not empty: the print system cannot be reached, for this reason
};

// Unset means the real print system is asked; set with no names means a computer without printers,
// which is a different state.
std::optional<FakeList> g_fake;

// Asks the print system for its default printer: any answer, even that
// there is none, says it answers; no answer at all gives why not.
QString askDefault(http_t* http)
{
    // cupsDoRequest() frees the request itself, so only the answer is left to delete.
    ipp_t* answer = cupsDoRequest(http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
    if (answer) {
        ippDelete(answer);
        return {};
    }
    return QString::fromUtf8(cupsLastErrorString());
}

QString nameOf(const cups_dest_t& dest)
{
    QString name = QString::fromLocal8Bit(dest.name);
    if (dest.instance)
        name += QLatin1Char('/') + QString::fromLocal8Bit(dest.instance);
    return name;
}

} // namespace

Printers::Listing Printers::list()
{
    if (g_fake)
        return Listing{g_fake->names, g_fake->defaultName, g_fake->unreachable};
    // The printers as Qt's print support lists them (each instance by
    // "name/instance"), asked only of a print system that answers.
    Listing listing;
    // The work runs on another thread and fills `listing` by reference. call() joins that thread
    // before it returns, so `listing` is read here only after the writing is over.
    listing.unreachable = PrintSystem::call([&](http_t* http) {
        const QString problem = askDefault(http);
        if (!problem.isEmpty())
            return problem;
        cups_dest_t* dests = nullptr;
        const int count = cupsGetDests2(http, &dests);
        for (int i = 0; i < count; ++i) {
            listing.names.append(nameOf(dests[i]));
            // Only the first destination marked as default counts; a later one does not replace
            // it.
            if (dests[i].is_default && listing.defaultName.isEmpty())
                listing.defaultName = listing.names.constLast();
        }
        cupsFreeDests(count, dests);
        return QString();
    });
    // An answer can fail to come after some names were gathered. They are dropped, so a listing
    // with a reason never carries printers.
    if (!listing.unreachable.isEmpty())
        listing = Listing{{}, {}, listing.unreachable};
    return listing;
}

QStringList Printers::names()
{
    return list().names;
}

QString Printers::defaultName()
{
    return list().defaultName;
}

bool Printers::isInstalled(const QString& name)
{
    // An empty name is answered without asking the print system.
    return !name.isEmpty() && names().contains(name);
}

bool Printers::reachable(QString* why)
{
    if (g_fake) {
        if (why)
            *why = g_fake->unreachable;
        return g_fake->unreachable.isEmpty();
    }
    const QString problem = PrintSystem::call(askDefault);
    // Written on success too, as empty text, so an old reason does not stay in the caller's
    // string.
    if (why)
        *why = problem;
    return problem.isEmpty();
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
    // Replaces the whole fake, its reason included: after this the print system counts as
    // reachable again.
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

// The earlier state is copied before setFake() overwrites it. Nested fakes must therefore end in
// reverse order, as local variables do.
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
    // m_none is constructed first, so g_fake is set here. An empty reason would read as reachable,
    // hence the substitute text.
    g_fake->unreachable = reason.isEmpty() ? QStringLiteral("no answer") : reason;
}
