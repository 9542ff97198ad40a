#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <vector>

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
    // gives them, and in UTF-8, as a report row keeps it: a plain
    // "yyyy-MM-dd" makes no string at all once its day has been seen
    // (reports by name or number come in no order of days). The bytes hold
    // until the next call.
    QByteArrayView utf8(QByteArrayView stored);

private:
    QString m_pattern;
    QHash<QString, QString> m_shown;
    // Rows mostly come by date: the last day asked for is tried first.
    QString m_lastStored;
    QString m_lastShown;
    // Plain stored days by their digits (yyyymmdd), shown in UTF-8; the
    // last one asked for first.
    QHash<int, qsizetype> m_dayAt;
    std::vector<QByteArray> m_dayShown;
    int m_lastDay = -1;
    qsizetype m_lastDayAt = 0;
    // Any other stored text: the last one, as stored and as shown.
    QByteArray m_lastOtherStored;
    QByteArray m_lastOtherShown;
};
