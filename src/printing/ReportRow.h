#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

// One row of a report: the texts of its fields by name. Rows hold a handful
// of fields and long reports hold hundreds of thousands of rows, so a row is
// a short list of name and text pairs searched in order, not a hash table
// (whose smallest table takes over 2 KB a row). It reads like a QHash:
//
//     ReportRow row{{"Name", "O'Brien"}, {"Amount", "$05.00"}};
//     row.insert("Status", "Cleared");        // replaces a field of that name
//     const QString name = row.value("Name");  // empty when there is none
class ReportRow {
public:
    using Field = std::pair<QString, QString>;

    class const_iterator {
    public:
        const_iterator() = default;
        explicit const_iterator(QList<Field>::const_iterator it) : m_it(it) {}
        const QString& key() const { return m_it->first; }
        const QString& value() const { return m_it->second; }
        const QString& operator*() const { return m_it->second; }
        const QString* operator->() const { return &m_it->second; }
        const_iterator& operator++()
        {
            ++m_it;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_it == other.m_it; }
        bool operator!=(const const_iterator& other) const { return m_it != other.m_it; }

    private:
        QList<Field>::const_iterator m_it;
    };
    using ConstIterator = const_iterator;

    ReportRow() = default;
    ReportRow(std::initializer_list<Field> fields)
    {
        m_fields.reserve(qsizetype(fields.size()));
        for (const Field& f : fields)
            insert(f.first, f.second);
    }

    void reserve(qsizetype fields) { m_fields.reserve(fields); }
    qsizetype size() const { return m_fields.size(); }
    qsizetype count() const { return m_fields.size(); }
    bool isEmpty() const { return m_fields.isEmpty(); }

    // Sets the field `key` (exactly so spelt) to `text`.
    void insert(const QString& key, const QString& text)
    {
        for (Field& f : m_fields) {
            if (f.first == key) {
                f.second = text;
                return;
            }
        }
        m_fields.emplace_back(key, text);
    }
    QString& operator[](const QString& key)
    {
        for (Field& f : m_fields) {
            if (f.first == key)
                return f.second;
        }
        m_fields.emplace_back(key, QString());
        return m_fields.last().second;
    }

    const_iterator constFind(const QString& key) const
    {
        for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
            if (it->first == key)
                return const_iterator(it);
        }
        return constEnd();
    }
    const_iterator find(const QString& key) const { return constFind(key); }
    bool contains(const QString& key) const { return constFind(key) != constEnd(); }
    QString value(const QString& key, const QString& otherwise = QString()) const
    {
        const const_iterator it = constFind(key);
        return it == constEnd() ? otherwise : it.value();
    }
    QStringList keys() const
    {
        QStringList out;
        out.reserve(m_fields.size());
        for (const Field& f : m_fields)
            out << f.first;
        return out;
    }

    const_iterator constBegin() const { return const_iterator(m_fields.cbegin()); }
    const_iterator constEnd() const { return const_iterator(m_fields.cend()); }
    const_iterator begin() const { return constBegin(); }
    const_iterator end() const { return constEnd(); }
    const_iterator cbegin() const { return constBegin(); }
    const_iterator cend() const { return constEnd(); }

    // The same fields with the same texts, in any order.
    bool operator==(const ReportRow& other) const
    {
        if (size() != other.size())
            return false;
        for (const Field& f : m_fields) {
            const const_iterator it = other.constFind(f.first);
            if (it == other.constEnd() || it.value() != f.second)
                return false;
        }
        return true;
    }
    bool operator!=(const ReportRow& other) const { return !(*this == other); }

private:
    QList<Field> m_fields;
};
