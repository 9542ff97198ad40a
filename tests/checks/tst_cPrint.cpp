/*
 * Runs the check printing engine against fake printer lists, with its pages redirected to PDF
 * files and its message boxes answered from a script. The tests keep to the engine's order of use:
 * Init takes the printer list, the page and layout sizes are set before SetProportion works out
 * the scale, ClearPage empties the canvas, PrintValue puts text at the current position and
 * ShowPage sends the page. Results are read from the canvas, the print records, the page counter
 * and the error log. The printer choice lives in the shared Options, which init resets along with
 * the app.
 */
#include <QtTest>

#include <limits>
#include <memory>
#include <optional>

#include "checks/cPrint.h"
#include "core/AppReferences.h"
#include "core/Settings.h"
#include "core/cLogger.h"
#include "platform/MsgBoxStyle.h"
#include "printing/PageOutput.h"
#include "printing/PrintSystem.h"
#include "printing/Printers.h"
#include "support/LoggedTestApp.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompts.h"
#include "support/SilentPrintServer.h"

namespace {

// A window that counts how often it is painted.
class PaintedWindow : public QWidget {
public:
    // Only ever goes up, so a test notes it before a wait and compares afterwards.
    int paints = 0;

protected:
    // Draws nothing: the count alone shows that a paint event was delivered.
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

class tst_cPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<LoggedTestApp> m_app;

    // The day's error log as written so far.
    static QString errorLog()
    {
        // The path is asked for on each call, since the logger is reached through the running
        // test's app. A log that cannot be opened reads as empty, so a search in it finds nothing.
        QFile log(Module1::ErrorLogger->filePath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private slots:
    void init()
    {
        m_app = std::make_unique<LoggedTestApp>();
        // Options is shared by the whole program; without this a printer chosen by one data row
        // would steer the next.
        Module1::Options = Settings();
    }

    void cleanup() { m_app.reset(); }

    void printerList_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("down");   // the print system does not answer, for this reason
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("said");
        const QString none = QStringLiteral("No Printers Installed on this Computer!");
        // The first two rows end with the same one-entry list and differ only in the message, so a
        // system without printers and one that does not answer are told apart by what the user
        // reads.
        QTest::newRow("none") << QStringList{} << QString() << QStringList{"No Printers Found"} << none;
        QTest::newRow("print system down")
            << QStringList{} << QStringLiteral("Connection refused") << QStringList{"No Printers Found"}
            << QStringLiteral("The print system cannot be reached (Connection refused).");
        QTest::newRow("one") << QStringList{"Front Desk"} << QString() << QStringList{"Front Desk"} << QString();
        // The names are not in alphabetical order, so a sorted list would fail here.
        QTest::newRow("three in the system's order")
            << QStringList{"Zeta Laser", "Alpha Ink", "Back Office"} << QString()
            << QStringList{"Zeta Laser", "Alpha Ink", "Back Office"} << QString();
    }

    void printerList()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, down);
        QFETCH(QStringList, list);
        QFETCH(QString, said);
        Printers::ScopedFake printers(installed);
        // An optional, so that only rows with a reason have the outage, while it still lasts to
        // the end of the test.
        std::optional<Printers::ScopedUnreachable> unreachable;
        if (!down.isEmpty())
            unreachable.emplace(down);
        ScriptedPrompts prompts;
        if (!said.isEmpty())
            prompts.expectMsgBox(said, Vb::OK)
                .withStyle(Vb::OKOnly | Vb::Exclamation)
                .withTitle(QStringLiteral("Quorvale"));
        cPrint engine;
        QCOMPARE(engine.PrintersInstalled(), QStringList()); // empty until Init
        engine.Init();
        QCOMPARE(engine.PrintersInstalled(), list);
        prompts.verifyDone();
        // Asked only when printers are installed; the other rows have used up their one scripted
        // message by now.
        if (!installed.isEmpty())
            QCOMPARE(engine.GetPrinters(), list);
    }

    void fontFallbacks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("storedSize");
        // Name and size fall back separately: a blank name with size 9 becomes Verdana but keeps
        // the 9. The size goes in as a number and is read back as text.
        QTest::newRow("as given") << "Courier New" << 12 << "Courier New" << "12";
        QTest::newRow("empty name, size 0") << "" << 0 << "Verdana" << "8";
        QTest::newRow("blank name") << "   " << 9 << "Verdana" << "9";
    }

    void fontFallbacks()
    {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, storedName);
        QFETCH(QString, storedSize);
        cPrint engine;
        engine.setFontName(name);
        engine.setFontSize(size);
        QCOMPARE(engine.FontName(), storedName);
        QCOMPARE(engine.FontSize(), storedSize);
        engine.ClearPage();
        engine.PrintValue(QStringLiteral("x"));
        // The fallback has to reach the drawn text as well as the getters, and the page holds the
        // size as a number.
        QCOMPARE(engine.page().texts().at(0).font.family, storedName);
        QCOMPARE(engine.page().texts().at(0).font.pointSize, storedSize.toDouble());
    }

    void scaleFactors_data()
    {
        QTest::addColumn<float>("layoutWidth");
        QTest::addColumn<float>("layoutHeight");
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        QTest::addColumn<double>("paperX");
        QTest::addColumn<double>("paperY");
        // The factor of each axis is the paper's size over the layout's. 8.5 / 4.25 is 2, so 100
        // becomes 200; 8.5 / 5.23 is about 1.625239, so 6120 becomes about 9946.46.
        QTest::newRow("layout the paper's size") << 8.5f << 11.0f << 720.0f << 1440.0f << 720.0 << 1440.0;
        QTest::newRow("the check editor's picture") << 5.23f << 6.75f << 6120.0f << 600.0f << 6120 * 1.625239
                                                    << 600 * 1.629630;
        QTest::newRow("half size") << 4.25f << 5.5f << 100.0f << 100.0f << 200.0 << 200.0;
    }

    void scaleFactors()
    {
        QFETCH(float, layoutWidth);
        QFETCH(float, layoutHeight);
        QFETCH(float, x);
        QFETCH(float, y);
        QFETCH(double, paperX);
        QFETCH(double, paperY);
        cPrint engine;
        engine.setPageWidthInINCHES(8.5f);
        engine.setPageHeightInINCHES(11);
        engine.setActualpageWidthInINCHES(layoutWidth);
        engine.setActualpageHeightInINCHES(layoutHeight);
        // Needs all four sizes. Positions are then given in layout units and read back in paper
        // units.
        engine.SetProportion();
        engine.setCurrentX(x);
        engine.setCurrentY(y);
        // The factors are floats, so the result is compared within a hundredth of a unit rather
        // than exactly.
        QVERIFY2(qAbs(engine.CurrentX() - paperX) < 0.01, qPrintable(QString::number(engine.CurrentX())));
        QVERIFY2(qAbs(engine.CurrentY() - paperY) < 0.01, qPrintable(QString::number(engine.CurrentY())));
        engine.ClearPage();
        engine.PrintValue(QStringLiteral("here"));
        // The canvas holds whole units: the check editor's 9946.46 across and 977.78 down become
        // 9946 and 978.
        QCOMPARE(engine.page().texts().at(0).rect.topLeft(), QPoint(qRound(paperX), qRound(paperY)));
    }

    void zeroLayoutSizeIsReported()
    {
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining(QStringLiteral("<cPrint.SetProportion line No:30>"), Vb::OK);
        cPrint engine;
        engine.setPageWidthInINCHES(8.5f);
        engine.setPageHeightInINCHES(11);
        // The layout's own width and height were left unset, so there is nothing to divide the
        // paper's size by. The failure is told in a message box and the horizontal factor stays 0.
        engine.SetProportion();
        QCOMPARE(engine.horizontalFactor(), 0.0f);
    }

    // The page goes to the printer chosen in the settings: by its name when
    // the settings keep one, else by its index in the list of the start.
    // A chosen printer that is gone is said, and the user is asked before
    // the page goes to the default printer; nothing chosen: the default.
    void printerChoice_data()
    {
        QTest::addColumn<int>("currentPrinter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("installedWhenPrinting");
        QTest::addColumn<QString>("question"); // empty: none
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("printer"); // empty: nothing printed
        const QStringList three{"Front Desk", "Back Office", "Checks"};
        const QStringList two{"Front Desk", "Back Office"};
        // An index outside the start's list leads to no name, so this question cannot say which
        // printer is meant; the next one can.
        const QString gone = QStringLiteral("The printer chosen for checks in the preferences is no longer installed "
                                            "on this computer.\r\nPrint the check on \"Back Office\" instead?");
        const QString checksGone = QStringLiteral("The printer \"Checks\" chosen for checks in the preferences is not "
                                                  "installed on this computer.\r\nPrint the check on \"Back Office\" "
                                                  "instead?");
        QTest::newRow("first") << 0 << "" << three << "" << 0 << "Front Desk";
        QTest::newRow("third") << 2 << "" << three << "" << 0 << "Checks";
        QTest::newRow("negative: nothing chosen") << -1 << "" << three << "" << 0 << "Back Office";
        // Index 7 lies past the three printers of the start. The answer alone decides between the
        // default printer and no page at all.
        QTest::newRow("beyond the list, then the default") << 7 << "" << three << gone << int(Vb::Yes) << "Back Office";
        QTest::newRow("beyond the list, not elsewhere") << 7 << "" << three << gone << int(Vb::No) << "";
        // Index 2 is looked up in the list taken by Init, which gives "Checks". That printer is
        // missing from the two left when printing, and the question can name it.
        QTest::newRow("removed since the start") << 2 << "" << two << checksGone << int(Vb::Yes) << "Back Office";
        // Index 0 would give "Front Desk" in the old list and "Annex" in the new one, so only a
        // search by name ends at "Checks".
        QTest::newRow("the name wins over the index")
            << 0 << "Checks" << QStringList{"Annex", "Front Desk", "Back Office", "Checks"} << "" << 0 << "Checks";
        QTest::newRow("named printer gone, not elsewhere") << 2 << "Checks" << two << checksGone << int(Vb::No) << "";
        QTest::newRow("named printer gone, then the default")
            << 0 << "Checks" << two << checksGone << int(Vb::Yes) << "Back Office";
        // With no printer left there is no other one to offer, so the box has only an OK button.
        QTest::newRow("named printer gone, no other")
            << 2 << "Checks" << QStringList{}
            << "The printer \"Checks\" chosen for checks in the preferences is not installed on this computer.\r\n"
               "No other printer is installed, so the check was not printed."
            << int(Vb::OK) << "";
    }

    void printerChoice()
    {
        QFETCH(int, currentPrinter);
        QFETCH(QString, name);
        QFETCH(QStringList, installedWhenPrinting);
        QFETCH(QString, question);
        QFETCH(int, answer);
        QFETCH(QString, printer);
        // The default sits in the middle of the start's list, so a page sent there is not mistaken
        // for one sent to the first or the last printer.
        Printers::ScopedFake atInit({"Front Desk", "Back Office", "Checks"}, QStringLiteral("Back Office"));
        cPrint engine;
        engine.Init();
        // Made after Init, so the engine starts with one list and prints with another. Both fakes
        // last to the end of the test and are undone in reverse order.
        Printers::ScopedFake whenPrinting(installedWhenPrinting, QStringLiteral("Back Office"));
        // Set after Init as well, so the engine passes only if it reads the choice when it prints.
        Module1::Options.CurrentPrinter = currentPrinter;
        Module1::Options.CurrentPrinterName = name;
        // Has to be in place before ShowPage, so that the page ends up in a file whose record can
        // be checked.
        PageOutput::ScopedRedirect redirect(m_app->file(QStringLiteral("out.pdf")));
        ScriptedPrompts prompts;
        // An answer of OK marks the row with no printer left, which only informs. The other boxes
        // have No as their default button, so a hasty Enter does not send a check to another
        // printer.
        if (!question.isEmpty())
            prompts.expectMsgBox(question, answer)
                .withStyle(answer == Vb::OK ? Vb::OKOnly | Vb::Exclamation
                                            : Vb::YesNo | Vb::Exclamation | Vb::DefaultButton2);
        engine.ClearPage();
        engine.PrintValue(QStringLiteral("Hello"));
        engine.ShowPage(false);
        QVERIFY(prompts.verifyDone());
        // The flag, the engine's counter and the redirect's records have to agree on whether a
        // page went out.
        QCOMPARE(engine.PagePrinted(), !printer.isEmpty());
        QCOMPARE(engine.pagesPrinted(), printer.isEmpty() ? 0 : 1);
        QCOMPARE(PageOutput::records().size(), printer.isEmpty() ? 0 : 1);
        if (!printer.isEmpty())
            QCOMPARE(PageOutput::records().at(0).target.printerName, printer);
        // A chosen printer that is gone is a printer error of the log too,
        // whatever the user answers.
        const QString logged =
            QStringLiteral("Error : 482 - Printer error: ") + question.section(QStringLiteral("\r\n"), 0, 0);
        // Only the question's first line goes into the log. When there was no question the text
        // searched for is the bare error prefix, so those rows check that no printer error was
        // logged at all.
        QCOMPARE(errorLog().contains(logged), !question.isEmpty());
    }

    // A print system that cannot be reached lists no printer: the check
    // says so, not that its printer is not installed, and logs it.
    void printSystemDownSaysSo_data()
    {
        QTest::addColumn<int>("currentPrinter");
        QTest::addColumn<QString>("name");
        // A choice by name, a choice by index and no choice take different ways to a printer, and
        // all three have to end in the same message.
        QTest::newRow("printer chosen by name") << 2 << "Checks";
        QTest::newRow("printer chosen by its place") << 2 << "";
        QTest::newRow("nothing chosen") << -1 << "";
    }

    void printSystemDownSaysSo()
    {
        QFETCH(int, currentPrinter);
        QFETCH(QString, name);
        Printers::ScopedFake atInit({"Front Desk", "Back Office", "Checks"}, QStringLiteral("Back Office"));
        cPrint engine;
        engine.Init();
        // The outage begins after Init, so the engine already holds a good list from the start and
        // must not print on the strength of it.
        Printers::ScopedUnreachable down(QStringLiteral("Connection refused"));
        Module1::Options.CurrentPrinter = currentPrinter;
        Module1::Options.CurrentPrinterName = name;
        PageOutput::ScopedRedirect redirect(m_app->file(QStringLiteral("out.pdf")));
        ScriptedPrompts prompts;
        // Only OK is offered: while no printer can be listed, there is no other one to ask about.
        prompts
            .expectMsgBox(QStringLiteral("The print system cannot be reached (Connection refused).\r\n"
                                         "The check was not printed."),
                          Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation);
        engine.ClearPage();
        engine.PrintValue(QStringLiteral("Hello"));
        engine.ShowPage(false);
        QVERIFY(prompts.verifyDone());
        QVERIFY(!engine.PagePrinted());
        QCOMPARE(PageOutput::records().size(), 0);
        const QString log = errorLog();
        QVERIFY2(log.contains(QStringLiteral("Error : 482 - Printer error: The print system cannot be reached "
                                             "(Connection refused).")),
                 qPrintable(log));
        // A missing printer and an unreachable system share the error number, so the wording is
        // what tells them apart in the log.
        QVERIFY2(!log.contains(QStringLiteral("not installed")), qPrintable(log));
    }

    // A print system that takes the connection and never answers (a hung
    // scheduler): the start's printer list and a check printed are each told
    // that it does not answer, naming it, after a wait within its bound
    // during which a window shown keeps being painted; the check is not
    // printed and is logged.
    void aPrintSystemThatDoesNotAnswerIsToldWhileTheWindowPaints()
    {
        SilentPrintServer hung;
        QVERIFY(hung.isListening());
        // Built from the server's own address and the engine's own time limit, so a changed limit
        // does not break the test. The limit is in milliseconds and the integer division drops any
        // part of a second.
        const QString down = QStringLiteral("The print system cannot be reached (%1 did not answer within %2 seconds).")
                                 .arg(hung.address())
                                 .arg(PrintSystem::AnswerMs / 1000);
        PaintedWindow window;
        window.resize(200, 100);
        window.show();
        // A window not yet exposed gets no paint events, and the counts below would then prove
        // nothing.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTimer repaint;
        connect(&repaint, &QTimer::timeout, &window, qOverload<>(&QWidget::update));
        // An update is asked for every 20 ms, but both the timer and the painting need a running
        // event loop. A count that grows during a call therefore shows that the call handled
        // events while it waited.
        repaint.start(20);

        ScriptedPrompts prompts;
        prompts.expectMsgBox(down, Vb::OK).withStyle(Vb::OKOnly | Vb::Exclamation);
        cPrint engine;
        // Taken right before the call, so that the paints from showing the window are not counted.
        int painted = window.paints;
        engine.Init();
        QVERIFY(prompts.verifyDone());
        QVERIFY(window.paints > painted);
        QCOMPARE(engine.PrintersInstalled(), QStringList{QStringLiteral("No Printers Found")});

        // ShowPage has to ask the print system again and wait a second time. Its message is the
        // same reason with one line added about the check.
        prompts.expectMsgBox(down + QStringLiteral("\r\nThe check was not printed."), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation);
        engine.ClearPage();
        engine.PrintValue(QStringLiteral("Hello"));
        // Noted afresh, or the paints made during Init would satisfy the second comparison.
        painted = window.paints;
        engine.ShowPage(false);
        QVERIFY(prompts.verifyDone());
        QVERIFY(window.paints > painted);
        QVERIFY(!engine.PagePrinted());
        QCOMPARE(engine.pagesPrinted(), 0);
        const QString log = errorLog();
        QVERIFY2(log.contains(QStringLiteral("Error : 482 - Printer error: ") + down), qPrintable(log));
    }

    // A position no page can hold is refused before it is converted.
    void farPositionIsNotPrinted_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<float>("y");
        // These values fit a float but no int, and C++ leaves such a conversion undefined. The
        // last row is a case of its own: every ordering comparison with it is false, so a test for
        // "too small or too large" alone would let it pass.
        QTest::newRow("1e30 across") << 1e30f << 100.0f;
        QTest::newRow("1e30 down") << 100.0f << 1e30f;
        QTest::newRow("-1e30 across") << -1e30f << 100.0f;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 100.0f;
    }

    void farPositionIsNotPrinted()
    {
        QFETCH(float, x);
        QFETCH(float, y);
        ScriptedPrompts prompts;
        // The report has to come from PrintValue; the setters take the position without a message.
        prompts.expectMsgBoxContaining(QStringLiteral("<cPrint.PrintValue line No:10>"), Vb::OK);
        cPrint engine;
        engine.setPageWidthInINCHES(8.5f);
        engine.setPageHeightInINCHES(11);
        engine.setActualpageWidthInINCHES(5.23f);
        engine.setActualpageHeightInINCHES(6.75f);
        // A scale of about 1.6 makes 1e30 larger but keeps it finite, so the refusal does not
        // depend on an overflow to infinity.
        engine.SetProportion();
        engine.ClearPage();
        engine.setCurrentX(x);
        engine.setCurrentY(y);
        engine.PrintValue(QStringLiteral("Far"));
        QVERIFY(prompts.verifyDone());
        QVERIFY(engine.page().texts().isEmpty());
    }

    void noPrinterSaysSo()
    {
        Printers::ScopedFake printers({});
        PageOutput::ScopedRedirect redirect(m_app->file(QStringLiteral("out.pdf")));
        ScriptedPrompts prompts;
        // Two boxes in this order: Init finds no printers, and later ShowPage has nowhere to send
        // the page.
        prompts.expectMsgBox(QStringLiteral("No Printers Installed on this Computer!"), Vb::OK);
        prompts.expectMsgBox(QStringLiteral("No printer is installed on this computer, so the check was not printed."),
                             Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation);
        cPrint engine;
        engine.Init();
        engine.ClearPage();
        engine.PrintValue(QStringLiteral("Hello"));
        engine.ShowPage(false);
        QCOMPARE(PageOutput::records().size(), 0);
        QCOMPARE(engine.pagesPrinted(), 0);
    }

    // The canvas keeps its drawing until ClearPage.
    void secondPageWithoutClearPageCarriesTheFirst()
    {
        Printers::ScopedFake printers({"Front Desk"});
        PageOutput::ScopedRedirect redirect(m_app->file(QStringLiteral("out.pdf")));
        cPrint engine;
        engine.Init();
        engine.setPageWidthInINCHES(8.5f);
        engine.setPageHeightInINCHES(11);
        // The layout is as large as the paper, so the factor is 1 and 1440 units stay one inch.
        engine.setActualpageWidthInINCHES(8.5f);
        engine.setActualpageHeightInINCHES(11);
        engine.SetProportion();
        engine.setFontName(QStringLiteral("DejaVu Sans"));
        engine.setFontSize(10);
        engine.ClearPage();
        engine.setCurrentX(1440);
        engine.setCurrentY(1440);
        engine.PrintValue(QStringLiteral("First"));
        engine.ShowPage(false);
        // Only the vertical position moves, so "Second" is drawn one inch below "First" on the
        // same canvas.
        engine.setCurrentY(2880);
        engine.PrintValue(QStringLiteral("Second"));
        engine.ShowPage(false);
        QCOMPARE(PageOutput::records().size(), 2);
        const PdfText second = PdfText::read(PageOutput::records().at(1).pdfPath);
        QCOMPARE(second.pageCount(), 1);
        // A word that is not on the page gives null, which has to be ruled out before its box is
        // read.
        const PdfText::Word* first = second.find(QStringLiteral("First"));
        QVERIFY(first);
        QVERIFY(second.find(QStringLiteral("Second")));
        // One inch is 72 points in the PDF; a point of tolerance allows for the shape of the
        // glyphs.
        QVERIFY2(qAbs(first->box.left() - 72.0) <= 1.0, qPrintable(QString::number(first->box.left())));
        QVERIFY2(qAbs(first->box.top() - 72.0) <= 1.0, qPrintable(QString::number(first->box.top())));
        // The first file was written before "Second" was drawn, so later drawing must not show up
        // in it.
        QCOMPARE(PdfText::read(PageOutput::records().at(0).pdfPath).find(QStringLiteral("Second")), nullptr);
    }
};

QTEST_MAIN(tst_cPrint)
#include "tst_cPrint.moc"
