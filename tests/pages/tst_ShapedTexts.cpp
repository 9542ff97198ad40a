#include <QtTest>

#include "pages/FontTextMeasurer.h"
#include "pages/ShapedTexts.h"

#include <QFontMetricsF>

class tst_ShapedTexts : public QObject {
    Q_OBJECT

private slots:
    void numbersSetFromPairsAreShapedAsWhole_data();
    void numbersSetFromPairsAreShapedAsWhole();
    void widthIsWhatFontMetricsMeasure();
    void textsWithLettersAreShapedWhole();
    void everyGlyphStandsForCharacters_data();
    void everyGlyphStandsForCharacters();
};

namespace {

bool sameLine(const ShapedTexts::Line& a, const ShapedTexts::Line& b, QString* why)
{
    if (a.width != b.width) {
        *why = QStringLiteral("width %1 against %2").arg(a.width).arg(b.width);
        return false;
    }
    if (a.missing != b.missing || a.runs.size() != b.runs.size()) {
        *why = QStringLiteral("%1 runs against %2").arg(a.runs.size()).arg(b.runs.size());
        return false;
    }
    for (qsizetype i = 0; i < a.runs.size(); ++i) {
        const QGlyphRun& x = a.runs.at(i);
        const QGlyphRun& y = b.runs.at(i);
        if (!(x.rawFont() == y.rawFont()) || x.flags() != y.flags()) {
            *why = QStringLiteral("another font");
            return false;
        }
        if (x.glyphIndexes() != y.glyphIndexes()) {
            *why = QStringLiteral("other glyphs");
            return false;
        }
        if (x.positions() != y.positions()) {
            *why = QStringLiteral("glyphs elsewhere");
            return false;
        }
        if (x.boundingRect() != y.boundingRect()) {
            *why = QStringLiteral("another box");
            return false;
        }
    }
    return true;
}

PageFont fontOf(const QString& family, double points, bool bold, bool italic)
{
    return PageFont{family, points, bold, italic};
}

} // namespace

void tst_ShapedTexts::numbersSetFromPairsAreShapedAsWhole_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    for (const char* family : {"Arial", "Verdana", "Times New Roman", "Courier New"}) {
        for (const double points : {7.5, 8.25, 10.0, 12.0}) {
            for (int style = 0; style < 4; ++style) {
                QTest::addRow("%s %g %d", family, points, style)
                    << QString::fromLatin1(family) << points << bool(style & 1) << bool(style & 2);
            }
        }
    }
}

// Amounts, dates and numbers are set from the advances of their pairs of
// characters: glyph for glyph and place for place what shaping the whole
// text gives, box and width too.
void tst_ShapedTexts::numbersSetFromPairsAreShapedAsWhole()
{
    QFETCH(QString, family);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    ShapedTexts::Font& shaped = ShapedTexts::font(fontOf(family, points, bold, italic));
    QString characters;
    for (char16_t u = 0x20; u <= 0x7e; ++u) {
        if (!QChar(u).isLetter())
            characters += QChar(u);
    }
    QStringList texts{"$1,234,567.89", "(1,234.56)", "12/31/2024", "-0.07", "1001", "  42  ", "$ 7.50 "};
    quint32 seed = 2024;
    for (int t = 0; t < 600; ++t) {
        QString text;
        for (int i = 0; i < 1 + t % 17; ++i) {
            seed = seed * 1103515245u + 12345u;
            const quint32 pick = seed >> 16;
            text += t % 2 ? QChar(u'0' + int(pick % 10)) : characters.at(int(pick % quint32(characters.size())));
        }
        texts.append(text);
    }
    int fromPairs = 0;
    for (const QString& text : texts) {
        if (ShapedTexts::setFromPairs(shaped.data, text))
            ++fromPairs;
        QString why;
        QVERIFY2(sameLine(ShapedTexts::line(shaped, text), ShapedTexts::shapeWhole(shaped.data, text), &why),
                 qPrintable(QStringLiteral("\"%1\": %2").arg(text, why)));
        QCOMPARE(ShapedTexts::width(shaped, text), ShapedTexts::shapeWhole(shaped.data, text).width);
    }
    // The faces the layouts use only kern these characters.
    QCOMPARE(fromPairs, texts.size());
}

// A text's width is the advance that QFontMetricsF measures, tabs, line
// breaks and characters of other scripts too.
void tst_ShapedTexts::widthIsWhatFontMetricsMeasure()
{
    const FontTextMeasurer measurer;
    for (const PageFont& font : {fontOf("Arial", 8.25, false, false), fontOf("Verdana", 8.25, true, false)}) {
        const QFontMetricsF metrics(font.toQFont());
        for (const QString& text :
             {QStringLiteral("Payee number 114"), QStringLiteral("Office  "), QStringLiteral("a\tb"),
              QStringLiteral("first\nsecond"), QStringLiteral("AVAWAY To"), QStringLiteral("fi fl"),
              QStringLiteral("Z\u00fcrich Stra\u00dfe"), QStringLiteral("\u738b\u5c0f\u660e Wang"),
              QStringLiteral("$1,234.56"), QString()}) {
            QCOMPARE(measurer.width(font, text), metrics.horizontalAdvance(text));
        }
        QCOMPARE(measurer.lineHeight(font), metrics.lineSpacing());
    }
}

void tst_ShapedTexts::textsWithLettersAreShapedWhole()
{
    ShapedTexts::Font& font = ShapedTexts::font(fontOf("Arial", 8.25, false, false));
    QVERIFY(!ShapedTexts::setFromPairs(font.data, "Office"));
    QVERIFY(!ShapedTexts::setFromPairs(font.data, "12 Main St"));
    QVERIFY(!ShapedTexts::setFromPairs(font.data, "\u00a312.00"));
    QVERIFY(!ShapedTexts::setFromPairs(font.data, QString()));
    QVERIFY(ShapedTexts::setFromPairs(font.data, "12.00"));
    QString why;
    QVERIFY2(sameLine(ShapedTexts::line(font, "office"), ShapedTexts::shapeWhole(font.data, "office"), &why),
             qPrintable(why));
}

void tst_ShapedTexts::everyGlyphStandsForCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("accent typed apart") << QStringLiteral("Jose\u0301 Pe\u0301rez");
    QTest::newRow("Devanagari") << QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947 Ltd");
    // A virama and a zero-width joiner between two letters, and a sign
    // after its letter: where no face has Sinhala, Qt's stand-in draws
    // boxes of one glyph, some of them at one place.
    QTest::newRow("Sinhala") << QStringLiteral("\u0dc1\u0dca\u200d\u0dbb\u0dd3 \u0dc3\u0dd2\u0d82\u0dc4\u0dbd");
    QTest::newRow("Arabic") << QStringLiteral("\u0645\u062d\u0645\u062f \u0639\u0644\u064a");
}

// A line beyond plain text says which characters each of its glyphs and
// boxes stands for: its clusters follow one another over the whole text,
// and every glyph and box belongs to one of them, so that every character
// can be given to whoever reads the glyphs.
void tst_ShapedTexts::everyGlyphStandsForCharacters()
{
    QFETCH(QString, text);
    ShapedTexts::Font& font = ShapedTexts::font(fontOf("Arial", 14, false, false));
    const ShapedTexts::Line line = ShapedTexts::shapeWhole(font.data, text);
    QVERIFY(!line.clusters.isEmpty());
    qsizetype next = 0;
    for (const ShapedTexts::Cluster& cluster : line.clusters) {
        QCOMPARE(cluster.from, next);
        QVERIFY(cluster.length > 0);
        next = cluster.from + cluster.length;
    }
    QCOMPARE(next, text.size());
    QCOMPARE(line.glyphClusters.size(), line.runs.size());
    for (qsizetype r = 0; r < line.runs.size(); ++r) {
        QCOMPARE(line.glyphClusters.at(r).size(), line.runs.at(r).glyphIndexes().size());
        for (const int c : line.glyphClusters.at(r))
            QVERIFY(c >= 0 && c < line.clusters.size());
    }
    QCOMPARE(line.missingClusters.size(), line.missing.size());
    for (const int c : line.missingClusters)
        QVERIFY(c >= 0 && c < line.clusters.size());
}

QTEST_MAIN(tst_ShapedTexts)
#include "tst_ShapedTexts.moc"
