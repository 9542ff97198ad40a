/*
 * Reads, writes, lists and deletes registry-style values through KeyStore, and builds file
 * associations from such writes. The properties choose the root, key, value name and type, and
 * each operation opens its own KeyStore from them. Value and setValue translate between QVariant
 * and the stored bytes, and Value also changes the type that a later setValue on the same object
 * will use. The association methods move the section from key to key and write through setValue,
 * so they leave the object's properties changed.
 */
#include "core/cRegistry.h"

#include "platform/RaisedError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QtEndian>

#include <limits>

namespace {

const QString kNoDescription = QStringLiteral("Application-defined or object-defined error");

QString exeName()
{
    // The application path is only asked for when an application object exists; without one, or
    // with an empty name, the fixed name is used.
    if (QCoreApplication::instance()) {
        const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Quorvale");
}

// A "%" followed, at least two characters further on, by another "%": the
// text refers to an environment variable.
bool holdsEnvironmentReference(const QString& text)
{
    const qsizetype first = text.indexOf(QLatin1Char('%'));
    // Searching from first + 2 asks for at least one character between the signs: "%A%" counts,
    // while "%%" and "50%" do not.
    return first >= 0 && text.indexOf(QLatin1Char('%'), first + 2) >= 0;
}

// The variant as a 32-bit value when it is an integer that fits in 32 bits
// (signed or unsigned).
bool toDword(const QVariant& v, quint32* out)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Long: case QMetaType::LongLong:
    case QMetaType::SChar: case QMetaType::Char: {
        const qlonglong n = v.toLongLong();
        // The range runs from the lowest signed to the highest unsigned 32-bit number. A negative
        // number keeps its bit pattern, so -1 is stored as 4294967295 and Value() reads it back as
        // -1.
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<quint32>::max())
            return false;
        *out = static_cast<quint32>(n);
        return true;
    }
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::ULong: case QMetaType::ULongLong:
    case QMetaType::UChar: {
        const qulonglong n = v.toULongLong();
        if (n > std::numeric_limits<quint32>::max())
            return false;
        *out = static_cast<quint32>(n);
        return true;
    }
    // Texts, floating-point numbers and booleans are refused here, even when they would convert to
    // a whole number.
    default:
        return false;
    }
}

QString textOf(QByteArray data)
{
    // The stored text ends in one zero byte; a list of texts keeps the zero
    // bytes between its items.
    if (!data.isEmpty() && data.back() == '\0')
        data.chop(1);
    return QString::fromUtf8(data);
}

} // namespace

void cRegistry::raise(qint32 number, const QString& description) const
{
    // Does not return, which lets callers go on without a return value after a failed check.
    throw RaisedError(number, description, exeName() + QStringLiteral(".cRegistry"));
}

QString cRegistry::writeMessage(const QVariant& vValue) const
{
    return QStringLiteral("Failed to set registry value Key: '") + QString::number(m_classKey)
        + QStringLiteral("',Section: '") + m_sectionKey + QStringLiteral("',Key: '") + m_valueKey
        + QStringLiteral("' to value: '") + vValue.toString() + QStringLiteral("'");
}

bool cRegistry::KeyExists() const
{
    return KeyStore(m_classKey).keyExists(m_sectionKey);
}

bool cRegistry::CreateKey()
{
    if (KeyStore(m_classKey).createKey(m_sectionKey) != KeyStore::Status::Ok)
        raise(ErrKeyOperation, QStringLiteral("Failed to create registry Key: '") + m_sectionKey);
    return true;
}

bool cRegistry::DeleteKey()
{
    if (KeyStore(m_classKey).deleteKey(m_sectionKey) != KeyStore::Status::Ok)
        raise(ErrKeyOperation, QStringLiteral("Failed to delete registry Key: '")
                                   + QString::number(m_classKey) + QStringLiteral("',Section: '")
                                   + m_sectionKey);
    return true;
}

bool cRegistry::DeleteValue()
{
    KeyStore store(m_classKey);
    // Looked at first so that a missing key gets a message of its own, apart from a value that
    // cannot be deleted.
    if (!store.keyExists(m_sectionKey))
        raise(ErrKeyOperation, QStringLiteral("Failed to open key '") + QString::number(m_classKey)
                                   + QStringLiteral("',Section: '") + m_sectionKey
                                   + QStringLiteral("' for delete access"));
    if (store.deleteValue(m_sectionKey, m_valueKey) != KeyStore::Status::Ok)
        raise(ErrKeyOperation, QStringLiteral("Failed to delete registry Key: '")
                                   + QString::number(m_classKey) + QStringLiteral("',Section: '")
                                   + m_sectionKey + QStringLiteral("',Key: '") + m_valueKey);
    return true;
}

QVariant cRegistry::Value()
{
    KeyStore::Value stored;
    // On failure the default is returned as it is and m_valueType keeps its old setting.
    if (KeyStore(m_classKey).readValue(m_sectionKey, m_valueKey, &stored) != KeyStore::Status::Ok)
        return m_default;
    // The stored type decides how the bytes are read, whatever type was set before. A later
    // setValue on this object writes in the form of this type.
    m_valueType = stored.type;
    switch (stored.type) {
    case REG_SZ:
    case REG_MULTI_SZ:
        return textOf(stored.data);
    case REG_EXPAND_SZ:
        return ExpandEnvironmentText(textOf(stored.data));
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        // Longer data is cut to four bytes and shorter data filled up with zero bytes, so the read
        // below never passes the end of the array.
        QByteArray four = stored.data.left(4);
        four.resize(4, '\0');
        // The bytes are first read as little-endian for both types. A type 5 value of 1 is stored
        // as 00 00 00 01, comes out here as 16777216 and is turned back into 1 by
        // ReverseByteOrder.
        const qint32 n = qFromLittleEndian<qint32>(four.constData());
        return stored.type == REG_DWORD ? n : ReverseByteOrder(n);
    }
    default:
        return stored.data;
    }
}

void cRegistry::setValue(const QVariant& vValue)
{
    KeyStore store(m_classKey);
    // The key is made before the value is checked, so a value refused further down still leaves
    // the key behind.
    if (store.createKey(m_sectionKey) != KeyStore::Status::Ok)
        raise(ErrKeyOperation, writeMessage(vValue));

    KeyStore::Value v;
    switch (m_valueType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        const QString text = vValue.toString();
        // The text itself decides between the two types, not which of them was set; m_valueType
        // stays unchanged.
        v.type = holdsEnvironmentReference(text) ? REG_EXPAND_SZ : REG_SZ;
        v.data = text.toUtf8();
        // The closing zero byte is part of the stored data; textOf takes it off again on reading.
        v.data.append('\0');
        break;
    }
    case REG_BINARY:
        // Nothing is converted to bytes: a text given for this type is refused, even though
        // QVariant could turn it into a QByteArray.
        if (vValue.typeId() != QMetaType::QByteArray)
            raise(ErrKeyOperation, kNoDescription);
        v.type = REG_BINARY;
        v.data = vValue.toByteArray();
        break;
    case REG_DWORD:
    case REG_DWORD_BIG_ENDIAN: {
        // A value that is no 32-bit integer cannot be stored: refused, not
        // dropped in silence.
        quint32 n = 0;
        if (!toDword(vValue, &n))
            raise(ErrSetValue, writeMessage(vValue));
        // Type 5 is also written as type 4 with the low byte first, so the number reads back the
        // same but the stored type changes.
        v.type = REG_DWORD;
        v.data.resize(4);
        qToLittleEndian<quint32>(n, v.data.data());
        break;
    }
    default:
        raise(ErrSetValue, writeMessage(vValue));
    }
    if (store.writeValue(m_sectionKey, m_valueKey, v) != KeyStore::Status::Ok)
        raise(ErrSetValue, writeMessage(vValue));
}

bool cRegistry::EnumerateValues(QStringList& sKeyNames, qint32& iKeyCount) const
{
    sKeyNames.clear();
    iKeyCount = 0;
    QStringList names;
    // Both outputs are already emptied, so any failure to list the values looks like a key without
    // values.
    if (KeyStore(m_classKey).valueNames(m_sectionKey, &names) == KeyStore::Status::Ok) {
        sKeyNames = names;
        iKeyCount = static_cast<qint32>(names.size());
    }
    return true;
}

bool cRegistry::EnumerateSections(QStringList& sSect, qint32& iSectCount) const
{
    sSect.clear();
    iSectCount = 0;
    KeyStore store(m_classKey);
    QStringList names;
    const KeyStore::Status status = store.subKeyNames(m_sectionKey, &names);
    // Only a failure of the store itself is raised; other results that are not Ok, such as a key
    // that cannot be opened, give an empty list and true.
    if (status == KeyStore::Status::StoreFailed)
        raise(ErrEnumerateSections, store.errorString());
    if (status != KeyStore::Status::Ok)
        return true;
    for (const QString& name : std::as_const(names)) {
        // A name is cut at its first zero character, so "abc", zero, "x" is listed as "abc".
        const qsizetype zero = name.indexOf(QChar(0));
        sSect.append(zero >= 0 ? name.left(zero) : name);
    }
    iSectCount = static_cast<qint32>(sSect.size());
    return true;
}

// Writes the same value twice: under the classes root, then under SOFTWARE\Classes of the local
// machine. If the first write throws, the second is not tried; if the second throws, the first
// stays written.
void cRegistry::WriteClassesValue(const QString& sValue)
{
    // Selected again on each call, because the previous call leaves the local machine as root.
    m_classKey = HKEY_CLASSES_ROOT;
    setValue(sValue);
    const QString section = m_sectionKey;
    m_classKey = HKEY_LOCAL_MACHINE;
    m_sectionKey = QStringLiteral("SOFTWARE\\Classes\\") + section;
    try {
        setValue(sValue);
    } catch (...) {
        // The section is put back on failure too, so the longer path does not stay behind and get
        // its prefix twice in a later call.
        m_sectionKey = section;
        throw;
    }
    m_sectionKey = section;
}

void cRegistry::CreateEXEAssociation(const QString& sExePath, const QString& sClassName,
                                     const QString& sClassDescription, const QString& sAssociation,
                                     const QString& sOpenMenuText, bool bSupportPrint,
                                     const QString& sPrintMenuText, bool bSupportNew,
                                     const QString& sNewMenuText, bool bSupportInstall,
                                     const QString& sInstallMenuText, qint32 lDefaultIconIndex)
{
    // The path is put in quotes so that blanks in it do not split the command line; a quote
    // already at either end is not doubled. C:\My App\a.exe gives "C:\My App\a.exe" "%1" as the
    // open command.
    QString exe = sExePath.trimmed();
    if (!exe.startsWith(QLatin1Char('"')))
        exe.prepend(QLatin1Char('"'));
    if (!exe.endsWith(QLatin1Char('"')))
        exe.append(QLatin1Char('"'));
    // The %1 is stored literally for the shell to replace with the chosen file. It is joined with
    // + and not filled by arg(), and a single percent sign does not make setValue choose type 2.
    const QString file = QStringLiteral(" \"%1\"");
    auto orDefault = [](const QString& text, const QString& fallback) {
        return text.isEmpty() ? fallback : text;
    };
    auto write = [this](const QString& section, const QString& value) {
        m_sectionKey = section;
        WriteClassesValue(value);
    };

    // The empty value name addresses the key's default value, where the shell looks for class
    // names, menu texts and commands. setValue changes neither property, so setting them once
    // serves all the writes below.
    m_valueType = REG_SZ;
    m_valueKey.clear();
    // The extension key points to the class name, and the remaining keys hang below that class. A
    // write that throws ends the method, and the keys written before it stay.
    write(QStringLiteral(".") + sAssociation, sClassName);
    write(sClassName, sClassDescription);
    write(sClassName + QStringLiteral("\\shell\\open"), orDefault(sOpenMenuText, QStringLiteral("&Open")));
    write(sClassName + QStringLiteral("\\shell\\open\\command"), exe + file);
    if (bSupportPrint) {
        write(sClassName + QStringLiteral("\\shell\\print"),
              orDefault(sPrintMenuText, QStringLiteral("&Print")));
        write(sClassName + QStringLiteral("\\shell\\print\\command"), exe + QStringLiteral(" /p") + file);
    }
    if (bSupportInstall) {
        write(sClassName + QStringLiteral("\\shell\\add"),
              orDefault(sInstallMenuText, QStringLiteral("&Install ") + sAssociation));
        write(sClassName + QStringLiteral("\\shell\\add\\command"), exe + QStringLiteral(" /a") + file);
    }
    if (bSupportNew) {
        write(sClassName + QStringLiteral("\\shell\\new"), orDefault(sNewMenuText, QStringLiteral("&New")));
        write(sClassName + QStringLiteral("\\shell\\new\\command"), exe + QStringLiteral(" /n") + file);
    }
    // Index 0 is the first icon and is written; the default of -1 writes no icon key.
    if (lDefaultIconIndex >= 0)
        write(sClassName + QStringLiteral("\\DefaultIcon"),
              exe + QLatin1Char(',') + QString::number(lDefaultIconIndex));
}

void cRegistry::CreateAdditionalEXEAssociations(const QString& sClassName, const QStringList& vItems)
{
    // Checked before anything is written, so a list of 4 items raises without storing its first
    // group.
    if (vItems.size() % 3 != 0)
        raise(ErrAssociationList, QStringLiteral("Invalid parameter list passed to "
                                                 "CreateAdditionalEXEAssociations - expected "
                                                 "Name/Text/Command"));
    // The class is looked for under the root that ClassKey() holds at the time; this method does
    // not choose one, so the caller must.
    m_sectionKey = sClassName;
    if (!KeyExists())
        raise(ErrClassNotDefined,
              QStringLiteral("Error - attempt to create additional associations before class defined."));
    for (qsizetype i = 0; i + 2 < vItems.size(); i += 3) {
        m_valueType = REG_SZ;
        m_valueKey.clear();
        m_sectionKey = sClassName + QStringLiteral("\\shell\\") + vItems.at(i);
        try {
            setValue(vItems.at(i + 1));
        } catch (const RaisedError&) {
            // a verb that cannot be written is left out; the others go on
        }
        // The command goes in a key below the verb's own key, and it is tried even when the menu
        // text could not be written. Errors other than RaisedError still leave the method.
        m_sectionKey += QStringLiteral("\\command");
        try {
            setValue(vItems.at(i + 2));
        } catch (const RaisedError&) {
        }
    }
}

QVariant cRegistry::LoadReg(const QString& Section, const QString& Key, qint32 ClassKey,
                            qint32 ValueType, const QVariant& Default)
{
    cRegistry reg;
    reg.setClassKey(ClassKey);
    reg.setSectionKey(Section);
    reg.setValueKey(Key);
    // Does not steer the read: Value() follows the stored type and replaces this one.
    reg.setValueType(ValueType);
    reg.setDefault(Default);
    return reg.Value();
}

void cRegistry::SaveReg(const QString& Section, const QString& Key, qint32 ValueType,
                        const QVariant& Value, qint32 ClassKey)
{
    cRegistry reg;
    reg.setClassKey(ClassKey);
    reg.setSectionKey(Section);
    reg.setValueKey(Key);
    reg.setValueType(ValueType);
    reg.setValue(Value);
}

qint32 cRegistry::ReverseByteOrder(qint32 lLong)
{
    // Swapped as an unsigned number so that the sign bit moves like any other bit.
    return static_cast<qint32>(qbswap(static_cast<quint32>(lLong)));
}

QString cRegistry::ExpandEnvironmentText(const QString& sText)
{
    // %NAME% is replaced by the variable's value (exact name first, then
    // without regard to case); a name that is not set stays as written.
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    auto lookup = [&env](const QString& name, QString* value) {
        // A variable that is set but empty counts as found, so its reference disappears from the
        // text instead of staying as written.
        if (env.contains(name)) {
            *value = env.value(name);
            return true;
        }
        const QStringList keys = env.keys();
        for (const QString& k : keys) {
            if (k.compare(name, Qt::CaseInsensitive) == 0) {
                *value = env.value(k);
                return true;
            }
        }
        return false;
    };

    QString out;
    qsizetype i = 0;
    while (i < sText.size()) {
        const qsizetype open = sText.indexOf(QLatin1Char('%'), i);
        const qsizetype close = open < 0 ? -1 : sText.indexOf(QLatin1Char('%'), open + 1);
        // With no further pair of signs the rest is copied unchanged, a lone percent sign
        // included.
        if (close < 0) {
            out += sText.mid(i);
            break;
        }
        out += sText.mid(i, open - i);
        const QString name = sText.mid(open + 1, close - open - 1);
        QString value;
        if (!name.isEmpty() && lookup(name, &value))
            out += value;
        else
            out += sText.mid(open, close - open + 1);
        // Goes on after the closing sign, so inserted values are not expanded again. With A not
        // set, "%A%B%" keeps "%A%" and then the tail "B%": a closing sign does not open the next
        // reference.
        i = close + 1;
    }
    return out;
}
