#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

// The shown form of the stored dates of one report's rows, in the DateFormat
// setting `dateFormat` (see ReportText::fieldDate). Long reports hold few
// distinct days, so each stored text is read and written once.
class ReportDates {
public:
    explicit ReportDates(const QString& dateFormat);

    // The stored date text ("yyyy-MM-dd", a time after it ignored) in the
    // form of ReportText::fieldDate; empty for no date.
    QString field(const QString& stored);
    // The same for the UTF-8 bytes of a stored date, as Recordset::utf8
    // gives them: a plain "yyyy-MM-dd" makes no string at all once its day
    // has been seen (reports by name or number come in no order of days).
    QString field(QByteArrayView stored);

private:
    QString m_pattern;
    QHash<QString, QString> m_shown;
    // Rows mostly come by date: the last day asked for is tried first.
    QString m_lastStored;
    QString m_lastShown;
    QByteArray m_lastBytes;
    // Plain stored days by their digits (yyyymmdd), the last one first.
    QHash<int, QString> m_days;
    int m_lastDay = -1;
    QString m_lastDayShown;
};
