#include <QtTest>

#include "pages/Page.h"
#include "platform/ReplacementFile.h"
#include "platform/Twips.h"
#include "printing/PageOutput.h"
#include "printing/PrintDialog.h"
#include "printing/PrintDialogBackend.h"
#include "printing/Printers.h"
#include "printing/QtPrintDialogBackend.h"
#include "support/ScriptedPrompts.h"
#include "support/SmallDisk.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <optional>

#include "support/PdfText.h"

#include <cerrno>

// Lets a PrintDialogResult be carried in a QVariant, as the rows of
// printDialogIsAnsweredByTheBackend_data need.
Q_DECLARE_METATYPE(PrintDialogResult)

namespace {

// What a PDF file says of itself: its header, the page count of its page
// tree, and the media box of every page (in points).
struct PdfFacts {
    bool isPdf = false;
    // -1 means that no page tree was found, which differs from a tree that counts 0 pages.
    int count = -1;
    int pageObjects = 0;
    QStringList mediaBoxes;
};

// Searches the raw bytes with patterns instead of parsing the PDF. This works while the page
// dictionaries are written as plain text; inside compressed object streams they would not be
// found. A file that cannot be opened gives the defaults, so isPdf is false.
PdfFacts readPdf(const QString& path)
{
    PdfFacts facts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return facts;
    const QByteArray data = file.readAll();
    facts.isPdf = data.startsWith("%PDF-") && data.trimmed().endsWith("%%EOF");
    // Latin-1 turns each byte into one character, so binary streams in the file cannot upset the
    // decoding.
    const QString text = QString::fromLatin1(data);
    // [^>] cannot cross the end of the dictionary, so the count comes from the same object as the
    // /Pages type. The pattern needs /Type to stand before /Count.
    static const QRegularExpression count(QStringLiteral("/Type\\s*/Pages\\b[^>]*?/Count\\s+(\\d+)"));
    const auto countMatch = count.match(text);
    if (countMatch.hasMatch())
        facts.count = countMatch.captured(1).toInt();
    // The word boundary after Page keeps /Pages out, so the page tree itself is not counted as a
    // page.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page\\b(?!s)"));
    facts.pageObjects = int(text.count(page));
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[([^\\]]*)\\]"));
    // simplified() leaves single spaces between the four numbers, which pdfHasLetterPages relies
    // on when it splits them.
    for (auto it = box.globalMatch(text); it.hasNext();)
        facts.mediaBoxes << it.next().captured(1).simplified();
    return facts;
}

PageOutput::PaintPage pages(int count)
{
    // The count is captured by value because the function is called after pages() has returned.
    // Pages are numbered from 0: for a count of 3, pages 0 and 1 return true and page 2 returns
    // false, which ends the output. At least one page is painted, even for a count of 0.
    return [count](QPainter& p, int page) {
        p.drawText(QPointF(720, 1440), QStringLiteral("Page %1").arg(page + 1));
        p.drawRect(QRectF(0, 0, PageOutput::PageWidthTwips - 1, PageOutput::PageHeightTwips - 1));
        return page + 1 < count;
    };
}

// Answers the print dialog with a fixed result and keeps what it was asked.
struct FixedPrintDialog : PrintDialogBackend {
    PrintDialogResult answer;
    // Holds copies, so a test can look at the requests after the call that made them is over.
    QList<PrintDialogRequest> asked;
    PrintDialogResult askPrint(const PrintDialogRequest& request) override
    {
        asked << request;
        return answer;
    }
};

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    // The marker keeps a missing file apart from an empty one, so a comparison with the old bytes
    // fails if a save removed the file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList filesIn(const QString& folder)
{
    // Hidden files are listed too, so a partly written file left under a dotted name is noticed.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Report pages saved as PDF: `count` letter pages, each with a line of text.
PageOutput::Result savePdf(const QString& path, int count = 3)
{
    PageOutput::Target target;
    target.pdfPath = path;
    QList<Page> pages;
    for (int i = 0; i < count; ++i)
        pages << Page(PageOutput::PageWidthTwips, PageOutput::PageHeightTwips);
    return PageOutput::printPages(pages, target);
}

} // namespace

class tst_PageOutput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void pdfHasLetterPages_data();
    void pdfHasLetterPages();
    void painterIsInTwipsFromTheTopLeft();
    void everyPageStartsAfresh();
    void pageFontIsInTwips_data();
    void pageFontIsInTwips();
    void redirectSendsPrinterOutputToPdf();
    void refusedPrinting_data();
    void refusedPrinting();
    void unwritablePdfFails();
    void pdfIsNeverWrittenInPlace_data();
    void pdfIsNeverWrittenInPlace();
    void fullDiskKeepsTheOldPdfAndSaysWhy_data();
    void fullDiskKeepsTheOldPdfAndSaysWhy();
    void aPageThatCannotBeStartedSaysWhy();
    void longFileNameSaves_data();
    void longFileNameSaves();
    void printDialogIsAnsweredByTheBackend_data();
    void printDialogIsAnsweredByTheBackend();
    void printDialogBackendIsReplaceable();
    void productionPrintDialogIsPreset();
    void pageRangeProblem_data();
    void pageRangeProblem();
    void backwardPageRangeIsRefused();

private:
    // Shared by the tests of this class and removed with it. Files stay from one test to the next,
    // so each test uses names of its own; refusedPrinting even expects its file not to exist.
    QTemporaryDir m_dir;
};

void tst_PageOutput::cleanup()
{
    // QtTest calls this after every data row too, and after a failed check has left the test
    // early. The backends that tests set are local variables, so the pointer to them must be
    // dropped before another test opens the dialog.
    PageOutput::clearRedirect();
    Printers::clearFake();
    PrintDialog::setBackend(nullptr);
}

void tst_PageOutput::pdfHasLetterPages_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::newRow("one page") << 1;
    QTest::newRow("two pages") << 2;
    QTest::newRow("five pages") << 5;
}

void tst_PageOutput::pdfHasLetterPages()
{
    QFETCH(int, pageCount);
    const QString path = m_dir.filePath(QStringLiteral("pages-%1.pdf").arg(pageCount));
    PageOutput::Target target;
    target.pdfPath = path;
    const PageOutput::Result result = PageOutput::print(pages(pageCount), target);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.pages, pageCount);
    QCOMPARE(result.writtenTo, path);

    const PdfFacts pdf = readPdf(path);
    QVERIFY(pdf.isPdf);
    QCOMPARE(pdf.count, pageCount);
    // The page tree's own count and the number of page objects are found separately, so a tree
    // that disagrees with its pages shows up.
    QCOMPARE(pdf.pageObjects, pageCount);
    QCOMPARE(pdf.mediaBoxes.size(), pageCount);
    for (const QString& box : pdf.mediaBoxes) {
        QList<double> corners;
        for (const QString& number : box.split(QLatin1Char(' ')))
            corners << number.toDouble();
        QCOMPARE(corners, (QList<double>{0, 0, 612, 792}));   // 8.5 x 11 in at 72 points
    }
}

void tst_PageOutput::painterIsInTwipsFromTheTopLeft()
{
    PageOutput::Target target;
    target.pdfPath = m_dir.filePath(QStringLiteral("twips.pdf"));
    QPointF inch, corner;
    QSize device;
    const auto result = PageOutput::print([&](QPainter& p, int) {
        // The transform turns twips into device units, and dividing by the device's dots per inch
        // turns those into inches, so the expected values hold at any resolution. At 1200 dots per
        // inch, 1440 twips become 1200 units, which is 1 inch, and the page width of 12240 twips
        // becomes 10200 units, which is 8.5 inches.
        inch = p.transform().map(QPointF(Twips::PerInch, Twips::PerInch));
        corner = p.transform().map(QPointF(PageOutput::PageWidthTwips, PageOutput::PageHeightTwips));
        device = QSize(p.device()->width(), p.device()->height());
        const double dpiX = p.device()->logicalDpiX();
        const double dpiY = p.device()->logicalDpiY();
        inch = QPointF(inch.x() / dpiX, inch.y() / dpiY);            // in inches on the device
        corner = QPointF(corner.x() / dpiX, corner.y() / dpiY);
        device = QSize(qRound(device.width() * 100.0 / dpiX), qRound(device.height() * 100.0 / dpiY));
        return false;
    }, target);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(inch, QPointF(1, 1));
    QCOMPARE(corner, QPointF(8.5, 11));
    QCOMPARE(device, QSize(850, 1100));   // the whole letter page, in hundredths of an inch
}

void tst_PageOutput::everyPageStartsAfresh()
{
    PageOutput::Target target;
    target.pdfPath = m_dir.filePath(QStringLiteral("afresh.pdf"));
    QList<QTransform> transforms;
    QList<QColor> pens;
    QList<int> fontSizes;
    const auto result = PageOutput::print([&](QPainter& p, int page) {
        // The state is noted before it is changed below. Nothing is put back afterwards, so the
        // next page sees the shift, the red pen and the large font unless the output resets them
        // between pages.
        transforms << p.transform();
        pens << p.pen().color();
        fontSizes << p.font().pixelSize();
        p.translate(500, 500);
        p.setPen(Qt::red);
        p.setFont(PageOutput::pageFont(QStringLiteral("Verdana"), 30));
        return page < 2;
    }, target);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.pages, 3);
    QCOMPARE(transforms.size(), 3);
    for (int i = 1; i < 3; ++i) {
        QCOMPARE(transforms.at(i), transforms.at(0));
        QCOMPARE(pens.at(i), QColor(Qt::black));
        // A point is 20 twips, so 10 points give 200. The 30 point font left by the page before
        // would give 600.
        QCOMPARE(fontSizes.at(i), 200);   // 10 points
    }
}

void tst_PageOutput::pageFontIsInTwips_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<int>("twips");
    QTest::newRow("8") << 8.0 << 160;
    QTest::newRow("8.25") << 8.25 << 165;
    QTest::newRow("12") << 12.0 << 240;
    // 0.01 points are 0.2 twips, which would round to 0. A font needs a pixel size above 0, so 1
    // is the smallest given.
    QTest::newRow("tiny") << 0.01 << 1;
}

void tst_PageOutput::pageFontIsInTwips()
{
    QFETCH(double, points);
    QFETCH(int, twips);
    const QFont font = PageOutput::pageFont(QStringLiteral("Verdana"), points);
    // The painter works in twips, so one pixel of font size is one twip on the page.
    QCOMPARE(font.pixelSize(), twips);
    // Set in the face of Verdana's metrics, Verdana itself kept behind it.
    QCOMPARE(font.families(), (QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("Verdana")}));
}

void tst_PageOutput::redirectSendsPrinterOutputToPdf()
{
    // The default printer is the second in the list, so taking the first by mistake would show in
    // the records.
    const Printers::ScopedFake printers({QStringLiteral("Front Desk"), QStringLiteral("Checks")},
                                        QStringLiteral("Checks"));
    const QString path = m_dir.filePath(QStringLiteral("printed.pdf"));
    PageOutput::redirectToPdf(path);   // the calls themselves are tested here; cleanup() clears them too
    QVERIFY(PageOutput::isRedirected());

    const auto first = PageOutput::print(pages(1));   // the default printer
    QVERIFY2(first.ok, qPrintable(first.error));
    PageOutput::Target second;
    second.printerName = QStringLiteral("Front Desk");
    second.copies = 2;
    second.documentName = QStringLiteral("Ledger");
    const auto secondResult = PageOutput::print(pages(3), second);
    QVERIFY2(secondResult.ok, qPrintable(secondResult.error));
    PageOutput::Target own;
    // A path in the target wins over the redirect, yet this output is recorded with the others.
    own.pdfPath = m_dir.filePath(QStringLiteral("chosen.pdf"));
    QVERIFY(PageOutput::print(pages(1), own).ok);

    const QList<PageOutput::Record> records = PageOutput::records();
    QCOMPARE(records.size(), 3);
    // The first call named no printer; the record holds the default one that was found for it.
    QCOMPARE(records.at(0).target.printerName, QStringLiteral("Checks"));
    QCOMPARE(records.at(0).pdfPath, path);
    QCOMPARE(records.at(0).pages, 1);
    QCOMPARE(records.at(1).target.printerName, QStringLiteral("Front Desk"));
    QCOMPARE(records.at(1).target.copies, 2);
    QCOMPARE(records.at(1).target.documentName, QStringLiteral("Ledger"));
    // A second output under the same redirect gets a number in its name, so it does not overwrite
    // the first.
    QCOMPARE(records.at(1).pdfPath, m_dir.filePath(QStringLiteral("printed-2.pdf")));
    QCOMPARE(records.at(1).pages, 3);
    QCOMPARE(records.at(2).pdfPath, own.pdfPath);
    QCOMPARE(readPdf(path).count, 1);
    QCOMPARE(readPdf(records.at(1).pdfPath).count, 3);   // copies are the printer's business
    QCOMPARE(readPdf(own.pdfPath).count, 1);

    PageOutput::clearRedirect();
    QVERIFY(!PageOutput::isRedirected());
    // Ending the redirect also empties the records, so they must be read before it.
    QVERIFY(PageOutput::records().isEmpty());
}

void tst_PageOutput::refusedPrinting_data()
{
    QTest::addColumn<QStringList>("printers");
    QTest::addColumn<bool>("redirected");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("down"); // not empty: the print system cannot be reached, for this reason

    QTest::newRow("no printer installed")
        << QStringList{} << true << QString() << "No printer is installed." << QString();
    QTest::newRow("printer not installed") << QStringList{"Front Desk"} << true << "Gone"
                                           << "The printer \"Gone\" is not installed." << QString();
    QTest::newRow("fake printers without a redirect")
        << QStringList{"Front Desk"} << false << QString() << "Printing is not possible here." << QString();
    // A print system that does not answer lists no printer: that is said,
    // not that the printer is missing.
    QTest::newRow("print system down, the default printer")
        << QStringList{} << true << QString() << "The print system cannot be reached (Connection refused)."
        << "Connection refused";
    QTest::newRow("print system down, a named printer")
        << QStringList{} << true << "Front Desk"
        << "The print system cannot be reached (No such file or directory)."
        << "No such file or directory";
}

void tst_PageOutput::refusedPrinting()
{
    QFETCH(QStringList, printers);
    QFETCH(bool, redirected);
    QFETCH(QString, printer);
    QFETCH(QString, error);
    QFETCH(QString, down);

    // Just one of the two fakes is set up for a row. An optional lets that be decided here while
    // the fake still lasts to the end of the test.
    std::optional<Printers::ScopedFake> installed;
    std::optional<Printers::ScopedUnreachable> unreachable;
    if (down.isEmpty())
        installed.emplace(printers);
    else
        unreachable.emplace(down);
    const QString path = m_dir.filePath(QStringLiteral("refused.pdf"));
    std::optional<PageOutput::ScopedRedirect> redirect;
    // Without a redirect, a warning that names redirectToPdf is expected. QtTest fails the test if
    // a message announced with ignoreMessage does not come.
    if (redirected)
        redirect.emplace(path);
    else
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("redirectToPdf")));
    // Shows that the refusal comes before any painting: the paint function must not be called even
    // once.
    bool painted = false;
    PageOutput::Target target;
    target.printerName = printer;
    const auto result = PageOutput::print([&](QPainter&, int) { painted = true; return false; }, target);
    QVERIFY(!result.ok);
    QCOMPARE(result.error, error);
    QCOMPARE(result.pages, 0);
    QVERIFY(!painted);
    QVERIFY(!QFile::exists(path));
    QVERIFY(PageOutput::records().isEmpty());
}

void tst_PageOutput::unwritablePdfFails()
{
    PageOutput::Target target;
    // The folder does not exist, and print is expected to fail rather than create it.
    target.pdfPath = m_dir.filePath(QStringLiteral("no such folder/out.pdf"));
    const auto result = PageOutput::print(pages(1), target);
    QVERIFY(!result.ok);
    QCOMPARE(result.pages, 0);
    QVERIFY2(result.error.contains(target.pdfPath), qPrintable(result.error));
    QVERIFY(!QFile::exists(target.pdfPath));
}

// A folder that takes no new file (the right to change its files but not to
// add one, no inodes left, a read-only disk): the old PDF stays byte for
// byte, the file is never written in place, and the message says why.
void tst_PageOutput::pdfIsNeverWrittenInPlace_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("reason");
    // The code is the error to inject, and the reason is the text Linux gives for it, so the
    // messages depend on the system's wording.
    QTest::newRow("no right to add a file") << int(EACCES) << "Permission denied";
    QTest::newRow("no inodes left") << int(ENOSPC) << "No space left on device";
    QTest::newRow("read-only disk") << int(EROFS) << "Read-only file system";
}

void tst_PageOutput::pdfIsNeverWrittenInPlace()
{
    QFETCH(int, error);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    // The blank and the letters beyond Latin-1 check that the path comes through whole in the file
    // name and in the message.
    const QString path = folder.filePath(QStringLiteral("Client ledger Zo\u00eb \u738b.pdf"));
    QVERIFY(savePdf(path, 1).ok);
    const QByteArray before = bytesOf(path);

    PageOutput::Result result;
    {
        // The fault lasts for this block only, so the reading and checking afterwards run under
        // normal conditions.
        ReplacementFile::ScopedFault noNewFile(ReplacementFile::Step::Create, error);
        // Four pages against the one saved before, so if the old file were replaced its bytes
        // would differ.
        result = savePdf(path, 4);
    }
    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    QCOMPARE(result.pages, 0);
    QVERIFY2(result.error.contains(path), qPrintable(result.error));
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("'%1'").arg(folder.path())), qPrintable(result.error));
    QCOMPARE(bytesOf(path), before);
    // Only the PDF itself may be in the folder; a part left over from the failed save would be a
    // second entry.
    QCOMPARE(filesIn(folder.path()), QStringList{QFileInfo(path).fileName()});
    QVERIFY2(PdfText::damage(path).isEmpty(), qPrintable(PdfText::damage(path)));
}

// A disk that fills up while the PDF is written: the old PDF stays, no part
// is left, and the message names the system's reason and the folder (a
// write cut short is a full disk, never "Unknown error").
void tst_PageOutput::fullDiskKeepsTheOldPdfAndSaysWhy_data()
{
    QTest::addColumn<bool>("smallDisk");
    QTest::newRow("a write cut short") << false;
    QTest::newRow("a small disk") << true;
}

void tst_PageOutput::fullDiskKeepsTheOldPdfAndSaysWhy()
{
    QFETCH(bool, smallDisk);
    QTemporaryDir folder;
    const QString disk = folder.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    // Declared after the folder, so it is destroyed first: the disk is unmounted before the folder
    // holding its mount point is removed.
    std::optional<SmallDisk> mounted;
    if (smallDisk) {
        mounted.emplace(disk, 64);
        if (!mounted->isMounted())
            QSKIP("no small disk can be mounted here; the injected full disk stands for it");
    }
    const QString path = disk + QStringLiteral("/Trust account.pdf");
    QVERIFY(savePdf(path, 1).ok);
    const QByteArray before = bytesOf(path);
    QVERIFY(before.size() < 16 * 1024);

    PageOutput::Result result;
    if (smallDisk) {
        // Far more pages than the rest of the disk holds.
        PageOutput::Target target;
        target.pdfPath = path;
        // This form asks for the pages one by one until the function returns false. The limit of
        // 4000 stops the loop even if the disk were never to fill up.
        result = PageOutput::printPages(
            [](int index, Page& page) {
                PageFont font;
                font.family = QStringLiteral("DejaVu Sans");
                font.pointSize = 10;
                for (int line = 0; line < 20; ++line)
                    page.addText(720, 1440 + line * 300,
                                 QStringLiteral("Deposit %1 O'Brien").arg(qint64(index) * 7919 + line * 104729), font);
                return index < 4000;
            },
            target);
    } else {
        // This row needs no mount, so a full disk is tested even where the other row is skipped.
        ReplacementFile::ScopedFault full(ReplacementFile::Step::Write, ENOSPC, 100);
        result = savePdf(path, 4);
    }
    QVERIFY(!result.ok);
    QVERIFY(!result.cancelled);
    QVERIFY2(result.error.contains(QStringLiteral("No space left on device")), qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("'%1'").arg(disk)), qPrintable(result.error));
    QVERIFY2(!result.error.contains(QStringLiteral("Unknown error")), qPrintable(result.error));
    QCOMPARE(bytesOf(path), before);
    QCOMPARE(filesIn(disk), QStringList{QFileInfo(path).fileName()});
}

// Pages painted through Qt's PDF engine onto a disk that fills up: the
// engine refuses the next page at a page boundary and says no more; the
// message gives the page, the reason and the folder, as the end of the
// output does, and no file is left.
void tst_PageOutput::aPageThatCannotBeStartedSaysWhy()
{
    QTemporaryDir folder;
    const QString disk = folder.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    SmallDisk mounted(disk, 64);
    if (!mounted.isMounted())
        QSKIP("no small disk can be mounted here");
    PageOutput::Target target;
    target.pdfPath = disk + QStringLiteral("/Trust account.pdf");
    // Goes through print and a painter, unlike the test above, which goes through printPages. The
    // limit on the page number again keeps the loop finite.
    const PageOutput::Result result = PageOutput::print(
        [](QPainter& p, int page) {
            for (int line = 0; line < 40; ++line)
                p.drawText(QPointF(720, 1440 + line * 300),
                           QStringLiteral("Deposit %1 O'Brien").arg(qint64(page) * 7919 + line * 104729));
            return page < 4000;
        },
        target);
    QVERIFY(!result.ok);
    QVERIFY2(result.error.contains(QStringLiteral("could not be started")), qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("No space left on device")), qPrintable(result.error));
    QVERIFY2(result.error.contains(QStringLiteral("'%1'").arg(disk)), qPrintable(result.error));
    // No PDF was saved here before, so the folder must end up empty.
    QCOMPARE(filesIn(disk), QStringList());
}

// A file name of up to 255 bytes saves, whatever its letters: the name the
// file is written under first fits the folder too.
void tst_PageOutput::longFileNameSaves_data()
{
    QTest::addColumn<QString>("stem");
    // The names come close to the limit of 255 bytes without passing it: with ".pdf" this one has
    // 244. So have the accents at 120 * 2 + 4, the Chinese at 80 * 3 + 4 and the emoji at 60 * 4 +
    // 4, while the last row has 27 * 9 + 4 = 247. Little is left for a suffix on a temporary name.
    QTest::newRow("plain letters") << QString(240, u'L');
    // Two bytes a letter, three, and four (beyond U+FFFF): a cut never
    // falls inside one.
    QTest::newRow("accents") << QString(120, QChar(0x00e9));
    QTest::newRow("Chinese") << QString(80, QChar(0x738b));
    QTest::newRow("emoji") << QString::fromUtf8("\xf0\x9f\x92\xbc").repeated(60);
    QTest::newRow("right-to-left") << QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d ").repeated(27);
}

void tst_PageOutput::longFileNameSaves()
{
    QFETCH(QString, stem);
    QTemporaryDir folder;
    const QString name = stem + QStringLiteral(".pdf");
    // These two checks guard the rows themselves: a stem that came out too short would test
    // nothing, and one too long could not be saved at all.
    QVERIFY(QFile::encodeName(name).size() >= 240);
    QVERIFY(QFile::encodeName(name).size() <= 255);
    const QString path = folder.filePath(name);
    // The first round writes 2 pages and the second 3, so the page count shows that the second
    // save really replaced the first file.
    for (int round = 0; round < 2; ++round) { // made, then replaced
        const PageOutput::Result result = savePdf(path, 2 + round);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(PdfText::read(path).pageCount(), 2 + round);
        QVERIFY2(PdfText::damage(path).isEmpty(), qPrintable(PdfText::damage(path)));
        QCOMPARE(filesIn(folder.path()), QStringList{name});
    }
}

void tst_PageOutput::printDialogIsAnsweredByTheBackend_data()
{
    QTest::addColumn<PrintDialogResult>("answer");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("copies");

    QTest::newRow("cancelled") << PrintDialogResult::cancel() << true << QString() << 1;
    QTest::newRow("one copy") << PrintDialogResult::chosen("Front Desk") << false << "Front Desk" << 1;
    QTest::newRow("three copies") << PrintDialogResult::chosen("Checks", 3) << false << "Checks" << 3;
    QTest::newRow("no copies is one") << PrintDialogResult::chosen("Checks", 0) << false << "Checks" << 1;
}

void tst_PageOutput::printDialogIsAnsweredByTheBackend()
{
    QFETCH(PrintDialogResult, answer);
    QFETCH(bool, cancelled);
    QFETCH(QString, printer);
    QFETCH(int, copies);

    FixedPrintDialog backend;
    backend.answer = answer;
    PrintDialog::setBackend(&backend);
    PrintDialogRequest request;
    request.printerName = QStringLiteral("Checks");
    // Asks for no copies and leaves the title empty. The checks on the backend below show that
    // ask() fills in both before passing the request on: 1 copy and the default title.
    request.copies = 0;
    const PrintDialogResult result = PrintDialog::ask(request);
    QCOMPARE(result.cancelled, cancelled);
    QCOMPARE(result.accepted(), !cancelled);
    QCOMPARE(result.printerName, printer);
    QCOMPARE(result.copies, copies);

    QCOMPARE(backend.asked.size(), 1);
    QCOMPARE(backend.asked.at(0).title, PrintDialog::defaultTitle());
    QCOMPARE(backend.asked.at(0).printerName, QStringLiteral("Checks"));
    QCOMPARE(backend.asked.at(0).copies, 1);
}

void tst_PageOutput::printDialogBackendIsReplaceable()
{
    FixedPrintDialog outer, inner;
    QVERIFY(dynamic_cast<QtPrintDialogBackend*>(PrintDialog::backend()));
    // setBackend returns the backend set before, or null while the production one is in use.
    // Passing that value back therefore restores the earlier state in either case.
    QCOMPARE(PrintDialog::setBackend(&outer), nullptr);
    QCOMPARE(PrintDialog::backend(), &outer);
    QCOMPARE(PrintDialog::setBackend(&inner), &outer);
    PrintDialog::ask({QStringLiteral("Print Ledger"), {}, 2});
    QCOMPARE(inner.asked.size(), 1);
    QCOMPARE(inner.asked.at(0).title, QStringLiteral("Print Ledger"));
    QCOMPARE(outer.asked.size(), 0);
    QCOMPARE(PrintDialog::setBackend(nullptr), &inner);
    QVERIFY(dynamic_cast<QtPrintDialogBackend*>(PrintDialog::backend()));
}

void tst_PageOutput::productionPrintDialogIsPreset()
{
    // The dialog works on this printer object and keeps using it, so the printer is declared first
    // and destroyed last.
    QPrinter printer(QPrinter::HighResolution);
    // Builds the dialog without opening it, so its settings can be checked with nobody there to
    // close it.
    const auto dialog = QtPrintDialogBackend::buildDialog({QStringLiteral("Print Ledger"), {}, 3}, printer);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Print Ledger"));
    QCOMPARE(printer.copyCount(), 3);
    QCOMPARE(printer.printRange(), QPrinter::AllPages);
    // It offers what printing honours: a range of pages and collation, no
    // page size (reports are letter, portrait) and no file (Save as PDF).
    QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    QVERIFY(dialog->testOption(QAbstractPrintDialog::PrintCollateCopies));
    QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintShowPageSize));
    QVERIFY(!dialog->testOption(QAbstractPrintDialog::PrintToFile));
    // Not the print system's free page list, which it does not honour.
    for (const char* name : {"pagesRadioButton", "pagesLineEdit"}) {
        const auto* control = dialog->findChild<QWidget*>(QLatin1String(name));
        // Either control may be absent, depending on how Qt was built, and that is accepted.
        // isHidden() is asked because the dialog is never shown here: isVisible() would be false
        // for every control in it and would prove nothing.
        QVERIFY2(!control || control->isHidden(), name);
    }
    QVERIFY(!dialog->isVisible());
}

void tst_PageOutput::pageRangeProblem_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("refused");
    QTest::newRow("7 to 3") << 7 << 3 << true;
    QTest::newRow("2 to 1") << 2 << 1 << true;
    QTest::newRow("3 to 7") << 3 << 7 << false;
    QTest::newRow("one page") << 4 << 4 << false;
    QTest::newRow("every page") << 0 << 0 << false;
    // A 0 at the end means the last page, so a plain check that "from" is greater than "to" would
    // wrongly refuse 5 to 0.
    QTest::newRow("from a page to the last") << 5 << 0 << false;
}

void tst_PageOutput::pageRangeProblem()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, refused);
    const QString problem = PrintDialog::rangeProblem(from, to);
    // An empty text means that the range can be printed.
    QCOMPARE(!problem.isEmpty(), refused);
    if (refused)
        QVERIFY2(problem.contains(QStringLiteral("from %1 to %2 run backwards").arg(from).arg(to)),
                 qPrintable(problem));
}

// "Pages from 7 to 3" is no range to print: the dialog says why and stays
// open, and takes the range once it runs forwards.
void tst_PageOutput::backwardPageRangeIsRefused()
{
    QPrinter printer(QPrinter::HighResolution);
    const auto dialog = QtPrintDialogBackend::buildDialog({QStringLiteral("Print Ledger"), {}, 1, 9}, printer);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // These are the names Qt's own print dialog gives its controls, not part of its public
    // interface. The check below stops the test if one is not found, before a null pointer is
    // used.
    auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
    auto* fromBox = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
    auto* toBox = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
    QVERIFY(range && fromBox && toBox);
    range->setChecked(true);
    fromBox->setValue(7);
    toBox->setValue(3);
    // Makes sure the box kept the 3. Had the dialog raised it to match the 7, the range would run
    // forwards and the refusal below would not be tested.
    QCOMPARE(toBox->value(), 3);

    ScriptedPrompts prompts;
    // The answer must be lined up before accept(), because the message box comes up during that
    // call.
    prompts.expectMsgBox(PrintDialog::rangeProblem(7, 3), Vb::OK).withStyle(Vb::OKOnly | Vb::Exclamation);
    dialog->accept();
    QVERIFY(prompts.verifyDone());
    QVERIFY(dialog->isVisible());
    // Rejected is 0, the result a dialog has before it is accepted, so this shows that accept()
    // did not go through.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // Saves a picture of the dialog when this variable names a folder. The outcome of the test
    // does not depend on it.
    const QString grabs = qEnvironmentVariable("QUORVALE_GRAB_DIR");
    if (!grabs.isEmpty())
        dialog->grab().save(QDir(grabs).filePath(QStringLiteral("print-dialog-backward-range.png")));

    // The same dialog is used again with 7 to 9, which shows that the refusal left it in working
    // order.
    toBox->setValue(9);
    dialog->accept();
    QVERIFY(!dialog->isVisible());
    QCOMPARE(dialog->result(), int(QDialog::Accepted));
    // The range is read from the printer, so this also checks that accepting the dialog wrote the
    // choice there.
    const PrintDialogResult answer = QtPrintDialogBackend::resultOf(printer);
    QCOMPARE(answer.fromPage, 7);
    QCOMPARE(answer.toPage, 9);
}

// Starts a full QApplication, which the dialogs in these tests need.
QTEST_MAIN(tst_PageOutput)
#include "tst_PageOutput.moc"
