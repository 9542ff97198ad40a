#include "printing/Printers.h"

#include <QPrinterInfo>

#include <optional>

namespace {

struct FakeList {
    QStringList names;
    QString defaultName;
};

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

void Printers::setFake(const QStringList& names, const QString& defaultName)
{
    QString chosen = defaultName;
    if (chosen.isEmpty() && !names.isEmpty())
        chosen = names.constFirst();
    g_fake = FakeList{names, chosen};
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
{
    setFake(names, defaultName);
}

Printers::ScopedFake::~ScopedFake()
{
    if (m_wasFake)
        g_fake = FakeList{m_names, m_defaultName};
    else
        g_fake.reset();
}
