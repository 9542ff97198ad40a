/*
 * Runs command-line PDF tools and turns their output into words, plain text or an error message.
 * read() takes the page count and size from pdfinfo, then parses the markup of pdftotext -bbox
 * into m_words, which the search methods walk in the order the tool gave. The static text and
 * damage functions start a tool of their own and leave no state behind.
 */
#include "support/PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Succeeds only on a normal exit with code 0 within 60 s, and `output` is filled only then. A
// program that cannot be started also ends up in the failure branch, where errorString() says so.
bool run(const QString& program, const QStringList& arguments, QByteArray& output, QString& error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        error = QStringLiteral("%1 failed (%2): %3")
                    .arg(program, process.errorString(), QString::fromLocal8Bit(process.readAllStandardError()));
        return false;
    }
    output = process.readAllStandardOutput();
    return true;
}

} // namespace

PdfText PdfText::read(const QString& path)
{
    PdfText result;
    QByteArray info;
    if (!run(QStringLiteral("pdfinfo"), {path}, info, result.m_error))
        return result;
    const QString infoText = QString::fromUtf8(info);
    // MultilineOption lets ^ match at the start of each line, not just of the whole output. From
    // "Page size:  612 x 792 pts" the second pattern takes 612 and 792.
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    static const QRegularExpression size(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption);
    const auto pagesMatch = pages.match(infoText);
    const auto sizeMatch = size.match(infoText);
    // The page count is required, while a missing size only leaves m_pageSize at its default.
    if (!pagesMatch.hasMatch()) {
        result.m_error = QStringLiteral("pdfinfo gave no page count");
        return result;
    }
    if (sizeMatch.hasMatch())
        result.m_pageSize = QSizeF(sizeMatch.captured(1).toDouble(), sizeMatch.captured(2).toDouble());

    QByteArray html;
    if (!run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, html, result.m_error))
        return result;
    // Set only after both tools have succeeded, so that a failure of either leaves pageCount() at
    // 0, the sign of an empty result.
    result.m_pageCount = pagesMatch.captured(1).toInt();

    QXmlStreamReader xml(html);
    // Each page element adds one before its words are read, so the first page is 0.
    int page = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto attributes = xml.attributes();
            Word word;
            word.page = page;
            const double xMin = attributes.value(QLatin1String("xMin")).toDouble();
            const double yMin = attributes.value(QLatin1String("yMin")).toDouble();
            const double xMax = attributes.value(QLatin1String("xMax")).toDouble();
            const double yMax = attributes.value(QLatin1String("yMax")).toDouble();
            word.box = QRectF(QPointF(xMin, yMin), QPointF(xMax, yMax));
            // This moves the reader on to the word's end tag, so the attributes have to be read
            // before it.
            word.text = xml.readElementText();
            result.m_words.append(word);
        }
    }
    return result;
}

QString PdfText::plainText(const QString& path)
{
    QByteArray text;
    QString error;
    if (!run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")},
             text, error))
        return {};
    // pdftotext sets a right-to-left line between embedding marks
    // (U+202B ... U+202C): they are its, not the file's.
    QString read = QString::fromUtf8(text).remove(QLatin1Char('\f'));
    // The whole range goes, embedding and override marks alike, including those the file itself
    // may hold.
    read.removeIf([](QChar c) { return c.unicode() >= 0x202A && c.unicode() <= 0x202E; });
    return read.trimmed();
}

QString PdfText::glyphMapText(const QString& path, QString* error)
{
    QByteArray text;
    QString why;
    if (!run(QStringLiteral("mutool"),
             {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
              QStringLiteral("-o"), QStringLiteral("-"), path},
             text, why)) {
        if (error)
            *error = why;
        return {};
    }
    return QString::fromUtf8(text).remove(QLatin1Char('\f')).trimmed();
}

QString PdfText::damage(const QString& path)
{
    QProcess process;
    // The verdict and the warnings may come on different channels; merged, both are in the text
    // searched below.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("qpdf --check %1 did not run: %2").arg(path, process.errorString());
    const QString said = QString::fromLocal8Bit(process.readAll());
    // A sound file has to pass three tests: exit code 0, no "warning" in any case of letters, and
    // the line that states that no errors were found.
    if (process.exitCode() != 0 || said.contains(QLatin1String("WARNING"), Qt::CaseInsensitive)
        || !said.contains(QLatin1String("No syntax or stream encoding errors found")))
        return QStringLiteral("qpdf --check %1 (exit %2):\n%3").arg(path).arg(process.exitCode()).arg(said);
    return {};
}

QString PdfText::pageText(int page) const
{
    QStringList texts;
    for (const Word& word : m_words) {
        if (word.page == page)
            texts << word.text;
    }
    return texts.join(QLatin1Char(' '));
}

QList<PdfText::Word> PdfText::findAll(const QString& text, int page) const
{
    QList<Word> found;
    for (const Word& word : m_words) {
        // The whole word has to match, case included. pdftotext splits at blanks, so a text of two
        // words has to be looked up word by word.
        if (word.text == text && (page < 0 || word.page == page))
            found.append(word);
    }
    return found;
}

const PdfText::Word* PdfText::find(const QString& text, int page) const
{
    for (const Word& word : m_words) {
        // The pointer leads into m_words, so it is valid only while this PdfText lives.
        if (word.text == text && (page < 0 || word.page == page))
            return &word;
    }
    return nullptr;
}
