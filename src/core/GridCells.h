#pragma once

#include "platform/Currency.h"
#include "platform/DateText.h"
#include "platform/DbError.h"
#include "platform/TextPool.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariant>

// How a list shows one stored value, for every list: the fill that holds
// every cell (PopulateFlexGrid), the grids that read rows on demand
// (QueryGridFeed), the workspace's client list (ClientListRows) and the
// master ledger all make their cells through cellText, so they show and
// sort the same texts.
namespace GridCells {

// An amount as a list shows money, "#0.00": rounded half away from zero to
// cents, at least one integer digit, a minus sign only when the rounded
// value is below zero; "0.00", half the amounts of a list, is one shared
// text.
QString moneyText(const Currency& amount);
// The most characters moneyText gives.
inline constexpr qsizetype MoneyTextMax = 32;

// VB's type-mismatch number, for values that are not what their column says.
inline constexpr long TypeMismatchNumber = 13;

enum class FieldKind { Money, Date, YesNo, Other };

inline FieldKind kindOf(const QString& declaredType)
{
    if (declaredType.startsWith(QLatin1String("CURRENCY")) || declaredType.startsWith(QLatin1String("MONEY")))
        return FieldKind::Money;
    if (declaredType.startsWith(QLatin1String("DATE")))
        return FieldKind::Date;
    if (declaredType.startsWith(QLatin1String("BOOL")) || declaredType == QLatin1String("BIT")
        || declaredType == QLatin1String("YESNO"))
        return FieldKind::YesNo;
    return FieldKind::Other;
}

// The alignment the general layout gives a column of this kind: dates and
// "ChkNo" right, other texts left; -1 for money, whose alignment is left to
// the grid. The same for every list that shows that layout.
int columnAlignment(FieldKind kind, QStringView fieldName);
// The alignment the transaction layout gives a column after a value that is
// not Null (transactionCellText's `number`): a number right, a text or a
// date left; the column keeps that of its last such value.
int transactionAlignment(bool number);

// Whether a text reads as a number, as the platform's numeric test does for
// the common forms ("1001", "-12.50", "1,234.00", "1e3"). Most texts of a
// list (names, file numbers, "NC") fail on their first character, so that
// is looked at before anything is converted.
inline bool readsAsNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QChar first = t.front();
    if (!(first.isDigit() || first == u'-' || first == u'+' || first == u'.'))
        return false;
    if (Currency::parse(t))
        return true;
    bool ok = false;
    QLocale::c().toDouble(t, &ok);
    return ok;
}


// "#0.00" of a money column; a value that is not declared money (an
// expression, a plain number) is read exactly from its text, or shown as it
// stands when it is no number.
template <class Rows>
QString moneyTextOf(const Rows& rs, int field, FieldKind kind)
{
    if (kind == FieldKind::Money)
        return moneyText(rs.currency(field));
    const QString t = rs.text(field);
    if (auto c = Currency::parseRounded(t.trimmed(), 4))
        return moneyText(*c);
    return t;
}

struct DateCell {
    QString shown;
    QString stored; // ISO, kept with the cell for sorting
};

// Dates of a list repeat (many items a day): each stored text is read and
// formatted once per fill.
class DateCells {
public:
    explicit DateCells(const QString& dateFormat) : m_format(dateFormat) {}

    template <class Rows>
    DateCell of(const Rows& rs, int field)
    {
        if constexpr (requires { rs.storedUtf8(field); }) {
            // A plain date seen before is known by its bytes: no text is made.
            const qint64 day = plainDayKey(rs.storedUtf8(field));
            if (day >= 0) {
                auto it = m_seenDay.constFind(day);
                if (it != m_seenDay.constEnd())
                    return *it;
            }
        }
        DateCell cell;
        cell.stored = rs.text(field);
        // A plain "yyyy-mm-dd" is looked up by its digits, anything else by
        // its text.
        const qint64 day = plainDayKey(QStringView(cell.stored));
        if (day >= 0) {
            auto it = m_seenDay.constFind(day);
            if (it != m_seenDay.constEnd())
                return *it;
        } else {
            auto it = m_shown.constFind(cell.stored);
            if (it != m_shown.constEnd()) {
                cell.shown = *it;
                return cell;
            }
        }
        // Read without local-time conversions: a date is shown as stored.
        const QDate date = DateText::fromIso(cell.stored);
        QTime time(0, 0);
        if (cell.stored.size() > 10)
            time = QTime::fromString(cell.stored.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (!date.isValid() || !time.isValid()) {
            DbError e(DbError::TypeMismatch,
                      QStringLiteral("\"%1\" in %2 is not a date").arg(cell.stored, rs.fieldName(field)));
            e.setContext(rs.source());
            throw e;
        }
        cell.shown = time == QTime(0, 0) ? DateText::format(date, m_format)
                                         : DateText::format(QDateTime(date, time, Qt::UTC), m_format);
        if (day >= 0)
            m_seenDay.insert(day, cell);
        else
            m_shown.insert(cell.stored, cell.shown);
        return cell;
    }

private:
    // yyyymmdd of a text that is exactly ten characters "dddd-dd-dd"; -1 otherwise.
    static char16_t unit(QChar c) { return c.unicode(); }
    static char16_t unit(char c) { return static_cast<uchar>(c); }
    template <class View>
    static qint64 plainDayKey(View t)
    {
        if (t.size() != 10 || unit(t[4]) != u'-' || unit(t[7]) != u'-')
            return -1;
        qint64 key = 0;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            const char16_t c = unit(t[i]);
            if (c < u'0' || c > u'9')
                return -1;
            key = key * 10 + (c - u'0');
        }
        return key;
    }

    QString m_format;
    QHash<QString, QString> m_shown;
    QHash<qint64, DateCell> m_seenDay;   // a plain date's cell, by yyyymmdd
};

// A value as text: Yes/No as "True"/"False", numbers as their decimal text.
inline QString plainText(const QVariant& v, FieldKind kind)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
        if (kind == FieldKind::YesNo)
            return v.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return QString::number(v.toLongLong());
    case QMetaType::Double:
        if (kind == FieldKind::YesNo)
            return v.toDouble() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

// The text of a value that is neither money nor a date, as plainText gives
// it: a text stored as text is made through `pool` when one is given.
// `storedNumber`, when given, tells whether the value was stored as a number.
template <class Rows>
QString textOf(const Rows& rs, int field, FieldKind kind, TextPool* pool, bool* storedNumber = nullptr)
{
    if constexpr (requires { rs.storedUtf8(field); }) {
        const QByteArrayView stored = rs.storedUtf8(field);
        if (!stored.isNull()) {
            if (storedNumber)
                *storedNumber = false;
            return pool ? pool->text(stored) : QString::fromUtf8(stored);
        }
        // A number's decimal text, without a QVariant made of it.
        if (!storedNumber && kind != FieldKind::YesNo)
            return rs.text(field);
    }
    const QVariant v = rs.value(field);
    if (storedNumber)
        *storedNumber = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
    return plainText(v, kind);
}

// The cell of a value that is not Null, as a list shows it: money as
// "#0.00", a date in the DateFormat setting (its stored text into
// `dateKey`, when given, kept with the cell for the date sort), anything
// else as textOf gives it. Throws DbError for a value that is not what its
// column says; the lists then show it as stored (rs.text) and report it.
template <class Rows>
QString cellText(const Rows& rs, int field, FieldKind kind, DateCells& dates, TextPool* pool = nullptr,
                 QString* dateKey = nullptr)
{
    switch (kind) {
    case FieldKind::Money:
        return moneyText(rs.currency(field));
    case FieldKind::Date: {
        DateCell d = dates.of(rs, field);
        if (dateKey)
            *dateKey = std::move(d.stored);
        return std::move(d.shown);
    }
    default:
        return textOf(rs, field, kind, pool);
    }
}

// The cell of a value that is not Null in the transaction layout: the
// columns headed "Debit" and "Deposit" (`moneyHeading`) show money as
// "#0.00", a date shows as cellText shows it (its stored text into
// `dateKey`), another amount as its plain value, anything else as textOf
// gives it. `number` tells whether the value counts as a number (the
// column's alignment follows its last value); a date does not. Throws as
// cellText does.
template <class Rows>
QString transactionCellText(const Rows& rs, int field, FieldKind kind, bool moneyHeading, DateCells& dates,
                            TextPool* pool, QString* dateKey, bool* number)
{
    if (moneyHeading) {
        *number = true;
        return moneyTextOf(rs, field, kind);
    }
    switch (kind) {
    case FieldKind::Date:
        *number = false;
        return cellText(rs, field, kind, dates, pool, dateKey);
    case FieldKind::Money:
        *number = true;
        return rs.currency(field).toString();
    default: {
        bool storedNumber = false;
        QString t = textOf(rs, field, kind, pool, &storedNumber);
        *number = storedNumber || readsAsNumber(t);
        return t;
    }
    }
}

} // namespace GridCells
