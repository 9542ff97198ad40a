/*
 * Prints checks from a CheckEditor into a PDF file and compares the result with the positions,
 * texts and refusals expected. init() makes new settings, a fake printer, an engine and a stored
 * sample check; a test then redirects the page output, fills an editor and prints. Results are
 * read from the PDF's words and boxes, from the PageOutput records and from the engine's own page.
 * Message boxes and dialogs are scripted, so an expectation has to be set before the call that
 * raises it.
 */
#include <QtTest>

#include <memory>
#include <optional>

#include "checks/CheckComposition.h"
#include "checks/CheckEditor.h"
#include "checks/CheckLayout.h"
#include "checks/TemplateStore.h"
#include "checks/cPrint.h"
#include "core/AppReferences.h"
#include "core/CheckData.h"
#include "core/Settings.h"
#include "services/CheckPrint.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "printing/PageOutput.h"
#include "printing/Printers.h"
#include "pages/TextMeasurer.h"
#include "support/LoggedTestApp.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"
#include "workspace/mdiMain.h"

#include <QDialog>
#include <QLabel>

namespace {

// A payee of `length` characters, of words as a title company's are.
QString payeeOf(int length)
{
    const QString words = QStringLiteral("Commonwealth Land Title Insurance Company as escrow agent for the Estate of "
                                         "Margaret O'Brien and her heirs ");
    QString payee;
    while (payee.size() < length)
        payee += words;
    payee.truncate(length);
    // A cut just behind a word leaves a trailing space, which splitting or trimming would lose, so
    // it becomes an 'x'. The phrase is 107 characters long with its closing space; at length 200
    // the cut falls after the second "O'Brien", and the payee ends in "O'Brienx".
    return payee.trimmed().size() == length ? payee : payee.left(length - 1) + QLatin1Char('x');
}

// Where the built-in layout puts a label's top-left on paper, in points.
QPointF expectedPoint(double left, double top)
{
    // The factors scale layout units to twentieths of a point, differently across and down. Left
    // 6120 gives 6120 * 1.625239 / 20 = 497.3 points, Top 600 gives 600 * 1.629630 / 20 = 48.9.
    return {left * 1.625239 / 20.0, top * 1.629630 / 20.0};
}

// An engine that notes the status text while it prints.
class StatusNotingEngine : public cPrint {
public:
    QStringList statusWhilePrinting;
    void ShowPage(bool ShowForm) override
    {
        // Noted before the base class prints, since afterwards the text could already be the
        // closing one. Without a main window an empty string is added, so the list still has one
        // entry per call.
        statusWhilePrinting.append(Module1::MainWindow ? Module1::MainWindow->statusText() : QString());
        cPrint::ShowPage(ShowForm);
    }
};

} // namespace

// A check printed from the built-in layout, read back from the PDF.
class tst_CheckPrinting : public QObject {
    Q_OBJECT

    std::unique_ptr<LoggedTestApp> m_app;
    // Not owned: the engine belongs to m_checkPrint, so this is valid only between init() and
    // cleanup().
    cPrint* m_engine = nullptr;
    std::optional<Printers::ScopedFake> m_printers; // each test's own
    std::optional<Module1::ScopedCheckPrint> m_checkPrint;

    // The tests look for this amount as 1234.50 in figures and with "And 50/100" in words. Called
    // from init(), a failure here makes Qt Test leave out the test function.
    void fillSampleCheck()
    {
        QVERIFY(Module1::StoreCheckData(QStringLiteral("1001"), QDate(2024, 3, 5), QStringLiteral("John O'Brien"),
                                        *Currency::parse(u"1234.5"), QString()));
    }

    // The editor with the built-in layout, the sample check and a two-line memo.
    void prepare(CheckEditor& editor)
    {
        editor.AddNew();
        editor.txtAddress = QStringLiteral("Retainer refund\r\nFile 2024-17");
        editor.cmdSet_Click();
    }

    // Takes the occurrence counted from 0 and compares the top-left corner of its box, each axis
    // by itself, with a tolerance in points. A failure returns only from this helper, so the
    // calling test goes on and can report further misplaced words.
    static void verifyAt(const PdfText& pdf, const QString& word, int occurrence, QPointF expected, double tolerance)
    {
        const QList<PdfText::Word> found = pdf.findAll(word);
        QVERIFY2(found.size() > occurrence, qPrintable(QStringLiteral("%1 found %2 times in: %3")
                                                          .arg(word)
                                                          .arg(found.size())
                                                          .arg(pdf.pageText(0))));
        const QRectF box = found.at(occurrence).box;
        QVERIFY2(qAbs(box.left() - expected.x()) <= tolerance && qAbs(box.top() - expected.y()) <= tolerance,
                 qPrintable(QStringLiteral("%1 #%2 at (%3, %4), expected (%5, %6)")
                                .arg(word)
                                .arg(occurrence)
                                .arg(box.left())
                                .arg(box.top())
                                .arg(expected.x())
                                .arg(expected.y())));
    }

private slots:
    void init()
    {
        m_app = std::make_unique<LoggedTestApp>();
        // An option changed by one test, such as CheckPrintFontSize, must not reach the next.
        Module1::Options = Settings();
        m_printers.emplace(QStringList{"Front Desk"});
        auto engine = std::make_unique<cPrint>();
        // The pointer has to be taken before the move, which leaves the local unique_ptr null.
        m_engine = engine.get();
        m_checkPrint.emplace(std::move(engine));
        m_engine->Init();
        fillSampleCheck();
    }

    void cleanup()
    {
        // These members outlive a single test, so they are released by hand, in the reverse order
        // of init().
        m_checkPrint.reset();
        m_printers.reset();
        m_app.reset();
    }

    void sampleCheckPrintsWhereTheLayoutSays()
    {
        ScriptedPrompts prompts; // nothing may show
        const QString path = m_app->file(QStringLiteral("check.pdf"));
        const PageOutput::ScopedRedirect redirect(path);
        CheckEditor editor;
        prepare(editor);
        QVERIFY(editor.PrintCheck(false));
        QCOMPARE(PageOutput::records().size(), 1);
        QCOMPARE(PageOutput::records().at(0).target.printerName, QStringLiteral("Front Desk"));
        // Set this variable to a file name to keep the PDF for a look. QFile::copy does not
        // overwrite, so an older file of that name stays.
        if (!qEnvironmentVariableIsEmpty("QUORVALE_KEEP_CHECK_PDF"))
            QFile::copy(path, qEnvironmentVariable("QUORVALE_KEEP_CHECK_PDF"));

        const PdfText pdf = PdfText::read(path);
        QCOMPARE(pdf.pageCount(), 1);
        QVERIFY(qAbs(pdf.pageSize().width() - 612) < 0.5 && qAbs(pdf.pageSize().height() - 792) < 0.5);

        // The hyphens the words take, measured as printing measures them.
        const QString words = QStringLiteral("One Thousand Two Hundred Thirty-Four And 50/100");
        const int n = CheckComposition::DashCount(int(words.size()),
                                                  TextMeasurer::standard().width(CheckEditor::measureFont(), words),
                                                  6525);
        // Without hyphens, the comparison of the closing words below would prove nothing about the
        // filling.
        QVERIFY(n > 0);
        // One entry per copy from top to bottom: the first two carry the full count, the third the
        // count that StubDashCount derives from it.
        const QString lastWord[] = {QStringLiteral("50/100") + QString(n, QLatin1Char('-')),
                                    QStringLiteral("50/100") + QString(n, QLatin1Char('-')),
                                    QStringLiteral("50/100") + QString(CheckComposition::StubDashCount(n), QLatin1Char('-'))};

        // One row per copy, in layout units: the Tops of the date, the payee, the amount in words,
        // the amount in figures and the first memo line. Payee and figures share a line, hence
        // equal second and fourth values, such as 1080 and 1080.
        const double tops[3][5] = {{600, 1080, 1380, 1080, 1920}, {3640, 4120, 4420, 4120, 4990}, {6770, 7250, 7550, 7250, 8120}};
        // The pitch is in layout units, so it is added to a Top before expectedPoint() scales the
        // sum.
        const double pitch = CheckComposition::MemoLinePitch(TextMeasurer::standard(), CheckEditor::measureFont(),
                                                             CheckEditor::printFont(), 1.629630);
        for (int copy = 0; copy < 3; ++copy) {
            verifyAt(pdf, QStringLiteral("3/5/2024"), copy, expectedPoint(6120, tops[copy][0]), 1.0);
            verifyAt(pdf, QStringLiteral("John"), copy, expectedPoint(900, tops[copy][1]), 1.0);
            verifyAt(pdf, QStringLiteral("One"), copy, expectedPoint(240, tops[copy][2]), 1.0);
            verifyAt(pdf, QStringLiteral("1234.50"), copy, expectedPoint(6120, tops[copy][3]), 1.0);
            verifyAt(pdf, QStringLiteral("Retainer"), copy, expectedPoint(660, tops[copy][4]), 1.0);
            verifyAt(pdf, QStringLiteral("File"), copy, expectedPoint(660, tops[copy][4] + pitch), 1.0);
        }
        QList<PdfText::Word> cents;
        // The hyphens depend on measured widths, so the words are picked by their start, then
        // sorted down the page to match the order of lastWord.
        for (const PdfText::Word& w : pdf.words())
            if (w.text.startsWith(QLatin1String("50/100")))
                cents.append(w);
        std::sort(cents.begin(), cents.end(), [](const auto& a, const auto& b) { return a.box.top() < b.box.top(); });
        QCOMPARE(cents.size(), 3);
        for (int copy = 0; copy < 3; ++copy)
            QCOMPARE(cents.at(copy).text, lastWord[copy]);
        QCOMPARE(pdf.findAll(QStringLiteral("O'Brien")).size(), 3);
        QCOMPARE(pdf.findAll(QStringLiteral("Thirty-Four")).size(), 3);
        QCOMPARE(pdf.findAll(QStringLiteral("1001")).size(), 0); // no check number
        // Nothing but the check's own words.
        QCOMPARE(pdf.words().size(), 3 * (1 + 2 + 7 + 1 + 2 + 2));
    }

    // A third decimal passes Currency::parse but not StoreCheckData. As init() has already stored
    // a printable check, this also shows that the refused call does not leave the earlier check to
    // be printed instead.
    void invalidAmountIsNotPrinted()
    {
        const PageOutput::ScopedRedirect redirect(m_app->file(QStringLiteral("check.pdf")));
        QVERIFY(!Module1::StoreCheckData(QStringLiteral("1002"), QDate(2024, 3, 5), QStringLiteral("John O'Brien"),
                                         *Currency::parse(u"12.345"), QString()));
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("cannot be written in words"), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation);
        CheckEditor editor;
        editor.AddNew();
        editor.UpdateLabels();
        QVERIFY(!editor.PrintCheck(false));
        QCOMPARE(PageOutput::records().size(), 0);
    }

    // A print font size that is no number prints in 8 points, and says so once.
    void badFontSizeFallsBackOnce()
    {
        const PageOutput::ScopedRedirect redirect(m_app->file(QStringLiteral("check.pdf")));
        Module1::Options.CheckPrintFontSize = QStringLiteral("large");
        ScriptedPrompts prompts;
        // One message is scripted for two prints: verifyDone() checks that it came, and the second
        // print has to manage without.
        prompts.expectMsgBoxContaining(QStringLiteral("\"large\""), Vb::OK);
        CheckEditor editor;
        prepare(editor);
        QVERIFY(editor.PrintCheck(false));
        QVERIFY(editor.PrintCheck(false));
        prompts.verifyDone();
        QCOMPARE(PageOutput::records().size(), 2);
        QCOMPARE(m_engine->FontSize(), QStringLiteral("8"));
        QCOMPARE(m_engine->page().texts().at(0).font.pointSize, 8.0);
    }

    // Puts its own engine in use, which therefore needs its own Init(); m_engine plays no part
    // here. The locals are destroyed in reverse order, so the editor goes before the engine it
    // printed with.
    void statusTextsAroundPrinting()
    {
        const PageOutput::ScopedRedirect redirect(m_app->file(QStringLiteral("check.pdf")));
        ScriptedPrompts prompts;
        auto noting = std::make_unique<StatusNotingEngine>();
        StatusNotingEngine* engine = noting.get();
        const Module1::ScopedCheckPrint noted(std::move(noting));
        engine->Init();
        auto main = std::make_unique<mdiMain>();
        Module1::MainWindow = main.get();
        CheckEditor editor;
        prepare(editor);
        editor.cmdPrint_Click();
        // Comparing with a list of one checks the text and also that ShowPage() ran just once.
        QCOMPARE(engine->statusWhilePrinting, QStringList{QStringLiteral("Printing Check...")});
        QCOMPARE(main->statusText(), QStringLiteral("Ready"));
        QCOMPARE(PageOutput::records().size(), 1);
        main.reset();
    }

    // ShowPage(true) prints, then shows the page in the "Preview" window.
    void previewShowsThePrintedPage()
    {
        const PageOutput::ScopedRedirect redirect(m_app->file(QStringLiteral("check.pdf")));
        ScriptedPrompts prompts;
        // Set only at the end of the handler. A failed check in the lambda returns from the lambda
        // alone, so the flag stays false and QVERIFY(shown) fails too, as it does when no dialog
        // opens.
        bool shown = false;
        prompts.expectDialog(QStringLiteral("frmPage"), [&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Preview"));
            auto* pic = d.findChild<QLabel*>(QStringLiteral("pic"));
            QVERIFY(pic);
            const QImage image = pic->pixmap().toImage();
            QCOMPARE(image.size(), QSize(816, 1056)); // a letter page at 96 dots per inch
            // The date of the check is drawn near its place (top right).
            bool ink = false;
            // The date starts near 497.3 by 48.9 points, which at 96 dots per inch is about pixel
            // 663 by 65, inside the scanned area. The loops stop at the first dark pixel.
            for (int y = 40; y < 70 && !ink; ++y)
                for (int x = 660; x < 760 && !ink; ++x)
                    ink = image.pixelColor(x, y).lightness() < 128;
            QVERIFY(ink);
            shown = true;
            d.accept();
        });
        CheckEditor editor;
        prepare(editor);
        QVERIFY(editor.PrintCheck(true));
        QVERIFY(shown);
        QCOMPARE(PageOutput::records().size(), 1);
    }

    // Only a page on which every text fits its place is printed: each row
    // prints a check with a payee on a layout and reads the page back, or
    // sees the check refused with a message and nothing printed.
    void onlyWhatFitsIsPrinted_data()
    {
        // The layout string steers the set-up in the test function: "built-in" is stored
        // unchanged, "no rows" gets no positions, and the others push one item off the page. A new
        // string has to be handled there, since an unknown one ends up setting the payee's [Left]
        // to 1e30.
        QTest::addColumn<int>("payeeLength");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("refusal"); // a part of the message; empty: printed
        QTest::newRow("payee of 255 characters")
            << 255 << "built-in"
            << "- The Pay To is too long for its place, even in 6-point type on the check and both stubs.";
        QTest::newRow("payee of 200 characters") << 200 << "built-in"
                                                 << "The Pay To is too long";
        QTest::newRow("payee of 110 characters, shrunk to fit") << 110 << "built-in"
                                                                << "";
        QTest::newRow("short payee") << 12 << "built-in"
                                     << "";
        QTest::newRow("layout without TemplateFields rows")
            << 12 << "no rows"
            << "the layout \"Office\" holds no positions for the items of a check";
        QTest::newRow("amount at Left 1e30") << 12 << "amount left 1e30"
                                             << "- The Amount lies off the page on the check and both stubs.";
        QTest::newRow("date at Top 1e30") << 12 << "date top 1e30"
                                          << "- The Date lies off the page on the check and both stubs.";
        QTest::newRow("payee at Left -1e30") << 12 << "payee left -1e30"
                                             << "- The Pay To lies off the page";
    }

    // init() and cleanup() run around each data row, so every row has a new engine and
    // pagesPrinted() can be compared with 0.
    void onlyWhatFitsIsPrinted()
    {
        QFETCH(int, payeeLength);
        QFETCH(QString, layout);
        QFETCH(QString, refusal);
        StartingDatabase::openShared(m_app->file(QStringLiteral("Quorvale.mdb")));
        Database& db = Module1::Db();
        const QString payee = payeeOf(payeeLength);
        QCOMPARE(payee.size(), payeeLength);
        // Replaces the sample check. The figures stand on the payee's line, so a long amount
        // leaves the payee less room.
        QVERIFY(Module1::StoreCheckData(QStringLiteral("1001"), QDate(2024, 3, 5), payee,
                                        *Currency::parse(u"999999999.99"), QString()));
        qint64 id = 0;
        if (layout == QLatin1String("no rows")) {
            // The layout exists by name and id but has no positions to print from.
            db.execute(QStringLiteral("INSERT INTO Template ([Name], [Default], MemoData) VALUES ('Office', 0, 0)"));
            id = db.lastInsertId();
        } else {
            CheckLayout stored;
            stored.CreateItemLabels(CheckLayout::ItemLabels);
            stored.SetDefaultCoordinates();
            id = TemplateStore::insertLayout(db, QStringLiteral("Office"), stored);
            const char* column = layout == QLatin1String("date top 1e30") ? "[Top]" : "[Left]";
            const int element = layout == QLatin1String("amount left 1e30") ? CheckLayout::AmountLabel
                : layout == QLatin1String("date top 1e30")                  ? CheckLayout::DateLabel
                                                                            : CheckLayout::PayeeLabel;
            // A column name cannot be a bound value, so arg() puts it in, while the rest is bound.
            // QString::arg() leaves "%%" as it is, and the replace makes it the remainder sign:
            // "ItemID % 10 = ?". The remainder picks the same item on the check and both stubs, so
            // one statement moves all three.
            if (layout != QLatin1String("built-in"))
                db.execute(QStringLiteral("UPDATE TemplateFields SET %1 = ? WHERE TemplateID = ? AND ItemID %% 10 = ?")
                               .arg(QLatin1String(column))
                               .replace(QStringLiteral("%%"), QStringLiteral("%")),
                           {layout.contains(QLatin1String("-1e30")) ? -1e30 : 1e30, id, element + 1});
        }
        const QString path = m_app->file(QStringLiteral("check.pdf"));
        const PageOutput::ScopedRedirect redirect(path);
        ScriptedPrompts prompts;
        if (!refusal.isEmpty())
            prompts.expectMsgBoxContaining(refusal, Vb::OK).withStyle(Vb::OKOnly | Vb::Exclamation);
        CheckEditor editor;
        editor.EditRecord(long(id), QStringLiteral("Office"));
        QCOMPARE(editor.PrintCheck(false), refusal.isEmpty());
        QVERIFY(prompts.verifyDone());
        if (!refusal.isEmpty()) {
            QCOMPARE(PageOutput::records().size(), 0); // nothing printed
            QCOMPARE(m_engine->pagesPrinted(), 0);
            return;
        }
        QCOMPARE(PageOutput::records().size(), 1);
        const PdfText pdf = PdfText::read(path);
        QCOMPARE(pdf.pageCount(), 1);
        if (!qEnvironmentVariableIsEmpty("QUORVALE_KEEP_CHECK_PDF"))
            QFile::copy(path, qEnvironmentVariable("QUORVALE_KEEP_CHECK_PDF") + QString::number(payeeLength) + ".pdf");
        // Everything on the page, nothing over anything else.
        const QList<PdfText::Word>& words = pdf.words();
        for (const PdfText::Word& w : words)
            QVERIFY2(w.box.left() >= 0 && w.box.top() >= 0 && w.box.right() <= 612 && w.box.bottom() <= 792,
                     qPrintable(w.text));
        // Each pair is compared once. Boxes are drawn in by 0.2 points on every side, so
        // neighbours that merely touch do not count as overlapping.
        for (int i = 0; i < words.size(); ++i)
            for (int j = i + 1; j < words.size(); ++j)
                QVERIFY2(!words.at(i)
                              .box.adjusted(0.2, 0.2, -0.2, -0.2)
                              .intersects(words.at(j).box.adjusted(0.2, 0.2, -0.2, -0.2)),
                         qPrintable(words.at(i).text + QStringLiteral(" / ") + words.at(j).text));
        // The whole payee on every copy, left of the amount in figures.
        const QStringList payeeWords = payee.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // A word may recur in the payee, so its count there is multiplied by the three copies. At
        // 110 characters the first word is "Commonwealth" and the last is the cut-off "Com"; at 12
        // both are "Commonwealth".
        QCOMPARE(pdf.findAll(payeeWords.first()).size(), payeeWords.count(payeeWords.first()) * 3);
        QCOMPARE(pdf.findAll(payeeWords.last()).size(), payeeWords.count(payeeWords.last()) * 3);
        const QList<PdfText::Word> amounts = pdf.findAll(QStringLiteral("999999999.99"));
        QCOMPARE(amounts.size(), 3);
        // A long payee in smaller type than the amount beside it.
        const double payeeHeight = pdf.findAll(payeeWords.first()).first().box.height();
        // Half a point of height is needed to count as smaller type. Of the rows that print, 110
        // characters must be shrunk and 12 must not; the limit of 100 lies between them.
        const bool smaller = payeeHeight < amounts.first().box.height() - 0.5;
        QCOMPARE(smaller, payeeLength > 100);
        for (const PdfText::Word& w : words)
            for (const PdfText::Word& amount : amounts)
                if (qAbs(w.box.center().y() - amount.box.center().y()) < 3 && w.text != amount.text)
                    QVERIFY2(w.box.right() < amount.box.left(), qPrintable(w.text));
    }

    // Blank memo lines keep their place; a closing line end adds nothing.
    void memoLinesKeepTheirPlace()
    {
        const PageOutput::ScopedRedirect redirect(m_app->file(QStringLiteral("check.pdf")));
        ScriptedPrompts prompts;
        CheckEditor editor;
        editor.AddNew();
        editor.txtAddress = QStringLiteral("A\r\n\r\nB\r\n");
        editor.cmdSet_Click();
        QVERIFY(editor.PrintCheck(false));
        QList<PageText> memo;
        for (const PageText& t : m_engine->page().texts())
            if (t.text == QLatin1String("A") || t.text == QLatin1String("B"))
                memo.append(t);
        QCOMPARE(memo.size(), 6);   // A on three copies, then B on three copies
        const double pitch = CheckComposition::MemoLinePitch(TextMeasurer::standard(), CheckEditor::measureFont(),
                                                             CheckEditor::printFont(), 1.629630);
        for (int copy = 0; copy < 3; ++copy) {
            QCOMPARE(memo.at(copy).text, QStringLiteral("A"));
            QCOMPARE(memo.at(3 + copy).text, QStringLiteral("B"));
            // Dropping the blank line would make this gap one pitch instead of two. The pitch is
            // scaled from layout units to the page's units, and a difference of 2 of those is
            // allowed for rounding.
            const int gap = memo.at(3 + copy).rect.top() - memo.at(copy).rect.top();
            QVERIFY2(qAbs(gap - 2 * pitch * 1.629630) <= 2, qPrintable(QString::number(gap)));
        }
    }
};

QTEST_MAIN(tst_CheckPrinting)
#include "tst_CheckPrinting.moc"
