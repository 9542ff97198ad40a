#include "platform/Catalogue.h"

#include "platform/Database.h"
#include "platform/DbTransaction.h"

#include <QRegularExpression>

namespace {

// Builds the error without throwing it, so the caller writes the throw. The text names a table, or
// table.column when it is the column that is missing.
DbError notFound(const QString& what)
{
    return DbError(DbError::ItemNotFound,
                   QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                  "name or ordinal: '%1'.")
                       .arg(what));
}

// ---- A small reader of CREATE TABLE text ---------------------------------

struct Token {
    // Space also stands for comments, so a comma or a parenthesis inside a comment is not taken
    // for structure. Quoted is a name in double quotes, backticks or brackets, String is text in
    // single quotes, and Punct is one character.
    enum Kind { Word, Quoted, String, Number, Punct, Space } kind;
    int begin; // offsets into the statement text
    int end;
};

// Cuts the statement into tokens that touch: each starts where the one before it ended, so their
// joined texts give the statement again and replaceColumnType() can cut and paste by their
// offsets. TEXT(50) gives Word, Punct, Number, Punct. Each branch moves i on by at least one
// character, which is what ends the loop. A quote or block comment left open runs to the end of
// the text.
QList<Token> tokenize(const QString& sql)
{
    QList<Token> tokens;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        const int start = i;
        if (c.isSpace()) {
            while (i < n && sql.at(i).isSpace())
                ++i;
            tokens.append({Token::Space, start, i});
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            tokens.append({Token::Space, start, i});
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            // The search starts after both opening characters, so that the opening star cannot
            // also serve as the closing one.
            const int close = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = close < 0 ? n : close + 2;
            tokens.append({Token::Space, start, i});
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (sql.at(i) == c) {
                    // A doubled quote is one quote inside the text and not its end: in 'it''s' the
                    // scan steps over the pair and stops after the last quote.
                    if (i + 1 < n && sql.at(i + 1) == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            tokens.append({c == QLatin1Char('\'') ? Token::String : Token::Quoted, start, i});
        } else if (c == QLatin1Char('[')) {
            while (i < n && sql.at(i) != QLatin1Char(']'))
                ++i;
            if (i < n)
                ++i;
            tokens.append({Token::Quoted, start, i});
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_') || sql.at(i) == QLatin1Char('$')))
                ++i;
            tokens.append({Token::Word, start, i});
        } else if (c.isDigit()) {
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('.')))
                ++i;
            tokens.append({Token::Number, start, i});
        } else {
            ++i;
            tokens.append({Token::Punct, start, i});
        }
    }
    return tokens;
}

QString tokenText(const QString& sql, const Token& t)
{
    return sql.mid(t.begin, t.end - t.begin);
}

// Gives the plain name behind a quoted one: "a""b" becomes a"b, and [a b] becomes a b. Brackets
// have no doubled form, so their content is taken as it is. Text without a matching pair comes
// back unchanged, and so does a lone quote, which the size check keeps from being matched with
// itself.
QString unquote(const QString& s)
{
    if (s.size() >= 2) {
        const QChar first = s.front();
        const QChar last = s.back();
        if ((first == QLatin1Char('"') && last == QLatin1Char('"')) ||
            (first == QLatin1Char('`') && last == QLatin1Char('`')) ||
            (first == QLatin1Char('\'') && last == QLatin1Char('\''))) {
            QString inner = s.mid(1, s.size() - 2);
            inner.replace(QString(2, first), QString(first));
            return inner;
        }
        if (first == QLatin1Char('[') && last == QLatin1Char(']'))
            return s.mid(1, s.size() - 2);
    }
    return s;
}

// The words that end a column's type and begin its constraints: in Qty INTEGER NOT NULL the type
// stops before NOT. AS is among them for the short form of a generated column. This helper and the
// type helpers below compare in upper case, so callers convert first.
bool isConstraintWord(const QString& upper)
{
    static const QStringList words = {
        QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("NOT"),
        QStringLiteral("NULL"), QStringLiteral("UNIQUE"), QStringLiteral("CHECK"),
        QStringLiteral("DEFAULT"), QStringLiteral("COLLATE"), QStringLiteral("REFERENCES"),
        QStringLiteral("GENERATED"), QStringLiteral("AS"), QStringLiteral("FOREIGN")};
    return words.contains(upper);
}

bool isTableConstraintStart(const QString& upper)
{
    return upper == QLatin1String("CONSTRAINT") || upper == QLatin1String("PRIMARY") ||
           upper == QLatin1String("UNIQUE") || upper == QLatin1String("CHECK") ||
           upper == QLatin1String("FOREIGN");
}

bool isMemoType(const QString& upperType)
{
    return upperType.startsWith(QLatin1String("LONGTEXT")) || upperType.startsWith(QLatin1String("MEMO")) ||
           upperType.startsWith(QLatin1String("CLOB")) || upperType.startsWith(QLatin1String("LONGCHAR")) ||
           upperType.startsWith(QLatin1String("NTEXT")) || upperType.startsWith(QLatin1String("MEDIUMTEXT"));
}

// Looks for the word anywhere in the type, so VARCHAR(50) and LONGTEXT both count.
// replaceColumnType() uses the answer to decide whether a collation is added.
bool isTextType(const QString& upperType)
{
    return upperType.contains(QLatin1String("CHAR")) || upperType.contains(QLatin1String("TEXT")) ||
           upperType.contains(QLatin1String("CLOB")) || upperType.startsWith(QLatin1String("MEMO"));
}

// The defined size of a sized text type: TEXT(n), VARCHAR(n), CHAR(n); 255
// for TEXT/VARCHAR/CHAR without a size; -1 otherwise.
int sizeOfTextType(const QString& upperType)
{
    if (isMemoType(upperType))
        return -1;
    static const QRegularExpression re(
        QStringLiteral("^\\s*(TEXT|VARCHAR|NVARCHAR|CHAR|NCHAR|CHARACTER|VARYING CHARACTER|NATIVE CHARACTER)"
                       "\\s*(\\(\\s*(\\d+)\\s*\\))?\\s*$"));
    const QRegularExpressionMatch m = re.match(upperType);
    // The pattern has to cover the whole type, so INTEGER or TEXT(10, 2) does not match and gives
    // -1.
    if (!m.hasMatch())
        return -1;
    if (m.captured(3).isEmpty())
        return 255;
    return m.captured(3).toInt();
}

// Where a column's declaration stands in a CREATE TABLE text, and the new
// text of the whole statement with its type replaced.
QString replaceColumnType(const QString& sql, const QString& column, const QString& newType,
                          const QString& tempName, const QString& table)
{
    // The edit is made on the text itself, so the other columns and the table's constraints keep
    // their wording. It finds the body, splits it into declarations, picks the wanted one,
    // measures its type and puts the new type in that place.
    const QList<Token> tokens = tokenize(sql);
    // The body starts at the first "(" (table names are quoted tokens, so
    // a parenthesis inside one is not seen here).
    int open = -1;
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Punct && sql.at(tokens[i].begin) == QLatin1Char('(')) {
            open = i;
            break;
        }
    }
    if (open < 0)
        throw DbError(DbError::GeneralFailure,
                      QStringLiteral("The definition of table '%1' cannot be read.").arg(table));

    // Column definitions: split at commas of depth 1.
    QList<QPair<int, int>> segments; // token index ranges [first, last)
    // The depth counts open parentheses, the body's own being 1. In (a DECIMAL(10, 2), b TEXT) the
    // first comma stands at depth 2 and stays inside its column, while the second, at depth 1,
    // ends the segment. The parenthesis that brings the depth back to 0 closes the body, so table
    // options after it, such as WITHOUT ROWID, belong to no segment.
    int depth = 0;
    int segStart = open + 1;
    int close = -1;
    for (int i = open; i < tokens.size(); ++i) {
        if (tokens[i].kind != Token::Punct)
            continue;
        const QChar c = sql.at(tokens[i].begin);
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
            if (depth == 0) {
                segments.append({segStart, i});
                close = i;
                break;
            }
        } else if (c == QLatin1Char(',') && depth == 1) {
            segments.append({segStart, i});
            segStart = i + 1;
        }
    }
    if (close < 0)
        throw DbError(DbError::GeneralFailure,
                      QStringLiteral("The definition of table '%1' cannot be read.").arg(table));

    const QString wanted = column.toCaseFolded();
    const bool newHasCollate = newType.toUpper().contains(QLatin1String("COLLATE"));
    for (const auto& seg : segments) {
        int first = seg.first;
        while (first < seg.second && tokens[first].kind == Token::Space)
            ++first;
        if (first >= seg.second)
            continue;
        const QString firstText = tokenText(sql, tokens[first]);
        // A bare PRIMARY or CHECK opens a table constraint. The same word in quotes is a Quoted
        // token and goes on to be compared as a column name.
        if (tokens[first].kind == Token::Word && isTableConstraintStart(firstText.toUpper()))
            continue;
        if (unquote(firstText).toCaseFolded() != wanted)
            continue;

        // The type: words (not constraint words) and one parenthesised size.
        int typeBegin = -1;
        int typeEnd = -1; // token index after the type
        int i = first + 1;
        // Takes the words up to the first constraint word, then at most one parenthesised part: of
        // VARYING CHARACTER(20) NOT NULL the type is VARYING CHARACTER(20). For a column declared
        // without a type typeBegin stays -1, and the constraints are then read from right after
        // the name.
        while (i < seg.second) {
            const Token& t = tokens[i];
            if (t.kind == Token::Space) {
                ++i;
                continue;
            }
            if (t.kind == Token::Word && !isConstraintWord(tokenText(sql, t).toUpper())) {
                if (typeBegin < 0)
                    typeBegin = i;
                typeEnd = i + 1;
                ++i;
                continue;
            }
            if (t.kind == Token::Punct && sql.at(t.begin) == QLatin1Char('(') && typeBegin >= 0) {
                int d = 0;
                int j = i;
                // Finds the parenthesis that closes the size: for (10, 2) d rises to 1 and falls
                // back to 0 at the last token, where j stops.
                for (; j < seg.second; ++j) {
                    if (tokens[j].kind != Token::Punct)
                        continue;
                    const QChar c = sql.at(tokens[j].begin);
                    if (c == QLatin1Char('('))
                        ++d;
                    else if (c == QLatin1Char(')') && --d == 0)
                        break;
                }
                typeEnd = j + 1;
            }
            break;
        }

        // The rest of the declaration (constraints), maybe without its COLLATE.
        const int restBeginToken = typeBegin >= 0 ? typeEnd : first + 1;
        QString rest;
        for (int k = restBeginToken; k < seg.second; ++k) {
            const Token& t = tokens[k];
            // A collation in the new type takes the place of the old one. Leaving k on the
            // collation's name lets the loop's own step move past it.
            if (newHasCollate && t.kind == Token::Word && tokenText(sql, t).toUpper() == QLatin1String("COLLATE")) {
                // Skip COLLATE and its name.
                int m = k + 1;
                while (m < seg.second && tokens[m].kind == Token::Space)
                    ++m;
                k = m; // the name token
                continue;
            }
            rest += tokenText(sql, t);
        }
        const bool restHasCollate = rest.toUpper().contains(QLatin1String("COLLATE"));
        QString declaration = newType;
        // A text column compares without regard to case unless the new type or the kept
        // constraints name a collation. Name VARCHAR(50) NOT NULL, changed to TEXT(80), becomes
        // Name TEXT(80) COLLATE NOCASE NOT NULL.
        if (!newHasCollate && !restHasCollate && isTextType(newType.toUpper()))
            declaration += QStringLiteral(" COLLATE NOCASE");

        const int declBegin = tokens[first].begin;
        // The segment ends before its comma or the body's closing parenthesis, so that character
        // stays in the text.
        const int declEnd = seg.second < tokens.size() ? tokens[seg.second].begin : int(sql.size());
        QString newDecl = firstText + QLatin1Char(' ') + declaration;
        if (!rest.trimmed().isEmpty())
            newDecl += QLatin1Char(' ') + rest.trimmed();
        // Keep the blanks that stood after the declaration.
        QString trailing;
        for (int k = seg.second - 1; k >= first && tokens[k].kind == Token::Space; --k)
            trailing.prepend(tokenText(sql, tokens[k]));

        QString result = sql;
        result.replace(declBegin, declEnd - declBegin, newDecl + trailing);
        // "CREATE TABLE <temp> (" + everything from the body on.
        const int bodyStart = tokens[open].begin;
        // bodyStart was measured in the old text but still fits the new one, because the replaced
        // declaration lies after it. What stood before the parenthesis, the old name included, is
        // left out, and what follows the body is kept.
        return QStringLiteral("CREATE TABLE ") + Catalogue::quoteIdentifier(tempName) + QLatin1Char(' ') +
               result.mid(bodyStart);
    }
    throw notFound(table + QLatin1Char('.') + column);
}

} // namespace

// Names cannot be bound as parameters, so they are quoted into the statement text. Doubling the
// inner quotes keeps the name whole: my"col becomes "my""col".
QString Catalogue::quoteIdentifier(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Gives the name as the schema spells it, or an empty text when there is no such object: for a
// table made as Customers, customers answers Customers. NOCASE folds only the letters A to Z.
QString Catalogue::objectName(const QString& name, const char* type) const
{
    Recordset rs = m_db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"),
                              {QString::fromLatin1(type), name});
    return rs.eof() ? QString() : rs.text(0);
}

QStringList Catalogue::tables() const
{
    QStringList names;
    // The backslash makes the underscore literal. In LIKE it otherwise matches any one character,
    // and a table named sqlitex would be left out too.
    for (Recordset rs = m_db.query(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
             "ORDER BY name COLLATE NOCASE"));
         !rs.eof(); rs.next())
        names.append(rs.text(0));
    return names;
}

QStringList Catalogue::views() const
{
    QStringList names;
    for (Recordset rs = m_db.query(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'view' ORDER BY name COLLATE NOCASE"));
         !rs.eof(); rs.next())
        names.append(rs.text(0));
    return names;
}

bool Catalogue::hasTable(const QString& name) const
{
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return false; // SQLite's own tables, as tables() leaves them out
    return !objectName(name, "table").isEmpty();
}

bool Catalogue::hasView(const QString& name) const
{
    return !objectName(name, "view").isEmpty();
}

QList<Catalogue::Column> Catalogue::columns(const QString& table) const
{
    if (objectName(table, "table").isEmpty() && objectName(table, "view").isEmpty())
        throw notFound(table);
    QList<Column> result;
    for (Recordset rs = m_db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk "
                                                  "FROM pragma_table_info(?)"),
                                   {table});
         !rs.eof(); rs.next()) {
        Column c;
        c.name = rs.text(0);
        // Upper case is what isMemoType() and sizeOfTextType() expect of a declared type.
        c.declaredType = rs.text(1).toUpper();
        c.notNull = rs.integer(2) != 0;
        // SQLite gives the default as SQL text, so DEFAULT 'x' arrives with its quotes.
        c.defaultValue = rs.value(3);
        // pk is the column's place in the key, counted from 1, so each column of a composite key
        // is marked.
        c.primaryKey = rs.integer(4) != 0;
        result.append(c);
    }
    return result;
}

bool Catalogue::hasColumn(const QString& table, const QString& column) const
{
    const QString wanted = column.toCaseFolded();
    for (const Column& c : columns(table)) {
        if (c.name.toCaseFolded() == wanted)
            return true;
    }
    return false;
}

void Catalogue::addColumn(const QString& table, const QString& column, const QString& declaredType)
{
    const QString stored = objectName(table, "table");
    if (stored.isEmpty())
        throw notFound(table);
    // declaredType goes in as it stands, so it must be valid SQL and may carry more than a type,
    // such as DEFAULT 0. The three values are filled in by one call, so a %1 inside a name is not
    // replaced in turn.
    m_db.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                     .arg(quoteIdentifier(stored), quoteIdentifier(column), declaredType));
}

// Gives -1 for a memo and for a type that is not sized text. A column that does not exist throws,
// so the two cases stay apart.
int Catalogue::textSize(const QString& table, const QString& column) const
{
    const QString wanted = column.toCaseFolded();
    for (const Column& c : columns(table)) {
        if (c.name.toCaseFolded() == wanted)
            return sizeOfTextType(c.declaredType);
    }
    throw notFound(table + QLatin1Char('.') + column);
}

bool Catalogue::isMemo(const QString& table, const QString& column) const
{
    const QString wanted = column.toCaseFolded();
    for (const Column& c : columns(table)) {
        if (c.name.toCaseFolded() == wanted)
            return isMemoType(c.declaredType);
    }
    throw notFound(table + QLatin1Char('.') + column);
}

void Catalogue::widenTextColumn(const QString& table, const QString& column, int size)
{
    if (size <= 0)
        throw DbError(DbError::TypeMismatch, QStringLiteral("A text column cannot be %1 characters wide.").arg(size));
    QString type;
    const QString wanted = column.toCaseFolded();
    bool found = false;
    for (const Column& c : columns(table)) {
        if (c.name.toCaseFolded() == wanted) {
            type = c.declaredType;
            found = true;
            break;
        }
    }
    if (!found)
        throw notFound(table + QLatin1Char('.') + column);
    if (isMemoType(type))
        return; // no limit to widen
    // TEXT(50) asked for 80 is rebuilt as TEXT(80); asked for 80 again, it returns here without a
    // second rebuild.
    const int current = sizeOfTextType(type);
    if (current >= size)
        return; // never narrows
    rebuildColumn(table, column, QStringLiteral("TEXT(%1)").arg(size));
}

void Catalogue::changeColumnType(const QString& table, const QString& column, const QString& newDeclaredType)
{
    QString type = newDeclaredType.trimmed();
    // SQLite derives a column's affinity from its type name: LONGTEXT contains TEXT and keeps
    // values as text, while MEMO would get numeric affinity and turn a text such as 007 into the
    // number 7. isMemoType() accepts both names.
    if (type.compare(QLatin1String("MEMO"), Qt::CaseInsensitive) == 0)
        type = QStringLiteral("LONGTEXT");
    if (type.isEmpty())
        throw DbError(DbError::TypeMismatch, QStringLiteral("No type was given for column '%1'.").arg(column));
    rebuildColumn(table, column, type);
}

void Catalogue::rebuildColumn(const QString& tableName, const QString& column, const QString& newType)
{
    // From here on the table goes by its stored spelling, which the exact comparisons with name
    // and tbl_name below need.
    const QString table = objectName(tableName, "table");
    if (table.isEmpty())
        throw notFound(tableName);
    const QList<Column> cols = columns(table);
    QStringList quotedColumns;
    bool found = false;
    for (const Column& c : cols) {
        quotedColumns.append(quoteIdentifier(c.name));
        if (c.name.toCaseFolded() == column.toCaseFolded()) {
            found = true;
            // An INTEGER PRIMARY KEY is the table's rowid itself and would stop being so under
            // another type name.
            if (c.primaryKey)
                throw DbError(DbError::CommandError,
                              QStringLiteral("The key column '%1' of table '%2' cannot change its type.")
                                  .arg(c.name, table));
        }
    }
    if (!found)
        throw notFound(table + QLatin1Char('.') + column);

    // The schema is read and changed inside one transaction. Each throw from here on leaves before
    // tx.commit(), the last step.
    DbTransaction tx(m_db);

    const QString createSql =
        m_db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
            .toString();
    QString temp = table + QStringLiteral("_rebuild");
    // Views share their names with tables, so both are asked. If Orders_rebuild is taken,
    // Orders_rebuild2 is tried next, then Orders_rebuild3.
    for (int n = 2; !objectName(temp, "table").isEmpty() || !objectName(temp, "view").isEmpty(); ++n)
        temp = table + QStringLiteral("_rebuild%1").arg(n);
    const QString newCreate = replaceColumnType(createSql, column, newType, temp, table);

    // Indexes and triggers go with the old table; keep their text.
    QStringList dependents;
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have no text; the new CREATE
    // TABLE brings them back. This has to be read before the DROP, which removes these rows from
    // sqlite_master.
    for (Recordset rs = m_db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? "
                                                  "AND type IN ('index', 'trigger') AND sql IS NOT NULL "
                                                  "ORDER BY type, rowid"),
                                   {table});
         !rs.eof(); rs.next())
        dependents.append(rs.text(0));

    // The AutoNumber counter, which may stand above the largest id left.
    QVariant sequence;
    // objectName() is asked directly because hasTable() answers false for names that start with
    // sqlite_. The table exists only once a table with AUTOINCREMENT has been made, and reading it
    // before then would be an error.
    const bool hasSequenceTable = !objectName(QStringLiteral("sqlite_sequence"), "table").isEmpty();
    if (hasSequenceTable)
        sequence = m_db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table});

    const qint64 rowsBefore =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(table))).toLongLong();

    m_db.execute(newCreate);
    const QString columnList = quotedColumns.join(QStringLiteral(", "));
    // Both sides name the columns from the same list, so each value lands in the column of its own
    // name.
    m_db.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                     .arg(quoteIdentifier(temp), columnList, quoteIdentifier(table)));
    const qint64 rowsAfter =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(temp))).toLongLong();
    // The count is compared while the old table still stands; after the DROP there would be
    // nothing left to compare with.
    if (rowsAfter != rowsBefore)
        throw DbError(DbError::GeneralFailure,
                      QStringLiteral("Rebuilding table '%1' copied %2 of %3 rows; nothing was changed.")
                          .arg(table)
                          .arg(rowsAfter)
                          .arg(rowsBefore));

    m_db.execute(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(table)));
    // With the legacy rename, views that name the table are neither checked
    // nor rewritten: they name the table again once the rename is done.
    const qint64 legacy = m_db.scalar(QStringLiteral("PRAGMA legacy_alter_table")).toLongLong();
    // The setting belongs to the connection and not to the transaction, so the value read before
    // is put back both after the rename and when the rename throws.
    m_db.execute(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    try {
        m_db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(temp), quoteIdentifier(table)));
    } catch (...) {
        m_db.execute(QStringLiteral("PRAGMA legacy_alter_table = %1").arg(legacy ? 1 : 0));
        throw;
    }
    m_db.execute(QStringLiteral("PRAGMA legacy_alter_table = %1").arg(legacy ? 1 : 0));

    // Their text names the table by its own name, so they can be made only after the rename.
    // Triggers made this late do not fire for the copied rows either.
    for (const QString& sql : dependents)
        m_db.execute(sql);

    if (hasSequenceTable && !sequence.isNull()) {
        // DROP TABLE removed the old counter, and the copy set a new one from the largest id it
        // saw. With ids up to 7 and an old counter of 12, max() gives 12, so ids 8 to 12 are not
        // handed out again. The INSERT covers a table that has no counter row yet.
        const qint64 seq = sequence.toLongLong();
        if (m_db.execute(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"), {seq, table}) == 0)
            m_db.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table, seq});
    }
    tx.commit();
}

// A missing table is passed over without an error, unlike in addColumn(), which throws. A view of
// that name is left alone, because only tables are looked up.
void Catalogue::dropTable(const QString& name)
{
    const QString stored = objectName(name, "table");
    if (!stored.isEmpty())
        m_db.execute(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(stored)));
}

// The same for views: a table of that name does not match and stays.
void Catalogue::dropView(const QString& name)
{
    const QString stored = objectName(name, "view");
    if (!stored.isEmpty())
        m_db.execute(QStringLiteral("DROP VIEW %1").arg(quoteIdentifier(stored)));
}
