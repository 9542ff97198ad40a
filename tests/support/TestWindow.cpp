/*
 * Shows a widget and waits for its activation, and writes a screenshot to disk when an environment
 * variable names a folder, so a run without it saves nothing.
 */
#include "support/TestWindow.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QProcessEnvironment>
#include <QWidget>
#include <QtTest>

bool TestWindow::showActive(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

void TestWindow::grab(QWidget& w, const QString& name)
{
    const QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("QUORVALE_GRAB_DIR"));
    if (!dir.isEmpty())
        w.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}
