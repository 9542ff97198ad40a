#include "core/RestoreSourceCheck.h"

#include "core/DatabaseSchema.h"
#include "platform/Catalogue.h"
#include "platform/Database.h"
#include "platform/FileIdentity.h"
#include "platform/ReadOnlyDatabase.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>

namespace RestoreSourceCheck {

namespace {

// How the program reads a column, by its declared type.
enum class Kind { Amount, Date, YesNo, WholeNumber, Number, Text, Other };

Kind kindOf(const QString& declaredType)
{
    const QString t = declaredType.trimmed().toUpper();
    if (t.startsWith(QLatin1String("CURRENCY")) || t.startsWith(QLatin1String("MONEY")))
        return Kind::Amount;
    if (t.startsWith(QLatin1String("DATE")))
        return Kind::Date;
    if (t.startsWith(QLatin1String("BOOL")) || t == QLatin1String("BIT") || t == QLatin1String("YESNO"))
        return Kind::YesNo;
    // SQLite's own rules of affinity for the rest.
    if (t.contains(QLatin1String("INT")))
        return Kind::WholeNumber;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT"))
        || t.startsWith(QLatin1String("MEMO")))
        return Kind::Text;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return Kind::Number;
    return Kind::Other;
}

QString kindName(Kind kind)
{
    switch (kind) {
    case Kind::Amount:
        return QStringLiteral("an amount");
    case Kind::Date:
        return QStringLiteral("a date");
    case Kind::YesNo:
        return QStringLiteral("a yes/no value");
    case Kind::WholeNumber:
        return QStringLiteral("a whole number");
    case Kind::Number:
        return QStringLiteral("a number");
    case Kind::Text:
        return QStringLiteral("text");
    case Kind::Other:
        break;
    }
    return QStringLiteral("of no known kind");
}

struct ColumnShape {
    QString name;
    QString declaredType;
    bool key = false;
    bool optional = false; // added by the program when it is missing
};

struct TableShape {
    QString name;
    bool view = false;
    bool optional = false; // made by the program when it is missing
    QList<ColumnShape> columns;
};

// What the program makes: the starting database's tables and views, read
// back from a database made by the program's own statements, and the tables
// it makes later when it finds them missing.
const QList<TableShape>& programShape()
{
    static const QList<TableShape> shape = [] {
        std::unique_ptr<Database> db = Database::create(QStringLiteral(":memory:"));
        DatabaseSchema::createTables(*db);
        db->execute(QString::fromLatin1(DatabaseSchema::CreateDetailsTable));
        db->execute(QString::fromLatin1(DatabaseSchema::CreateZipcodesTable));
        const Catalogue catalogue(*db);
        const QStringList madeWhenMissing = {QStringLiteral("tblDetails"), QStringLiteral("tblZipcodes")};
        QList<TableShape> tables;
        auto add = [&](const QString& name, bool view) {
            TableShape table{name, view, madeWhenMissing.contains(name), {}};
            for (const Catalogue::Column& c : catalogue.columns(name)) {
                ColumnShape column{c.name, c.declaredType, c.primaryKey, false};
                column.optional = name == QLatin1String("Template") && c.name == QLatin1String("MemoData");
                table.columns.append(column);
            }
            tables.append(table);
        };
        // In the program's own order: its tables, its views, then the tables
        // it makes when it finds them missing.
        QStringList names = DatabaseSchema::startingTables();
        for (const QString& name : catalogue.tables())
            if (!names.contains(name) && !madeWhenMissing.contains(name))
                names.append(name);
        for (const QString& name : std::as_const(names))
            add(name, false);
        for (const QString& name : catalogue.views())
            add(name, true);
        for (const QString& name : madeWhenMissing)
            add(name, false);
        return tables;
    }();
    return shape;
}

// A read-only SQLite handle of its own, closed when it goes; the file and
// its write-ahead log are left as they were, and nothing is left beside them.
class ReadOnly {
public:
    explicit ReadOnly(const QString& path) : m_file(path), m_db(m_file.handle()), m_path(path) {}
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;

    // Why the file could not be opened, when it was not.
    QString openingFailure() const { return m_file.failure(); }
    bool isOpen() const { return m_db; }

    // The rows of a query with one bound text, each as its first columns'
    // texts; false when it cannot be run to its end.
    bool rows(const char* sql, const QString& parameter, int columns, QList<QStringList>& out)
    {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        const QByteArray bound = parameter.toUtf8();
        if (rc == SQLITE_OK && sqlite3_bind_parameter_count(stmt) > 0)
            rc = sqlite3_bind_text(stmt, 1, bound.constData(), int(bound.size()), SQLITE_TRANSIENT);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < columns; ++i)
                row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
            out.append(row);
            rc = SQLITE_OK;
        }
        m_lastCode = rc == SQLITE_DONE || rc == SQLITE_OK ? rc : sqlite3_extended_errcode(m_db);
        m_lastMessage = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    }

    // Why the last query failed, as a phrase for the user.
    QString failure() const
    {
        switch (m_lastCode & 0xff) {
        case SQLITE_NOTADB:
            return QStringLiteral("it is not a database");
        case SQLITE_CORRUPT:
            return QStringLiteral("it is damaged (%1)").arg(m_lastMessage);
        case SQLITE_READONLY:
            // A change the file needs undone first, which a file only read
            // cannot have: what it holds is not known yet.
            if (QFileInfo(m_path + QStringLiteral("-journal")).size() > 0
                || QFileInfo::exists(m_path + QStringLiteral("-wal")))
                return QStringLiteral("it has an unfinished change (a journal file beside it)");
            return QStringLiteral("it cannot be read (%1)").arg(m_lastMessage);
        default:
            return QStringLiteral("it cannot be read (%1)").arg(m_lastMessage);
        }
    }

private:
    ReadOnlyDatabase m_file;
    sqlite3* m_db = nullptr;
    QString m_path;
    int m_lastCode = SQLITE_OK;
    QString m_lastMessage;
};

// Whether a column's default (its text in the table's definition) gives a
// value: "DEFAULT NULL" gives none, and a column that needs a value has
// none to take.
bool hasDefault(const QString& defaultText)
{
    QString text = defaultText.trimmed();
    while (text.startsWith(u'(') && text.endsWith(u')'))
        text = text.mid(1, text.size() - 2).trimmed();
    return !text.isEmpty() && text.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0;
}

// Whether a trigger's statement raises an error (or drops the row
// silently): "RAISE(ABORT, ...)", "RAISE(FAIL, ...)", "RAISE(ROLLBACK, ...)",
// "RAISE(IGNORE)", outside quoted text and comments.
bool raises(const QString& sql)
{
    static const QRegularExpression quotedOrComment(
        QStringLiteral("'(?:[^']|'')*'|\"(?:[^\"]|\"\")*\"|`[^`]*`|\\[[^\\]]*\\]|--[^\\n]*|/\\*.*?\\*/"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression raise(QStringLiteral("\\bRAISE\\s*\\(\\s*(ABORT|FAIL|ROLLBACK|IGNORE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString bare = sql;
    bare.replace(quotedOrComment, QStringLiteral(" "));
    return raise.match(bare).hasMatch();
}

QString listed(const QString& one, const QString& many, const QStringList& names)
{
    constexpr int Shown = 6;
    QString text = (names.size() == 1 ? one : many) + u' ' + names.mid(0, Shown).join(QStringLiteral(", "));
    if (names.size() > Shown)
        text += QStringLiteral(" and %1 more").arg(names.size() - Shown);
    return text;
}

// The problems of an open file, or "it cannot be read" in one phrase.
QStringList problemsOf(ReadOnly& db, bool& unreadable)
{
    unreadable = false;
    QList<QStringList> objects;
    if (!db.rows("SELECT name, type FROM sqlite_master WHERE type IN ('table', 'view')", {}, 2, objects)) {
        unreadable = true;
        return {db.failure()};
    }
    QHash<QString, QString> typeOf; // folded name -> "table" / "view"
    for (const QStringList& o : std::as_const(objects))
        typeOf.insert(o.at(0).toCaseFolded(), o.at(1));

    QStringList missingTables;
    QStringList missingColumns;
    QStringList unfillable;
    QStringList wrong;
    for (const TableShape& table : programShape()) {
        const QString found = typeOf.value(table.name.toCaseFolded());
        if (found.isEmpty()) {
            if (!table.optional)
                missingTables.append(table.name);
            continue;
        }
        QList<QStringList> columns;
        if (!db.rows("SELECT name, type, pk, \"notnull\", dflt_value FROM pragma_table_info(?)", table.name, 5,
                     columns)) {
            wrong.append(QStringLiteral("%1 cannot be read").arg(table.name));
            continue;
        }
        QHash<QString, QStringList> byName;
        for (const QStringList& c : std::as_const(columns))
            byName.insert(c.at(0).toCaseFolded(), c);
        // A column of the file's own that needs a value and has no default:
        // the program's inserts leave it out, and every one of them would fail.
        // (A whole-number key is filled by the database itself.)
        if (!table.view) {
            QSet<QString> ours;
            for (const ColumnShape& column : table.columns)
                ours.insert(column.name.toCaseFolded());
            for (const QStringList& c : std::as_const(columns)) {
                const bool required = c.at(3) != QLatin1String("0") && !hasDefault(c.at(4));
                const bool rowKey = c.at(2) != QLatin1String("0")
                    && c.at(1).trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
                if (required && !rowKey && !ours.contains(c.at(0).toCaseFolded()))
                    unfillable.append(table.name + u'.' + c.at(0));
            }
        }
        for (const ColumnShape& column : table.columns) {
            const QString where = table.name + u'.' + column.name;
            const auto it = byName.constFind(column.name.toCaseFolded());
            if (it == byName.constEnd()) {
                if (!column.optional)
                    missingColumns.append(where);
                continue;
            }
            // A view's columns take their types from what they show; only
            // their names are the program's.
            if (table.view)
                continue;
            const Kind want = kindOf(column.declaredType);
            const Kind have = kindOf(it->at(1));
            if (have != want) {
                const QString declared = it->at(1).trimmed().isEmpty() ? QStringLiteral("without a type") : it->at(1);
                wrong.append(QStringLiteral("%1 is %2, not %3").arg(where, declared, kindName(want)));
            } else if (column.key && it->at(2) == QLatin1String("0")) {
                wrong.append(QStringLiteral("%1 is not the key of its table").arg(where));
            }
        }
    }
    // A trigger on one of the program's tables that raises an error turns
    // the program's own inserts, changes or deletions away (or drops them).
    QStringList refusing;
    QList<QStringList> triggers;
    if (db.rows("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name", {}, 3,
                triggers)) {
        for (const QStringList& t : std::as_const(triggers)) {
            const bool ours = std::any_of(programShape().cbegin(), programShape().cend(), [&](const TableShape& table) {
                return !table.view && table.name.compare(t.at(1), Qt::CaseInsensitive) == 0;
            });
            if (ours && raises(t.at(2)))
                refusing.append(QStringLiteral("%1 on %2").arg(t.at(0), t.at(1)));
        }
    } else {
        wrong.append(QStringLiteral("its triggers cannot be read"));
    }

    QStringList problems;
    if (!missingTables.isEmpty())
        problems.append(listed(QStringLiteral("missing table"), QStringLiteral("missing tables"), missingTables));
    if (!missingColumns.isEmpty())
        problems.append(listed(QStringLiteral("missing column"), QStringLiteral("missing columns"), missingColumns));
    if (!unfillable.isEmpty())
        problems.append(listed(QStringLiteral("a column the program cannot fill (a value required, no default):"),
                               QStringLiteral("columns the program cannot fill (a value required, no default):"),
                               unfillable));
    if (!refusing.isEmpty())
        problems.append(listed(QStringLiteral("a trigger that refuses the program's rows (it raises an error):"),
                               QStringLiteral("triggers that refuse the program's rows (they raise an error):"),
                               refusing));
    constexpr int ShownWrong = 3;
    problems.append(wrong.mid(0, ShownWrong));
    if (wrong.size() > ShownWrong)
        problems.append(QStringLiteral("%1 more columns of the wrong kind").arg(wrong.size() - ShownWrong));
    return problems;
}

} // namespace

QStringList schemaProblems(const QString& path)
{
    ReadOnly db(path);
    if (!db.isOpen())
        return {db.openingFailure()};
    bool unreadable = false;
    return problemsOf(db, unreadable);
}

QString notRestoredText(const QString& source, const QString& why)
{
    return QStringLiteral("The file '%1' cannot be restored: %2. Your current data was not changed.").arg(source, why);
}

QString refusal(const QString& source, const QString& live)
{
    if (!QFileInfo(source).isFile())
        return QStringLiteral("The file '%1' does not exist.").arg(source);
    if (FileIdentity::sameFile(source, live))
        return QStringLiteral("The file '%1' is the database in use: a file cannot be restored over itself.").arg(source);

    if (QFileInfo(source).size() == 0)
        return notRestoredText(source, QStringLiteral("it is empty"));

    ReadOnly db(source);
    if (!db.isOpen())
        return notRestoredText(source, db.openingFailure());
    bool unreadable = false;
    const QStringList problems = problemsOf(db, unreadable);
    if (unreadable)
        return notRestoredText(source, problems.join(QStringLiteral("; ")));
    if (!problems.isEmpty())
        return notRestoredText(
            source,
            QStringLiteral("it is not a database of this program (%1)").arg(problems.join(QStringLiteral("; "))));
    // Last, as it reads the whole file: every page, record and index.
    QList<QStringList> check;
    if (!db.rows("PRAGMA integrity_check", {}, 1, check))
        return notRestoredText(source, QStringLiteral("it is damaged (its integrity check could not be run)"));
    if (check != QList<QStringList>{{QStringLiteral("ok")}})
        return notRestoredText(source, QStringLiteral("it is damaged (it fails the integrity check)"));
    return {};
}

} // namespace RestoreSourceCheck
