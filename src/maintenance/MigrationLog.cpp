/*
 * Turns a text into one line of a daily log: the public writers pick the file name from the date
 * and build the line, and append does all the file work. No file handle or position is kept
 * between calls; the folder is the only state, which is why the writers can be const.
 */
#include "maintenance/MigrationLog.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/RaisedError.h"

#include <QDir>
#include <QFile>

MigrationLog::MigrationLog(const QString& folder) : m_folder(folder) {}

QString MigrationLog::generalFileName(const QDate& date)
{
    return QStringLiteral("LOG_") + DateText::format(date, u"DDMMYY") + QStringLiteral(".log");
}

QString MigrationLog::recordsFileName(const QDate& date)
{
    return QStringLiteral("Records_") + generalFileName(date);
}

QString MigrationLog::stamp(const QDateTime& when)
{
    return DateText::format(when, u"dd-MM-yyyy hh:mm:ss AMPM");
}

QString MigrationLog::line(const QDateTime& when, const QString& text)
{
    return stamp(when) + QStringLiteral(" : ") + text;
}

void MigrationLog::WriteLog(const QString& text) const
{
    // The clock is read once, so the file's date and the line's stamp agree even when midnight
    // falls during the call.
    const QDateTime now = Clock::now();
    append(generalFileName(now.date()), line(now, text));
}

void MigrationLog::WriteRecordsLog(const QString& text) const
{
    const QDateTime now = Clock::now();
    append(recordsFileName(now.date()), line(now, text));
}

void MigrationLog::appendRaw(const QString& entry) const
{
    append(generalFileName(Clock::today()), entry);
}

void MigrationLog::append(const QString& fileName, const QString& text) const
{
    QFile file(QDir(m_folder).filePath(fileName));
    const QByteArray bytes = text.toUtf8() + "\r\n";
    // The byte count, not the character count, is compared, since UTF-8 can take several bytes for
    // a character. The flush belongs to the test because QFile buffers writes: a full disk may
    // show only there.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush()) {
        throw RaisedError(75, QStringLiteral("Path/File access error: the log file %1 cannot be written (%2)")
                                  .arg(file.fileName(), file.errorString()));
    }
    file.close();
}
