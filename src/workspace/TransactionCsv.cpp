/*
 * Turns a client's transaction rows into comma-separated text and puts finished text on disk.
 * fromRecordset walks the recordset once, forward, and sends each value through valueText and then
 * quoted, so a text is guarded against being run as a formula before its own quotes are doubled.
 * write adds the last line end and either appends the bytes or hands them to SafeFileWriter.
 * Nothing is kept between calls; the only state that moves is the recordset's position.
 */
#include "workspace/TransactionCsv.h"

#include "platform/Currency.h"
#include "platform/DateText.h"
#include "platform/Recordset.h"
#include "platform/SafeFileWriter.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>

namespace {

const QString& lineEnd()
{
    static const QString s = QStringLiteral("\r\n");
    return s;
}

} // namespace

QString TransactionCsv::query()
{
    // In entry order: without it the rows would come in the order of
    // whichever index serves the client (status, then amounts).
    return QStringLiteral("Select TransDate, CName,ChkNo,PayTo,Details, Debit,Deposit as Credit,Status from Trans "
                          "Where ClientID = ? Order By TransID");
}

QString TransactionCsv::valueText(const QVariant& value)
{
    if (value.isNull())
        return QString();
    // Currency gets its type id at run time, so it cannot be a case label of the switch below and
    // is tested first.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return value.value<Currency>().toString();
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return DateText::shortDate(value.toDate());
    case QMetaType::QDateTime:
        return DateText::generalDate(value.toDateTime());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Only texts pass through the guard: an amount such as -12.5 left by the branch above and
    // keeps its minus sign without an apostrophe.
    case QMetaType::QString:
        return guardFormula(value.toString());
    default:
        return value.toString();
    }
}

QString TransactionCsv::guardFormula(const QString& text)
{
    if (text.isEmpty())
        return text;
    // A spreadsheet skips blanks before a formula, and reads the full-width
    // signs of East Asian keyboards as the plain ones.
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == u' ')
        ++first;
    // A text of blanks only is returned here; at(first) below would otherwise read past its end.
    if (first == text.size())
        return text;
    switch (text.at(first).unicode()) {
    case u'=':
    case u'+':
    case u'-':
    case u'@':
    case u'\t':
    case u'\r':
    case 0xFF1D: // FULLWIDTH EQUALS SIGN
    case 0xFF0B: // FULLWIDTH PLUS SIGN
    case 0xFF0D: // FULLWIDTH HYPHEN-MINUS
    case 0xFF20: // FULLWIDTH COMMERCIAL AT
        // The apostrophe goes before the blanks as well, so two blanks and =A1 become an
        // apostrophe, two blanks and =A1.
        return QLatin1Char('\'') + text;
    default:
        return text;
    }
}

QString TransactionCsv::quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

QString TransactionCsv::fromRecordset(Recordset& rs, bool showColumnNames, const QString& nullText)
{
    QStringList lines;
    const int fields = rs.fieldCount();
    if (showColumnNames) {
        QStringList names;
        for (int i = 0; i < fields; ++i)
            names << quoted(rs.fieldName(i));
        lines << names.join(QLatin1Char(','));
    }
    for (; !rs.eof(); rs.next()) {
        QStringList values;
        // Null is tested before the conversion, because valueText would turn it into an empty text
        // and nullText would be lost.
        for (int i = 0; i < fields; ++i)
            values << quoted(rs.isNull(i) ? nullText : valueText(rs.typedValue(i)));
        lines << values.join(QLatin1Char(','));
    }
    return lines.join(lineEnd());
}

bool TransactionCsv::write(const QString& filePath, const QString& text, bool append, QString* error)
{
    const QByteArray bytes = (text + lineEnd()).toUtf8();
    if (append) {
        QFile file(filePath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
            if (error)
                *error = file.errorString();
            return false;
        }
        // write() may only fill the buffer, so a full disk can show first at flush(); both must
        // succeed.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            if (error)
                *error = file.errorString();
            return false;
        }
        file.close();
        return true;
    }
    return SafeFileWriter::replace(filePath, bytes, error);
}
