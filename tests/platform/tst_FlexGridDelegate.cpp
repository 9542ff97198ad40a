/*
 * Each test renders the same cell option twice into an image, once through the quick path and once
 * through the application style, and compares the two pixel for pixel. One helper builds a plain
 * cell, the tests alter its state, font or text, and another helper paints it and reports which
 * path did the work. That report matters as much as the pixels, because a cell the quick path
 * declines is painted by the style and would match trivially. Cells that should be declined are
 * therefore judged by the report alone.
 */
#include <QtTest>

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

#include "platform/FlexGridDelegate.h"

// A cell of plain text drawn by the grid's own quick path must look exactly
// as the style draws it: the same panel, the same text at the same place,
// shortened the same way.
class tst_FlexGridDelegate : public QObject {
    Q_OBJECT

    static QImage drawn(const QStyleOptionViewItem& opt, bool quick, bool* taken = nullptr,
                        FlexGridDelegate::TextWidths* known = nullptr)
    {
        // The image is 8 pixels larger each way and the cell is moved in by 4, so paint that
        // spills over an edge shows up in the comparison. A 120 x 18 cell gives a 128 x 26 image
        // with the cell at x 4 to 123 and y 4 to 21.
        QImage image(opt.rect.size() + QSize(8, 8), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels; without the fill, two images could differ where
        // nothing was painted.
        image.fill(Qt::white);
        QPainter p(&image);
        QStyleOptionViewItem o = opt;
        o.rect.translate(4, 4);
        const bool done = quick && FlexGridDelegate::paintPlainText(&p, o, known);
        if (!done)
            QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &o, &p, nullptr);
        if (taken)
            *taken = done;
        return image;
    }

    static QStyleOptionViewItem cell(const QString& text, Qt::Alignment align, QSize size)
    {
        QStyleOptionViewItem o;
        // The rectangle starts at the origin because the drawing helper sizes its image from it
        // and adds the margin to its own copy.
        o.rect = QRect(QPoint(0, 0), size);
        o.font = QApplication::font();
        // The metrics do not follow the font by themselves, so whoever changes the font must set
        // them again.
        o.fontMetrics = QFontMetrics(o.font);
        o.palette = QApplication::palette();
        o.state = QStyle::State_Enabled | QStyle::State_Active;
        o.features = QStyleOptionViewItem::HasDisplay;
        o.text = text;
        o.displayAlignment = align;
        o.textElideMode = Qt::ElideRight;
        return o;
    }

private slots:
    // Qt Test runs this slot first, then calls the test of the same name once per row. Alignment
    // travels as a plain int and is turned back into flags there.
    void looksAsTheStyleDrawsIt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("align");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("state");   // 0 plain, 1 selected, 2 coloured, 3 inactive, 4 disabled
        const QSize usual(120, 18), odd(97, 21), narrow(46, 17);
        const int left = Qt::AlignLeft | Qt::AlignVCenter, right = Qt::AlignRight | Qt::AlignVCenter;
        QTest::newRow("name, left") << "O'Brien, Patrick" << left << usual << 0;
        QTest::newRow("amount, right") << "1,234,567.89" << right << usual << 0;
        QTest::newRow("odd size, right") << "$12.30" << right << odd << 0;
        QTest::newRow("top") << "Top" << int(Qt::AlignLeft | Qt::AlignTop) << odd << 0;
        QTest::newRow("bottom, right") << "Bottom" << int(Qt::AlignRight | Qt::AlignBottom) << odd << 0;
        QTest::newRow("shortened, left") << "Settlement proceeds for the estate of Smith" << left << narrow << 0;
        QTest::newRow("shortened, right") << "1,234,567,890.12" << right << narrow << 0;
        QTest::newRow("empty") << "" << left << usual << 0;
        QTest::newRow("selected") << "Selected row" << left << usual << 1;
        QTest::newRow("coloured") << "Archived client" << right << usual << 2;
        QTest::newRow("inactive window") << "Inactive" << left << usual << 3;
        QTest::newRow("disabled") << "Disabled" << left << usual << 4;
        QTest::newRow("accents") << QString::fromUtf8("Müller & Søn, café") << left << usual << 0;
    }

    void looksAsTheStyleDrawsIt()
    {
        QFETCH(QString, text);
        QFETCH(int, align);
        QFETCH(QSize, size);
        QFETCH(int, state);
        QStyleOptionViewItem o = cell(text, Qt::Alignment(align), size);
        if (state == 1)
            o.state |= QStyle::State_Selected;
        if (state == 2) {
            // Without a colour group, setBrush changes the text colour in all groups, so it holds
            // whichever group is used to draw.
            o.palette.setBrush(QPalette::Text, QBrush(Qt::red));
            o.backgroundBrush = QBrush(QColor(255, 255, 192));
        }
        if (state == 3)
            o.state &= ~QStyle::State_Active;
        if (state == 4)
            o.state &= ~QStyle::State_Enabled;
        bool taken = false;
        const QImage quick = drawn(o, true, &taken);
        // This must come before the comparison, since a declined cell would give two style
        // drawings.
        QVERIFY(taken);
        const QImage style = drawn(o, false);
        // The evidence is saved here because a failing QCOMPARE leaves the function at once.
        // Another failing row overwrites the same two files.
        if (quick != style) {
            const QString dir = QDir::tempPath();
            quick.save(dir + "/delegate_quick.png");
            style.save(dir + "/delegate_style.png");
            int differ = 0;
            QRect where;
            for (int y = 0; y < quick.height(); ++y)
                for (int x = 0; x < quick.width(); ++x)
                    if (quick.pixel(x, y) != style.pixel(x, y)) {
                        // The rectangle grows to enclose each differing pixel, in image
                        // coordinates with the margin included: differences at (5, 6) and (9, 6)
                        // report (5, 6) 5 x 1.
                        ++differ;
                        where |= QRect(x, y, 1, 1);
                    }
            qWarning("%d pixels differ, within (%d, %d) %d x %d", differ, where.x(), where.y(), where.width(),
                     where.height());
        }
        QCOMPARE(quick, style);
    }

    // A width kept from one cell serves the same text in the same font only:
    // the same amount in a larger bold font is measured again, placed and
    // shortened as the style does it, and so is the first font's again.
    void keptWidthsFollowTheFont()
    {
        // One store lives through all eight rounds, so widths left by one font are present when
        // the next is drawn.
        FlexGridDelegate::TextWidths known;
        QFont bold = QApplication::font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.5);
        const auto right = Qt::AlignRight | Qt::AlignVCenter;
        for (const QFont& font : {QApplication::font(), QApplication::font(), bold, QApplication::font()})
            for (const QSize size : {QSize(140, 20), QSize(70, 20)}) {
                QStyleOptionViewItem o = cell(QStringLiteral("12,345.67"), right, size);
                o.font = font;
                o.fontMetrics = QFontMetrics(font);
                bool taken = false;
                // Only the quick drawing receives the store and the flag, so the style drawing can
                // disturb neither.
                QCOMPARE(drawn(o, true, &taken, &known), drawn(o, false));
                QVERIFY(taken);
            }
        QCOMPARE(known.font, QApplication::font());
        // One entry remains because both cell sizes share the text's width and nothing from the
        // bold font is kept beside it.
        QCOMPARE(known.widths.size(), 1);
    }

    // Cells the quick path leaves to the style: more than one line, a focus
    // frame, a tick box, right-to-left text, centred text.
    void unusualCellsAreLeftToTheStyle()
    {
        QStyleOptionViewItem lines = cell("two\nlines", Qt::AlignLeft, QSize(120, 40));
        QStyleOptionViewItem focus = cell("focus", Qt::AlignLeft, QSize(120, 18));
        focus.state |= QStyle::State_HasFocus;
        QStyleOptionViewItem tick = cell("tick", Qt::AlignLeft, QSize(120, 18));
        tick.features |= QStyleOptionViewItem::HasCheckIndicator;
        QStyleOptionViewItem hebrew = cell(QString::fromUtf8("שלום"), Qt::AlignLeft, QSize(120, 18));
        QStyleOptionViewItem centred = cell("01/15/2021", Qt::AlignCenter, QSize(97, 21));
        for (const QStyleOptionViewItem& o : {lines, focus, tick, hebrew, centred}) {
            // Starting from true means the check passes only if the helper really reported a
            // refusal.
            bool taken = true;
            drawn(o, true, &taken);
            QVERIFY2(!taken, qPrintable(o.text));
        }
    }
};

// This creates the application object before the tests run; the fonts, palette and style used
// above depend on it.
QTEST_MAIN(tst_FlexGridDelegate)
#include "tst_FlexGridDelegate.moc"
