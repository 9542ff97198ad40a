#include "platform/IniFile.h"

#include "platform/SafeFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// Windows-1252 for the bytes 0x80 to 0x9F; the rest of the code page is
// ISO 8859-1. Unassigned bytes keep their C1 control value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromCp1252(QByteArrayView bytes)
{
    QString s(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        s[i] = QChar(b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return s;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// "[Name]" (blanks around and inside the brackets ignored, text after "]"
// too) gives the name.
bool parseHeader(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

bool isComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// "key=value" gives the key (trimmed) and the value (trimmed).
bool parseKey(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || isComment(t) || parseHeader(t, nullptr))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    if (key)
        *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path) {}

bool IniFile::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool IniFile::load()
{
    m_lines.clear();
    m_bom.clear();
    m_newEol = "\r\n";
    m_error.clear();
    m_modified = false;
    m_loadFailed = false;

    QFile file(m_path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadFailed = true;
        return fail(QStringLiteral("Cannot read %1: %2").arg(m_path, file.errorString()));
    }
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_loadFailed = true;
        return fail(QStringLiteral("Cannot read %1: %2").arg(m_path, file.errorString()));
    }
    if (data.startsWith(kBom)) {
        m_bom = kBom;
        data.remove(0, kBom.size());
    }

    QStringDecoder probe(QStringDecoder::Utf8);
    const QString decoded = probe.decode(data); // decoding is lazy: runs here
    const bool utf8 = !probe.hasError(); // otherwise the next write makes it UTF-8

    bool eolSeen = false;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        Line line;
        qsizetype textEnd;
        if (nl < 0) {
            textEnd = data.size();
            nl = data.size() - 1;
        } else if (nl > start && data.at(nl - 1) == '\r') {
            textEnd = nl - 1;
            line.eol = "\r\n";
        } else {
            textEnd = nl;
            line.eol = "\n";
        }
        const QByteArrayView bytes(data.constData() + start, textEnd - start);
        line.text = utf8 ? QString::fromUtf8(bytes) : fromCp1252(bytes);
        if (!eolSeen && !line.eol.isEmpty()) {
            m_newEol = line.eol;
            eolSeen = true;
        }
        m_lines.append(line);
        start = nl + 1;
    }
    return true;
}

bool IniFile::save()
{
    if (m_loadFailed)
        return fail(QStringLiteral("%1 was not read, so it is not overwritten").arg(m_path));
    if (!m_modified) {
        m_error.clear();
        return true;
    }
    QByteArray data = m_bom;
    for (const Line& line : std::as_const(m_lines)) {
        data += line.text.toUtf8();
        data += line.eol;
    }
    QString why;
    if (!SafeFileWriter::replace(m_path, data, &why))
        return fail(QStringLiteral("Cannot write %1: %2").arg(m_path, why));
    m_modified = false;
    m_error.clear();
    return true;
}

IniFile::Range IniFile::findSection(const QString& section) const
{
    Range r;
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (!parseHeader(m_lines.at(i).text, &name))
            continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (sameName(name, wanted))
            r.header = i;
    }
    if (r.header >= 0)
        r.end = m_lines.size();
    return r;
}

qsizetype IniFile::findKey(const Range& range, const QString& key) const
{
    if (range.header < 0)
        return -1;
    const QString wanted = key.trimmed();
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        QString k;
        if (parseKey(m_lines.at(i).text, &k, nullptr) && sameName(k, wanted))
            return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const
{
    const qsizetype i = findKey(findSection(section), key);
    if (i < 0)
        return defaultValue;
    QString v;
    parseKey(m_lines.at(i).text, nullptr, &v);
    return v;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return findKey(findSection(section), key) >= 0;
}

bool IniFile::containsSection(const QString& section) const
{
    return findSection(section).header >= 0;
}

// Inserts a line before index `at`. A new line after a last line that has
// no line end gives that line one and takes over its "no line end".
void IniFile::insertLine(qsizetype at, const QString& text)
{
    Line line{text, m_newEol};
    if (at > 0 && at == m_lines.size() && m_lines.at(at - 1).eol.isEmpty()) {
        m_lines[at - 1].eol = m_newEol;
        line.eol.clear();
    }
    m_lines.insert(at, line);
    m_modified = true;
}

bool IniFile::checkSection(const QString& section)
{
    if (hasLineBreak(section) || section.contains(QLatin1Char(']')))
        return fail(QStringLiteral("Invalid section name \"%1\"").arg(section));
    return true;
}

bool IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    if (!checkSection(section))
        return false;
    const QString k = key.trimmed();
    if (k.isEmpty() || hasLineBreak(k) || k.contains(QLatin1Char('=')) || isComment(k)
        || k.startsWith(QLatin1Char('[')))
        return fail(QStringLiteral("Invalid key name \"%1\"").arg(key));
    if (hasLineBreak(value))
        return fail(QStringLiteral("The value of %1 holds a line break").arg(key));
    m_error.clear();

    const Range range = findSection(section);
    if (range.header < 0) {
        insertLine(m_lines.size(), QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        insertLine(m_lines.size(), k + QLatin1Char('=') + value);
        return true;
    }
    const qsizetype i = findKey(range, k);
    if (i >= 0) {
        QString fileKey, current;
        parseKey(m_lines.at(i).text, &fileKey, &current);
        if (current == value.trimmed())
            return true; // reads the same already: leave the line as it is
        m_lines[i].text = fileKey + QLatin1Char('=') + value;
        m_modified = true;
        return true;
    }
    qsizetype at = range.header + 1;
    for (qsizetype j = range.end - 1; j > range.header; --j) {
        if (!m_lines.at(j).text.trimmed().isEmpty()) {
            at = j + 1;
            break;
        }
    }
    insertLine(at, k + QLatin1Char('=') + value);
    return true;
}

bool IniFile::remove(const QString& section, const QString& key)
{
    const qsizetype i = findKey(findSection(section), key);
    if (i < 0)
        return false;
    const QByteArray eol = m_lines.at(i).eol;
    m_lines.removeAt(i);
    if (i == m_lines.size() && i > 0 && eol.isEmpty())
        m_lines[i - 1].eol.clear();
    m_modified = true;
    return true;
}

bool IniFile::addSection(const QString& section)
{
    if (!checkSection(section))
        return false;
    m_error.clear();
    if (findSection(section).header < 0)
        insertLine(m_lines.size(), QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
    return true;
}

bool IniFile::removeSection(const QString& section)
{
    const Range range = findSection(section);
    if (range.header < 0)
        return false;
    const bool removesLast = range.end == m_lines.size();
    const QByteArray lastEol = removesLast ? m_lines.last().eol : QByteArray();
    m_lines.remove(range.header, range.end - range.header);
    if (removesLast && !m_lines.isEmpty() && lastEol.isEmpty())
        m_lines.last().eol.clear();
    m_modified = true;
    return true;
}

QStringList IniFile::sections() const
{
    QStringList result;
    for (const Line& line : m_lines) {
        QString name;
        if (parseHeader(line.text, &name)) {
            bool seen = false;
            for (const QString& s : std::as_const(result))
                seen = seen || sameName(s, name);
            if (!seen)
                result.append(name);
        }
    }
    return result;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList result;
    const Range range = findSection(section);
    if (range.header < 0)
        return result;
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        QString k;
        if (!parseKey(m_lines.at(i).text, &k, nullptr))
            continue;
        bool seen = false;
        for (const QString& s : std::as_const(result))
            seen = seen || sameName(s, k);
        if (!seen)
            result.append(k);
    }
    return result;
}

QStringList IniFile::sectionLines(const QString& section) const
{
    QStringList result;
    const Range range = findSection(section);
    if (range.header < 0)
        return result;
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const QString t = m_lines.at(i).text.trimmed();
        if (t.isEmpty() || isComment(t))
            continue;
        QString k;
        QString v;
        result.append(parseKey(t, &k, &v) ? k + QLatin1Char('=') + v : t);
    }
    return result;
}

QString IniFile::readValue(const QString& path, const QString& section, const QString& key,
                           const QString& defaultValue)
{
    IniFile file(path);
    file.load();
    return file.value(section, key, defaultValue);
}

bool IniFile::writeValue(const QString& path, const QString& section, const QString& key,
                         const QString& value, QString* errorString)
{
    IniFile file(path);
    const bool ok = file.load() && file.setValue(section, key, value) && file.save();
    if (errorString)
        *errorString = ok ? QString() : file.errorString();
    return ok;
}
