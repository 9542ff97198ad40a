#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class IniFile;

// A hierarchical store of keys and typed values, standing in for the system
// registry. Each root key is one INI-style file in the store's folder (the
// application folder unless set otherwise), named "Registry_" followed by
// the root's name and ".ini":
//
//   [Software\Quorvale]             one section per key; the root is "[]"
//   DatabasePath="C:\Data\x.mdb"    text (type 1)
//   Home=expand:"%HOME%\x"          text with environment references (type 2)
//   Count=dword:0000002a            32-bit number (type 4)
//   Blob=hex(3):01,02,ff            any other type and data
//   @="default value"               "@" is the key's unnamed default value
//
// Characters that would break the layout ("%", "=", "[", "]", ";", "#", "@",
// '"', line breaks and blanks at either end) are written as %XX in key and
// value names. Key and value names match without regard to letter case, as
// in the registry. A value line that fits none of the forms above reads as
// text. Every change is saved at once, replacing the file atomically.
class KeyStore {
public:
    // The predefined roots, by their handle values.
    static constexpr qint32 ClassesRoot = -2147483647 - 1;
    static constexpr qint32 CurrentUser = -2147483647;
    static constexpr qint32 LocalMachine = -2147483646;
    static constexpr qint32 Users = -2147483645;
    static constexpr qint32 PerformanceData = -2147483644;
    static constexpr qint32 CurrentConfig = -2147483643;
    static constexpr qint32 DynData = -2147483642;

    // Longest key name (one part of a key path).
    static constexpr int MaxKeyNameLength = 255;

    enum class Status {
        Ok,
        InvalidRoot, // not one of the predefined roots
        NotFound,    // no such key or value
        InvalidName, // a key name that is empty, too long, or the root itself
        HasSubKeys,  // a key to be deleted still has keys below it
        StoreFailed, // the root's file could not be read or written
    };

    struct Value {
        qint32 type = 0;
        QByteArray data;
    };

    explicit KeyStore(qint32 root);

    // The folder holding the files; an empty text goes back to the
    // application folder.
    static void setFolder(const QString& folder);
    static QString folder();
    // "HKEY_CURRENT_USER" and so on; empty for a handle that is no root.
    static QString rootName(qint32 root);

    qint32 root() const { return m_root; }
    bool isValid() const { return !rootName(m_root).isEmpty(); }
    QString filePath() const;
    // Text of the last failure.
    QString errorString() const { return m_error; }

    // Key paths are names joined by backslashes; empty parts are ignored,
    // and the empty path is the root itself.
    bool keyExists(const QString& path) const;
    // Makes the key and every missing key above it.
    Status createKey(const QString& path);
    // Deletes a key and its values; refused while it has keys below it.
    Status deleteKey(const QString& path);

    Status readValue(const QString& path, const QString& name, Value* value) const;
    // The key must exist.
    Status writeValue(const QString& path, const QString& name, const Value& value);
    Status deleteValue(const QString& path, const QString& name);

    // Names in the order they were made.
    Status valueNames(const QString& path, QStringList* names) const;
    // Names of the keys directly below the key.
    Status subKeyNames(const QString& path, QStringList* names) const;

    // The file forms of names and values, for tests and tools.
    static QString encodeName(const QString& name);
    static QString decodeName(const QString& encoded);
    static QString encodeValue(const Value& value);
    static Value decodeValue(const QString& text);

private:
    Status open(IniFile& ini) const;
    Status openKey(IniFile& ini, const QString& path, QStringList& parts) const;
    Status fail(Status status, const QString& message) const;

    qint32 m_root;
    mutable QString m_error;
};
