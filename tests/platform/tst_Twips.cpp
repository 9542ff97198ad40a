/*
 * Checks that 1440 twips, one inch, and 96 pixels convert into each other.
 */
#include <QtTest>
#include "platform/Twips.h"

class tst_Twips : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conversions()
    {
        QCOMPARE(Twips::toPixels(1440), 96);
        QCOMPARE(Twips::fromPixels(96), 1440);
    }
};

QTEST_MAIN(tst_Twips)
#include "tst_Twips.moc"
