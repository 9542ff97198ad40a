#pragma once

#include <QIcon>
#include <QStyle>

// The style's standard pictures for toolbar buttons, made once per run and
// shared by every window that shows them: a window built again (the
// workspace after a change of preferences, a dialog opened for each entry)
// does not decode the same pictures again.
//
//     action->setIcon(StandardIcon::get(QStyle::SP_DialogSaveButton));
class StandardIcon {
public:
    static QIcon get(QStyle::StandardPixmap which);
    // The icon theme's picture `themeName` where a theme has it, else the
    // style's standard picture `fallback`: a button never shows text alone.
    static QIcon themed(const QString& themeName, QStyle::StandardPixmap fallback);
    // The icon theme's picture `themeName`, or no picture where the theme
    // has none.
    static QIcon theme(const QString& themeName);
};
