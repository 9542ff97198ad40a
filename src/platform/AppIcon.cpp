/*
 * Builds one icon from a PNG resource for each of the listed sizes and sets it, with the desktop
 * file name, application-wide.
 */
#include "platform/AppIcon.h"

#include <QGuiApplication>

QList<int> AppIcon::sizes()
{
    return {16, 22, 24, 32, 48, 64, 128, 256};
}

QIcon AppIcon::icon()
{
    QIcon icon;
    for (int size : sizes())
        icon.addFile(QStringLiteral(":/icons/quorvale-%1.png").arg(size), QSize(size, size));
    return icon;
}

void AppIcon::install()
{
    QGuiApplication::setWindowIcon(icon());
    QGuiApplication::setDesktopFileName(QStringLiteral("quorvale"));
}
