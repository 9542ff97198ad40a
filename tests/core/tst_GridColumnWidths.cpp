// The width a date column is given from its format alone holds every date
// the format can write, whatever the list holds; a column of texts is as
// wide as its widest text, which need not be its longest.

#include <QtTest>

#include "core/GridColumnWidths.h"
#include "platform/DateText.h"
#include "platform/FlexGrid.h"

class tst_GridColumnWidths : public QObject {
    Q_OBJECT

private slots:
    void datesOfTheFormatFitTheirWidth_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("MM/dd/yyyy") << QStringLiteral("MM/dd/yyyy");
        QTest::newRow("m/d/yy") << QStringLiteral("m/d/yy");
        QTest::newRow("mmm dd, yyyy") << QStringLiteral("mmm dd, yyyy");
        QTest::newRow("weekday and month names") << QStringLiteral("dddd, mmmm d, yyyy");
        QTest::newRow("short weekday, day of year") << QStringLiteral("ddd y/yyyy");
        QTest::newRow("week of the year") << QStringLiteral("\"W\"ww-yyyy");
        QTest::newRow("long date") << QStringLiteral("dddddd");
    }

    void datesOfTheFormatFitTheirWidth()
    {
        QFETCH(QString, format);
        for (const char* family : {"DejaVu Sans", "Liberation Serif"}) {
            FlexGrid grid;
            grid.setFont(QFont(QString::fromLatin1(family), 11));
            const int width = GridColumnWidths::forDates(grid, format, 12);
            QString widest;
            int needed = 0;
            for (QDate d(1995, 1, 1); d.year() < 2036; d = d.addDays(1)) {
                const QString text = DateText::format(d, format);
                const int w = GridColumnWidths::forText(grid, text, 12);
                if (w > needed) {
                    needed = w;
                    widest = text;
                }
            }
            QVERIFY2(width >= needed,
                     qPrintable(QStringLiteral("%1: \"%2\" needs %3, given %4")
                                    .arg(QLatin1String(family), widest)
                                    .arg(needed)
                                    .arg(width)));
            // And no wider than the widest date needs.
            QCOMPARE(width, needed);
        }
    }

    void aColumnHoldsItsWidestTextNotOnlyItsLongest_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("capitals beside digits") << QStringList{"100001", "WWWW", "12"};
        QTest::newRow("capitals beside more digits") << QStringList{"1000001", "WWWW", "", "1"};
        QTest::newRow("Chinese beside Latin") << QStringList{"abcdefghij", "王小明王小明", "ab"};
        QTest::newRow("emoji and letters beyond U+FFFF") << QStringList{"illlllllll", "😀😀😀", "𝐀𝐁"};
        QTest::newRow("right to left") << QStringList{"iiiiiiiiiiii", "שלום עולם"};
    }

    void aColumnHoldsItsWidestTextNotOnlyItsLongest()
    {
        QFETCH(QStringList, texts);
        FlexGrid grid;
        grid.setCols(2);
        grid.setRows(int(texts.size()) + 1);
        int needed = 0;
        QString widest;
        for (int i = 0; i < texts.size(); ++i) {
            grid.setTextMatrix(i + 1, 1, texts.at(i));
            const int w = GridColumnWidths::forText(grid, texts.at(i));
            if (w > needed) {
                needed = w;
                widest = texts.at(i);
            }
        }
        QCOMPARE(GridColumnWidths::forColumn(grid, 1), needed);
    }

    void capitalsAreWiderThanDigitsInTheGridsFont()
    {
        // What the rows above rely on: in the grid's own font a shorter text
        // of capitals is the wider one.
        FlexGrid grid;
        QVERIFY(GridColumnWidths::forText(grid, QStringLiteral("WWWW"))
                > GridColumnWidths::forText(grid, QStringLiteral("100001")));
    }
};

QTEST_MAIN(tst_GridColumnWidths)
#include "tst_GridColumnWidths.moc"
