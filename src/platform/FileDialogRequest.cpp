#include "platform/FileDialogRequest.h"

#include <QRegularExpression>

QStringList FileDialogRequest::qtNameFilters(const QString& vbFilter)
{
    QStringList parts = vbFilter.split(QLatin1Char('|'));
    // A trailing "|" leaves one empty piece at the end.
    if (!parts.isEmpty() && parts.last().trimmed().isEmpty())
        parts.removeLast();

    static const QRegularExpression trailingParens(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));

    QStringList result;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const QString patternText = i + 1 < parts.size() ? parts.at(i + 1) : QString();

        QStringList patterns;
        for (QString p : patternText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p.isEmpty())
                continue;
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
            if (!patterns.contains(p))
                patterns << p;
        }
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");

        // The description usually repeats the patterns in parentheses
        // ("All files(*.csv)"); Qt reads patterns from the last parentheses,
        // so those are replaced by the real ones.
        description.remove(trailingParens);
        if (description.isEmpty())
            description = patterns.join(QLatin1Char(' '));
        result << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    if (result.isEmpty())
        result << QStringLiteral("All Files (*)");
    return result;
}
