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
    // gives them: a run of rows of one day makes no string at all.
    QString field(QByteArrayView stored);

private:
    QString m_pattern;
    QHash<QString, QString> m_shown;
    // Rows mostly come by date: the last day asked for is tried first.
    QString m_lastStored;
    QString m_lastShown;
    QByteArray m_lastBytes;
};
