#include <QtTest>

#include "pages/Page.h"
#include "printing/PageOutput.h"
#include "printing/PagePainter.h"
#include "printing/PdfPageWriter.h"
#include "printing/Printers.h"
#include "pages/ReportDocument.h"
#include "printing/report/ReportPrinting.h"
#include "support/FileSizeLimit.h"
#include "support/PdfText.h"
#include "support/SyntheticReport.h"
#include "support/TestFaces.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

// Pages written straight into a PDF file (PageOutput::printPages to a file)
// against the same pages painted through Qt's PDF engine: the same words at
// the same places in the same fonts, the same picture, fonts embedded once,
// and no file at all when the writing stops or fails.
class tst_PdfPageWriter : public QObject {
    Q_OBJECT

private slots:
    void anyTextIsWrittenAsShown_data();
    void anyTextIsWrittenAsShown();
    void colourGlyphsReadBackOnTheirLine();
    void namesReadBackAsTyped_data();
    void namesReadBackAsTyped();
    void reportOfChineseNamesStaysSmall();
    void textsReadBackAsQtWritesThem_data();
    void textsReadBackAsQtWritesThem();
    void pagesLookAsQtDrawsThem();
    void stylesAFaceLacksAreMadeAsQtMakesThem();
    void linesAreAsWideAsThePageSays_data();
    void linesAreAsWideAsThePageSays();
    void fontsAreEmbeddedOnceAFile();
    void manyPagesInOrder();
    void reportSavedEqualsItsPrintedPages();
    void savingOverALinkWritesItsTargetAndKeepsItsMode();
    void cancelledWriteLeavesNoFile();
    void failedWriteLeavesNoFileAndSaysSo_data();
    void failedWriteLeavesNoFileAndSaysSo();

private:
    QTemporaryDir m_dir;
};

namespace {

// The faces the tests draw in, and no others.
const bool g_faces = TestFaces::useOwn();

PageFont fontOf(const QString& family, double points, bool bold = false, bool italic = false)
{
    return PageFont{family, points, bold, italic};
}

PageText textIn(const QRect& rect, const QString& text, const PageFont& font,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop, bool wrap = false)
{
    PageText item;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    item.wrap = wrap;
    return item;
}

// A page with what report and check pages have: texts in each of the
// layouts' fonts, aligned, wrapped, on several lines and clipped to their
// boxes, names and amounts beyond ASCII, kerned pairs and ligatures, rules,
// borders and grey fills.
Page samplePage(int number = 1)
{
    Page page;
    PageBox title;
    title.rect = QRect(3600, 1584, 4146, 348);
    title.fill = QColor(0xd3, 0xd3, 0xd3);
    page.addBox(title);
    page.addText(textIn(QRect(3600, 1620, 4146, 270), QStringLiteral("Client Ledger Report"),
                        fontOf(QStringLiteral("Arial"), 12, true), Qt::AlignHCenter | Qt::AlignTop));
    page.addText(textIn(QRect(9220, 2160, 1440, 240), QStringLiteral("Page %1").arg(number),
                        fontOf(QStringLiteral("Arial"), 8.25), Qt::AlignRight | Qt::AlignTop));
    page.addText(864, 2160, QStringLiteral("Zo\u00eb M\u00fcller"), fontOf(QStringLiteral("Arial"), 10));
    page.addText(864, 2520, QStringLiteral("O'Brien & Sons"), fontOf(QStringLiteral("Times New Roman"), 11));
    page.addText(864, 2880, QStringLiteral("\u20ac 1,234.56"), fontOf(QStringLiteral("Courier New"), 10));
    page.addText(864, 3240, QStringLiteral("Office AVAWAY Tower"), fontOf(QStringLiteral("Verdana"), 9));
    page.addText(864, 3600, QStringLiteral("Italic Payee"), fontOf(QStringLiteral("Arial"), 9, false, true));
    page.addText(864, 3960, QStringLiteral("Bold Italic Memo"),
                 fontOf(QStringLiteral("Times New Roman"), 9, true, true));
    page.addText(textIn(QRect(864, 4320, 2880, 1200),
                        QStringLiteral("A memo long enough to be wrapped over several lines of its box"),
                        fontOf(QStringLiteral("Arial"), 9), Qt::AlignLeft | Qt::AlignTop, true));
    page.addText(textIn(QRect(6480, 4320, 2880, 0), QStringLiteral("First line\nSecond line"),
                        fontOf(QStringLiteral("Arial"), 9)));
    // Wider than its box: clipped at the box's right edge.
    page.addText(
        textIn(QRect(864, 5760, 1000, 240), QStringLiteral("Clipped beyond"), fontOf(QStringLiteral("Arial"), 10)));
    PageText red = textIn(QRect(6480, 5760, 2000, 240), QStringLiteral("Overdrawn"),
                          fontOf(QStringLiteral("Arial"), 10), Qt::AlignRight | Qt::AlignVCenter);
    red.color = Qt::red;
    page.addText(red);
    for (int row = 0; row < 8; ++row) {
        const int y = 6480 + row * 288;
        page.addText(864, y, QStringLiteral("%1/%2/2024").arg(row + 1).arg(row + 10),
                     fontOf(QStringLiteral("Arial"), 8.25));
        page.addText(textIn(QRect(8892, y, 1770, 240), QStringLiteral("$%1.%2").arg(100 * row + 7).arg(row * 11),
                            fontOf(QStringLiteral("Arial"), 8.25), Qt::AlignRight | Qt::AlignTop));
        page.addLine({QPoint(864, y + 270), QPoint(10662, y + 270), 15});
    }
    PageBox border;
    border.rect = QRect(720, 9000, 10800, 1440);
    border.penWidth = 30;
    page.addBox(border);
    page.addLine({QPoint(5400, 9000), QPoint(5400, 10440), 45});
    return page;
}

// A file written whole is a sound PDF file, or the write failed.
PageOutput::Result checked(PageOutput::Result result, const QString& path)
{
    if (result.ok) {
        result.error = PdfText::damage(path);
        result.ok = result.error.isEmpty();
    }
    return result;
}

// The same pages through Qt's PDF engine, as a printer gets them.
PageOutput::Result writeThroughQt(const QList<Page>& pages, const QString& path)
{
    PageOutput::Target target;
    target.pdfPath = path;
    return checked(PageOutput::print(
                       [&pages](QPainter& painter, int index) {
                           PagePainter::paint(painter, pages.at(index));
                           return index + 1 < pages.size();
                       },
                       target),
                   path);
}

PageOutput::Result writeDirectly(const QList<Page>& pages, const QString& path,
                                 const std::function<bool(int)>& progress = {})
{
    PageOutput::Target target;
    target.pdfPath = path;
    target.documentName = QStringLiteral("Sample");
    target.progress = progress;
    return checked(PageOutput::printPages(
                       [&pages](int index, Page& page) {
                           page = pages.at(index);
                           return index + 1 < pages.size();
                       },
                       target),
                   path);
}

QImage rendered(const QString& pdf, int dotsPerInch, bool colour = false)
{
    const QString stem = pdf + QStringLiteral("-image");
    QStringList arguments{QStringLiteral("-png"),
                          QStringLiteral("-r"),
                          QString::number(dotsPerInch),
                          QStringLiteral("-singlefile"),
                          pdf,
                          stem};
    if (!colour)
        arguments.prepend(QStringLiteral("-gray"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    const QImage image(stem + QStringLiteral(".png"));
    return colour ? image.convertToFormat(QImage::Format_RGB32) : image.convertToFormat(QImage::Format_Grayscale8);
}

// The pixels of an image that are clearly coloured, neither grey nor black.
qint64 colouredPixels(const QImage& image)
{
    qint64 coloured = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            coloured += colour.hsvSaturation() > 100 && colour.value() > 60 ? 1 : 0;
        }
    }
    return coloured;
}

// The pages written both ways, directly and through Qt's PDF engine, into
// `stem`-ours.pdf and `stem`-qt.pdf in `folder`, each rendered at 100 dots
// to the inch (null images where a write failed).
struct BothWays {
    QString ours;
    QString qts;
    QImage mine;
    QImage theirs;
};

BothWays writtenBothWays(const QList<Page>& pages, const QTemporaryDir& folder, const QString& stem)
{
    BothWays both;
    both.ours = folder.filePath(stem + QStringLiteral("-ours.pdf"));
    both.qts = folder.filePath(stem + QStringLiteral("-qt.pdf"));
    if (writeDirectly(pages, both.ours).ok)
        both.mine = rendered(both.ours, 100);
    if (writeThroughQt(pages, both.qts).ok)
        both.theirs = rendered(both.qts, 100);
    return both;
}

// The dark pixels of an image.
qint64 inkOf(const QImage& image)
{
    qint64 inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            inked += line[x] < 128 ? 1 : 0;
    }
    return inked;
}

// The pixels two images of one size differ in, but for the edges of letters
// and lines smoothed a little otherwise.
qint64 pixelsApart(const QImage& a, const QImage& b)
{
    qint64 apart = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* one = a.constScanLine(y);
        const uchar* other = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            apart += qAbs(int(one[x]) - int(other[x])) > 96 ? 1 : 0;
    }
    return apart;
}

// The inked pixels of `a` with no inked pixel of `b` at or next to them:
// what one image draws and the other does not, whatever smoothing and a
// pixel's shift make of the edges.
qint64 inkMissing(const QImage& a, const QImage& b)
{
    qint64 missing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* line = a.constScanLine(y);
        for (int x = 0; x < a.width(); ++x) {
            if (line[x] >= 128)
                continue;
            bool near = false;
            for (int v = qMax(0, y - 1); v <= qMin(b.height() - 1, y + 1) && !near; ++v)
                for (int u = qMax(0, x - 1); u <= qMin(b.width() - 1, x + 1) && !near; ++u)
                    near = b.constScanLine(v)[u] < 160;
            missing += near ? 0 : 1;
        }
    }
    return missing;
}

QStringList entriesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

void tst_PdfPageWriter::anyTextIsWrittenAsShown_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<int>("face"); // the TestFaces face the text needs, or -1
    QTest::addColumn<bool>("colour");
    // No face has Devanagari: a box for each letter, on the screen, on
    // paper and in the file, whose text reads back as typed.
    QTest::newRow("script without a face")
        << QStringLiteral("Arial") << QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947 Ltd")
        << QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947 Ltd") << -1 << false;
    // A face of CFF outlines (Noto Sans CJK): embedded as it is.
    QTest::newRow("CFF face") << TestFaces::family(TestFaces::Cjk) << QStringLiteral("\u738b\u5c0f\u660e Wang")
                              << QStringLiteral("\u738b\u5c0f\u660e Wang") << int(TestFaces::Cjk) << false;
    // Letters the face asked for lacks, set in a second face.
    QTest::newRow("fallback run") << QStringLiteral("Arial") << QStringLiteral("Zhang \u5f20\u4f1f Law")
                                  << QStringLiteral("Zhang \u5f20\u4f1f Law") << int(TestFaces::Cjk) << false;
    // Mathematical Fraktur, beyond U+FFFF: each letter two UTF-16 units.
    const QString fraktur = QString::fromUtf8("\xf0\x9d\x94\x98\xf0\x9d\x94\xab\xf0\x9d\x94\xa6\xf0\x9d\x94"
                                              "\xa0\xf0\x9d\x94\xac\xf0\x9d\x94\xa1\xf0\x9d\x94\xa2 Fraktur");
    QTest::newRow("beyond U+FFFF") << QStringLiteral("Arial") << fraktur << fraktur << int(TestFaces::Fraktur) << false;
    // A colour emoji (a briefcase) no other face has.
    const QString emoji = QString::fromUtf8("Law \xf0\x9f\x92\xbc Office");
    QTest::newRow("colour emoji") << QStringLiteral("Arial") << emoji << emoji << int(TestFaces::Emoji) << true;
    // Sequences the face draws in pictures that stand for no single
    // character: a woman of a skin tone (one picture) joined to scales by a
    // zero-width joiner, and a flag.
    const QString judge = QString::fromUtf8("Judge \xf0\x9f\x91\xa9\xf0\x9f\x8f\xbd\xe2\x80\x8d\xe2\x9a\x96"
                                            "\xef\xb8\x8f Smith");
    QTest::newRow("emoji sequence") << QStringLiteral("Arial") << judge << judge << int(TestFaces::Emoji) << true;
    const QString flag = QString::fromUtf8("Berlin \xf0\x9f\x87\xa9\xf0\x9f\x87\xaa Office");
    QTest::newRow("flag") << QStringLiteral("Arial") << flag << flag << int(TestFaces::Emoji) << true;
}

// A text in any script and face is written as the screen shows it: the
// same picture, its words read back, and the file sound.
void tst_PdfPageWriter::anyTextIsWrittenAsShown()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(QString, readBack);
    QFETCH(int, face);
    QFETCH(bool, colour);
    if (face >= 0 && !TestFaces::has(TestFaces::Face(face)))
        QSKIP(qPrintable(TestFaces::missing(TestFaces::Face(face))));
    Page page;
    page.addText(1440, 1440, text, fontOf(family, 16));
    page.addText(textIn(QRect(1440, 2160, 4320, 400), text, fontOf(family, 10), Qt::AlignRight | Qt::AlignTop));
    const QString stem = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const BothWays both = writtenBothWays({page}, m_dir, stem);
    QVERIFY2(!both.mine.isNull(), qPrintable(both.ours));
    QVERIFY2(!both.theirs.isNull(), qPrintable(both.qts));

    QCOMPARE(PdfText::read(both.ours).pageText(0), readBack + QLatin1Char(' ') + readBack);
    // Fonts cut down to the glyphs used, a CJK face of thousands too.
    QVERIFY2(QFileInfo(both.ours).size() < 200 * 1024, qPrintable(QString::number(QFileInfo(both.ours).size())));

    // Pictures to look at: the screen's and the file's.
    const QString grabs = qEnvironmentVariable("QUORVALE_GRAB_DIR");
    if (!grabs.isEmpty()) {
        PagePainter::render(page, 100).save(QDir(grabs).filePath(stem + QStringLiteral("-screen.png")));
        QFile::copy(both.ours, QDir(grabs).filePath(stem + QStringLiteral(".pdf")));
    }

    // The file looks as the screen does, and so does the printed page.
    const QImage shown = PagePainter::render(page, 100).convertToFormat(QImage::Format_Grayscale8);
    QCOMPARE(both.mine.size(), shown.size());
    QVERIFY(inkOf(shown) > 300);
    for (const QImage* image : {&both.mine, &both.theirs}) {
        const qint64 apart = inkMissing(*image, shown) + inkMissing(shown, *image);
        QVERIFY2(apart * 20 < inkOf(shown),
                 qPrintable(QStringLiteral("%1: %2 of %3 inked pixels apart from the screen's")
                                .arg(image == &both.mine ? both.ours : both.qts)
                                .arg(apart)
                                .arg(inkOf(shown))));
    }
    if (colour) {
        const qint64 onScreen = colouredPixels(PagePainter::render(page, 100));
        QVERIFY(onScreen > 20);
        const qint64 inFile = colouredPixels(rendered(both.ours, 100, true));
        QVERIFY2(inFile * 2 > onScreen,
                 qPrintable(QStringLiteral("%1 coloured, %2 on the screen").arg(inFile).arg(onScreen)));
    }
}

// A colour emoji in a row of a table reads back at its row's size, between
// the words beside it, and the rows read back in their order, whatever
// order the faces of a line are written in.
void tst_PdfPageWriter::colourGlyphsReadBackOnTheirLine()
{
    if (!TestFaces::has(TestFaces::Emoji))
        QSKIP(qPrintable(TestFaces::missing(TestFaces::Emoji)));
    const QStringList names{QStringLiteral("Before Row"), QString::fromUtf8("Law \xf0\x9f\x92\xbc Office"),
                            QStringLiteral("After Row")};
    Page page;
    QStringList expected;
    for (qsizetype row = 0; row < names.size(); ++row) {
        const int y = 1440 + int(row) * 288;
        page.addText(864, y, names.at(row), fontOf(QStringLiteral("Arial"), 8.25));
        page.addText(textIn(QRect(8892, y, 1770, 240), QStringLiteral("$05.00"), fontOf(QStringLiteral("Arial"), 8.25),
                            Qt::AlignRight | Qt::AlignTop));
        expected << names.at(row) << QStringLiteral("$05.00");
    }
    const QString path = m_dir.filePath(QStringLiteral("emoji-rows.pdf"));
    const PageOutput::Result written = writeDirectly({page}, path);
    QVERIFY2(written.ok, qPrintable(written.error));
    QVERIFY2(PdfText::damage(path).isEmpty(), qPrintable(PdfText::damage(path)));

    const PdfText pdf = PdfText::read(path);
    QCOMPARE(pdf.pageText(0), expected.join(QLatin1Char(' ')));
    const auto* office = pdf.find(QStringLiteral("Office"));
    const auto* briefcase = pdf.find(QString::fromUtf8("\xf0\x9f\x92\xbc"));
    QVERIFY(office && briefcase);
    QVERIFY2(briefcase->box.height() < 1.5 * office->box.height()
                 && qAbs(briefcase->box.center().y() - office->box.center().y()) < 0.25 * office->box.height(),
             qPrintable(QStringLiteral("the emoji at %1-%2, its line at %3-%4")
                            .arg(briefcase->box.top())
                            .arg(briefcase->box.bottom())
                            .arg(office->box.top())
                            .arg(office->box.bottom())));
}

void tst_PdfPageWriter::namesReadBackAsTyped_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("face"); // the TestFaces face the text needs, or -1
    // Accents typed as marks of their own, as pasted text often has them;
    // the face asked for has no such mark, which a second face draws.
    QTest::newRow("accents typed apart") << QStringLiteral("Arial") << QStringLiteral("Jose\u0301 Pe\u0301rez") << -1;
    QTest::newRow("accents typed apart, one face")
        << QStringLiteral("DejaVu Sans") << QStringLiteral("Jose\u0301 Pe\u0301rez") << -1;
    QTest::newRow("accents typed whole") << QStringLiteral("Arial") << QStringLiteral("Jos\u00e9 P\u00e9rez") << -1;
    QTest::newRow("two marks on one letter")
        << QStringLiteral("DejaVu Sans") << QStringLiteral("Nguye\u0302\u0303n Va\u0306n") << -1;
    // Arabic joins its letters in forms of their own: read back as the
    // letters typed, in the order typed.
    QTest::newRow("Arabic") << QStringLiteral("DejaVu Sans")
                            << QStringLiteral("\u0645\u062d\u0645\u062f \u0639\u0644\u064a") << -1;
    // Letters in joined forms with their vowel marks: a letter reads
    // before its marks.
    QTest::newRow("Arabic with vowel marks")
        << QStringLiteral("DejaVu Sans") << QStringLiteral("\u0645\u064f\u062d\u064e\u0645\u0651\u064e\u062f") << -1;
    QTest::newRow("Arabic with lam-alef")
        << QStringLiteral("DejaVu Sans") << QStringLiteral("\u0639\u0628\u062f \u0627\u0644\u0644\u0647") << -1;
    QTest::newRow("Hebrew") << QStringLiteral("DejaVu Sans") << QStringLiteral("\u05d3\u05d5\u05d3 \u05db\u05d4\u05df")
                            << -1;
    QTest::newRow("Chinese") << TestFaces::family(TestFaces::Cjk) << QStringLiteral("\u738b\u5c0f\u660e")
                             << int(TestFaces::Cjk);
    QTest::newRow("Chinese beside Latin")
        << QStringLiteral("Arial") << QStringLiteral("Zhang \u5f20\u4f1f") << int(TestFaces::Cjk);
    // No face has Devanagari: boxes on the page, and the letters typed in
    // the file's text.
    QTest::newRow("script without a face")
        << QStringLiteral("Arial") << QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947 Ltd") << -1;
    QTest::newRow("ligature") << QStringLiteral("Arial") << QStringLiteral("Office Affairs") << -1;
    // No face has Sinhala either: its letters join across a virama and a
    // zero-width joiner, and its boxes stand at one place.
    QTest::newRow("Sinhala") << QStringLiteral("Arial")
                             << QStringLiteral("\u0dc1\u0dca\u200d\u0dbb\u0dd3 \u0dc3\u0dd2\u0d82\u0dc4\u0dbd") << -1;
    // Mathematical Fraktur, beyond U+FFFF, and an emoji of one character.
    QTest::newRow("beyond U+FFFF") << QStringLiteral("Arial")
                                   << QString::fromUtf8("\xf0\x9d\x94\x98\xf0\x9d\x94\xab\xf0\x9d\x94\xa6 Fraktur")
                                   << int(TestFaces::Fraktur);
    QTest::newRow("emoji") << QStringLiteral("Arial") << QString::fromUtf8("Law \xf0\x9f\x92\xbc Office")
                           << int(TestFaces::Emoji);
    // Pictures that stand for a sequence of characters, no single one: a
    // family joined by zero-width joiners, a flag. mupdf 1.21 reads a map's
    // text of several characters beyond U+FFFF as unpaired surrogates, and
    // ignores one longer than eight UTF-16 units.
    QTest::newRow("emoji family")
        << QStringLiteral("Arial")
        << QString::fromUtf8("Family \xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7 Law")
        << int(TestFaces::Emoji);
    QTest::newRow("flag") << QStringLiteral("Arial")
                          << QString::fromUtf8("Berlin \xf0\x9f\x87\xa9\xf0\x9f\x87\xaa Office")
                          << int(TestFaces::Emoji);
}

// A name reads back from the file exactly as it was typed, whatever its
// script and however its accents were typed, so a search for it finds it:
// by a reader of the marked text (poppler's) and, up to canonical
// equivalence, by one that reads each glyph's text from its font's map
// (mupdf's).
void tst_PdfPageWriter::namesReadBackAsTyped()
{
    QFETCH(QString, family);
    QFETCH(QString, typed);
    QFETCH(int, face);
    if (face >= 0 && !TestFaces::has(TestFaces::Face(face)))
        QSKIP(qPrintable(TestFaces::missing(TestFaces::Face(face))));
    Page page;
    page.addText(1440, 1440, typed, fontOf(family, 14));
    const QString stem = QStringLiteral("typed-")
        + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    const QString path = m_dir.filePath(stem + QStringLiteral(".pdf"));
    const PageOutput::Result written = writeDirectly({page}, path);
    QVERIFY2(written.ok, qPrintable(written.error));
    const QString grabs = qEnvironmentVariable("QUORVALE_GRAB_DIR");
    if (!grabs.isEmpty())
        QFile::copy(path, QDir(grabs).filePath(stem + QStringLiteral(".pdf")));
    const auto said = [](const QString& reader, const QString& read, const QString& typed) {
        return QStringLiteral("%1 read back \"%2\" (%3), typed \"%4\" (%5)")
            .arg(reader, read, QString::fromLatin1(read.toUtf8().toHex(' ')), typed,
                 QString::fromLatin1(typed.toUtf8().toHex(' ')));
    };
    const QString read = PdfText::plainText(path);
    QVERIFY2(read == typed, qPrintable(said(QStringLiteral("pdftotext"), read, typed)));
    QString error;
    const QString mapped = PdfText::glyphMapText(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(mapped.normalized(QString::NormalizationForm_C) == typed.normalized(QString::NormalizationForm_C),
             qPrintable(said(QStringLiteral("mutool"), mapped, typed)));
    // The page still looks as the screen shows it.
    const QImage shown = PagePainter::render(page, 100).convertToFormat(QImage::Format_Grayscale8);
    const QImage mine = rendered(path, 100);
    QCOMPARE(mine.size(), shown.size());
    const qint64 apart = inkMissing(mine, shown) + inkMissing(shown, mine);
    QVERIFY2(apart * 20 < inkOf(shown), qPrintable(QStringLiteral("%1 of %2").arg(apart).arg(inkOf(shown))));
}

// Each CJK face is cut down to the glyphs a file draws: a page of Chinese
// names costs a few kilobytes of font, not the face's every glyph slot.
void tst_PdfPageWriter::reportOfChineseNamesStaysSmall()
{
    if (!TestFaces::has(TestFaces::Cjk))
        QSKIP(qPrintable(TestFaces::missing(TestFaces::Cjk)));
    const ReportLayout layout = SyntheticReport::layout();
    ReportDocument document;
    document.layout = &layout;
    document.data = SyntheticReport::rows(30, QStringLiteral("\u738b\u5c0f\u660e \u5f20\u4f1f \u674e\u534e "));
    document.title = QStringLiteral("Synthetic");
    const QString saved = m_dir.filePath(QStringLiteral("chinese-names.pdf"));
    const ReportOutcome outcome = ReportPrinting::writePdf(document, saved);
    QVERIFY2(!outcome.failed(), qPrintable(outcome.error));
    QCOMPARE(outcome.pages, 1);
    QVERIFY2(PdfText::damage(saved).isEmpty(), qPrintable(PdfText::damage(saved)));
    QVERIFY2(QFileInfo(saved).size() < 100 * 1024, qPrintable(QString::number(QFileInfo(saved).size())));
    const QString grabs = qEnvironmentVariable("QUORVALE_GRAB_DIR");
    if (!grabs.isEmpty())
        QFile::copy(saved, QDir(grabs).filePath(QStringLiteral("chinese-names.pdf")));

    // Every glyph drawn is the one shown: the names read back, and the
    // page looks as the report window draws it.
    const PdfText pdf = PdfText::read(saved);
    QVERIFY2(pdf.find(QStringLiteral("\u738b\u5c0f\u660e")), qPrintable(pdf.pageText(0)));
    QVERIFY2(pdf.find(QStringLiteral("\u674e\u534e"), 0), qPrintable(pdf.pageText(0)));
    QCOMPARE(pdf.findAll(QStringLiteral("\u5f20\u4f1f")).size(), 30);
    const QString qts = m_dir.filePath(QStringLiteral("chinese-names-qt.pdf"));
    {
        Printers::ScopedFake printers({QStringLiteral("Front Desk")});
        PageOutput::ScopedRedirect redirect(qts);
        QCOMPARE(ReportPrinting::printTo(document, QStringLiteral("Front Desk")).pages, 1);
    }
    const QImage mine = rendered(saved, 100);
    const QImage theirs = rendered(qts, 100);
    QVERIFY(!mine.isNull() && mine.size() == theirs.size());
    const qint64 apart = inkMissing(mine, theirs) + inkMissing(theirs, mine);
    QVERIFY2(apart * 20 < inkOf(theirs), qPrintable(QStringLiteral("%1 of %2").arg(apart).arg(inkOf(theirs))));
}

void tst_PdfPageWriter::textsReadBackAsQtWritesThem_data()
{
    QTest::addColumn<QString>("word");
    QTest::newRow("title") << QStringLiteral("Ledger");
    QTest::newRow("right-aligned") << QStringLiteral("Page");
    QTest::newRow("diaeresis") << QStringLiteral("Zo\u00eb");
    QTest::newRow("umlaut") << QStringLiteral("M\u00fcller");
    QTest::newRow("apostrophe") << QStringLiteral("O'Brien");
    QTest::newRow("euro") << QStringLiteral("\u20ac");
    QTest::newRow("ligature") << QStringLiteral("Office");
    QTest::newRow("kerned") << QStringLiteral("AVAWAY");
    QTest::newRow("italic") << QStringLiteral("Payee");
    QTest::newRow("bold italic") << QStringLiteral("Memo");
    QTest::newRow("wrapped") << QStringLiteral("several");
    QTest::newRow("second line") << QStringLiteral("Second");
    QTest::newRow("centred vertically") << QStringLiteral("Overdrawn");
    QTest::newRow("amount") << QStringLiteral("$707.77");
}

void tst_PdfPageWriter::textsReadBackAsQtWritesThem()
{
    QFETCH(QString, word);
    const QList<Page> pages{samplePage()};
    const QString ours = m_dir.filePath(QStringLiteral("texts-ours.pdf"));
    const QString qts = m_dir.filePath(QStringLiteral("texts-qt.pdf"));
    const PageOutput::Result written = writeDirectly(pages, ours);
    QVERIFY2(written.ok, qPrintable(written.error));
    QCOMPARE(written.pages, 1);
    QVERIFY(writeThroughQt(pages, qts).ok);

    const PdfText mine = PdfText::read(ours);
    const PdfText theirs = PdfText::read(qts);
    QVERIFY2(mine.pageCount() == 1, qPrintable(mine.error()));
    QCOMPARE(mine.pageSize(), theirs.pageSize());
    // Every word reads back, in the same order, as Qt's file has it.
    // (Qt's file gives a ligature as its one character, "\ufb03"; ours as
    // the letters it joins.)
    QStringList mineWords, theirWords;
    for (const auto& w : mine.words())
        mineWords << w.text;
    const PdfText::Word* expected = nullptr;
    for (const auto& w : theirs.words()) {
        theirWords << w.text.normalized(QString::NormalizationForm_KC);
        if (!expected && theirWords.last() == word)
            expected = &w;
    }
    QCOMPARE(mineWords, theirWords);

    const PdfText::Word* found = mine.find(word);
    QVERIFY2(expected, qPrintable(theirWords.join(QLatin1Char(' '))));
    QVERIFY2(found, qPrintable(mineWords.join(QLatin1Char(' '))));
    // Where Qt puts a word, to a fiftieth of an inch.
    QVERIFY2(qAbs(found->box.left() - expected->box.left()) <= 0.3
                 && qAbs(found->box.right() - expected->box.right()) <= 0.3
                 && qAbs(found->box.bottom() - expected->box.bottom()) <= 1.5
                 && qAbs(found->box.top() - expected->box.top()) <= 1.5,
             qPrintable(QStringLiteral("%1: (%2, %3)-(%4, %5), Qt: (%6, %7)-(%8, %9)")
                            .arg(word)
                            .arg(found->box.left())
                            .arg(found->box.top())
                            .arg(found->box.right())
                            .arg(found->box.bottom())
                            .arg(expected->box.left())
                            .arg(expected->box.top())
                            .arg(expected->box.right())
                            .arg(expected->box.bottom())));
}

void tst_PdfPageWriter::pagesLookAsQtDrawsThem()
{
    const BothWays both = writtenBothWays({samplePage()}, m_dir, QStringLiteral("look"));
    const QImage& mine = both.mine;
    const QImage& theirs = both.theirs;
    QVERIFY(!mine.isNull() && !theirs.isNull());
    QCOMPARE(mine.size(), theirs.size());
    QCOMPARE(mine.size(), QSize(850, 1100));

    QVERIFY(inkOf(theirs) > 5000);
    QVERIFY2(
        pixelsApart(mine, theirs) * 50 < inkOf(theirs),
        qPrintable(QStringLiteral("%1 of %2 inked pixels differ").arg(pixelsApart(mine, theirs)).arg(inkOf(theirs))));

    // The grey fill, a rule and a border are where the page puts them:
    // 100 dots to the inch are 14.4 twips to the dot.
    const auto at = [&mine](int xTwips, int yTwips) {
        return int(qGray(mine.pixel(xTwips * 100 / 1440, yTwips * 100 / 1440)));
    };
    QVERIFY(qAbs(at(4000, 1900) - 0xd3) <= 8); // inside the title's fill, below its text
    QVERIFY(at(3000, 6750) < 128);             // the first rule under the rows
    QVERIFY(at(3000, 9000) < 128);             // the border's top
    QCOMPARE(at(3000, 8000), 255);             // nothing between
    // The clipped text stops at its box: nothing beyond its right edge.
    for (int x = 1900; x < 2600; x += 14)
        for (int y = 5760; y < 6000; y += 14)
            QCOMPARE(at(x, y), 255);
}

void tst_PdfPageWriter::stylesAFaceLacksAreMadeAsQtMakesThem()
{
    // A family without an italic face (of those the layouts' faces come
    // with): Qt slants its regular glyphs, and thickens them where it has
    // no bold face either.
    QString family;
    for (const char* candidate : {"DejaVu Math TeX Gyre", "DejaVu Serif", "DejaVu Sans Mono", "DejaVu Sans"}) {
        const QStringList styles = QFontDatabase::styles(QString::fromLatin1(candidate));
        const bool slanted = std::any_of(styles.begin(), styles.end(), [](const QString& style) {
            return style.contains(QLatin1String("Italic")) || style.contains(QLatin1String("Oblique"));
        });
        if (!styles.isEmpty() && !slanted) {
            family = QString::fromLatin1(candidate);
            break;
        }
    }
    if (family.isEmpty())
        QSKIP("Every family installed has an italic face.");
    Page page;
    page.addText(1440, 1440, QStringLiteral("Upright Sample"), fontOf(family, 16));
    page.addText(1440, 2160, QStringLiteral("Slanted Sample"), fontOf(family, 16, false, true));
    page.addText(1440, 2880, QStringLiteral("Heavy Sample"), fontOf(family, 16, true));
    page.addText(1440, 3600, QStringLiteral("Heavy Slanted Sample"), fontOf(family, 16, true, true));
    const BothWays both = writtenBothWays({page}, m_dir, QStringLiteral("made"));
    const QImage& mine = both.mine;
    const QImage& theirs = both.theirs;
    QVERIFY(!mine.isNull() && !theirs.isNull());
    QCOMPARE(mine.size(), theirs.size());
    // Line by line (a line is 400 twips from its top), against Qt's: as
    // much ink (thickened as thick), and no more pixels apart than the
    // upright line is (Qt's file draws outlines of its own making, which
    // differ a little from the face's).
    const auto band = [](const QImage& image, int top) {
        return image.copy(0, top * 100 / 1440, image.width(), 400 * 100 / 1440);
    };
    const auto ink = [](const QImage& image) {
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                sum += 255 - qGray(image.pixel(x, y));
        return sum;
    };
    const qint64 upright = pixelsApart(band(mine, 1440), band(theirs, 1440));
    for (const int top : {1440, 2160, 2880, 3600}) {
        const QImage a = band(mine, top);
        const QImage b = band(theirs, top);
        QVERIFY2(
            qAbs(ink(a) - ink(b)) * 100 < ink(b) * 7,
            qPrintable(QStringLiteral("%1, line at %2: ink %3, Qt's %4").arg(family).arg(top).arg(ink(a)).arg(ink(b))));
        QVERIFY2(pixelsApart(a, b) <= 2 * upright + 50,
                 qPrintable(QStringLiteral("%1, line at %2: %3 pixels apart, upright %4")
                                .arg(family)
                                .arg(top)
                                .arg(pixelsApart(a, b))
                                .arg(upright)));
    }
    // Each text reads once, a thickened one too, whether read by its marked
    // text or by its fonts' maps.
    const QString lines = QStringLiteral("Upright Sample Slanted Sample Heavy Sample Heavy Slanted Sample");
    QCOMPARE(PdfText::read(both.ours).pageText(0), lines);
    QString error;
    const QString mapped = PdfText::glyphMapText(both.ours, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(mapped.simplified(), lines);
}

void tst_PdfPageWriter::linesAreAsWideAsThePageSays_data()
{
    QTest::addColumn<int>("width"); // twips
    QTest::addColumn<bool>("box");
    QTest::newRow("rule of a point") << 20 << false;
    QTest::newRow("border of a point") << 20 << true;
    QTest::newRow("rule of three points") << 60 << false;
    QTest::newRow("thinnest rule") << 1 << false;
}

// The first line of a page as much as any other: as wide as the page says,
// at 288 dots to the inch a point is four dots.
void tst_PdfPageWriter::linesAreAsWideAsThePageSays()
{
    QFETCH(int, width);
    QFETCH(bool, box);
    Page page;
    if (box) {
        PageBox border;
        border.rect = QRect(1440, 1440, 2880, 1440);
        border.penWidth = width;
        page.addBox(border);
    } else {
        page.addLine({QPoint(1440, 1440), QPoint(4320, 1440), width});
    }
    const QString path = m_dir.filePath(QStringLiteral("line-%1-%2.pdf").arg(width).arg(box));
    QVERIFY(writeDirectly({page}, path).ok);
    const QImage image = rendered(path, 288);
    QVERIFY(!image.isNull());
    // Down the middle to the box's middle: the rule, or the border's top.
    int dark = 0;
    for (int y = 0; y < 2160 / 5; ++y)
        dark += qGray(image.pixel(2880 / 5, y)) < 128 ? 1 : 0;
    QCOMPARE(dark, qMax(1, width / 5));
}

void tst_PdfPageWriter::fontsAreEmbeddedOnceAFile()
{
    QList<Page> pages;
    for (int i = 1; i <= 5; ++i)
        pages << samplePage(i);
    const QString path = m_dir.filePath(QStringLiteral("fonts.pdf"));
    QVERIFY(writeDirectly(pages, path).ok);
    QProcess process;
    process.start(QStringLiteral("pdffonts"), {path});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QStringList lines =
        QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList faces;
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        // name, type (2 words), encoding, emb, sub, uni, object, generation
        QVERIFY2(columns.size() >= 8, qPrintable(line));
        QCOMPARE(columns.at(1), QStringLiteral("CID"));
        QCOMPARE(columns.at(2), QStringLiteral("TrueType"));
        QCOMPARE(columns.at(4), QStringLiteral("yes")); // embedded
        QCOMPARE(columns.at(5), QStringLiteral("yes")); // a subset
        QCOMPARE(columns.at(6), QStringLiteral("yes")); // with its text
        faces << columns.at(0).section(QLatin1Char('+'), 1);
    }
    // Liberation Sans (regular, bold, italic), Liberation Serif (regular,
    // bold italic), Liberation Mono, DejaVu Sans: each once for five pages.
    QCOMPARE(faces.size(), 7);
    QCOMPARE(QSet<QString>(faces.begin(), faces.end()).size(), 7);
}

void tst_PdfPageWriter::manyPagesInOrder()
{
    QList<Page> pages;
    for (int i = 1; i <= 40; ++i)
        pages << samplePage(i);
    const QString path = m_dir.filePath(QStringLiteral("many.pdf"));
    QList<int> told;
    const PageOutput::Result result = writeDirectly(pages, path, [&told](int done) {
        told << done;
        return true;
    });
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.pages, 40);
    QCOMPARE(result.writtenTo, path);
    QCOMPARE(told.size(), 40);
    QCOMPARE(told.last(), 40);
    const PdfText pdf = PdfText::read(path);
    QCOMPARE(pdf.pageCount(), 40);
    QCOMPARE(pdf.pageSize(), QSizeF(612, 792));
    for (const int page : {0, 17, 39}) {
        const auto numbers = pdf.findAll(QString::number(page + 1), page);
        QVERIFY2(!numbers.isEmpty(), qPrintable(pdf.pageText(page)));
        QVERIFY(pdf.pageText(page).startsWith(QStringLiteral("Client Ledger Report ")));
        QVERIFY(pdf.pageText(page).contains(QStringLiteral(" Zo\u00eb M\u00fcller ")));
        QVERIFY(pdf.pageText(page).contains(QStringLiteral(" Page %1 ").arg(page + 1)));
    }
}

void tst_PdfPageWriter::reportSavedEqualsItsPrintedPages()
{
    const ReportLayout layout = SyntheticReport::layout();
    ReportDocument document;
    document.layout = &layout;
    document.data = SyntheticReport::rows(100, QStringLiteral("O'Brien, Zo\u00eb "));
    document.title = QStringLiteral("Synthetic");
    const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
    const ReportOutcome outcome = ReportPrinting::writePdf(document, saved);
    QVERIFY2(!outcome.failed(), qPrintable(outcome.error));
    QCOMPARE(outcome.pages, 3);
    QVERIFY2(PdfText::damage(saved).isEmpty(), qPrintable(PdfText::damage(saved)));

    // Printed, the pages are painted through Qt's PDF engine.
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    {
        Printers::ScopedFake printers({QStringLiteral("Front Desk")});
        PageOutput::ScopedRedirect redirect(printed);
        QCOMPARE(ReportPrinting::printTo(document, QStringLiteral("Front Desk")).pages, 3);
    }
    QVERIFY2(PdfText::damage(printed).isEmpty(), qPrintable(PdfText::damage(printed)));
    const PdfText mine = PdfText::read(saved);
    const PdfText theirs = PdfText::read(printed);
    QCOMPARE(mine.pageCount(), 3);
    QCOMPARE(theirs.pageCount(), 3);
    QCOMPARE(mine.words().size(), theirs.words().size());
    for (qsizetype i = 0; i < mine.words().size(); ++i) {
        const PdfText::Word& a = mine.words().at(i);
        const PdfText::Word& b = theirs.words().at(i);
        QCOMPARE(a.page, b.page);
        QCOMPARE(a.text, b.text);
        QVERIFY2(qAbs(a.box.left() - b.box.left()) <= 0.3 && qAbs(a.box.right() - b.box.right()) <= 0.3
                     && qAbs(a.box.center().y() - b.box.center().y()) <= 1.0,
                 qPrintable(a.text));
    }
    QVERIFY(mine.find(QStringLiteral("O'Brien,"), 2));
    QVERIFY(mine.find(QStringLiteral("Zo\u00eb"), 2));
}

void tst_PdfPageWriter::savingOverALinkWritesItsTargetAndKeepsItsMode()
{
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("kept")));
    const QString target = folder.filePath(QStringLiteral("kept/real.pdf"));
    const QString link = folder.filePath(QStringLiteral("link.pdf"));
    {
        QFile before(target);
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write("earlier");
    }
    const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(target, mode));
    QVERIFY(QFile::link(QStringLiteral("kept/real.pdf"), link));

    const PageOutput::Result result = writeDirectly({samplePage()}, link);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.writtenTo, link);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    QCOMPARE(PdfText::read(target).pageCount(), 1);
    QCOMPARE(QFile::permissions(target) & 0x7077, mode);
    QCOMPARE(entriesIn(folder.path()), QStringList{QStringLiteral("link.pdf")});
    QCOMPARE(entriesIn(folder.filePath(QStringLiteral("kept"))), QStringList{QStringLiteral("real.pdf")});

    // A file of its own keeps its mode too.
    const QString plain = folder.filePath(QStringLiteral("plain.pdf"));
    {
        QFile before(plain);
        QVERIFY(before.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::setPermissions(plain, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(writeDirectly({samplePage()}, plain).ok);
    QCOMPARE(QFile::permissions(plain) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

void tst_PdfPageWriter::cancelledWriteLeavesNoFile()
{
    QTemporaryDir folder;
    QList<Page> pages;
    for (int i = 1; i <= 10; ++i)
        pages << samplePage(i);
    const QString path = folder.filePath(QStringLiteral("stopped.pdf"));
    const PageOutput::Result stopped = writeDirectly(pages, path, [](int done) { return done < 4; });
    QVERIFY(!stopped.ok);
    QVERIFY(stopped.cancelled);
    QCOMPARE(stopped.pages, 0);
    QVERIFY(stopped.error.isEmpty());
    QCOMPARE(entriesIn(folder.path()), QStringList());

    // A file already there stays as it was.
    {
        QFile before(path);
        QVERIFY(before.open(QIODevice::WriteOnly));
        before.write("earlier");
    }
    QVERIFY(writeDirectly(pages, path, [](int done) { return done < 7; }).cancelled);
    QCOMPARE(entriesIn(folder.path()), QStringList{QStringLiteral("stopped.pdf")});
    QFile after(path);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("earlier"));
}

void tst_PdfPageWriter::failedWriteLeavesNoFileAndSaysSo_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("no such folder") << false;
    QTest::newRow("disk full half-way") << true;
}

void tst_PdfPageWriter::failedWriteLeavesNoFileAndSaysSo()
{
    QFETCH(bool, diskFull);
    QTemporaryDir folder;
    QList<Page> pages;
    for (int i = 1; i <= 100; ++i)
        pages << samplePage(i);
    const QString path =
        diskFull ? folder.filePath(QStringLiteral("full.pdf")) : folder.filePath(QStringLiteral("missing/folder.pdf"));
    // The disk fills half-way through the file.
    qint64 whole = 0;
    if (diskFull) {
        const QString all = m_dir.filePath(QStringLiteral("whole.pdf"));
        QVERIFY(writeDirectly(pages, all).ok);
        whole = QFileInfo(all).size();
        QVERIFY(whole > 0);
    }
    PageOutput::Result result;
    {
        FileSizeLimit full(diskFull ? rlim_t(whole / 2) : RLIM_INFINITY);
        QVERIFY(!diskFull || full.isActive());
        result = writeDirectly(pages, path);
    }
    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(entriesIn(folder.path()), QStringList());
}

QTEST_MAIN(tst_PdfPageWriter)
#include "tst_PdfPageWriter.moc"
