#include "platform/StandardIcon.h"

#include <QApplication>
#include <QHash>

QIcon StandardIcon::get(QStyle::StandardPixmap which)
{
    static QHash<int, QIcon> made;
    auto it = made.constFind(which);
    if (it != made.constEnd())
        return *it;
    const QIcon icon = QApplication::style()->standardIcon(which);
    made.insert(which, icon);
    return icon;
}

QIcon StandardIcon::themed(const QString& themeName, QStyle::StandardPixmap fallback)
{
    // As QIcon::fromTheme with a fallback judges it: a theme without the
    // picture still gives an icon, with no sizes.
    const QIcon icon = theme(themeName);
    return icon.isNull() || icon.availableSizes().isEmpty() ? get(fallback) : icon;
}

QIcon StandardIcon::theme(const QString& themeName)
{
    // Looking a name up in the theme reads its folders: once per name.
    static QHash<QString, QIcon> found;
    auto it = found.constFind(themeName);
    if (it != found.constEnd())
        return *it;
    const QIcon icon = QIcon::fromTheme(themeName);
    found.insert(themeName, icon);
    return icon;
}
