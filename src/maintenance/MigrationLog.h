#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// The two daily log files of the data migration window, in one folder (the
// application folder):
//
//   general  "LOG_" + day, month, two-digit year + ".log"   (LOG_101226.log)
//   records  "Records_" + the same name                      (Records_LOG_101226.log)
//
// Each line is the time of its writing, "dd-MM-yyyy hh:mm:ss AMPM" on a
// 12-hour clock (10-12-2026 04:35:07 AM), " : " and the text. The file is
// chosen by the date of each write, so a run past midnight goes on in the
// new day's files. Every write opens its file for appending, writes one line
// and closes it again; a file that cannot be written throws RaisedError 75.
class MigrationLog {
public:
    explicit MigrationLog(const QString& folder);

    static QString generalFileName(const QDate& date);
    static QString recordsFileName(const QDate& date);
    // "10-12-2026 04:35:07 AM : text"
    static QString line(const QDateTime& when, const QString& text);
    static QString stamp(const QDateTime& when);

    void WriteLog(const QString& text) const;
    void WriteRecordsLog(const QString& text) const;
    // Appends `entry` to the general log as it stands (no stamp of its own).
    void appendRaw(const QString& entry) const;

    QString folder() const { return m_folder; }

private:
    void append(const QString& fileName, const QString& text) const;

    QString m_folder;
};
