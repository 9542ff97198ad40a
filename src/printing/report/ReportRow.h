#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// One row of a report: the texts of its fields by name. It reads like a
// QHash:
//
//     ReportRow row{{"Name", "O'Brien"}, {"Amount", "$05.00"}};
//     row.insert("Status", "Cleared");        // replaces a field of that name
//     const QString name = row.value("Name");  // empty when there is none
//
// Long reports hold a million rows of a handful of fields each, so a row is
// small: its texts in one list, searched in order (no hash table, whose
// smallest table takes over 2 KB), and its field names in a list that rows
// filled alike share. A new row takes up the names of the row last filled
// on this thread as long as it is given the same fields in the same order;
// the first field that differs gives it a list of its own.
class ReportRow {
public:
    class const_iterator {
    public:
        const_iterator() = default;
        const_iterator(const ReportRow* row, qsizetype at) : m_row(row), m_at(at) {}
        const QString& key() const { return m_row->m_keys.at(m_at); }
        const QString& value() const { return m_row->m_values.at(m_at); }
        const QString& operator*() const { return value(); }
        const QString* operator->() const { return &value(); }
        const_iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_row == other.m_row && m_at == other.m_at; }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        const ReportRow* m_row = nullptr;
        qsizetype m_at = 0;
    };
    using ConstIterator = const_iterator;

    ReportRow() = default;
    ReportRow(std::initializer_list<std::pair<QString, QString>> fields)
    {
        reserve(qsizetype(fields.size()));
        for (const auto& f : fields)
            insert(f.first, f.second);
    }

    void reserve(qsizetype fields) { m_values.reserve(fields); }
    qsizetype size() const { return m_values.size(); }
    qsizetype count() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }

    // Sets the field `key` (exactly so spelt) to `text`.
    void insert(const QString& key, const QString& text) { slot(key) = text; }
    // The same, taking `text` over.
    void insert(const QString& key, QString&& text) { slot(key) = std::move(text); }
    QString& operator[](const QString& key) { return slot(key); }

    const_iterator constFind(const QString& key) const
    {
        const qsizetype at = indexOf(key);
        return at < 0 ? constEnd() : const_iterator(this, at);
    }
    const_iterator find(const QString& key) const { return constFind(key); }
    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    QString value(const QString& key, const QString& otherwise = QString()) const
    {
        const qsizetype at = indexOf(key);
        return at < 0 ? otherwise : m_values.at(at);
    }
    QStringList keys() const { return m_keys.mid(0, m_values.size()); }

    const_iterator constBegin() const { return const_iterator(this, 0); }
    const_iterator constEnd() const { return const_iterator(this, m_values.size()); }
    const_iterator begin() const { return constBegin(); }
    const_iterator end() const { return constEnd(); }
    const_iterator cbegin() const { return constBegin(); }
    const_iterator cend() const { return constEnd(); }

    // The same fields with the same texts, in any order.
    bool operator==(const ReportRow& other) const
    {
        if (size() != other.size())
            return false;
        for (qsizetype i = 0; i < size(); ++i) {
            const qsizetype at = other.indexOf(m_keys.at(i));
            if (at < 0 || other.m_values.at(at) != m_values.at(i))
                return false;
        }
        return true;
    }
    bool operator!=(const ReportRow& other) const { return !(*this == other); }

private:
    static bool sameKey(const QString& a, const QString& b)
    {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    }
    qsizetype indexOf(const QString& key) const
    {
        for (qsizetype i = 0; i < m_values.size(); ++i) {
            if (sameKey(m_keys.at(i), key))
                return i;
        }
        return -1;
    }
    // The text of field `key`, added (empty) when the row has none.
    QString& slot(const QString& key)
    {
        const qsizetype n = m_values.size();
        if (n == 0 && m_keys.isEmpty()) {
            const QStringList& recent = recentKeys();
            if (!recent.isEmpty() && sameKey(recent.constFirst(), key))
                m_keys = recent; // shared, not copied
        }
        // The next of the names: a list's names are all different, so the
        // row cannot have this field yet.
        if (n < m_keys.size() && sameKey(m_keys.at(n), key)) {
            m_values.append(QString());
            return m_values.last();
        }
        const qsizetype at = indexOf(key);
        if (at >= 0)
            return m_values[at];
        QStringList& recent = recentKeys();
        // A field the shared names do not have here: names of its own.
        if (n < m_keys.size())
            m_keys = m_keys.mid(0, n);
        m_keys.append(key);
        recent = m_keys;
        m_values.append(QString());
        return m_values.last();
    }
    // The names of the row last filled on this thread. Per thread because
    // report rows are filled on several threads at once (ChunkedRead): each
    // thread's rows share the names it made, with no lock around them.
    static QStringList& recentKeys()
    {
        thread_local QStringList keys;
        return keys;
    }

    QStringList m_keys;   // names of the fields; may run on past size()
    QStringList m_values; // the texts, one per field
};
Q_DECLARE_TYPEINFO(ReportRow, Q_RELOCATABLE_TYPE);
