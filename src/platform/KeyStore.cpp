/*
 * Keeps registry-like keys and typed values in one INI file per root, with the whole key path as
 * section name. Operations on keys and values load the file afresh into a local IniFile, and those
 * that change it save before they return, so an object holds no more than its root handle and the
 * last error text. Most of them start with open or openKey, which check the root, the file and the
 * key in that order. Names and values are encoded on the way into the file and decoded on the way
 * out. The folder is shared by all instances.
 */
#include "platform/KeyStore.h"

#include "platform/AppFolder.h"
#include "platform/IniFile.h"

#include <QStringDecoder>
#include <QtEndian>

namespace {

QString& folderSlot()
{
    // Built at the first call, so it is ready even when another static object sets the folder
    // during start-up.
    static QString folder;
    return folder;
}

QStringList splitPath(const QString& path)
{
    // Leading, trailing and doubled backslashes vanish: "\Software\\App\" gives the two parts
    // "Software" and "App".
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QString sectionOf(const QStringList& parts)
{
    // The backslash between parts is not escaped, as parts that come from splitPath cannot contain
    // one. No parts give the empty name, the root's own section.
    QStringList encoded;
    encoded.reserve(parts.size());
    for (const QString& p : parts)
        encoded.append(KeyStore::encodeName(p));
    return encoded.join(QLatin1Char('\\'));
}

QStringList partsOf(const QString& section)
{
    // Splitting comes before decoding, so an escaped backslash (%5C) in a section name stays
    // inside its part instead of making a new level.
    QStringList parts = splitPath(section);
    for (QString& p : parts)
        p = KeyStore::decodeName(p);
    return parts;
}

// True when `path` is `key` itself (exact) or lies below it (below).
bool startsWithKey(const QStringList& path, const QStringList& key)
{
    if (path.size() < key.size())
        return false;
    // Whole parts are compared, so "Software\App" is not taken for a parent of "Software\Apple",
    // as a comparison of the joined texts would do.
    for (qsizetype i = 0; i < key.size(); ++i)
        if (path.at(i).compare(key.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// A key exists when its own section is there or any key below it is.
bool keyIn(const IniFile& ini, const QStringList& key)
{
    // The root exists even when its file has no section at all.
    if (key.isEmpty())
        return true;
    const QStringList sections = ini.sections();
    for (const QString& s : sections)
        if (startsWithKey(partsOf(s), key))
            return true;
    return false;
}

bool isValidUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder converts only when its result becomes a QString, and hasError() tells nothing
    // before that: the variable is there to make the conversion run.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

bool needsEscape(QChar c, bool atEdge)
{
    // "%" must be escaped because it starts an escape itself, and "@" because alone it stands for
    // the default value: a value really named "@" is stored as "%40". Blanks inside a name stay as
    // they are.
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F)
        return true;
    switch (u) {
    case u'%': case u'=': case u'[': case u']': case u';': case u'#': case u'@': case u'"':
        return true;
    default:
        return atEdge && c.isSpace();
    }
}

QString quotedText(const QByteArray& data, qint32 type)
{
    // Only a text with its one terminating zero and nothing that would need
    // escaping is written in quotes.
    if (data.isEmpty() || data.back() != '\0')
        return QString();
    const QByteArray body = data.chopped(1);
    if (body.contains('\0') || !isValidUtf8(body))
        return QString();
    const QString text = QString::fromUtf8(body);
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QString();
    const QString quoted = QLatin1Char('"') + text + QLatin1Char('"');
    return type == 2 ? QStringLiteral("expand:") + quoted : quoted;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

QByteArray textData(const QString& text)
{
    // Puts back the terminating zero that quotedText left out, so a text value returns with the
    // same bytes.
    QByteArray data = text.toUtf8();
    data.append('\0');
    return data;
}

} // namespace

KeyStore::KeyStore(qint32 root) : m_root(root) {}

void KeyStore::setFolder(const QString& folder)
{
    folderSlot() = folder;
}

QString KeyStore::folder()
{
    // The application folder is asked for at each call rather than stored, so it applies again as
    // soon as the slot is emptied.
    return folderSlot().isEmpty() ? AppFolder::path() : folderSlot();
}

QString KeyStore::rootName(qint32 root)
{
    // This list also decides which handles are valid: isValid() tests for a non-empty name, so a
    // root without a case here is refused everywhere.
    switch (root) {
    case ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Users: return QStringLiteral("HKEY_USERS");
    case PerformanceData: return QStringLiteral("HKEY_PERFORMANCE_DATA");
    case CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    case DynData: return QStringLiteral("HKEY_DYN_DATA");
    default: return QString();
    }
}

QString KeyStore::filePath() const
{
    if (!isValid())
        return QString();
    return folder() + QStringLiteral("/Registry_") + rootName(m_root) + QStringLiteral(".ini");
}

KeyStore::Status KeyStore::fail(Status status, const QString& message) const
{
    // The text stays until the next failure, as success does not clear it; it has a meaning only
    // after a call that failed.
    m_error = message;
    return status;
}

// Reads the root's file for one operation: Ok, or the failure (recorded)
// when the root is unknown or the file unreadable.
KeyStore::Status KeyStore::open(IniFile& ini) const
{
    if (!isValid())
        return fail(Status::InvalidRoot, QStringLiteral("%1 is not a root key").arg(m_root));
    ini.setPath(filePath());
    if (!ini.load())
        return fail(Status::StoreFailed, ini.errorString());
    return Status::Ok;
}

// As open(), and finds the key `path` in the file, its names in `parts`:
// NotFound (recorded) when it is not there.
KeyStore::Status KeyStore::openKey(IniFile& ini, const QString& path, QStringList& parts) const
{
    if (const Status status = open(ini); status != Status::Ok)
        return status;
    parts = splitPath(path);
    if (!keyIn(ini, parts))
        return fail(Status::NotFound, QStringLiteral("No key %1").arg(path));
    return Status::Ok;
}

bool KeyStore::keyExists(const QString& path) const
{
    // False can mean an unknown root, an unreadable file or a missing key; only the unreadable
    // file records an error text.
    if (!isValid())
        return false;
    IniFile ini(filePath());
    if (!ini.load()) {
        m_error = ini.errorString();
        return false;
    }
    return keyIn(ini, splitPath(path));
}

KeyStore::Status KeyStore::createKey(const QString& path)
{
    IniFile ini;
    if (const Status status = open(ini); status != Status::Ok)
        return status;
    const QStringList parts = splitPath(path);
    // All lengths are checked before the first section is added. The limit counts the name as
    // given, not its longer escaped form.
    for (const QString& p : parts)
        if (p.size() > MaxKeyNameLength)
            return fail(Status::InvalidName, QStringLiteral("Key name too long: %1").arg(p));
    // Parents come first: "A\B\C" adds "A", then "A\B", then "A\B\C", skipping those already
    // there. The empty path adds nothing but still saves the file.
    for (qsizetype i = 1; i <= parts.size(); ++i) {
        const QString section = sectionOf(parts.first(i));
        if (!ini.containsSection(section) && !ini.addSection(section))
            return fail(Status::StoreFailed, ini.errorString());
    }
    if (!ini.save())
        return fail(Status::StoreFailed, ini.errorString());
    return Status::Ok;
}

KeyStore::Status KeyStore::deleteKey(const QString& path)
{
    IniFile ini;
    QStringList parts;
    if (const Status status = openKey(ini, path, parts); status != Status::Ok)
        return status;
    // The root is always there: it is refused by its name.
    if (parts.isEmpty())
        return fail(Status::InvalidName, QStringLiteral("A root key cannot be deleted"));
    const QStringList sections = ini.sections();
    for (const QString& s : sections) {
        const QStringList p = partsOf(s);
        // The longer size leaves out the key's own section, which startsWithKey also matches;
        // without it no key could be deleted.
        if (p.size() > parts.size() && startsWithKey(p, parts))
            return fail(Status::HasSubKeys, QStringLiteral("Key %1 has keys below it").arg(path));
    }
    // Every section of this name goes, so no second copy can reappear.
    const QString section = sectionOf(parts);
    while (ini.removeSection(section)) {
    }
    if (!ini.save())
        return fail(Status::StoreFailed, ini.errorString());
    return Status::Ok;
}

KeyStore::Status KeyStore::readValue(const QString& path, const QString& name, Value* value) const
{
    IniFile ini;
    QStringList parts;
    if (const Status status = openKey(ini, path, parts); status != Status::Ok)
        return status;
    const QString section = sectionOf(parts);
    const QString key = encodeName(name);
    if (!ini.contains(section, key))
        return fail(Status::NotFound, QStringLiteral("No value %1").arg(name));
    // A null `value` makes this a plain test of whether the value exists.
    if (value)
        *value = decodeValue(ini.value(section, key));
    return Status::Ok;
}

KeyStore::Status KeyStore::writeValue(const QString& path, const QString& name, const Value& value)
{
    IniFile ini;
    QStringList parts;
    if (const Status status = openKey(ini, path, parts); status != Status::Ok)
        return status;
    // The file is saved only if the value was accepted; either failure leaves its reason in the
    // same error text.
    if (!ini.setValue(sectionOf(parts), encodeName(name), encodeValue(value)) || !ini.save())
        return fail(Status::StoreFailed, ini.errorString());
    return Status::Ok;
}

KeyStore::Status KeyStore::deleteValue(const QString& path, const QString& name)
{
    IniFile ini;
    QStringList parts;
    if (const Status status = openKey(ini, path, parts); status != Status::Ok)
        return status;
    if (!ini.remove(sectionOf(parts), encodeName(name)))
        return fail(Status::NotFound, QStringLiteral("No value %1").arg(name));
    if (!ini.save())
        return fail(Status::StoreFailed, ini.errorString());
    return Status::Ok;
}

KeyStore::Status KeyStore::valueNames(const QString& path, QStringList* names) const
{
    // Cleared before any check, so a failed call leaves an empty list and not the names of an
    // earlier one.
    if (names)
        names->clear();
    IniFile ini;
    QStringList parts;
    if (const Status status = openKey(ini, path, parts); status != Status::Ok)
        return status;
    if (names) {
        const QStringList keys = ini.keys(sectionOf(parts));
        // The default value appears in the list as an empty name, since "@" decodes to one.
        for (const QString& k : keys)
            names->append(decodeName(k));
    }
    return Status::Ok;
}

KeyStore::Status KeyStore::subKeyNames(const QString& path, QStringList* names) const
{
    if (names)
        names->clear();
    IniFile ini;
    QStringList parts;
    if (const Status status = openKey(ini, path, parts); status != Status::Ok)
        return status;
    if (!names)
        return Status::Ok;
    const QStringList sections = ini.sections();
    for (const QString& s : sections) {
        const QStringList p = partsOf(s);
        if (p.size() <= parts.size() || !startsWithKey(p, parts))
            continue;
        // The part just after the key's own is the child. For key "A", both "A\B\C" and "A\B\D"
        // give "B", which is why names already listed are skipped; the spelling met first is kept.
        const QString child = p.at(parts.size());
        if (!names->contains(child, Qt::CaseInsensitive))
            names->append(child);
    }
    return Status::Ok;
}

QString KeyStore::encodeName(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("@");
    QString out;
    out.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!needsEscape(c, i == 0 || i == name.size() - 1)) {
            out.append(c);
            continue;
        }
        // One character may need several escapes: a no-break space at an edge becomes "%C2%A0",
        // while "a=b" becomes "a%3Db". In the pattern the first "%" is literal and "%1" is the
        // place for the two digits.
        const QByteArray bytes = QString(c).toUtf8();
        for (char b : bytes)
            out.append(QStringLiteral("%%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')).toUpper());
    }
    return out;
}

QString KeyStore::decodeName(const QString& encoded)
{
    if (encoded == QLatin1String("@"))
        return QString();
    // Bytes are gathered first and read as UTF-8 at the end, because "%C2%A0" is one character
    // split over two escapes. A "%" without two hex digits after it is kept as it stands.
    QByteArray bytes;
    const QByteArray utf8 = encoded.toUtf8();
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if (utf8.at(i) == '%' && i + 2 < utf8.size() && isHexDigit(utf8.at(i + 1))
            && isHexDigit(utf8.at(i + 2))) {
            bytes.append(static_cast<char>(utf8.mid(i + 1, 2).toInt(nullptr, 16)));
            i += 2;
            continue;
        }
        bytes.append(utf8.at(i));
    }
    return QString::fromUtf8(bytes);
}

QString KeyStore::encodeValue(const Value& value)
{
    if (value.type == 1 || value.type == 2) {
        const QString quoted = quotedText(value.data, value.type);
        if (!quoted.isEmpty())
            return quoted;
    }
    // The bytes are little-endian: 2a 00 00 00 gives "dword:0000002a". A type 4 value of any other
    // size falls through to "hex(4):", which keeps its exact bytes.
    if (value.type == 4 && value.data.size() == 4)
        return QStringLiteral("dword:%1").arg(qFromLittleEndian<quint32>(value.data.constData()), 8,
                                              16, QLatin1Char('0'));
    QStringList bytes;
    bytes.reserve(value.data.size());
    for (char b : value.data)
        bytes.append(QStringLiteral("%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')));
    return QStringLiteral("hex(%1):").arg(value.type) + bytes.join(QLatin1Char(','));
}

KeyStore::Value KeyStore::decodeValue(const QString& text)
{
    const auto quoted = [](const QString& s) {
        // The size test keeps a lone quote from counting as both the opening and the closing one.
        return s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"'));
    };
    const QLatin1String expandTag("expand:");
    if (text.startsWith(expandTag, Qt::CaseInsensitive) && quoted(text.mid(expandTag.size())))
        return {2, textData(text.mid(expandTag.size() + 1).chopped(1))};
    if (quoted(text))
        return {1, textData(text.mid(1).chopped(1))};

    const QLatin1String dwordTag("dword:");
    if (text.startsWith(dwordTag, Qt::CaseInsensitive)) {
        const QString digits = text.mid(dwordTag.size()).trimmed();
        bool ok = false;
        const quint32 n = digits.toUInt(&ok, 16);
        // More than eight digits, or text that is no hex number, falls through and ends up as
        // plain text.
        if (ok && !digits.isEmpty() && digits.size() <= 8) {
            QByteArray data(4, '\0');
            qToLittleEndian<quint32>(n, data.data());
            return {4, data};
        }
    }

    const QLatin1String hexTag("hex(");
    if (text.startsWith(hexTag, Qt::CaseInsensitive)) {
        // In "hex(3):01,02,ff" `close` is 5, so the type is the one character from position 4 and
        // the list starts at 7.
        const qsizetype close = text.indexOf(QLatin1String("):"));
        bool ok = false;
        const qint32 type = close > 0 ? text.mid(hexTag.size(), close - hexTag.size()).toInt(&ok) : 0;
        if (ok) {
            const QString list = text.mid(close + 2).trimmed();
            QByteArray data;
            bool good = true;
            // An empty list is a value without bytes. It needs its own test, as split would return
            // one empty item, which the loop rejects.
            if (!list.isEmpty()) {
                const QStringList items = list.split(QLatin1Char(','));
                for (const QString& item : items) {
                    const QByteArray t = item.trimmed().toLatin1();
                    // One or two hex digits make a byte. A single bad item rejects the whole list,
                    // so the line is read as text rather than as part of its bytes.
                    if (t.isEmpty() || t.size() > 2 || !isHexDigit(t.front()) || !isHexDigit(t.back())) {
                        good = false;
                        break;
                    }
                    data.append(static_cast<char>(t.toUInt(nullptr, 16)));
                }
            }
            if (good)
                return {type, data};
        }
    }
    // Anything else, typed in by hand: plain text.
    return {1, textData(text)};
}
