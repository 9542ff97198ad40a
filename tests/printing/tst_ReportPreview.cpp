/*
 * Tests a report's way from layout and data to paper, PDF file and preview window. documentOf()
 * joins SyntheticReport's layout and rows; the result is written, printed or shown, and read back
 * through PdfText, PageOutput's records or the window's widgets. ScriptedPrompts answers the
 * dialogs in the order they were expected, so the expectations must stand before the call that
 * opens them. The page counts rest on one rhythm: 37 rows on the first page and 38 on each later
 * full one. init() and cleanup() give every test its own fake printers and redirected output;
 * m_dir is shared.
 */
#include <QtTest>

#include "platform/MsgBoxStyle.h"
#include "pages/FixedTextMeasurer.h"
#include "printing/PageOutput.h"
#include "printing/Printers.h"
#include "pages/ReportLayouts.h"
#include "printing/report/ReportPageView.h"
#include "printing/report/ReportPresentation.h"
#include "printing/report/ReportPreview.h"
#include "printing/report/ReportPrinting.h"
#include "support/EventLoopWait.h"
#include "support/PdfText.h"
#include "support/RecordingReportPresenter.h"
#include "support/ScriptedPrompts.h"
#include "support/SyntheticReport.h"
#include "support/TestFaces.h"
#include "support/TestWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <optional>

#include <malloc.h>

// Lets a PrintDialogResult travel in a QVariant, as the data column "answer" and its QFETCH need.
// The macro specialises a Qt template, so it stands at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(PrintDialogResult)

namespace {

// The faces the tests draw in, and no others.
const bool g_faces = TestFaces::useOwn();

// A point is 1/72 inch and a twip 1/1440 inch, so 20 twips make a point: the layout counts in
// twips, the PDF boxes in points.
constexpr double PointsPerTwip = 1.0 / 20.0;

// Keeps the layout's address, not a copy: the layout must outlive the document and whatever is
// made from it. A temporary passed here would leave a dangling pointer. The title comes back as
// window title, print job name and proposed file name.
ReportDocument documentOf(const ReportLayout& layout, const ReportData& data)
{
    ReportDocument document;
    document.layout = &layout;
    document.data = data;
    document.title = "Synthetic List Report";
    return document;
}

// How much of the page shown is printed on: the share of dark pixels in
// the paper's middle, where the rows stand.
double inkOn(ReportPreview& window)
{
    window.pageView->repaint();
    const QImage image = window.pageView->grab().toImage();
    // Cuts an eighth off left and right and a quarter off top and bottom: of a picture of 800 by
    // 1000 pixels, x 100 to 699 and y 250 to 749 are left.
    const QRect middle = QRect(QPoint(0, 0), image.size())
                             .adjusted(image.width() / 8, image.height() / 4, -image.width() / 8, -image.height() / 4);
    int dark = 0;
    for (int y = middle.top(); y <= middle.bottom(); y += 2) {
        for (int x = middle.left(); x <= middle.right(); x += 2) {
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
        }
    }
    // One pixel in four is looked at, hence both sides halved: 600 by 500 gives 300 * 250 = 75,000
    // samples, and the share of 0.0005 the tests ask for is then 37.5 dark ones.
    return dark / double((middle.width() / 2) * (middle.height() / 2));
}

// Saves a picture of the window when QUORVALE_GRAB_DIR names a folder.
void keepPicture(QWidget& widget, const QString& name)
{
    const QString dir = qEnvironmentVariable("QUORVALE_GRAB_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QDir(dir).filePath(name));
}

// The texts stay whole, so contains() on the list asks for an entire text: "1960" is found only
// where a text is exactly that page number.
QStringList textsOf(const Page& page)
{
    QStringList texts;
    for (const PageText& text : page.texts())
        texts.append(text.text);
    return texts;
}

// Bytes the heap has handed out and not had back.
qint64 heapInUse()
{
    // mallinfo2() belongs to glibc; its fields are size_t, so large heaps do not wrap. Signed
    // here, because the difference of two readings may be negative.
    return qint64(mallinfo2().uordblks);
}

// The words of the texts of a laid-out page, sorted.
QStringList wordsOf(const Page& page)
{
    // Split at white space because the PDF is read back word by word, and sorted because its words
    // may come in another order than the layout's texts. Duplicates stay, so a word missing once
    // shows as a difference.
    QStringList words;
    for (const PageText& text : page.texts())
        words += text.text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    words.sort();
    return words;
}

QStringList wordsOf(const PdfText& pdf, int page)
{
    QStringList words;
    for (const PdfText::Word& word : pdf.words()) {
        if (word.page == page)
            words.append(word.text);
    }
    words.sort();
    return words;
}

} // namespace

// Qt Test runs the slots in the order declared; a slot named like another with _data added
// supplies its rows. init() and cleanup() run around every row, not once per function.
class tst_ReportPreview : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void pdfHasThePagesAndTextsWhereTheLayoutPutsThem();
    void printingAsksThePrintDialogFirst_data();
    void printingAsksThePrintDialogFirst();
    void reportThatCannotBeLaidOutIsAFailure();
    void windowShowsPagesWithNavigationAndZoom();
    void windowSavesAsPdfAndPrints();
    void aWriteProtectedPdfIsRefusedBeforeTheQuestion();
    void windowSavesNamesOfEveryScript();
    void windowShowsTheFirstPageBeforeLayingOutTheRest();
    void windowPaintsItsFirstPageBeforeLayingOutMore();
    void pageViewPaintsAPartAsTheWholePageShowsIt();
    void windowPrintsThePagesTheDialogAskedFor_data();
    void windowPrintsThePagesTheDialogAskedFor();
    void longReportIsPagedZoomedAndSavedAfterItsLayout();
    void reportOfThousandsOfPagesIsPagedToItsEndAndBackInBoundedMemory();
    void pdfIsWrittenWholeOrNotAtAll();
    void windowPagesAreWrittenAsTheyAreCounted();
    void windowShowsSavingPageByPageAndCancelLeavesNoFile();
    void presenterSeamRecordsWhatWouldBeShownOrPrinted();
    void layoutsAreKeptByName();

private:
    // One folder for the whole run, so the tests writing into it use different file names.
    QTemporaryDir m_dir;
    // Each test's own printers and output.
    std::optional<Printers::ScopedFake> m_printers;
    std::optional<PageOutput::ScopedRedirect> m_redirect;
};

void tst_ReportPreview::init()
{
    m_printers.emplace(QStringList{"Front Desk", "Back Office"}, "Front Desk");
    m_redirect.emplace(m_dir.filePath("printed.pdf"));
}

// Ended in the reverse order of init(), as nested scopes would be. Runs after a failed test as
// well, so a fake or a redirect does not leak into the next.
void tst_ReportPreview::cleanup()
{
    m_redirect.reset();
    m_printers.reset();
}

void tst_ReportPreview::pdfHasThePagesAndTextsWhereTheLayoutPutsThem()
{
    const ReportLayout layout = SyntheticReport::layout();
    ReportData data = SyntheticReport::rows(100, "Client");
    data.setCaption("PageHeader", "lblPrintDate", "03/15/2024");
    const QString path = m_dir.filePath("report.pdf");
    const ReportOutcome outcome = ReportPrinting::writePdf(documentOf(layout, data), path);
    QVERIFY2(!outcome.failed(), qPrintable(outcome.error));
    // 37 rows on page one, 38 on page two and the other 25 on page three.
    QCOMPARE(outcome.pages, 3);

    const PdfText pdf = PdfText::read(path);
    QVERIFY2(pdf.pageCount() == 3, qPrintable(pdf.error()));
    // Letter paper in points; 792 * 20 gives the 15840 twips from which the footer's place is
    // counted below.
    QCOMPARE(pdf.pageSize(), QSizeF(612, 792));

    const auto near = [](double actual, double expected) { return qAbs(actual - expected) <= 1.0; };
    const int left = SyntheticReport::LeftMargin;
    // The first row under the report header and page header, left-aligned.
    const auto* first = pdf.find("Client001", 0);
    QVERIFY(first);
    QVERIFY2(near(first->box.left(), (left + 144) * PointsPerTwip), qPrintable(QString::number(first->box.left())));
    // Top margin 1440, report header 75 and page header 1590 make 3105 twips, or 155.25 points.
    QVERIFY2(near(first->box.top(), (1440 + 75 + 1590) * PointsPerTwip), qPrintable(QString::number(first->box.top())));
    // The first row of page two right under its page header.
    const auto* second = pdf.find("Client038", 1);
    QVERIFY(second);
    // Without the 75 of the report header, which is on page one alone: 3030 twips, 151.5 points.
    QVERIFY2(near(second->box.top(), (1440 + 1590) * PointsPerTwip), qPrintable(QString::number(second->box.top())));
    QVERIFY(pdf.find("Client100", 2));
    QVERIFY(!pdf.find("Client038", 0));
    // Right-aligned texts end at their box's right edge.
    for (int page = 0; page < 3; ++page) {
        // Pages count from 0 here, the printed page number from 1. The right edge is the box's
        // left, 9504, plus its width, 432, both from the left margin.
        const auto* number = pdf.find(QString::number(page + 1), page);
        QVERIFY(number);
        QVERIFY2(near(number->box.right(), (left + 9504 + 432) * PointsPerTwip),
                 qPrintable(QString::number(number->box.right())));
        // The page footer in one place on every page.
        const auto* prepared = pdf.find("Prepared", page);
        QVERIFY(prepared);
        QVERIFY2(near(prepared->box.left(), (left + 5580) * PointsPerTwip), qPrintable(QString::number(prepared->box.left())));
        // Counted from the paper's bottom: 15840 less the 1440 margin and the 372 of the footer,
        // plus 72 down into it, is 14100 twips, or 705 points.
        QVERIFY2(near(prepared->box.top(), (15840 - 1440 - 372 + 72) * PointsPerTwip),
                 qPrintable(QString::number(prepared->box.top())));
    }
    const auto* total = pdf.find("$500.00", 2);
    QVERIFY(total);
    QVERIFY2(near(total->box.right(), (left + 8748 + 1944) * PointsPerTwip), qPrintable(QString::number(total->box.right())));
    // The total stands once, on the last page, and the amount once per row. The total is a text of
    // the synthetic data, not a sum: the tests with 2 and with 600 rows expect the same $500.00.
    QCOMPARE(pdf.findAll("$500.00").size(), 1);
    QCOMPARE(pdf.findAll("$05.00").size(), 100);

    // A picture of the first page, to look at.
    const QString dir = qEnvironmentVariable("QUORVALE_GRAB_DIR");
    if (!dir.isEmpty())
        QFile::copy(path, QDir(dir).filePath("report.pdf"));
}

void tst_ReportPreview::printingAsksThePrintDialogFirst_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("chosen") << false;
    QTest::newRow("cancelled") << true;
}

void tst_ReportPreview::printingAsksThePrintDialogFirst()
{
    QFETCH(bool, cancel);
    const ReportLayout layout = SyntheticReport::layout();
    ScriptedPrompts prompts;
    prompts.expectPrintDialog(cancel ? PrintDialogResult::cancel() : PrintDialogResult::chosen("Back Office", 2));
    const ReportOutcome outcome = ReportPrinting::printWithDialog(documentOf(layout, SyntheticReport::rows(80)));
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().at(0).title, "Synthetic List Report");
    if (cancel) {
        QCOMPARE(outcome.kind, ReportOutcome::Kind::Cancelled);
        QVERIFY(PageOutput::records().isEmpty());
        return;
    }
    QCOMPARE(outcome.kind, ReportOutcome::Kind::Printed);
    QCOMPARE(PageOutput::records().size(), 1);
    QCOMPARE(PageOutput::records().at(0).target.printerName, "Back Office");
    QCOMPARE(PageOutput::records().at(0).target.copies, 2);
    QCOMPARE(PageOutput::records().at(0).target.documentName, "Synthetic List Report");
    // 80 rows: 37, 38 and 5. The two copies asked for are passed on in the target; the pages are
    // not written twice.
    QCOMPARE(PageOutput::records().at(0).pages, 3);
    QCOMPARE(PdfText::read(PageOutput::records().at(0).pdfPath).pageCount(), 3);
}

void tst_ReportPreview::reportThatCannotBeLaidOutIsAFailure()
{
    const ReportLayout layout = SyntheticReport::layout();
    ReportData data = SyntheticReport::rows(3);
    // The synthetic layout has no such control, so laying out fails. That has to happen before any
    // prompt, which the empty script below checks.
    data.setCaption("ReportFooter", "TotalBal", "$1.00");
    const ReportDocument document = documentOf(layout, data);
    const QString why = "The report layout rptSynthetic has no control TotalBal in section ReportFooter";

    ScriptedPrompts prompts;   // neither a print dialog nor a window may open
    ReportOutcome outcome = ReportPrinting::printWithDialog(document);
    QVERIFY(outcome.failed());
    QCOMPARE(outcome.error, why);
    outcome = ReportPresentation::show(document);
    QVERIFY(outcome.failed());
    QCOMPARE(outcome.error, why);
    outcome = ReportPresentation::print(document);
    QCOMPARE(outcome.error, why);
    QVERIFY(prompts.records().isEmpty());
    QVERIFY(PageOutput::records().isEmpty());
}

void tst_ReportPreview::windowShowsPagesWithNavigationAndZoom()
{
    const ReportLayout layout = SyntheticReport::layout();
    ReportData data = SyntheticReport::rows(100);
    data.setCaption("PageHeader", "lblPrintDate", "03/15/2024");
    ScriptedPrompts prompts;
    // A failing QVERIFY in the lambda returns from the lambda only, and a lambda not called checks
    // nothing; ran tells that the window did open.
    bool ran = false;
    prompts.expectDialog("rptSynthetic", [&](QDialog& dialog) {
        ran = true;
        auto& window = dynamic_cast<ReportPreview&>(dialog);
        QCOMPARE(window.windowTitle(), "Synthetic List Report");
        QVERIFY(window.windowState() & Qt::WindowMaximized);
        QCOMPARE(window.currentPage(), 0);
        QVERIFY(!window.actPrevious->isEnabled());
        QVERIFY(window.actNext->isEnabled());
        window.nextPage();
        QCOMPARE(window.currentPage(), 1);
        window.lastPage();
        // No plus sign behind the count: going to the last page has laid out all pages.
        QCOMPARE(window.lblPage->text(), "Page 3 of 3");
        QVERIFY(!window.actNext->isEnabled());
        window.nextPage();   // past the end: stays
        QCOMPARE(window.currentPage(), 2);
        window.actFirst->trigger();
        QCOMPARE(window.lblPage->text(), "Page 1 of 3");
        window.setZoom(ReportPreview::Percent100);
        QCOMPARE(window.cboZoom->currentText(), "100%");
        QCOMPARE(window.pageView->zoom(), 1.0);
        // The box's index is the Zoom value itself, so its entries must stay in the order of the
        // enum.
        window.cboZoom->setCurrentIndex(ReportPreview::Percent200);
        QCOMPARE(window.pageView->zoom(), 2.0);
        // Letter paper is 8.5 inches wide, 17 at 200%; at 96 dots per inch that is 1632 pixels,
        // over the 1536 asked for.
        QVERIFY(window.pageView->width() > 2 * 8 * window.pageView->logicalDpiX());
        window.setZoom(ReportPreview::FitWidth);
        window.resize(1280, 900);
        QApplication::processEvents();
        keepPicture(window, "report-window.png");
        window.actClose->trigger();
    });
    const ReportOutcome outcome = ReportPresentation::show(documentOf(layout, data));
    QVERIFY(ran);
    QCOMPARE(outcome.kind, ReportOutcome::Kind::Shown);
    QCOMPARE(outcome.pages, 3);
}

// Save as PDF over a write-protected PDF (0444): refused when chosen, once,
// before the question whether to replace it; a PDF that may be replaced is
// asked about, and replaced on Yes.
void tst_ReportPreview::aWriteProtectedPdfIsRefusedBeforeTheQuestion()
{
    const ReportLayout layout = SyntheticReport::layout();
    const QString path = m_dir.filePath("kept.pdf");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not replaced");
    }
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ScriptedPrompts prompts;
    // The script in order: a file is chosen, the refusal is confirmed, the file dialog comes again
    // and is cancelled. A question about replacing would find no answer prepared here.
    prompts.expectSaveFile(FileDialogResult::chosen(path));
    prompts
        .expectMsgBox(path
                          + QStringLiteral("\nThe file is read-only or its folder is write-protected.\n"
                                           "Choose another file."),
                      Vb::OK)
        .withStyle(Vb::OKOnly | Vb::Exclamation);
    prompts.expectSaveFile(FileDialogResult::cancel());
    ReportPreview window(documentOf(layout, SyntheticReport::rows(40)));
    QCOMPARE(window.saveAsPdf().kind, ReportOutcome::Kind::Cancelled);
    QVERIFY(prompts.verifyDone());
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("not replaced"));

    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    prompts.expectSaveFile(FileDialogResult::chosen(path));
    // The second button, No, is the default: a hasty Enter keeps the file.
    prompts.expectMsgBox(QStringLiteral("kept.pdf already exists.\nDo you want to replace it?"), Vb::Yes)
        .withStyle(Vb::YesNo | Vb::Exclamation | Vb::DefaultButton2);
    // Printed is also the outcome of a saved PDF.
    QCOMPARE(window.saveAsPdf().kind, ReportOutcome::Kind::Printed);
    QVERIFY(prompts.verifyDone());
    QCOMPARE(PdfText::read(path).pageCount(), 2);
}

void tst_ReportPreview::windowSavesAsPdfAndPrints()
{
    const ReportLayout layout = SyntheticReport::layout();
    const QString path = m_dir.filePath("saved.pdf");
    ScriptedPrompts prompts;
    // Four answers for the four calls below: save, save given up, print given up, print.
    prompts.expectSaveFile(FileDialogResult::chosen(path));
    prompts.expectSaveFile(FileDialogResult::cancel());
    prompts.expectPrintDialog(PrintDialogResult::cancel());
    prompts.expectPrintDialog(PrintDialogResult::chosen("Front Desk"));

    ReportPreview window(documentOf(layout, SyntheticReport::rows(40)));
    QCOMPARE(window.saveAsPdf().kind, ReportOutcome::Kind::Printed);
    QCOMPARE(prompts.records().at(0).file.defaultExt, "pdf");
    QCOMPARE(prompts.records().at(0).file.fileName, "Synthetic List Report.pdf");
    // The dialog asks before replacing a file, and refuses a write-protected one.
    QVERIFY(prompts.records().at(0).file.overwritePrompt);
    QVERIFY(prompts.records().at(0).file.noReadOnlyReturn);
    QCOMPARE(PdfText::read(path).pageCount(), 2);
    QCOMPARE(window.saveAsPdf().kind, ReportOutcome::Kind::Cancelled);
    // A written PDF is recorded like a print job, so it is record 0 and the print below is record
    // 1. The cancelled calls add none.
    QCOMPARE(PageOutput::records().size(), 1);   // the PDF
    QCOMPARE(window.printReport().kind, ReportOutcome::Kind::Cancelled);
    QCOMPARE(PageOutput::records().size(), 1);
    QCOMPARE(window.printReport().kind, ReportOutcome::Kind::Printed);
    QCOMPARE(PageOutput::records().size(), 2);
    QCOMPARE(PageOutput::records().at(1).target.printerName, "Front Desk");
    QCOMPARE(PageOutput::records().at(1).pages, 2);
    QVERIFY(prompts.verifyDone());
}

// Names as clients bring them: Chinese (in a face of CFF outlines), Hindi
// (in no face here), Fraktur beyond U+FFFF and an emoji in colour. The
// window shows them and saves them, and every name shown reads back.
void tst_ReportPreview::windowSavesNamesOfEveryScript()
{
    for (const TestFaces::Face face : {TestFaces::Cjk, TestFaces::Emoji, TestFaces::Fraktur}) {
        if (!TestFaces::has(face))
            QSKIP(qPrintable(TestFaces::missing(face)));
    }
    // The second and third hold characters beyond U+FFFF, four bytes each in UTF-8 and a surrogate
    // pair in a QString. Code that goes by single QChars would split them.
    const QStringList names{
        QStringLiteral("\u738b\u5c0f\u660e Wang"),
        QString::fromUtf8("\xf0\x9d\x94\x98\xf0\x9d\x94\xab\xf0\x9d\x94\xa6 Fraktur"),
        QString::fromUtf8("Law \xf0\x9f\x92\xbc Office"),
    };
    const QString hindi = QStringLiteral("\u0928\u092e\u0938\u094d\u0924\u0947 Ltd");
    const ReportLayout layout = SyntheticReport::layout();
    ReportData data = SyntheticReport::rows(2);
    // With the two rows from above six in all, so everything fits on page one, where the text is
    // looked for.
    for (const QString& name : names + QStringList{hindi})
        data.rows.append({{"Name", name}, {"Amount", "$05.00"}});
    const QString path = m_dir.filePath("scripts.pdf");
    ScriptedPrompts prompts;
    prompts.expectSaveFile(FileDialogResult::chosen(path));

    ReportPreview window(documentOf(layout, data));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    keepPicture(window, "scripts.png");
    QCOMPARE(window.saveAsPdf().kind, ReportOutcome::Kind::Printed);
    QVERIFY(window.isVisible());
    QVERIFY2(PdfText::damage(path).isEmpty(), qPrintable(PdfText::damage(path)));
    const PdfText pdf = PdfText::read(path);
    QCOMPARE(pdf.pageCount(), 1);
    const QString text = pdf.pageText(0);
    // The Hindi name is left out of this check, having no face; of its row only the Latin word is
    // asked for afterwards.
    for (const QString& name : names)
        QVERIFY2(text.contains(name), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" Ltd ")), qPrintable(text));
    // Whole faces for Chinese or emoji usually take several megabytes, so the limit would catch a
    // file that embeds them entire.
    QVERIFY(QFileInfo(path).size() < 1024 * 1024);
    QVERIFY(prompts.verifyDone());
}

void tst_ReportPreview::windowShowsTheFirstPageBeforeLayingOutTheRest()
{
    const ReportLayout layout = SyntheticReport::layout();
    // The window is not shown in this test: the constructor lays out page one, and the rest needs
    // only a running event loop.
    ReportPreview window(documentOf(layout, SyntheticReport::rows(5000)));
    QCOMPARE(window.pages().count(), 1);
    QVERIFY(!window.pages().complete());
    // The plus sign says that more pages follow and the count is not final.
    QCOMPARE(window.lblPage->text(), "Page 1 of 1+");
    // The rest is laid out while the window is idle.
    EventLoopWait::until([&] { return window.pages().complete(); });
    // 37 rows and 130 pages of 38 make 4,977; the last 23 rows stand on page 132.
    QCOMPARE(window.pages().count(), 132);
    QCOMPARE(window.lblPage->text(), "Page 1 of 132");
}

void tst_ReportPreview::windowPrintsThePagesTheDialogAskedFor_data()
{
    QTest::addColumn<PrintDialogResult>("answer");
    QTest::addColumn<QStringList>("firstRows"); // the first row of each page printed
    QTest::addColumn<QString>("error");
    // Collation and duplex must arrive in the print target unchanged. The reversed order is
    // carried out in the pages themselves, which come out last first.
    PrintDialogResult reverse = PrintDialogResult::pages("Back Office", 2, 3, 3);
    reverse.reverse = true;
    reverse.collate = false;
    reverse.duplex = QPrinter::DuplexLongSide;
    // 140 rows make 4 pages of 37, 38, 38 and 27, so these start with rows 1, 38, 76 and 114.
    QTest::newRow("every page") << PrintDialogResult::chosen("Back Office")
                                << QStringList{"Client001", "Client038", "Client076", "Client114"} << QString();
    QTest::newRow("pages 2-3") << PrintDialogResult::pages("Back Office", 2, 3) << QStringList{"Client038", "Client076"}
                               << QString();
    // A last page of 0 means up to the end.
    QTest::newRow("page 2 to the end") << PrintDialogResult::pages("Back Office", 2, 0)
                                       << QStringList{"Client038", "Client076", "Client114"} << QString();
    QTest::newRow("pages 3-2, last first") << reverse << QStringList{"Client076", "Client038"} << QString();
    QTest::newRow("page 2 of 395") << PrintDialogResult::pages("Back Office", 2, 2) << QStringList{"Client038"}
                                   << QString();
    // The range starts behind page 4, so nothing can be printed, and the message names its first
    // page, 6.
    QTest::newRow("past the end") << PrintDialogResult::pages(
        "Back Office", 6,
        8) << QStringList{} << "The report could not be printed: The report has 4 pages; page 6 cannot be printed.";
}

void tst_ReportPreview::windowPrintsThePagesTheDialogAskedFor()
{
    QFETCH(PrintDialogResult, answer);
    QFETCH(QStringList, firstRows);
    QFETCH(QString, error);
    const ReportLayout layout = SyntheticReport::layout();
    ReportPreview window(documentOf(layout, SyntheticReport::rows(140, "Client")));
    ScriptedPrompts prompts;
    prompts.expectPrintDialog(answer);
    if (!error.isEmpty())
        prompts.expectMsgBox(error, Vb::OK).withStyle(Vb::Critical);
    window.actPrint->trigger();
    QVERIFY(prompts.verifyDone());
    // The dialog offered the report's pages, counted before it was asked.
    QCOMPARE(prompts.records().at(0).print.pageCount, 4);
    QCOMPARE(window.lblPage->text(), "Page 1 of 4");
    if (!error.isEmpty()) {
        QVERIFY(PageOutput::records().isEmpty());
        return;
    }
    QCOMPARE(PageOutput::records().size(), 1);
    const PageOutput::Record printed = PageOutput::records().at(0);
    QCOMPARE(printed.target.printerName, "Back Office");
    QCOMPARE(printed.target.copies, answer.copies);
    QCOMPARE(printed.target.collate, answer.collate);
    QCOMPARE(printed.target.duplex, answer.duplex);
    QCOMPARE(printed.pages, firstRows.size());
    const PdfText pdf = PdfText::read(printed.pdfPath);
    QCOMPARE(pdf.pageCount(), firstRows.size());
    // The position in the PDF is the order printed: for the reversed range Client076 comes on page
    // 0 and Client038 on page 1.
    for (int page = 0; page < firstRows.size(); ++page)
        QVERIFY2(pdf.find(firstRows.at(page), page), qPrintable(pdf.pageText(page)));
}

void tst_ReportPreview::windowPaintsItsFirstPageBeforeLayingOutMore()
{
    // The user waits for the first page on the screen, not for the pages
    // after it: the window lays out no more pages before that page is
    // painted, and the rest after it.
    const ReportLayout layout = SyntheticReport::layout();
    ReportPreview window(documentOf(layout, SyntheticReport::rows(5000)));
    int laidOutWhenPainted = -1;
    // Looks at paint events before the view gets them and notes the page count at the first one;
    // the test for a negative value keeps later paints from overwriting it. It has no signals or
    // slots, so it does without Q_OBJECT, which a local class cannot have.
    struct FirstPaint : QObject {
        ReportPreview* window = nullptr;
        int* laidOut = nullptr;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == window->pageView && event->type() == QEvent::Paint && *laidOut < 0)
                *laidOut = window->pages().count();
            // false lets the event go on to the view; true would swallow the painting.
            return false;
        }
    } firstPaint;
    firstPaint.window = &window;
    firstPaint.laidOut = &laidOutWhenPainted;
    // firstPaint is declared after window and so destroyed before it; a QObject going away takes
    // itself out as event filter.
    window.pageView->installEventFilter(&firstPaint);
    QVERIFY(TestWindow::showActive(window));
    EventLoopWait::until([&] { return laidOutWhenPainted >= 0; });
    QCOMPARE(laidOutWhenPainted, 1);
    EventLoopWait::until([&] { return window.pages().complete(); });
    QCOMPARE(window.pages().count(), 132);
    QCOMPARE(window.lblPage->text(), "Page 1 of 132");
}

void tst_ReportPreview::pageViewPaintsAPartAsTheWholePageShowsIt()
{
    // The view paints only what reaches the part of the page asked for: a
    // band of the page painted alone, at any height, is that band of the
    // whole page.
    const ReportLayout layout = SyntheticReport::layout();
    ReportPreview window(documentOf(layout, SyntheticReport::rows(140, "Client")));
    QVERIFY(TestWindow::showActive(window));
    window.setZoom(ReportPreview::Percent100);
    QApplication::processEvents();
    ReportPageView& view = *window.pageView;
    const QImage whole = view.grab().toImage();
    // From the first line to the last 90, with uneven offsets between: a text crossing the band's
    // edge must still be painted in part.
    for (int top : {0, 37, 200, 411, view.height() / 2, view.height() - 90}) {
        const QRect band(0, top, view.width(), 90);
        QImage part(band.size(), whole.format());
        // Magenta stands out wherever the view paints nothing, so a gap cannot pass for white
        // paper.
        part.fill(Qt::magenta);
        // render() puts the region's top left corner at the target's origin, so part lines up with
        // the copy of the band.
        view.render(&part, QPoint(), QRegion(band));
        QCOMPARE(part, whole.copy(band));
    }
}

void tst_ReportPreview::longReportIsPagedZoomedAndSavedAfterItsLayout()
{
    // As a user meets it: a report of several hundred rows opens, its later
    // pages are laid out while the window is idle, and the window is then
    // painted again, paged with the keys, zoomed and saved.
    const ReportLayout layout = SyntheticReport::layout();
    ReportData data = SyntheticReport::rows(600, "Client");
    data.setCaption("PageHeader", "lblPrintDate", "03/15/2024");
    ReportPreview window(documentOf(layout, data));
    QVERIFY(TestWindow::showActive(window));
    QVERIFY(!window.pages().complete());
    EventLoopWait::until([&] { return window.pages().complete(); });
    // 37 rows and 14 pages of 38 make 569; the last 31 rows stand on page 16.
    QCOMPARE(window.pages().count(), 16);
    QCOMPARE(window.lblPage->text(), "Page 1 of 16");

    // The first page, painted after the list of pages has grown under it.
    QVERIFY2(inkOn(window) > 0.0005, "the first page shows no rows");
    TestWindow::grab(window, "long-report-first-page");

    QTest::keyClick(&window, Qt::Key_PageDown);
    QCOMPARE(window.currentPage(), 1);
    QVERIFY(inkOn(window) > 0.0005);
    QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(window.currentPage(), 15);
    QCOMPARE(window.lblPage->text(), "Page 16 of 16");
    QVERIFY(inkOn(window) > 0.0005);
    TestWindow::grab(window, "long-report-last-page");
    QTest::keyClick(&window, Qt::Key_PageUp);
    QCOMPARE(window.currentPage(), 14);
    QTest::keyClick(&window, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(window.currentPage(), 0);

    // Zoomed, the same page is painted again at every size.
    for (const ReportPreview::Zoom zoom :
         {ReportPreview::Percent200, ReportPreview::Percent50, ReportPreview::WholePage, ReportPreview::FitWidth}) {
        window.setZoom(zoom);
        QApplication::processEvents();
        const double ink = inkOn(window);
        QVERIFY2(ink > 0.0005, qPrintable(QString("zoom %1: %2").arg(zoom).arg(ink)));
    }
    // Still at FitWidth, the loop's last zoom, so the new window size changes the page's size as
    // well.
    window.resize(900, 700);
    QApplication::processEvents();
    QVERIFY(inkOn(window) > 0.0005);

    // "Whole Page" shows the whole page, with no scroll bar to hide an edge.
    window.setZoom(ReportPreview::WholePage);
    QApplication::processEvents();
    QVERIFY(!window.scroll->verticalScrollBar()->isVisible());
    QVERIFY(!window.scroll->horizontalScrollBar()->isVisible());
    QVERIFY(window.pageView->height() <= window.scroll->viewport()->height());
    QVERIFY(window.pageView->width() <= window.scroll->viewport()->width());
    TestWindow::grab(window, "long-report-whole-page");

    // The zoom keys step through the percentages.
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    // Whole Page is no percentage; the first step up from it must land on one, and on no less than
    // 50%.
    QVERIFY(window.pageView->zoom() >= 0.5);
    const QString first = window.cboZoom->currentText();
    QVERIFY2(first.endsWith('%'), qPrintable(first));
    QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    // One step is one entry in the box, so the percentages must stand next to each other in rising
    // order.
    QCOMPARE(window.cboZoom->currentIndex(), window.cboZoom->findText(first) + 1);
    QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(window.cboZoom->currentText(), first);
    // Six steps down must end at 50%, and six up at 200%; neither may run on into Whole Page or
    // Fit Width.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&window, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(window.cboZoom->currentText(), "50%");
    QCOMPARE(window.pageView->zoom(), 0.5);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&window, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(window.cboZoom->currentText(), "200%");
    QVERIFY(inkOn(window) > 0.0005);

    // Print, Save as PDF and Close have their Alt keys; saved, every page
    // goes into the file.
    const QString path = m_dir.filePath("long.pdf");
    ScriptedPrompts prompts;
    prompts.expectPrintDialog(PrintDialogResult::cancel());
    prompts.expectSaveFile(FileDialogResult::chosen(path));
    // (a button pressed by its key is released a moment later)
    QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
    QTRY_COMPARE(prompts.records().size(), 1);
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(prompts.records().size(), 2);
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().at(0).print.pageCount, 16);
    const PdfText pdf = PdfText::read(path);
    QCOMPARE(pdf.pageCount(), 16);
    QVERIFY(pdf.find("Client001", 0));
    QVERIFY(pdf.find("Client600", 15));
    QVERIFY(pdf.find("$500.00", 15));
    // A slow save shows its progress box; the window has the keys again
    // once it has gone.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Z, Qt::AltModifier);
    QVERIFY(window.cboZoom->hasFocus());
    QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(!window.isVisible());
}

void tst_ReportPreview::reportOfThousandsOfPagesIsPagedToItsEndAndBackInBoundedMemory()
{
    // 75,998 rows: 2,000 pages. The window keeps where each page starts,
    // not the pages: paged to the end and back, it holds a few pages.
    const ReportLayout layout = SyntheticReport::layout();
    ReportPreview window(documentOf(layout, SyntheticReport::rows(75998, "Client")));
    QVERIFY(TestWindow::showActive(window));
    QApplication::processEvents();
    // Taken once the window is up, so the rows, the widgets and the first painting are not counted
    // as growth.
    const qint64 before = heapInUse();

    QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
    // No waiting here: going to the end has to lay out all pages before the key press returns.
    QVERIFY(window.pages().complete());
    // 37 rows and 1,998 pages of 38 make 75,961; the last 37 rows stand on page 2,000.
    QCOMPARE(window.pages().count(), 2000);
    QCOMPARE(window.lblPage->text(), "Page 2000 of 2000");
    QVERIFY(inkOn(window) > 0.0005);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&window, Qt::Key_PageUp);
    QCOMPARE(window.currentPage(), 1959);
    // Laid out again, the page is the one it was: page 1960 starts with
    // row 37 + 38 * 1958 + 1.
    const Page* shown = window.pages().page(window.currentPage());
    QVERIFY(shown);
    // 37 + 74,404 + 1 = 74,442. Row numbers are padded to three digits and simply grow longer
    // beyond that.
    QVERIFY(textsOf(*shown).contains("Client74442"));
    QVERIFY(textsOf(*shown).contains("1960"));
    QVERIFY(inkOn(window) > 0.0005);
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(&window, Qt::Key_PageDown);
    QCOMPARE(window.currentPage(), 1999);
    // Asked for anew instead of through shown, since the cache may have dropped that page
    // meanwhile.
    QVERIFY(textsOf(*window.pages().page(1999)).contains("$500.00"));
    QTest::keyClick(&window, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(window.currentPage(), 0);
    QVERIFY(textsOf(*window.pages().page(0)).contains("Client001"));
    QVERIFY(inkOn(window) > 0.0005);

    QVERIFY(window.pages().pagesHeld() <= ReportPageCache::PagesKept);
    // 2,000 pages held would take some 40 MB.
    const qint64 grown = heapInUse() - before;
    // 8 MB is a fifth of that 40 MB, which is some 20 KB a page, so keeping all pages fails
    // clearly while the list of page starts has room.
    QVERIFY2(grown < 8 * 1024 * 1024, qPrintable(QString("the heap grew by %1 bytes").arg(grown)));
}

void tst_ReportPreview::pdfIsWrittenWholeOrNotAtAll()
{
    const ReportLayout layout = SyntheticReport::layout();
    const ReportDocument document = documentOf(layout, SyntheticReport::rows(600, "Client"));
    // A folder of its own, because its whole content, hidden files included, is compared at the
    // end; m_dir holds files of other tests.
    const QTemporaryDir dir;
    const QString path = dir.filePath("whole.pdf");
    QList<std::pair<int, int>> told;
    // Makes a progress callback that notes every call and answers false from page stopAfter on,
    // which asks for a stop. stopAfter is copied, as the outer call has returned when the callback
    // runs; told is shared.
    const auto progress = [&](int stopAfter) {
        return [&told, stopAfter](int done, int of) {
            told.append({done, of});
            return done < stopAfter;
        };
    };

    // Written whole: page by page, the report's own pages.
    ReportOutcome outcome = ReportPrinting::writePdf(document, path, TextMeasurer::standard(), progress(99), 16);
    QCOMPARE(outcome.kind, ReportOutcome::Kind::Printed);
    QCOMPARE(outcome.pages, 16);
    // One call per page, counted from 1; 99 is beyond the last page, so this callback does not
    // stop the writing.
    QCOMPARE(told.size(), 16);
    QCOMPARE(told.first(), std::make_pair(1, 16));
    QCOMPARE(told.last(), std::make_pair(16, 16));
    const ReportPaginator::Result pages = ReportPaginator::paginate(layout, document.data);
    QCOMPARE(pages.pages.size(), 16);
    PdfText pdf = PdfText::read(path);
    QCOMPARE(pdf.pageCount(), 16);
    for (int p = 0; p < 16; ++p)
        QCOMPARE(wordsOf(pdf, p), wordsOf(pages.pages.at(p)));

    // Cancelled half-way: no file, and the one there before is untouched.
    const QString fresh = dir.filePath("cancelled.pdf");
    told.clear();
    outcome = ReportPrinting::writePdf(document, fresh, TextMeasurer::standard(), progress(8), 16);
    QCOMPARE(outcome.kind, ReportOutcome::Kind::Cancelled);
    // At page 8 the test 8 < 8 is false, so the eighth call is the last.
    QCOMPARE(told.size(), 8);
    QVERIFY(!QFile::exists(fresh));
    outcome = ReportPrinting::writePdf(document, path, TextMeasurer::standard(), progress(8), 16);
    QCOMPARE(outcome.kind, ReportOutcome::Kind::Cancelled);
    QCOMPARE(PdfText::read(path).pageCount(), 16);
    // Nothing half-written is left beside them either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"whole.pdf"});
}

// The window's pages go into the file as they are laid out: those counted
// already again from where they start, the rest counted as they go out.
// Until the count is whole, the progress is told no count.
void tst_ReportPreview::windowPagesAreWrittenAsTheyAreCounted()
{
    const ReportLayout layout = SyntheticReport::layout();
    const ReportDocument document = documentOf(layout, SyntheticReport::rows(600, "Client"));
    const ReportPaginator::Result expected = ReportPaginator::paginate(layout, document.data);
    QCOMPARE(expected.pages.size(), 16);
    const QTemporaryDir dir;
    QList<std::pair<int, int>> told;
    const auto progress = [&told](int stopAfter) {
        return [&told, stopAfter](int done, int of) {
            told.append({done, of});
            return done < stopAfter;
        };
    };

    // Cancelled half-way: no file; the pages went on being counted.
    ReportPageCache cancelled(document);
    // Some pages are counted before writing starts, so the file has to begin with pages already
    // laid out and go on with new ones.
    cancelled.layOutMore(3);
    const QString stopped = dir.filePath("stopped.pdf");
    ReportOutcome outcome = ReportPrinting::writePdf(cancelled, stopped, progress(8));
    QCOMPARE(outcome.kind, ReportOutcome::Kind::Cancelled);
    QCOMPARE(told.size(), 8);
    QCOMPARE(told.last(), std::make_pair(8, 0));
    QVERIFY(!QFile::exists(stopped));
    // As many as were written: the counting went along with the writing and stopped with it.
    QCOMPARE(cancelled.count(), 8);
    QVERIFY(!cancelled.complete());

    told.clear();
    ReportPageCache pages(document);
    pages.layOutMore(3);
    const QString path = dir.filePath("counted.pdf");
    outcome = ReportPrinting::writePdf(pages, path, progress(99));
    QCOMPARE(outcome.kind, ReportOutcome::Kind::Printed);
    QCOMPARE(outcome.pages, 16);
    QVERIFY(pages.complete());
    QCOMPARE(pages.count(), 16);
    QCOMPARE(told.size(), 16);
    // Even at page 15 the end is unknown; laying out page 16 uses up the rows and makes the count
    // whole.
    QCOMPARE(told.at(14), std::make_pair(15, 0));
    QCOMPARE(told.last(), std::make_pair(16, 16));
    QVERIFY2(PdfText::damage(path).isEmpty(), qPrintable(PdfText::damage(path)));
    const PdfText pdf = PdfText::read(path);
    QCOMPARE(pdf.pageCount(), 16);
    for (int p = 0; p < 16; ++p)
        QCOMPARE(wordsOf(pdf, p), wordsOf(expected.pages.at(p)));

    // Once counted, the count is told from the first page.
    told.clear();
    // Over the same file, with no question: asking about replacing belongs to the window's file
    // dialog, not to writePdf().
    outcome = ReportPrinting::writePdf(pages, path, progress(99));
    QCOMPARE(outcome.kind, ReportOutcome::Kind::Printed);
    QCOMPARE(told.first(), std::make_pair(1, 16));
    QCOMPARE(PdfText::read(path).pageCount(), 16);
}

void tst_ReportPreview::windowShowsSavingPageByPageAndCancelLeavesNoFile()
{
    const ReportLayout layout = SyntheticReport::layout();
    ReportPreview window(documentOf(layout, SyntheticReport::rows(600, "Client")));
    QVERIFY(TestWindow::showActive(window));
    const QString path = m_dir.filePath("saved-then-cancelled.pdf");
    ScriptedPrompts prompts;
    prompts.expectSaveFile(FileDialogResult::chosen(path));
    prompts.expectSaveFile(FileDialogResult::chosen(path));

    auto* bar = window.progress->findChild<QProgressBar*>();
    QVERIFY(bar);
    QStringList shown;
    // The label is read at the moment the bar moves, so the window has to set the text before the
    // value. At 8 the cancel comes from inside the running save.
    const QMetaObject::Connection watch = connect(bar, &QProgressBar::valueChanged, &window, [&](int value) {
        shown.append(window.progress->labelText());
        if (value == 8)
            window.progress->cancel();
    });
    QCOMPARE(window.saveAsPdf().kind, ReportOutcome::Kind::Cancelled);
    QVERIFY(shown.contains("Saving page 8 of 16"));
    QVERIFY(!shown.contains("Saving page 9 of 16"));
    QVERIFY(!QFile::exists(path));
    // Otherwise the second save would be cancelled at page 8 too.
    disconnect(watch);

    // The dialog gives the same path; the cancelled save left no file there, so the script holds
    // no question about replacing.
    QCOMPARE(window.saveAsPdf().kind, ReportOutcome::Kind::Printed);
    QCOMPARE(PdfText::read(path).pageCount(), 16);
    QVERIFY(prompts.verifyDone());
    QVERIFY(!window.progress->isVisible());
}

void tst_ReportPreview::presenterSeamRecordsWhatWouldBeShownOrPrinted()
{
    const ReportLayout layout = SyntheticReport::layout();
    // Outlives the scope below, so its records can be read after the presenter has been taken
    // back.
    RecordingReportPresenter recorder;
    {
        ReportPresentation::ScopedPresenter use(&recorder);
        ScriptedPrompts prompts;   // nothing opens
        QCOMPARE(ReportPresentation::show(documentOf(layout, SyntheticReport::rows(2))).kind,
                 ReportOutcome::Kind::Shown);
        recorder.answerPrintWith(ReportOutcome::cancelled());
        QCOMPARE(ReportPresentation::print(documentOf(layout, SyntheticReport::rows(50))).kind,
                 ReportOutcome::Kind::Cancelled);
        QVERIFY(prompts.records().isEmpty());
    }
    // The scope's end must take the recorder out, or later tests would go on recording instead of
    // showing.
    QCOMPARE(ReportPresentation::presenter() == &recorder, false);
    QCOMPARE(recorder.reports().size(), 2);
    QCOMPARE(recorder.reports().at(0).printed, false);
    QCOMPARE(recorder.reports().at(0).layout, "rptSynthetic");
    QCOMPARE(recorder.reports().at(0).title, "Synthetic List Report");
    // The recorder keeps the laid-out texts, so a report can be checked without a window. With no
    // name given, the rows are called "row" and a padded number.
    QVERIFY(recorder.reports().at(0).hasText("row 002"));
    QVERIFY(recorder.reports().at(0).hasText("$500.00"));
    QCOMPARE(recorder.reports().at(1).printed, true);
    // 50 rows, 37 and 13. The report is recorded though the answer was Cancelled.
    QCOMPARE(recorder.reports().at(1).pages.size(), 2);
}

void tst_ReportPreview::layoutsAreKeptByName()
{
    // The layouts are kept outside any one test, so they are cleared first: names() below must
    // list this one alone. Cleared again at the end for later tests.
    ReportLayouts::clear();
    const ReportLayout& kept = ReportLayouts::add(SyntheticReport::layout());
    QCOMPARE(ReportLayouts::find("rptSynthetic"), &kept);
    ReportLayout other = SyntheticReport::layout();
    other.section("Detail")->setKeepTogether();
    // Adding it again replaces it in place: a report holding it still holds it.
    QCOMPARE(&ReportLayouts::add(other), &kept);
    QVERIFY(kept.section("Detail")->keepTogether());
    // An unknown name gives a null pointer, so callers have to check.
    QCOMPARE(ReportLayouts::find("rptNothing"), nullptr);
    QCOMPARE(ReportLayouts::names(), QStringList{"rptSynthetic"});
    ReportLayouts::clear();
}

QTEST_MAIN(tst_ReportPreview)
#include "tst_ReportPreview.moc"
