/*
 * Copies tables from a source database into the tables of the same name in a destination, all in
 * one transaction. MigrateTables prepares the connection and calls copyTable for each name.
 * copyTable empties the target, then uses copyWhole, one statement over the attached source, when
 * sameShape allows it, and copyRows otherwise or when that statement fails. Indexes may be dropped
 * before the rows go in and made again after them. The observer and the log are told of progress
 * on the way, and a cancel is looked at between tables.
 */
#include "maintenance/DataMigration.h"

#include "maintenance/MigrationLog.h"
#include "platform/Catalogue.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/DbTransaction.h"
#include "platform/FileIdentity.h"
#include "platform/Recordset.h"

#include <QCollator>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace {

QString quoted(const QString& name)
{
    // Table, column and index names cannot be bound as parameters, so they are quoted here before
    // they go into the SQL text.
    return Catalogue::quoteIdentifier(name);
}

[[noreturn]] void failOn(sqlite3* db, const QString& context)
{
    // Reads the connection's latest error, so it must be called before anything else runs on that
    // connection.
    throw DbError::fromSqlite(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), context);
}

// Prepared statements finalized when the copy of a table ends.
class Statements {
public:
    ~Statements()
    {
        // Runs on an exception too, so a failed copy leaves no open statement to get in the way of
        // the rollback or the detach. Callers must not finalize the statements themselves.
        for (sqlite3_stmt* s : std::as_const(m_all))
            sqlite3_finalize(s);
    }
    sqlite3_stmt* prepare(sqlite3* db, const QString& sql)
    {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
            failOn(db, sql);
        // Added only after success; a failed prepare gives no statement to finalize.
        m_all.append(stmt);
        return stmt;
    }

private:
    QList<sqlite3_stmt*> m_all;
};

bool isYesNo(const char* declared)
{
    // SQLite gives no declared type for an expression or for a column declared without one.
    if (!declared)
        return false;
    // Only the start of the type counts, in any case: "Boolean" and "bit(1)" both match.
    const QByteArray t = QByteArray(declared).toUpper();
    return t.startsWith("BOOL") || t.startsWith("BIT") || t.startsWith("YESNO") || t.startsWith("LOGICAL");
}

// What becomes of one source column.
struct ColumnPlan {
    int destination = -1;     // index into the destination's column names, -1: not copied
    // Taken from the source's declared type; numbers in such a column are written as 1 or 0.
    bool yesNo = false;
    // Any value that is not Null is replaced by the text 12345.
    bool fixedText12345 = false;
    // A Null is written as an empty text instead of being left out of the insert.
    bool nullAsEmptyText = false;
};

} // namespace

DataMigration::DataMigration(Database& source, Database& destination, const MigrationLog& log, Observer& observer)
    : m_source(source), m_destination(destination), m_log(log), m_observer(observer)
{
}

// Works in whole numbers and rounds a half to the even neighbour: 1 of 8 is 12.5 and gives 12, 3
// of 8 is 37.5 and gives 38. A total of zero or less gives 0, which also avoids the division.
int DataMigration::GetPercent(qint64 done, qint64 total)
{
    if (total <= 0)
        return 0;
    const qint64 scaled = done * 100;
    qint64 q = scaled / total;
    const qint64 twiceRest = 2 * (scaled % total);
    if (twiceRest > total || (twiceRest == total && q % 2 != 0))
        ++q;
    return int(q);
}

bool DataMigration::sameFile(const QString& a, const QString& b)
{
    return FileIdentity::sameFile(a, b);
}

void DataMigration::status(const QString& text, bool alsoLog)
{
    m_observer.statusLine(text, false);
    if (alsoLog)
        m_log.WriteLog(text);
}

QStringList DataMigration::FillTableList()
{
    QStringList tables = Catalogue(m_source).tables();
    // Sorts by the rules of the locale and without regard to case, not by character codes.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(tables.begin(), tables.end(),
              [&](const QString& x, const QString& y) { return collator.compare(x, y) < 0; });
    return tables;
}

// Counts up the number stored for the type and returns the new one: a stored 41 becomes 42 and 42
// is returned. A type without a number starts at 1. The read and the update share a transaction,
// and copyRows calls this once per row inside the migration's own.
qint64 DataMigration::GetNextNumber(const QString& xtype)
{
    DbTransaction tx(m_destination);
    const QVariant last =
        m_destination.scalar(QStringLiteral("SELECT LastIssue FROM adminnumbers WHERE Type = ?"), {xtype});
    qint64 n = 0;
    if (last.isNull()) {
        // A missing row and a row whose LastIssue is Null both arrive here. The count tells them
        // apart, so a row is inserted only when there is none and the update below has one to
        // change.
        const QVariant exists =
            m_destination.scalar(QStringLiteral("SELECT COUNT(*) FROM adminnumbers WHERE Type = ?"), {xtype});
        if (exists.toLongLong() == 0)
            m_destination.execute(QStringLiteral("INSERT INTO adminnumbers (Type, LastIssue) VALUES (?, 0)"), {xtype});
    } else {
        bool ok = false;
        n = last.toLongLong(&ok);
        // Text that is no number stops here instead of counting as 0 and giving out numbers again
        // from 1.
        if (!ok)
            throw DbError(DbError::TypeMismatch, QStringLiteral("LastIssue of \"%1\" is not a number.").arg(xtype));
    }
    m_destination.execute(QStringLiteral("UPDATE adminnumbers SET LastIssue = ? WHERE Type = ?"), {n + 1, xtype});
    tx.commit();
    return n + 1;
}

DataMigration::Result DataMigration::MigrateTables(const QStringList& tables)
{
    // Checked before anything else, because copyTable deletes the target's rows before it reads
    // the source's: on one file the data would be gone before the copy.
    if (sameFile(m_source.path(), m_destination.path()))
        throw DbError(DbError::GeneralFailure, QStringLiteral("The source and the destination are the same file."));
    // A table of a million rows and its indexes do not fit SQLite's small
    // default page cache: a larger one for the copy keeps the index pages
    // in memory instead of spilling them to the journal row after row.
    const QVariant cacheSize = m_destination.scalar(QStringLiteral("PRAGMA cache_size"));
    // SQLite reads a negative cache_size as an amount in KiB and a positive one as a number of
    // pages.
    m_destination.execute(QStringLiteral("PRAGMA cache_size = %1").arg(CopyCacheKiB * -1));
    // Declared before the attached source and the transaction, and so destroyed after them: the
    // transaction ends first, then the source is detached, then the old cache size comes back.
    // Keep this order of declarations, since SQLite does not detach a database inside an open
    // transaction.
    struct RestoreCache {
        Database& db;
        qint64 size;
        ~RestoreCache()
        {
            // An exception leaving a destructor would end the program, so a failure here is
            // dropped.
            try {
                db.execute(QStringLiteral("PRAGMA cache_size = %1").arg(size));
            } catch (...) {
            }
        }
    } restore{m_destination, cacheSize.toLongLong()};

    // The source opened beside the destination, so that a table of the same
    // shape is copied by the database in one statement. Without it (a source
    // that cannot be attached) every table is copied row by row.
    struct Attached {
        Database& db;
        bool open = false;
        ~Attached()
        {
            if (!open)
                return;
            try {
                db.execute(QStringLiteral("DETACH DATABASE ") + QLatin1String(SourceSchema));
            } catch (...) {
            }
        }
    } attached{m_destination};
    // ATTACH would create an empty database for a path that does not exist, so the file must be
    // there first.
    if (!m_source.path().isEmpty() && QFileInfo::exists(m_source.path())) {
        try {
            m_destination.execute(QStringLiteral("ATTACH DATABASE ? AS ") + QLatin1String(SourceSchema),
                                  {m_source.path()});
            attached.open = true;
        } catch (const DbError&) {
        }
    }
    // copyTable reads this to decide whether the copy in one statement is possible at all.
    m_sourceAttached = attached.open;

    Result result;
    result.tables = int(tables.size());
    m_observer.generalLabel(QStringLiteral("Data Migration Process is started."));
    m_log.WriteLog(QStringLiteral("Data Migration Process is started."));
    const int count = int(tables.size());
    // Every table in one transaction, committed after the last: a failure,
    // a cancel or a kill on the way leaves the destination as it was. It is
    // begun once the source is attached (SQLite attaches outside a
    // transaction) and ends before the source is detached.
    DbTransaction tx(m_destination);
    for (int n = 1; n <= count; ++n) {
        // Looked at before each table only, so a table that has begun is finished first and a
        // request during the last table comes too late. Cancelled at table 3 of 5, tables 3, 4 and
        // 5 count as not reached.
        if (m_observer.cancelRequested()) {
            result.cancelled = true;
            result.notReached = count - n + 1;
            break;
        }
        const QString name = tables.at(n - 1);
        const CopyOutcome outcome = copyTable(name, n, count);
        m_observer.tableDone(n);
        const QString done = QStringLiteral("Processed Table %1 Of %2, Table Name: %3").arg(n).arg(count).arg(name);
        m_observer.tableLabel(done);
        m_log.WriteLog(done);
        m_observer.tableProgress(n, count);
        m_observer.keepResponsive();
        // A table missing from the destination ends the run like a failed one. At table 3 of 5 the
        // failed table is counted by itself and 2 are not reached.
        if (outcome != CopyOutcome::Copied) {
            result.failed = 1;
            result.failedTable = name;
            result.notReached = count - n;
            break;
        }
        ++result.copied;
    }
    // An empty table list also comes here: nothing is copied, the commit is made and the result
    // counts as landed.
    if (!result.cancelled && result.failed == 0) {
        try {
            tx.commit();
            // Set only after the commit has returned, so a commit that throws falls into the
            // rollback below.
            result.landed = true;
        } catch (const DbError& e) {
            m_log.WriteRecordsLog(
                QStringLiteral("        Error No.: %1 , Error: %2").arg(e.number()).arg(e.description()));
            status(QStringLiteral("Error Occurred: %1").arg(e.description()));
        }
    }
    if (!result.landed) {
        tx.rollback();
        // The tables counted so far were undone by the rollback. failedTable and notReached stay,
        // to tell how far the run came.
        result.copied = 0;
        const QString keeps = QStringLiteral("nothing was copied, the destination keeps every row it had.");
        if (result.cancelled)
            status(QStringLiteral("Data Migration cancelled: %1").arg(keeps));
        else if (result.failed > 0)
            status(QStringLiteral("Data Migration stopped at table %1: %2").arg(result.failedTable, keeps));
        else
            status(QStringLiteral("Data Migration could not be saved: %1").arg(keeps));
    }
    return result;
}

DataMigration::CopyOutcome DataMigration::copyTable(const QString& sourceName, int position, int count)
{
    // The destination is addressed in lower case without outer blanks, while the source is read
    // under its name as given.
    const QString target = sourceName.trimmed().toLower();
    const QString processing =
        QStringLiteral("Processing Table %1 Of %2, Table Name: %3").arg(position).arg(count).arg(sourceName);
    m_observer.tableLabel(processing);
    m_log.WriteLog(processing);
    status(QStringLiteral("Checking Table %1 in MySQL Database.").arg(target));

    // Checked before the delete and outside the try block: a missing table is reported as Missing,
    // and an error from the catalogue itself leaves MigrateTables as an exception.
    if (!Catalogue(m_destination).hasTable(target)) {
        const QString missing = QStringLiteral("Table %1 does not exist in MySQL Database.").arg(target);
        m_observer.statusLine(missing, false);
        m_observer.tableLabel(missing);
        m_log.WriteLog(missing);
        return CopyOutcome::Missing;
    }
    try {
        // SQLite ends the transaction by itself on some failures (an I/O
        // error): nothing more is written outside it.
        if (!m_destination.inTransaction())
            throw DbError(DbError::GeneralFailure, QStringLiteral("The migration's transaction was ended."));
        // The old rows go even when the source table turns out to be empty, so the target then
        // ends empty too.
        const int deleted = m_destination.execute(QStringLiteral("DELETE FROM ") + quoted(target));
        if (deleted > 0) {
            status(QStringLiteral("Previous %1 records deleted from table %2 in MySQL Database.")
                       .arg(deleted)
                       .arg(target));
        }
        status(QStringLiteral("Table %1 found in MySQL Database.").arg(target));
        status(QStringLiteral("Opening Table %1 from Access Database.").arg(sourceName));
        const qint64 total =
            m_source.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoted(sourceName)).toLongLong();
        status(QStringLiteral("Table %1 opened from Access Database.").arg(sourceName));
        m_observer.recordProgress(0, 1);
        if (total == 0) {
            const QString none = QStringLiteral("No records found in table %1 in MS Access Database.").arg(sourceName);
            m_observer.statusLine(none, false);
            m_observer.recordLabel(none);
            m_log.WriteLog(none);
            return CopyOutcome::Copied;
        }
        status(QStringLiteral("Total records found in table %1: %2").arg(sourceName).arg(total));
        // Heads the table's part of the records log; an error line written further down belongs to
        // this name.
        m_log.WriteRecordsLog(QStringLiteral("Table Name : ") + target);
        // The table's indexes are made again once its rows are in: building
        // an index over all rows at once is much quicker than growing it row
        // by row. All of it is inside the migration's transaction.
        QStringList indexNames;
        QStringList indexes;
        {
            // Only indexes with a statement of their own are listed. Those SQLite makes for
            // PRIMARY KEY and UNIQUE have no sql and cannot be dropped. The inner block ends the
            // recordset before the DROP INDEX statements run, as an open read can lock the schema.
            Recordset rs = m_destination.query(
                QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                               "AND tbl_name = ? COLLATE NOCASE"),
                {target});
            for (; !rs.eof(); rs.next()) {
                indexNames << rs.text(0);
                indexes << rs.text(1);
            }
        }
        // A table of the same shape as its source, with the same indexes, is
        // copied whole by the database, its index entries with its rows.
        const bool whole = m_sourceAttached && sameShape(sourceName, target);
        if (whole && sameIndexes(sourceName, indexes)) {
            // With both lists empty, the loops that drop and remake indexes have nothing to do.
            indexNames.clear();
            indexes.clear();
        }
        for (const QString& name : std::as_const(indexNames))
            m_destination.execute(QStringLiteral("DROP INDEX ") + quoted(name));
        if (whole) {
            try {
                copyWhole(sourceName, target, total);
            } catch (const DbError&) {
                // A row the destination refuses: the statement is undone and
                // the copy row by row finds that row and names it. Without
                // the migration's transaction (a failure that ended it) nothing
                // more is tried.
                if (sqlite3_get_autocommit(m_destination.handle()) != 0)
                    throw;
                copyRows(sourceName, target, total);
            }
        } else {
            copyRows(sourceName, target, total);
        }
        // A unique index that was dropped does not check the rows as they go in. Duplicates show
        // up here, and the error makes the table fail like any other.
        for (const QString& sql : std::as_const(indexes))
            m_destination.execute(sql);
        return CopyOutcome::Copied;
    } catch (const DbError& e) {
        // Only DbError becomes a Failed outcome; other exceptions pass on to the caller of
        // MigrateTables.
        m_log.WriteRecordsLog(
            QStringLiteral("        Error No.: %1 , Error: %2").arg(e.number()).arg(e.description()));
        status(QStringLiteral("Error Occurred: %1").arg(e.description()));
        return CopyOutcome::Failed;
    }
}

// Reads the source row by row and inserts each row with the columns it has. Columns are paired by
// name without regard to case, so their order may differ. Source columns unknown to the
// destination are skipped, and destination columns unknown to the source get their default.
qint64 DataMigration::copyRows(const QString& sourceName, const QString& target, qint64 total)
{
    sqlite3* src = m_source.handle();
    sqlite3* dst = m_destination.handle();
    Statements statements;

    const QList<Catalogue::Column> destinationColumns = Catalogue(m_destination).columns(target);
    QHash<QString, int> destinationIndex;
    QStringList destinationNames;
    for (const Catalogue::Column& c : destinationColumns) {
        destinationIndex.insert(c.name.toLower(), int(destinationNames.size()));
        destinationNames << c.name;
    }

    const QString selectSql = QStringLiteral("SELECT * FROM ") + quoted(sourceName);
    sqlite3_stmt* select = statements.prepare(src, selectSql);
    const int columns = sqlite3_column_count(select);
    std::vector<ColumnPlan> plan(static_cast<std::size_t>(columns));
    // Only the table querytemp has its qnextnumber numbered afresh; -1 means that there is no such
    // column to fill.
    const int counterColumn = target == QLatin1String("querytemp")
                                  ? destinationIndex.value(QStringLiteral("qnextnumber"), -1)
                                  : -1;
    for (int i = 0; i < columns; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(select, i)).toLower();
        ColumnPlan& p = plan[std::size_t(i)];
        p.destination = destinationIndex.value(name, -1);
        if (p.destination == counterColumn && counterColumn >= 0)
            p.destination = -1;   // the counter gives this column its value
        p.yesNo = isYesNo(sqlite3_column_decltype(select, i));
        p.fixedText12345 = target == QLatin1String("tblcvs") && name == QLatin1String("rundate");
        p.nullAsEmptyText = target == QLatin1String("tblsupplieroffers") && name == QLatin1String("service");
    }

    // One insert per pattern of columns present (Nulls are left out).
    QHash<QByteArray, sqlite3_stmt*> inserts;
    // One character for each source column. With three columns and a Null in the second the mask
    // is "101", and the insert names just the first and third, so the second gets the
    // destination's default.
    QByteArray mask(columns, '0');
    qint64 r = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        ++r;
        for (int i = 0; i < columns; ++i) {
            const ColumnPlan& p = plan[std::size_t(i)];
            const bool isNull = sqlite3_column_type(select, i) == SQLITE_NULL;
            mask[i] = p.destination >= 0 && (!isNull || p.nullAsEmptyText) ? '1' : '0';
        }
        // A new mask gives a null entry, and the reference stores the prepared statement in the
        // table for later rows of the same pattern.
        sqlite3_stmt*& insert = inserts[mask];
        if (!insert) {
            QStringList names;
            for (int i = 0; i < columns; ++i) {
                if (mask[i] == '1')
                    names << quoted(destinationNames.at(plan[std::size_t(i)].destination));
            }
            if (counterColumn >= 0)
                names << quoted(destinationNames.at(counterColumn));
            QStringList marks;
            for (qsizetype k = 0; k < names.size(); ++k)
                marks << QStringLiteral("?");
            // SQLite accepts no empty column list, so a row with nothing to write is inserted with
            // its defaults alone.
            const QString sql = names.isEmpty()
                                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(target))
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(quoted(target), names.join(QStringLiteral(", ")),
                                               marks.join(QStringLiteral(", ")));
            insert = statements.prepare(dst, sql);
        }
        // Parameters count from 1 and follow the order in which the names were collected, with the
        // counter last. Both loops must skip the same columns, or values would land in the wrong
        // ones.
        int k = 0;
        for (int i = 0; i < columns; ++i) {
            if (mask[i] != '1')
                continue;
            ++k;
            const ColumnPlan& p = plan[std::size_t(i)];
            const int type = sqlite3_column_type(select, i);
            // A Null with its mark set can only be a column whose Nulls are written as empty text.
            // The literals outlive the statement, so SQLITE_STATIC spares a copy.
            if (type == SQLITE_NULL)
                sqlite3_bind_text(insert, k, "", 0, SQLITE_STATIC);
            else if (p.fixedText12345)
                sqlite3_bind_text(insert, k, "12345", 5, SQLITE_STATIC);
            else if (p.yesNo && (type == SQLITE_INTEGER || type == SQLITE_FLOAT))
                sqlite3_bind_int(insert, k, sqlite3_column_double(select, i) != 0 ? 1 : 0);
            else
                sqlite3_bind_value(insert, k, sqlite3_column_value(select, i));
        }
        if (counterColumn >= 0)
            sqlite3_bind_int64(insert, ++k, GetNextNumber(QStringLiteral("QueryTemp")));
        const int step = sqlite3_step(insert);
        // Makes the statement ready for its next row. After a failed step the reset reports the
        // same error again, so the code and message read below still belong to this row.
        sqlite3_reset(insert);
        if (step != SQLITE_DONE) {
            throw DbError::fromSqlite(sqlite3_extended_errcode(dst),
                                      QStringLiteral("Record %1 of %2: %3")
                                          .arg(r)
                                          .arg(total)
                                          .arg(QString::fromUtf8(sqlite3_errmsg(dst))));
        }
        if (r % RowsPerProgress == 0 || r == total)
            recordsProcessed(r, total);
    }
    // The loop also ends on a read error. Without this test a source that breaks off halfway would
    // pass for a complete copy.
    if (rc != SQLITE_DONE)
        failOn(src, selectSql);
    if (r != total)
        countCorrected(r);
    return r;
}

void DataMigration::recordsProcessed(qint64 done, qint64 total)
{
    const QString processed = QStringLiteral("Processed Record %1 Of %2").arg(done).arg(total);
    m_observer.recordLabel(processed);
    m_log.WriteLog(processed);
    // The flag is false for a table's first report and true for later ones. If RowsPerProgress
    // were 100, the report at 100 would pass false and those at 200 and 250 true.
    m_observer.statusLine(processed, done > RowsPerProgress || (done == total && total > RowsPerProgress));
    m_observer.recordProgress(done, total);
    m_observer.keepResponsive();
}

void DataMigration::countCorrected(qint64 copied)
{
    // The count read before the copy and the rows copied must agree.
    const QString processed = QStringLiteral("Processed Record %1 Of %2").arg(copied).arg(copied);
    m_observer.recordLabel(processed);
    m_log.WriteLog(processed);
    m_observer.recordProgress(copied, copied);
}

// Tells whether SELECT * into the target gives the same rows as copyRows would. It looks at the
// data as well as the columns, so the answer can change with the source's rows.
bool DataMigration::sameShape(const QString& sourceName, const QString& target)
{
    // The tables with rules of their own go row by row.
    for (const char* special : {"tblcvs", "tblsupplieroffers", "querytemp"})
        if (target == QLatin1String(special))
            return false;
    const QList<Catalogue::Column> from = Catalogue(m_source).columns(sourceName);
    const QList<Catalogue::Column> to = Catalogue(m_destination).columns(target);
    // A source without known columns is never taken as the same shape.
    if (from.isEmpty() || from.size() != to.size())
        return false;
    const QString table = quoted(sourceName);
    auto anyRow = [&](const QString& where) {
        // LIMIT 1 ends the search at the first match; a valid result means that there is such a
        // row. Both parts are filled in by one arg call, so a percent sign in a name is not taken
        // for a placeholder.
        return m_source.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(table, where)).isValid();
    };
    for (qsizetype i = 0; i < from.size(); ++i) {
        const Catalogue::Column& f = from.at(i);
        const Catalogue::Column& t = to.at(i);
        // Names must agree position by position, because SELECT * hands its values over in column
        // order and not by name.
        if (f.name.compare(t.name, Qt::CaseInsensitive) != 0)
            return false;
        const QString column = quoted(f.name);
        // A Null the row by row copy leaves out, so that the default applies.
        if (!t.defaultValue.isNull() && !f.notNull && anyRow(column + QStringLiteral(" IS NULL")))
            return false;
        // A Yes/No number other than 1 or 0, which the copy makes one of them.
        if (isYesNo(f.declaredType.toUtf8().constData())
            && anyRow(
                QStringLiteral("typeof(%1) = 'real' OR (typeof(%1) = 'integer' AND %1 NOT IN (0, 1))").arg(column)))
            return false;
    }
    return true;
}

// Asks whether each index of the destination has a twin on the source table; further indexes on
// the source do not matter. Answering false costs only time, because the indexes are then dropped
// and made again.
bool DataMigration::sameIndexes(const QString& sourceName, const QStringList& destinationIndexes)
{
    // An index as its statement states it after its name: the table, the
    // columns, their order and collation, a WHERE.
    auto body = [](const QString& sql) {
        const qsizetype on = sql.indexOf(QLatin1String(" ON "), 0, Qt::CaseInsensitive);
        // "CREATE INDEX a ON Orders  (Id)" becomes "on orders (id)", so index names, letter case
        // and extra blanks do not count. UNIQUE stands before ON and takes no part either. A
        // statement without " ON " gives an empty text, which the loop below treats as no match.
        return on < 0 ? QString() : sql.mid(on).simplified().toLower();
    };
    QStringList sourceBodies;
    for (Recordset rs = m_source.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND "
                                                      "sql IS NOT NULL AND tbl_name = ? COLLATE NOCASE"),
                                       {sourceName});
         !rs.eof(); rs.next())
        sourceBodies << body(rs.text(0));
    for (const QString& sql : destinationIndexes) {
        const QString b = body(sql);
        if (b.isEmpty() || !sourceBodies.contains(b))
            return false;
    }
    return true;
}

qint64 DataMigration::copyWhole(const QString& sourceName, const QString& target, qint64 total)
{
    const qint64 copied =
        m_destination.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM %2.%3")
                                  .arg(quoted(target), QLatin1String(SourceSchema), quoted(sourceName)));
    // The same steps of progress as a copy row by row, once the rows are in.
    for (qint64 r = RowsPerProgress; r < copied; r += RowsPerProgress)
        recordsProcessed(r, total);
    if (copied > 0)
        recordsProcessed(copied, total);
    if (copied != total)
        countCorrected(copied);
    return copied;
}
