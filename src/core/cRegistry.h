#pragma once

#include "platform/KeyStore.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// One value of the key store, addressed by root key, key path, value name
// and value type, with a default for reads. Each operation works on the
// properties as they are when it is called; nothing is held open between
// calls.
//
// Failures of the key operations and of writes throw RaisedError with the
// numbers below and the source "<executable name>.cRegistry"; reads never
// throw and answer Default() instead.
class cRegistry {
public:
    // Root keys (ClassKey).
    static constexpr qint32 HKEY_CLASSES_ROOT = KeyStore::ClassesRoot;
    static constexpr qint32 HKEY_CURRENT_USER = KeyStore::CurrentUser;
    static constexpr qint32 HKEY_LOCAL_MACHINE = KeyStore::LocalMachine;
    static constexpr qint32 HKEY_USERS = KeyStore::Users;

    // Value types (ValueType).
    static constexpr qint32 REG_NONE = 0;
    static constexpr qint32 REG_SZ = 1;
    static constexpr qint32 REG_EXPAND_SZ = 2;
    static constexpr qint32 REG_BINARY = 3;
    static constexpr qint32 REG_DWORD = 4;
    static constexpr qint32 REG_DWORD_BIG_ENDIAN = 5;
    static constexpr qint32 REG_LINK = 6;
    static constexpr qint32 REG_MULTI_SZ = 7;

    // Error numbers.
    static constexpr qint32 ErrKeyOperation = 26001;
    static constexpr qint32 ErrSetValue = -2147194455;
    static constexpr qint32 ErrEnumerateSections = -2147194454;
    static constexpr qint32 ErrAssociationList = -2147194452;
    static constexpr qint32 ErrClassNotDefined = -2147194451;

    cRegistry() = default;

    // True when the key path can be opened under the root.
    bool KeyExists() const;
    // Makes the key path and any missing keys above it.
    bool CreateKey();
    // Deletes the key (refused while it has keys below it).
    bool DeleteKey();
    // Deletes the named value of the key.
    bool DeleteValue();

    // The named value by its stored type: text for types 1 and 7 (a list
    // keeps its inner zero separators), text with %NAME% references
    // expanded for type 2, a 32-bit integer for 4 and (bytes reversed) 5,
    // a byte array (QByteArray) for any other type. Sets ValueType() to the
    // stored type. Default() when the key or value cannot be read.
    QVariant Value();
    // Writes the value in the form ValueType() selects: 1 or 2 text (stored
    // as type 2 when it holds a %...% reference, else 1), 3 a QByteArray,
    // 4 or 5 an integer that fits in 32 bits (stored as type 4).
    void setValue(const QVariant& vValue);

    // The names of the key's values; true also when the key cannot be opened
    // (count 0).
    bool EnumerateValues(QStringList& sKeyNames, qint32& iKeyCount) const;
    // The names of the keys directly below the key; true also when the key
    // cannot be opened (count 0).
    bool EnumerateSections(QStringList& sSect, qint32& iSectCount) const;

    // Registers a file type (under the classes root and under the local
    // machine's SOFTWARE\Classes) with its open verb and the optional print,
    // install and new verbs and icon.
    void CreateEXEAssociation(const QString& sExePath, const QString& sClassName,
                              const QString& sClassDescription, const QString& sAssociation,
                              const QString& sOpenMenuText = QString(), bool bSupportPrint = false,
                              const QString& sPrintMenuText = QString(), bool bSupportNew = false,
                              const QString& sNewMenuText = QString(), bool bSupportInstall = false,
                              const QString& sInstallMenuText = QString(),
                              qint32 lDefaultIconIndex = -1);
    // Adds verbs to a registered file type, from items in groups of three:
    // name, menu text, command.
    void CreateAdditionalEXEAssociations(const QString& sClassName, const QStringList& vItems);

    qint32 ValueType() const { return m_valueType; }
    void setValueType(qint32 eValueType) { m_valueType = eValueType; }
    qint32 ClassKey() const { return m_classKey; }
    void setClassKey(qint32 eKey) { m_classKey = eKey; }
    QString SectionKey() const { return m_sectionKey; }
    void setSectionKey(const QString& sSectionKey) { m_sectionKey = sSectionKey; }
    QString ValueKey() const { return m_valueKey; }
    void setValueKey(const QString& sValueKey) { m_valueKey = sValueKey; }
    QVariant Default() const { return m_default; }
    void setDefault(const QVariant& vDefault) { m_default = vDefault; }

    // One value read or written through a fresh instance.
    static QVariant LoadReg(const QString& Section, const QString& Key, qint32 ClassKey,
                            qint32 ValueType, const QVariant& Default);
    static void SaveReg(const QString& Section, const QString& Key, qint32 ValueType,
                        const QVariant& Value, qint32 ClassKey);

private:
    void WriteClassesValue(const QString& sValue);
    static qint32 ReverseByteOrder(qint32 lLong);
    static QString ExpandEnvironmentText(const QString& sText);

    [[noreturn]] void raise(qint32 number, const QString& description) const;
    QString writeMessage(const QVariant& vValue) const;

    qint32 m_classKey = 0;
    QString m_sectionKey;
    QString m_valueKey;
    QVariant m_default;
    qint32 m_valueType = 0;
};
