#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class Database;
class MigrationLog;

// Copies every listed table of one database file into the same-named table
// of another: the data behind the data migration window, without a screen.
//
// All the tables are copied in one transaction of the destination,
// committed after the last: the destination ends wholly as it was or wholly
// copied. For each table its rows are deleted, then every source row is added
// with one bound insert, for the columns both tables have (matched without
// regard to case); a Null is left out so that the destination's default
// applies. A table of the same shape as its source (the same columns in the
// same order, no Null where the destination has a default, Yes/No values 1 or
// 0 already) is copied by one INSERT ... SELECT instead, which stores the same
// rows. The first table that cannot be copied (missing in the destination, a
// row the destination refuses, a full disk) stops the copy, and a cancel or a
// commit that fails ends it the same way: everything is rolled back, the
// destination keeps every row it had, and the status says so, naming the
// table and the row. A copy killed on the way leaves the transaction's journal
// beside the destination, and SQLite rolls it back when the file is next opened.
//
// Fixed rules for named tables (lower-cased names):
//   tblcvs.rundate           "12345" for every value that is not Null
//   tblsupplieroffers.service Null arrives as an empty text
//   querytemp.qnextnumber    the next "QueryTemp" number of adminnumbers
//                            (GetNextNumber) on every row
// A Yes/No value arrives as the program's own Yes/No (1 or 0).
//
// Progress, labels, status lines and the log lines go to the Observer; the
// observer may ask for the copy to stop, which it does between tables (and
// then nothing is copied).
class DataMigration {
public:
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void generalLabel(const QString& text) = 0;
        virtual void tableLabel(const QString& text) = 0;
        virtual void recordLabel(const QString& text) = 0;
        virtual void statusLine(const QString& text, bool replaceLast) = 0;
        virtual void tableProgress(qint64 done, qint64 total) = 0;
        virtual void recordProgress(qint64 done, qint64 total) = 0;
        virtual void tableDone(int position) = 0;     // 1-based position in the list
        virtual void keepResponsive() = 0;            // let pending window events run
        virtual bool cancelRequested() = 0;
    };

    struct Result {
        int tables = 0;      // tables listed
        bool landed = false; // the copy was committed: every table is the source's
        int copied = 0;      // tables copied in a copy that landed, else 0
        int failed = 0;      // the table that stopped the copy (missing, refused, failed): 0 or 1
        QString failedTable; // its name
        bool cancelled = false;
        int notReached = 0; // tables not reached after a cancel or a failure
    };

    // The record label and progress follow a table's copy at most this often.
    static constexpr int RowsPerProgress = 2000;
    // The destination's page cache while it copies.
    static constexpr int CopyCacheKiB = 128 * 1024;

    DataMigration(Database& source, Database& destination, const MigrationLog& log, Observer& observer);

    // The source's user tables in alphabetical order (views and the
    // database's own tables are not listed).
    QStringList FillTableList();
    // Copies `tables` in their order, all or none of them.
    Result MigrateTables(const QStringList& tables);
    // The next number of the counter `xtype` in adminnumbers of the
    // destination (a missing row is added and gives 1).
    qint64 GetNextNumber(const QString& xtype);

    // Done / Total x 100, rounded to the nearest whole number, a half to the
    // even neighbour (1 of 8 gives 12, 3 of 8 gives 38); 0 for no total.
    static int GetPercent(qint64 done, qint64 total);
    // True when the two paths name one file: the same path, or two names of
    // one file (a symbolic or hard link, another spelling of the folder;
    // FileIdentity).
    static bool sameFile(const QString& a, const QString& b);

private:
    enum class CopyOutcome { Copied, Missing, Failed };
    CopyOutcome copyTable(const QString& sourceName, int position, int count);
    qint64 copyRows(const QString& sourceName, const QString& target, qint64 total);
    // Whether the source table has the destination's columns, in the same
    // order, and rows a copy row by row would store unchanged.
    bool sameShape(const QString& sourceName, const QString& target);
    // Whether every index of the destination's (their statements) is one of
    // the source table's.
    bool sameIndexes(const QString& sourceName, const QStringList& destinationIndexes);
    // The rows copied by one INSERT ... SELECT from the attached source.
    qint64 copyWhole(const QString& sourceName, const QString& target, qint64 total);
    void recordsProcessed(qint64 done, qint64 total);
    void countCorrected(qint64 copied);
    void status(const QString& text, bool alsoLog = true);

    Database& m_source;
    Database& m_destination;
    const MigrationLog& m_log;
    Observer& m_observer;
    bool m_sourceAttached = false;
    // The name the source is attached under, on the destination's connection.
    static constexpr const char* SourceSchema = "qv_migration_source";
};
