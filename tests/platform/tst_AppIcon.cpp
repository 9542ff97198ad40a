/*
 * Checks that the application icon is drawn at each size AppIcon lists and that, after install(),
 * a new window shows it without being given one.
 */
#include <QtTest>

#include "platform/AppIcon.h"

#include <QApplication>
#include <QWidget>

class tst_AppIcon : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawnAtEverySize();
    void everyWindowWearsIt();
};

void tst_AppIcon::drawnAtEverySize()
{
    const QIcon icon = AppIcon::icon();
    QVERIFY(!icon.isNull());
    // Compared as a list, so a missing size, an extra one or another order fails.
    QList<QSize> expected;
    for (int size : AppIcon::sizes())
        expected << QSize(size, size);
    QCOMPARE(icon.availableSizes(), expected);
    for (const QSize& size : expected) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), size);
        // A picture, not a blank: the corners are clear, the middle is not.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size.width() / 2, size.height() / 2)), 255);
    }
}

void tst_AppIcon::everyWindowWearsIt()
{
    AppIcon::install();
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("quorvale"));
    QWidget window;
    // Images are compared because two QIcon objects can't be checked for equal pictures directly.
    const QImage shown = window.windowIcon().pixmap(QSize(32, 32)).toImage();
    QCOMPARE(shown, AppIcon::icon().pixmap(QSize(32, 32)).toImage());
}

QTEST_MAIN(tst_AppIcon)
#include "tst_AppIcon.moc"
