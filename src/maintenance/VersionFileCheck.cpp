/*
 * Tests a file from the cheapest check to the dearest: existence, size, readability, blankness,
 * control characters, then a search for a section header. The first test that fails supplies the
 * text returned.
 */
#include "maintenance/VersionFileCheck.h"

#include <QFile>
#include <QStringDecoder>

QString VersionFileCheck::problem(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QStringLiteral("The version file was not saved.");
    // Tested before opening, so a large download is refused without being read into memory;
    // exactly 65536 bytes still passes.
    if (file.size() > MaxBytes)
        return QStringLiteral("The version file is too large to be a version file.");
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The version file cannot be read: %1").arg(file.errorString());
    const QByteArray data = file.readAll();
    if (data.trimmed().isEmpty())
        return QStringLiteral("The version file is empty.");

    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(data);
    bool binary = data.contains('\0');
    for (qsizetype i = 0; i < text.size() && !binary; ++i) {
        const QChar c = text.at(i);
        binary = c.category() == QChar::Other_Control && c != QLatin1Char('\r') && c != QLatin1Char('\n')
                 && c != QLatin1Char('\t');
    }
    if (binary)
        return QStringLiteral("The version file is not a text file.");

    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        // The closing bracket must stand at index 2 or later: "[A]" counts as a section, "[]" does
        // not.
        if (t.startsWith(QLatin1Char('[')) && t.indexOf(QLatin1Char(']')) > 1)
            return {};
    }
    return QStringLiteral("The version file holds no version sections.");
}
