#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A failure of the data layer. Every data-layer call that fails throws one.
//
// number() follows the provider convention of negative 32-bit result codes,
// so the error reporter can show "<number> - <description>" as it does for
// any other failure. The scheme:
//
//   GeneralFailure     -2147467259  any SQLite failure without a more specific
//                                   number below (I/O error, disk full, damaged
//                                   file, ...); description is SQLite's message
//   CommandError       -2147217900  SQL that SQLite refuses: syntax error, no such
//                                   table, no such column, duplicate column, ...
//                                   (SQLite's message as description)
//   IntegrityViolation -2147217873  a constraint failed (NOT NULL, UNIQUE, CHECK)
//   TypeMismatch       -2147217913  a value that cannot be converted: SQLite's
//                                   "datatype mismatch", a parameter of a type
//                                   the layer does not bind, or a typed read
//                                   (currency(), date(), ...) of a value that is
//                                   not of that kind
//   ParameterMismatch  -2147217904  the number of bound values differs from the
//                                   number of ? markers in the statement
//   FileNotFound       -2147024894  open(): no file at the path (nothing is created)
//   AccessDenied       -2147024891  open(): the file cannot be opened for reading
//                                   and writing (write-protected, no permission)
//   NotADatabase       -2147024883  open(): the file exists but is not a database
//                                   (a text file named .mdb, an empty file)
//   FileLocked         -2147024864  the database is locked by another connection
//                                   and stayed so for the busy timeout
//   FileExists         -2147024816  create(): a file is already at the path; it is
//                                   left untouched
//   NoCurrentRecord    -2146825267  a field was read while the recordset stands past
//                                   its last row (or a recordset was misused)
//   ItemNotFound       -2146825023  a field, table or column name that does not exist
//
// sqliteCode() keeps SQLite's extended result code (0 when the failure did not
// come from SQLite) for code that must tell SQLite's failures apart.
class DbError : public std::exception {
public:
    static constexpr long GeneralFailure = -2147467259;     // 0x80004005
    static constexpr long CommandError = -2147217900;       // 0x80040E14
    static constexpr long IntegrityViolation = -2147217873; // 0x80040E2F
    static constexpr long TypeMismatch = -2147217913;       // 0x80040E07
    static constexpr long ParameterMismatch = -2147217904;  // 0x80040E10
    static constexpr long FileNotFound = -2147024894;       // 0x80070002
    static constexpr long AccessDenied = -2147024891;       // 0x80070005
    static constexpr long NotADatabase = -2147024883;       // 0x8007000D
    static constexpr long FileLocked = -2147024864;         // 0x80070020
    static constexpr long FileExists = -2147024816;         // 0x80070050
    static constexpr long NoCurrentRecord = -2146825267;    // 0x800A0BCD
    static constexpr long ItemNotFound = -2146825023;       // 0x800A0CC1

    DbError(long number, const QString& description, int sqliteCode = 0);

    // A failure reported by SQLite: the number is chosen from the result code
    // (see above), the description is `message`, with `context` (for example
    // the statement's text) kept apart in context().
    static DbError fromSqlite(int sqliteExtendedCode, const QString& message,
                              const QString& context = QString());

    long number() const { return m_number; }
    QString description() const { return m_description; }
    int sqliteCode() const { return m_sqliteCode; }
    // True when SQLite found an opened file damaged (a book cut short or
    // overwritten under the program): "database disk image is malformed".
    bool isDamagedFile() const;
    // The statement or file the failure concerns, when known (not part of the
    // description, which stays the bare message).
    QString context() const { return m_context; }
    void setContext(const QString& context) { m_context = context; }

    const char* what() const noexcept override { return m_what.constData(); }

private:
    long m_number;
    QString m_description;
    QString m_context;
    int m_sqliteCode;
    QByteArray m_what;
};
