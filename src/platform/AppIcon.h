#pragma once

#include <QIcon>
#include <QList>

// The program's own icon (a check and a coin marked Q on a green tile),
// compiled in at the usual sizes. The same pictures are installed into the
// desktop's icon theme as "quorvale".
class AppIcon {
public:
    // The sizes the icon is drawn at, in pixels (square).
    static QList<int> sizes();
    // Every size of the icon.
    static QIcon icon();
    // Makes it the icon of every window of the application, and names the
    // desktop entry ("quorvale.desktop") the windows belong to.
    static void install();
};
