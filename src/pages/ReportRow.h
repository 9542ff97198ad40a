#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <cstring>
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
// small: its texts in one block of UTF-8, each ended by a byte that UTF-8
// never holds (0xFF), and its field names in a list that rows filled alike
// share. A text is made a string again when it is read. A new row takes up
// the names of the row last filled on this thread as long as it is given the
// same fields in the same order; the first field that differs gives it a
// list of its own.
class ReportRow {
public:
    class const_iterator {
    public:
        const_iterator() = default;
        const_iterator(const ReportRow* row, qsizetype at) : m_row(row), m_at(at) {}
        const QString& key() const { return m_row->m_keys.at(m_at); }
        QString value() const { return m_row->valueAt(m_at); }
        QString operator*() const { return value(); }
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

    // A field to assign, as row["Status"] = "Cleared" (the field is added,
    // empty, when the row has none).
    class Field {
    public:
        Field(ReportRow& row, const QString& key) : m_row(row), m_key(key)
        {
            if (!m_row.contains(m_key))
                m_row.insert(m_key, QString());
        }
        Field& operator=(const QString& text)
        {
            m_row.insert(m_key, text);
            return *this;
        }
        operator QString() const { return m_row.value(m_key); }

    private:
        ReportRow& m_row;
        QString m_key;
    };

    ReportRow() = default;
    ReportRow(std::initializer_list<std::pair<QString, QString>> fields)
    {
        reserve(qsizetype(fields.size()));
        for (const auto& f : fields)
            insert(f.first, f.second);
    }

    // Room for `fields` texts: as much as the row filled last took (rows
    // of one report are much alike), at least 12 bytes a field, so that a
    // row is not moved as it is filled.
    void reserve(qsizetype fields) { m_text.reserve(qMax(fields * 12, recentBytes() + recentBytes() / 8)); }
    // Gives back the room the texts do not use.
    void squeeze() { m_text.squeeze(); }
    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    // Sets the field `key` (exactly so spelt) to `text`.
    void insert(const QString& key, QStringView text) { put(key, text); }
    void insert(const QString& key, const QString& text) { put(key, QStringView(text)); }
    // The same from text in UTF-8, as the database hands it over.
    void insertUtf8(const QString& key, QByteArrayView utf8) { put(key, utf8); }
    Field operator[](const QString& key) { return Field(*this, key); }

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
        return at < 0 ? otherwise : valueAt(at);
    }
    QStringList keys() const { return m_keys.mid(0, m_size); }

    const_iterator constBegin() const { return const_iterator(this, 0); }
    const_iterator constEnd() const { return const_iterator(this, m_size); }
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
            if (at < 0)
                return false;
            const auto [from, to] = span(i);
            const auto [otherFrom, otherTo] = other.span(at);
            if (QByteArrayView(m_text).sliced(from, to - from)
                != QByteArrayView(other.m_text).sliced(otherFrom, otherTo - otherFrom))
                return false;
        }
        return true;
    }
    bool operator!=(const ReportRow& other) const { return !(*this == other); }

private:
    static constexpr char End = char(0xFF); // never a byte of UTF-8

    static bool sameKey(const QString& a, const QString& b)
    {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    }
    qsizetype indexOf(const QString& key) const
    {
        for (qsizetype i = 0; i < m_size; ++i) {
            if (sameKey(m_keys.at(i), key))
                return i;
        }
        return -1;
    }
    // Where the text of field `at` lies in m_text: [first, second).
    std::pair<qsizetype, qsizetype> span(qsizetype at) const
    {
        const char* const begin = m_text.constData();
        const char* from = begin;
        for (qsizetype i = 0; i < at; ++i)
            from = static_cast<const char*>(std::memchr(from, End, size_t(m_text.size() - (from - begin)))) + 1;
        const char* to = static_cast<const char*>(std::memchr(from, End, size_t(m_text.size() - (from - begin))));
        return {from - begin, to - begin};
    }
    QString valueAt(qsizetype at) const
    {
        const auto [from, to] = span(at);
        return QString::fromUtf8(m_text.constData() + from, to - from);
    }
    // Sets field `key` to `text` (a QStringView, or UTF-8 bytes).
    template <class Text>
    void put(const QString& key, Text text)
    {
        const qsizetype n = m_size;
        if (n == 0 && m_keys.isEmpty()) {
            const QStringList& recent = recentKeys();
            if (!recent.isEmpty() && sameKey(recent.constFirst(), key))
                m_keys = recent; // shared, not copied
        }
        // The next of the names: a list's names are all different, so the
        // row cannot have this field yet.
        if (n < m_keys.size() && sameKey(m_keys.at(n), key)) {
            append(text);
            return;
        }
        const qsizetype at = indexOf(key);
        if (at >= 0) {
            const auto [from, to] = span(at);
            QByteArray bytes;
            appendText(bytes, text);
            m_text.replace(from, to - from, bytes);
            return;
        }
        QStringList& recent = recentKeys();
        // A field the shared names do not have here: names of its own.
        if (n < m_keys.size())
            m_keys = m_keys.mid(0, n);
        m_keys.append(key);
        recent = m_keys;
        append(text);
    }
    static void appendText(QByteArray& out, QByteArrayView utf8)
    {
        // Bytes that are not UTF-8 may hold the end mark: made valid first.
        if (!utf8.isEmpty() && std::memchr(utf8.data(), End, size_t(utf8.size())))
            out.append(QString::fromUtf8(utf8).toUtf8());
        else
            out.append(utf8);
    }
    static void appendText(QByteArray& out, QStringView text)
    {
        const char16_t* const chars = text.utf16();
        const qsizetype n = text.size();
        qsizetype i = 0;
        while (i < n && chars[i] < 0x80)
            ++i;
        if (i == n) { // plain ASCII, as most report texts are
            const qsizetype at = out.size();
            out.resize(at + n);
            char* to = out.data() + at;
            for (qsizetype j = 0; j < n; ++j)
                to[j] = char(chars[j]);
            return;
        }
        out.append(text.toUtf8());
    }
    template <class Text>
    void append(Text text)
    {
        appendText(m_text, text);
        m_text.append(End);
        ++m_size;
        recentBytes() = m_text.size();
    }
    // The bytes of the row last filled, and the names of the row last
    // filled. Plain statics: rows are filled on the main thread only.
    static qsizetype& recentBytes()
    {
        static qsizetype bytes = 0;
        return bytes;
    }
    static QStringList& recentKeys()
    {
        static QStringList keys;
        return keys;
    }

    QStringList m_keys; // names of the fields; may run on past m_size
    QByteArray m_text;  // the texts in UTF-8, each ended by End
    qsizetype m_size = 0;
};
Q_DECLARE_TYPEINFO(ReportRow, Q_RELOCATABLE_TYPE);
