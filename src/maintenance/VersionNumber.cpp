/*
 * Keeps a number as a sign and two digit strings and compares those strings, so neither rounding
 * nor overflow can occur. parse strips the zeros that do not change the value, and compare relies
 * on that.
 */
#include "maintenance/VersionNumber.h"

#include <QStringList>

namespace {

// An empty string passes, which lets parse accept ".5" and "6." and running accept a version
// without a minor number.
bool allDigits(const QString& s)
{
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

std::optional<VersionNumber> VersionNumber::parse(const QString& text)
{
    QString t = text.trimmed();
    VersionNumber n;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        n.m_negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? t : t.left(dot);
    QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    if ((whole.isEmpty() && fraction.isEmpty()) || !allDigits(whole) || !allDigits(fraction))
        return std::nullopt;
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    n.m_whole = whole;
    n.m_fraction = fraction;
    if (whole.isEmpty() && fraction.isEmpty())
        n.m_negative = false;   // -0 is 0
    return n;
}

std::optional<VersionNumber> VersionNumber::running(const QString& currentVersion)
{
    const QStringList parts = currentVersion.trimmed().split(QLatin1Char('.'));
    const QString major = parts.value(0);
    const QString minor = parts.value(1);
    if (major.isEmpty() || !allDigits(major) || !allDigits(minor))
        return std::nullopt;
    return parse(minor.isEmpty() ? major : major + QLatin1Char('.') + minor);
}

std::optional<VersionNumber> VersionNumber::ofSection(const QString& sectionName)
{
    // For "VERSION 6.2" this leaves " 6.2", whose blank parse trims; the seven characters skipped
    // are not looked at.
    return parse(sectionName.mid(7));
}

int VersionNumber::compare(const VersionNumber& other) const
{
    if (m_negative != other.m_negative)
        return m_negative ? -1 : 1;
    int magnitude = 0;
    // Without leading zeros the longer whole part is the larger: "10" beats "9" by length, though
    // as text it would sort first.
    if (m_whole.size() != other.m_whole.size())
        magnitude = m_whole.size() < other.m_whole.size() ? -1 : 1;
    else if (const int c = m_whole.compare(other.m_whole); c != 0)
        magnitude = c < 0 ? -1 : 1;
    else {
        // Zeros on the right line the digits up: "2" against "13" becomes "20" against "13".
        const qsizetype width = std::max(m_fraction.size(), other.m_fraction.size());
        const int c2 = m_fraction.leftJustified(width, QLatin1Char('0'))
                           .compare(other.m_fraction.leftJustified(width, QLatin1Char('0')));
        magnitude = c2 < 0 ? -1 : (c2 > 0 ? 1 : 0);
    }
    // The signs are equal here; between negatives the larger magnitude is the smaller number, so
    // -3 against -2 gives -1.
    return m_negative ? -magnitude : magnitude;
}

QString VersionNumber::toString() const
{
    QString s = (m_negative ? QStringLiteral("-") : QString()) + (m_whole.isEmpty() ? QStringLiteral("0") : m_whole);
    if (!m_fraction.isEmpty())
        s += QLatin1Char('.') + m_fraction;
    return s;
}
