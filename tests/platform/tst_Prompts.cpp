/*
 * Checks the layer through which the program talks to its user: message boxes, file, font and
 * print dialogs, starting other programs and ending. Calls to Prompts go to the backend in force;
 * a ScriptedPrompts makes itself that backend for its lifetime, answers from its list of
 * expectations, records what was asked and reports what does not match. The scripted tests queue
 * expectations, make the calls and compare answers, records and failures. The production ones
 * build real Qt dialogs through QtPromptBackend and inspect them instead. A FailureLog catches the
 * reports and has to be declared before its script.
 */
#include <QtTest>

#include "platform/FileDialogRequest.h"
#include "platform/MsgBoxStyle.h"
#include "platform/ProgramEnded.h"
#include "platform/Prompts.h"
#include "platform/QtPromptBackend.h"
#include "platform/Shell.h"
#include "printing/PrintDialog.h"
#include "support/ScriptedPrompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

// Collects the failures of a ScriptedPrompts instead of failing the test,
// so that the failure path itself can be checked.
struct FailureLog {
    QStringList messages;
    ScriptedPrompts::FailureHandler handler()
    {
        // Holds a pointer to this log. A script also reports when it is destroyed, so the log must
        // still exist then.
        return [this](const ScriptedPrompts::Failure& f) { messages << f.message; };
    }
};

class tst_Prompts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void styleHelpers_data();
    void styleHelpers();
    void scriptedMsgBoxIsAnsweredAndRecorded();
    void unexpectedMsgBoxFailsAndAnswersSafely_data();
    void unexpectedMsgBoxFailsAndAnswersSafely();
    void msgBoxWithOtherTextFailsAndIsNotAnswered();
    void promptOfAnotherKindFailsAndLeavesExpectationWaiting();
    void scriptedAnswerMustBeAButtonOfTheBox();
    void styleAndTitleAreChecked();
    void containingMatchesPartOfTheText();
    void unansweredExpectationsFail();
    void fileDialogCancelIsDistinct();
    void unexpectedFileDialogIsCancelled();
    void vbFilterBecomesQtFilter_data();
    void vbFilterBecomesQtFilter();
    void fontDialog();
    void printDialog();
    void desktopAndProgramStarts();
    void endProgramThrowsProgramEnded();
    void endProgramFromAButtonClick();
    void nestedScriptsRestoreTheOuterOne();
    void productionMessageBox_data();
    void productionMessageBox();
    void productionMessageBoxEscape_data();
    void productionMessageBoxEscape();
    void productionFileDialog();
    void aChosenFileIsCheckedBeforeItIsTaken_data();
    void aChosenFileIsCheckedBeforeItIsTaken();
    void nobodyToAnswerOffscreen();
    void shellUrlFor();
};

void tst_Prompts::styleHelpers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<int>>("buttons");
    // Counted from 0 into the buttons column, while the Vb style names its default buttons from 1.
    QTest::addColumn<int>("defaultIndex");
    // What closing the box without a choice gives; safe is what an unscripted box is answered
    // with.
    QTest::addColumn<int>("escape");
    QTest::addColumn<int>("safe");

    QTest::newRow("OKOnly") << int(Vb::OKOnly) << QList<int>{Vb::OK} << 0 << int(Vb::OK) << int(Vb::OK);
    // DefaultButton2 is index 1, the Cancel of the pair.
    QTest::newRow("OKCancel default 2") << (Vb::OKCancel | Vb::DefaultButton2) << QList<int>{Vb::OK, Vb::Cancel}
                                        << 1 << int(Vb::Cancel) << int(Vb::Cancel);
    // None of the three buttons stands for Escape, hence 0; the safe answer is then Abort.
    QTest::newRow("AbortRetryIgnore default 3")
        << (Vb::AbortRetryIgnore | Vb::Critical | Vb::DefaultButton3)
        << QList<int>{Vb::Abort, Vb::Retry, Vb::Ignore} << 2 << 0 << int(Vb::Abort);
    QTest::newRow("YesNoCancel") << (Vb::YesNoCancel | Vb::Question) << QList<int>{Vb::Yes, Vb::No, Vb::Cancel}
                                 << 0 << int(Vb::Cancel) << int(Vb::Cancel);
    // With no Cancel in the box, No serves as both the escape and the safe answer.
    QTest::newRow("YesNo default 2") << (Vb::YesNo | Vb::Question | Vb::DefaultButton2)
                                     << QList<int>{Vb::Yes, Vb::No} << 1 << int(Vb::No) << int(Vb::No);
    // A default button the box does not have falls back to the first one.
    QTest::newRow("YesNo default 3 (absent)") << (Vb::YesNo | Vb::DefaultButton3) << QList<int>{Vb::Yes, Vb::No}
                                              << 0 << int(Vb::No) << int(Vb::No);
    QTest::newRow("RetryCancel") << (Vb::RetryCancel | Vb::Exclamation) << QList<int>{Vb::Retry, Vb::Cancel}
                                 << 0 << int(Vb::Cancel) << int(Vb::Cancel);
    // A button code that is not known is treated as a box with OK alone.
    QTest::newRow("unknown buttons") << 9 << QList<int>{Vb::OK} << 0 << int(Vb::OK) << int(Vb::OK);
}

void tst_Prompts::styleHelpers()
{
    QFETCH(int, style);
    QFETCH(QList<int>, buttons);
    QCOMPARE(Vb::buttonsOf(style), buttons);
    QTEST(Vb::defaultButtonIndex(style), "defaultIndex");
    QTEST(Vb::escapeResult(style), "escape");
    QTEST(Vb::safeAnswer(style), "safe");
}

void tst_Prompts::scriptedMsgBoxIsAnsweredAndRecorded()
{
    // Made without a failure handler, so a mismatch fails this test directly.
    ScriptedPrompts prompts;
    prompts.expectMsgBox(QStringLiteral("Do you want to backup your database?"), Vb::No);
    // The form with three arguments puts the style to check before the answer.
    prompts.expectMsgBox(QStringLiteral("Please select a valid Database !"), Vb::Information, Vb::OK);

    QCOMPARE(Prompts::msgBox(QStringLiteral("Do you want to backup your database?"), Vb::YesNo | Vb::Question,
                             QStringLiteral("Trust Account")),
             int(Vb::No));
    QCOMPARE(Prompts::msgBox(QStringLiteral("Please select a valid Database !"), Vb::Information), int(Vb::OK));
    QVERIFY(prompts.verifyDone());

    QCOMPARE(prompts.records().size(), 2);
    const auto& first = prompts.records().at(0);
    QCOMPARE(first.kind, ScriptedPrompts::Kind::MsgBox);
    QCOMPARE(first.text, QStringLiteral("Do you want to backup your database?"));
    QCOMPARE(first.style, Vb::YesNo | Vb::Question);
    QCOMPARE(first.title, QStringLiteral("Trust Account"));
    QVERIFY(first.expected);
    // A box given no title carries the application title.
    QCOMPARE(prompts.records().at(1).title, QStringLiteral("Quorvale"));
    QCOMPARE(prompts.msgBoxTexts(),
             QStringList({QStringLiteral("Do you want to backup your database?"),
                          QStringLiteral("Please select a valid Database !")}));
}

void tst_Prompts::unexpectedMsgBoxFailsAndAnswersSafely_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("answer");
    // Each answer is the box's safe one, the same values as in the safe column of styleHelpers.
    QTest::newRow("YesNoCancel") << (Vb::YesNoCancel | Vb::Question) << int(Vb::Cancel);
    QTest::newRow("YesNo") << (Vb::YesNo | Vb::Question) << int(Vb::No);
    QTest::newRow("OKCancel") << int(Vb::OKCancel) << int(Vb::Cancel);
    QTest::newRow("RetryCancel") << int(Vb::RetryCancel) << int(Vb::Cancel);
    QTest::newRow("AbortRetryIgnore") << int(Vb::AbortRetryIgnore) << int(Vb::Abort);
    QTest::newRow("OKOnly") << (Vb::OKOnly | Vb::Critical) << int(Vb::OK);
}

void tst_Prompts::unexpectedMsgBoxFailsAndAnswersSafely()
{
    QFETCH(int, style);
    FailureLog log;
    {
        // The inner block ends the script before the last checks, so a second report on
        // destruction would show in the count.
        ScriptedPrompts prompts(log.handler());
        QTEST(Prompts::msgBox(QStringLiteral("Are you sure you want to Delete this State?"), style), "answer");
        QCOMPARE(log.messages.size(), 1);   // at once, not at the end
        // The script has no expectation waiting; the earlier failure alone makes verifyDone false.
        QVERIFY(!prompts.verifyDone());
    }
    QCOMPARE(log.messages.size(), 1);
    QVERIFY2(log.messages.at(0).contains(QStringLiteral("\"Are you sure you want to Delete this State?\"")),
             qPrintable(log.messages.at(0)));
    QVERIFY(log.messages.at(0).contains(QStringLiteral("Unexpected message box")));
}

void tst_Prompts::msgBoxWithOtherTextFailsAndIsNotAnswered()
{
    FailureLog log;
    ScriptedPrompts prompts(log.handler());
    // Matching is by the next expectation in line, not by a search, so a message box with another
    // text uses this one up.
    prompts.expectMsgBox(QStringLiteral("Do you want to continue?"), Vb::Yes);
    prompts.expectMsgBox(QStringLiteral("Second"), Vb::OK);

    // Not the scripted Yes: the safe No.
    QCOMPARE(Prompts::msgBox(QStringLiteral("Do you want to quit?"), Vb::YesNo), int(Vb::No));
    QCOMPARE(log.messages.size(), 1);
    QVERIFY(log.messages.at(0).contains(QStringLiteral("\"Do you want to quit?\"")));
    // The report names the text that came, the one expected and the source file where the
    // expectation was written.
    QVERIFY(log.messages.at(0).contains(QStringLiteral("\"Do you want to continue?\"")));
    QVERIFY(log.messages.at(0).contains(QStringLiteral("tst_Prompts.cpp:")));
    // The box is recorded even so, marked as not expected.
    QVERIFY(!prompts.records().at(0).expected);

    // The mismatched expectation was used up; the script goes on.
    QCOMPARE(Prompts::msgBox(QStringLiteral("Second")), int(Vb::OK));
    QCOMPARE(log.messages.size(), 1);
    QCOMPARE(prompts.pendingCount(), 0);
    QVERIFY(!prompts.verifyDone());   // a failure happened on the way
}

void tst_Prompts::promptOfAnotherKindFailsAndLeavesExpectationWaiting()
{
    FailureLog log;
    ScriptedPrompts prompts(log.handler());
    // A prompt of another kind leaves this expectation in place, unlike a message box with another
    // text, which would use it up.
    prompts.expectMsgBox(QStringLiteral("Saved."), Vb::OK);

    // The font dialog is answered as cancelled, with no value.
    QCOMPARE(Prompts::chooseFont(), std::nullopt);
    QCOMPARE(log.messages.size(), 1);
    QVERIFY(log.messages.at(0).contains(QStringLiteral("Unexpected font dialog")));
    QVERIFY(log.messages.at(0).contains(QStringLiteral("expects a message box next")));

    QCOMPARE(Prompts::msgBox(QStringLiteral("Saved.")), int(Vb::OK));
    QCOMPARE(log.messages.size(), 1);
    QCOMPARE(prompts.pendingCount(), 0);
}

void tst_Prompts::scriptedAnswerMustBeAButtonOfTheBox()
{
    FailureLog log;
    ScriptedPrompts prompts(log.handler());
    // A script that answers with a button the box does not show is refused, and the box gets its
    // safe No.
    prompts.expectMsgBox(QStringLiteral("Overwrite?"), Vb::Cancel);
    QCOMPARE(Prompts::msgBox(QStringLiteral("Overwrite?"), Vb::YesNo), int(Vb::No));
    QCOMPARE(log.messages.size(), 1);
    QVERIFY2(log.messages.at(0).contains(QStringLiteral("scripted answer Cancel (this one offers Yes/No)")),
             qPrintable(log.messages.at(0)));
}

void tst_Prompts::styleAndTitleAreChecked()
{
    FailureLog log;
    ScriptedPrompts prompts(log.handler());
    // The style is compared when withStyle is given; without it, as in the tests above, the text
    // is enough.
    prompts.expectMsgBox(QStringLiteral("Delete?"), Vb::Yes).withStyle(Vb::YesNo | Vb::Question | Vb::DefaultButton2);
    prompts.expectMsgBox(QStringLiteral("Gone."), Vb::OK).withTitle(QStringLiteral("Quorvale"));
    prompts.expectMsgBox(QStringLiteral("Again?"), Vb::Yes).withStyle(Vb::YesNo | Vb::Question);

    QCOMPARE(Prompts::msgBox(QStringLiteral("Delete?"), Vb::YesNo | Vb::Question | Vb::DefaultButton2), int(Vb::Yes));
    // No title is passed, so withTitle is met by the application's own.
    QCOMPARE(Prompts::msgBox(QStringLiteral("Gone.")), int(Vb::OK));
    QVERIFY(log.messages.isEmpty());

    // Same text, but the default button differs.
    QCOMPARE(Prompts::msgBox(QStringLiteral("Again?"), Vb::YesNo | Vb::Question | Vb::DefaultButton2), int(Vb::No));
    QCOMPARE(log.messages.size(), 1);
    // The report spells the style out by name, so the differing default button can be read from
    // it.
    QVERIFY2(log.messages.at(0).contains(QStringLiteral("YesNo+Question+DefaultButton2")), qPrintable(log.messages.at(0)));
}

void tst_Prompts::containingMatchesPartOfTheText()
{
    FailureLog log;
    ScriptedPrompts prompts(log.handler());
    prompts.expectMsgBoxContaining(QStringLiteral("Could not find the file"), Vb::OK);
    // The path after the expected part does not count for the match, but the record below keeps
    // the whole text.
    QCOMPARE(Prompts::msgBox(QStringLiteral("Could not find the file...\r\n/tmp/x.mdb"), Vb::Critical), int(Vb::OK));
    QVERIFY(log.messages.isEmpty());
    QCOMPARE(prompts.records().at(0).text, QStringLiteral("Could not find the file...\r\n/tmp/x.mdb"));
}

void tst_Prompts::unansweredExpectationsFail()
{
    FailureLog log;
    int line = 0;
    {
        ScriptedPrompts prompts(log.handler());
        // Takes the number of the line right after it. The expectation has to stay on that next
        // line, with nothing between, or the check of the reported position fails.
        line = __LINE__ + 1;
        prompts.expectMsgBox(QStringLiteral("Never asked"), Vb::OK);
        prompts.expectSaveFile(FileDialogResult::cancel());
        QCOMPARE(prompts.pendingCount(), 2);
    }
    // One report for each expectation left over, made as the script is destroyed and in the order
    // they were queued.
    QCOMPARE(log.messages.size(), 2);
    QVERIFY(log.messages.at(0).contains(QStringLiteral("Expected message box \"Never asked\" was never shown")));
    QVERIFY2(log.messages.at(0).contains(QStringLiteral("tst_Prompts.cpp:%1").arg(line)), qPrintable(log.messages.at(0)));
    QVERIFY(log.messages.at(1).contains(QStringLiteral("save file dialog")));
}

void tst_Prompts::fileDialogCancelIsDistinct()
{
    ScriptedPrompts prompts;
    // A cancelled dialog and a chosen file are made by separate functions, so callers need not
    // read an empty name as a cancel.
    prompts.expectOpenFile(FileDialogResult::cancel());
    prompts.expectOpenFile(FileDialogResult::chosen(QStringLiteral("/data/Other.mdb")));
    prompts.expectSaveFile(FileDialogResult::chosen(QStringLiteral("/data/out.csv")));

    FileDialogRequest request;
    request.initDir = QStringLiteral("/opt/app");
    request.filter = QStringLiteral("Access Files (*.mdb)|*.mdb|");

    const FileDialogResult cancelled = Prompts::openFile(request);
    QVERIFY(cancelled.cancelled);
    QVERIFY(!cancelled.accepted());
    QVERIFY(cancelled.fileName.isEmpty());

    const FileDialogResult chosen = Prompts::openFile(request);
    QVERIFY(!chosen.cancelled);
    QCOMPARE(chosen.fileName, QStringLiteral("/data/Other.mdb"));

    FileDialogRequest save;
    save.filter = QStringLiteral("All files(*.csv)|*.csv|");
    QCOMPARE(Prompts::saveFile(save).fileName, QStringLiteral("/data/out.csv"));

    QCOMPARE(prompts.records().at(0).kind, ScriptedPrompts::Kind::OpenFile);
    QCOMPARE(prompts.records().at(0).file.initDir, QStringLiteral("/opt/app"));
    // The request arrives with its filter still in the bar-separated form; turning it into Qt's
    // form is left to qtNameFilters.
    QCOMPARE(prompts.records().at(0).file.filter, QStringLiteral("Access Files (*.mdb)|*.mdb|"));
    QCOMPARE(prompts.records().at(2).kind, ScriptedPrompts::Kind::SaveFile);
    QCOMPARE(CancelErrorNumber, 32755L);
}

void tst_Prompts::unexpectedFileDialogIsCancelled()
{
    FailureLog log;
    ScriptedPrompts prompts(log.handler());
    prompts.expectOpenFile(FileDialogResult::chosen(QStringLiteral("/x.bak")));
    // A save where an open is expected: cancelled, not the scripted file.
    const FileDialogResult r = Prompts::saveFile({});
    QVERIFY(r.cancelled);
    QCOMPARE(log.messages.size(), 1);
    // The open dialog is still waiting, and verifyDone reports it: that is the second message.
    QVERIFY(prompts.verifyDone() == false);
    QCOMPARE(log.messages.size(), 2);
}

void tst_Prompts::vbFilterBecomesQtFilter_data()
{
    QTest::addColumn<QString>("vb");
    QTest::addColumn<QStringList>("qt");
    // The bar at the end adds no empty second filter.
    QTest::newRow("start-up pick") << QStringLiteral("Access Files (*.mdb)|*.mdb|")
                                   << QStringList{QStringLiteral("Access Files (*.mdb)")};
    // The blank before the second description is trimmed, and the pattern *.* becomes *, which
    // also matches names without a dot.
    QTest::newRow("two pairs, all files")
        << QStringLiteral("Access Files (*.mdb)|*.mdb| All Files(*.*)|*.*|")
        << QStringList{QStringLiteral("Access Files (*.mdb)"), QStringLiteral("All Files (*)")};
    QTest::newRow("no parentheses") << QStringLiteral("Access Database|*.mdb")
                                    << QStringList{QStringLiteral("Access Database (*.mdb)")};
    // The real pattern wins: the parentheses in the description are replaced, so the user sees
    // what is in fact filtered.
    QTest::newRow("description disagrees with pattern")
        << QStringLiteral("All files(*.*)|*.bak|") << QStringList{QStringLiteral("All files (*.bak)")};
    // Semicolons between patterns become the blanks Qt expects.
    QTest::newRow("several patterns") << QStringLiteral("Text|*.txt;*.csv")
                                      << QStringList{QStringLiteral("Text (*.txt *.csv)")};
    QTest::newRow("empty") << QString() << QStringList{QStringLiteral("All Files (*)")};
    // A description with no pattern after it gets * as well.
    QTest::newRow("description only") << QStringLiteral("Everything")
                                      << QStringList{QStringLiteral("Everything (*)")};
}

void tst_Prompts::vbFilterBecomesQtFilter()
{
    QFETCH(QString, vb);
    QTEST(FileDialogRequest::qtNameFilters(vb), "qt");
}

void tst_Prompts::fontDialog()
{
    ScriptedPrompts prompts;
    // A half point size, so a conversion that rounds to whole points would show.
    const FontChoice chosen{QStringLiteral("Courier New"), 10.5, true, false};
    prompts.expectFont(chosen);
    // An empty optional is the answer of a cancelled font dialog.
    prompts.expectFont(std::nullopt);

    const FontChoice preset{QStringLiteral("Arial"), 8, false, false};
    QCOMPARE(Prompts::chooseFont(preset), std::optional<FontChoice>(chosen));
    QCOMPARE(Prompts::chooseFont(), std::nullopt);
    // The preset passed by the caller is recorded apart from the answer; the second call gave
    // none, so its record holds none.
    QCOMPARE(prompts.records().at(0).fontPreset, std::optional<FontChoice>(preset));
    QVERIFY(!prompts.records().at(1).fontPreset);

    // Through a QFont and back the size must stay 10.5.
    const QFont f = chosen.toQFont();
    QCOMPARE(f.pointSizeF(), 10.5);
    QVERIFY(f.bold());
    QCOMPARE(FontChoice::fromQFont(f).pointSize, 10.5);
}

void tst_Prompts::printDialog()
{
    FailureLog log;
    {
        ScriptedPrompts prompts(log.handler());
        // withText ties the expectation to the first member of the request, here Client Ledger.
        prompts.expectPrintDialog(PrintDialogResult::chosen(QStringLiteral("Back Office"), 2))
            .withText(QStringLiteral("Client Ledger"));
        prompts.expectPrintDialog(PrintDialogResult::cancel());

        // The answer differs from the request in printer and copies, so the checks tell the two
        // apart: the result has Back Office and 2, the record keeps Front Desk.
        const PrintDialogResult chosen =
            PrintDialog::ask({QStringLiteral("Client Ledger"), QStringLiteral("Front Desk"), 1});
        QVERIFY(chosen.accepted());
        QCOMPARE(chosen.printerName, QStringLiteral("Back Office"));
        QCOMPARE(chosen.copies, 2);
        QCOMPARE(prompts.records().at(0).print.printerName, QStringLiteral("Front Desk"));
        // The second expectation has no withText, so an empty request meets it.
        QVERIFY(PrintDialog::ask({}).cancelled);
        QVERIFY(log.messages.isEmpty());

        // One more than the script holds: a failure, and Cancel.
        QVERIFY(PrintDialog::ask({}).cancelled);
        QCOMPARE(log.messages.size(), 1);
        QVERIFY(log.messages.at(0).contains(QStringLiteral("print dialog")));
    }
    // The script put back the backend it replaced.
    QVERIFY(!dynamic_cast<ScriptedPrompts*>(PrintDialog::backend()));
}

void tst_Prompts::desktopAndProgramStarts()
{
    FailureLog log;
    ScriptedPrompts prompts(log.handler());
    prompts.expectOpenWithDesktop(QStringLiteral("/tmp/export.csv"));
    // The second argument is the outcome handed back, here a failed start. The arguments of the
    // program are not part of the expectation but are recorded.
    prompts.expectStartProgram(QStringLiteral("/opt/app/RestoreQuorvale"), false);

    QVERIFY(Prompts::openWithDesktop(QStringLiteral("/tmp/export.csv")));
    QVERIFY(!Prompts::startProgram(QStringLiteral("/opt/app/RestoreQuorvale"), {QStringLiteral("-x")}));
    QCOMPARE(prompts.records().at(1).args, QStringList{QStringLiteral("-x")});
    QVERIFY(log.messages.isEmpty());

    // Unscripted: nothing is opened, nothing started.
    QVERIFY(!Prompts::openWithDesktop(QStringLiteral("http://www.example.com")));
    QCOMPARE(log.messages.size(), 1);
}

void tst_Prompts::endProgramThrowsProgramEnded()
{
    FailureLog log;
    ScriptedPrompts prompts(log.handler());
    // Given no code, the second expectation accepts any; the calls below use the three in order
    // and then make one more.
    prompts.expectEndProgram(0);
    prompts.expectEndProgram();
    prompts.expectEndProgram(0);

    try {
        // Leaves by exception, so the line after it is reached only if the call comes back.
        Prompts::endProgramNow(0);
        QFAIL("endProgramNow came back");
    } catch (const ProgramEnded& e) {
        QCOMPARE(e.exitCode(), 0);
    }
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Prompts::endProgramNow(3));   // any code
    QVERIFY(log.messages.isEmpty());

    // Wrong code: fails, and still leaves.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Prompts::endProgramNow(1));
    QCOMPARE(log.messages.size(), 1);
    // Unscripted: fails, and still leaves rather than ending the test process.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, Prompts::endProgramNow(0));
    QCOMPARE(log.messages.size(), 2);
    // Four calls, four records: the mismatched and the unscripted one are kept too.
    QCOMPARE(prompts.records().size(), 4);
    QCOMPARE(prompts.records().at(1).exitCode, 3);
}

void tst_Prompts::endProgramFromAButtonClick()
{
    // A window's handler ends the program; the test sees it through the click.
    QPushButton button(QStringLiteral("Exit"));
    // mouseClick runs this handler before it returns, so the exception travels up through the
    // click to the check that expects it.
    QObject::connect(&button, &QPushButton::clicked, [] { Prompts::endProgramNow(0); });
    button.show();

    ScriptedPrompts prompts;
    prompts.expectEndProgram(0);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, QTest::mouseClick(&button, Qt::LeftButton));
}

void tst_Prompts::nestedScriptsRestoreTheOuterOne()
{
    PromptBackend* production = Prompts::backend();
    {
        ScriptedPrompts outer;
        // Constructing the script is enough to make it the backend.
        QCOMPARE(Prompts::backend(), &outer);
        outer.expectMsgBox(QStringLiteral("outer"), Vb::OK);
        {
            // While it lives the inner script answers; the outer one's expectation stays untouched
            // and is met after the inner block ends.
            ScriptedPrompts inner;
            inner.expectMsgBox(QStringLiteral("inner"), Vb::OK);
            QCOMPARE(Prompts::msgBox(QStringLiteral("inner")), int(Vb::OK));
        }
        QCOMPARE(Prompts::msgBox(QStringLiteral("outer")), int(Vb::OK));
    }
    // Both the earlier backend and the state with no modal handler have to be back once the
    // scripts are gone.
    QCOMPARE(Prompts::backend(), production);
    QVERIFY(!ModalRunner::hasHandler());
}

void tst_Prompts::productionMessageBox_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("icon");

    QTest::newRow("exclamation OK") << (Vb::OKOnly | Vb::Exclamation) << int(QMessageBox::Ok)
                                    << int(QMessageBox::Ok) << int(QMessageBox::Warning);
    QTest::newRow("question YesNo, No default")
        << (Vb::YesNo | Vb::Question | Vb::DefaultButton2) << int(QMessageBox::Yes | QMessageBox::No)
        << int(QMessageBox::No) << int(QMessageBox::Question);
    QTest::newRow("YesNoCancel default 3")
        << (Vb::YesNoCancel | Vb::Question | Vb::DefaultButton3)
        << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << int(QMessageBox::Cancel)
        << int(QMessageBox::Question);
    // Critical alone names no buttons, which means OK.
    QTest::newRow("critical") << int(Vb::Critical) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
                              << int(QMessageBox::Critical);
    QTest::newRow("information OKCancel") << (Vb::OKCancel | Vb::Information)
                                          << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Ok)
                                          << int(QMessageBox::Information);
    // A style with no icon part gives NoIcon, and with no default named the first button, Abort,
    // is the default.
    QTest::newRow("AbortRetryIgnore") << int(Vb::AbortRetryIgnore)
                                      << int(QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore)
                                      << int(QMessageBox::Abort) << int(QMessageBox::NoIcon);
    QTest::newRow("RetryCancel") << int(Vb::RetryCancel) << int(QMessageBox::Retry | QMessageBox::Cancel)
                                 << int(QMessageBox::Retry) << int(QMessageBox::NoIcon);
}

void tst_Prompts::productionMessageBox()
{
    QFETCH(int, style);
    // The angle brackets could be taken for markup in a rich text box, hence the check for
    // PlainText; the CR LF has to arrive as a plain LF.
    const QString text = QStringLiteral("Error : 5 - <fClient.SaveData line No:12>\r\nsecond line");
    auto box = QtPromptBackend::buildMessageBox(text, style, QStringLiteral("Quorvale"));
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, icon);
    QCOMPARE(int(box->standardButtons()), buttons);
    QCOMPARE(int(box->standardButton(box->defaultButton())), defaultButton);
    QCOMPARE(int(box->icon()), icon);
    QCOMPARE(box->windowTitle(), QStringLiteral("Quorvale"));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    QCOMPARE(box->text(), QStringLiteral("Error : 5 - <fClient.SaveData line No:12>\nsecond line"));
}

void tst_Prompts::productionMessageBoxEscape_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("answer");
    // AbortRetryIgnore has no row here: by styleHelpers its escape result is 0.
    QTest::newRow("YesNoCancel") << int(Vb::YesNoCancel) << int(Vb::Cancel);
    QTest::newRow("YesNo") << (Vb::YesNo | Vb::Question) << int(Vb::No);
    QTest::newRow("OKCancel") << int(Vb::OKCancel) << int(Vb::Cancel);
    QTest::newRow("OKOnly") << int(Vb::OKOnly) << int(Vb::OK);
}

void tst_Prompts::productionMessageBoxEscape()
{
    QFETCH(int, style);
    auto box = QtPromptBackend::buildMessageBox(QStringLiteral("Sure?"), style, QStringLiteral("Quorvale"));
    // Shown without exec, so the test goes on and can press the key itself.
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    QTest::keyClick(box.get(), Qt::Key_Escape);
    QVERIFY(!box->isVisible());
    // In the YesNo row there is no Cancel button, and Escape must still close the box and count as
    // No.
    QTEST(QtPromptBackend::resultOf(*box, style), "answer");
}

void tst_Prompts::productionFileDialog()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());

    FileDialogRequest open;
    open.initDir = dir.path();
    open.filter = QStringLiteral("Access Files (*.mdb)|*.mdb| All Files(*.*)|*.*|");
    open.fileMustExist = true;
    // The last argument chooses the direction: false builds an open dialog, true a save dialog.
    auto openDialog = QtPromptBackend::buildFileDialog(open, false);
    QCOMPARE(openDialog->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(openDialog->fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(openDialog->nameFilters(),
             QStringList({QStringLiteral("Access Files (*.mdb)"), QStringLiteral("All Files (*)")}));
    // Canonical paths are compared, since the temporary folder may be reached through a link.
    QCOMPARE(QDir(openDialog->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
    // No title was set, so the dialog falls back to Open.
    QCOMPARE(openDialog->windowTitle(), QStringLiteral("Open"));

    FileDialogRequest save;
    save.title = QStringLiteral("Export");
    save.initDir = dir.path();
    save.filter = QStringLiteral("All files(*.csv)|*.csv|");
    auto saveDialog = QtPromptBackend::buildFileDialog(save, true);
    QCOMPARE(saveDialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(saveDialog->windowTitle(), QStringLiteral("Export"));
    // No overwrite question and no added extension unless asked for.
    QVERIFY(saveDialog->testOption(QFileDialog::DontConfirmOverwrite));
    QVERIFY(saveDialog->defaultSuffix().isEmpty());

    // Nor when asked for: Prompts asks, after the write protection is checked.
    save.overwritePrompt = true;
    save.defaultExt = QStringLiteral("csv");
    auto asking = QtPromptBackend::buildFileDialog(save, true);
    // The option stays on so that the user is not asked twice, by Qt and by Prompts.
    QVERIFY(asking->testOption(QFileDialog::DontConfirmOverwrite));
    QCOMPARE(asking->defaultSuffix(), QStringLiteral("csv"));
}

// The file a save dialog gives is checked before it is taken, whoever
// answered the dialog: a write-protected file is refused first, said once,
// and the dialog comes again; only a file that may be replaced is asked
// about, and "No" shows the dialog again.
void tst_Prompts::aChosenFileIsCheckedBeforeItIsTaken_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("writeProtected");
    QTest::addColumn<bool>("refuseProtected"); // noReadOnlyReturn
    QTest::addColumn<bool>("askToReplace");    // overwritePrompt
    QTest::addColumn<QStringList>("boxes");    // what is said, in turn ("refused", "replace?")
    QTest::addColumn<bool>("taken");
    QTest::newRow("a new file") << false << false << true << true << QStringList{} << true;
    // This row and the next start alike; taken decides whether the question is answered Yes or No.
    QTest::newRow("a file to replace, yes") << true << false << true << true << QStringList{"replace?"} << true;
    QTest::newRow("a file to replace, no") << true << false << true << true << QStringList{"replace?"} << false;
    QTest::newRow("write-protected (0444)") << true << true << true << true << QStringList{"refused"} << false;
    // Without noReadOnlyReturn the protection does not stop the choice, and the question about
    // replacing comes as for an ordinary file.
    QTest::newRow("write-protected, not asked to refuse")
        << true << true << false << true << QStringList{"replace?"} << true;
    QTest::newRow("replaced without a question") << true << false << true << false << QStringList{} << true;
}

void tst_Prompts::aChosenFileIsCheckedBeforeItIsTaken()
{
    QFETCH(bool, exists);
    QFETCH(bool, writeProtected);
    QFETCH(bool, refuseProtected);
    QFETCH(bool, askToReplace);
    QFETCH(QStringList, boxes);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("O'Brien.csv"));
    if (exists) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    // Has to come after the file is written, since the mode would forbid opening it for writing.
    if (writeProtected)
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));

    FileDialogRequest request;
    request.title = QStringLiteral("Export");
    request.noReadOnlyReturn = refuseProtected;
    request.overwritePrompt = askToReplace;
    ScriptedPrompts prompts;
    prompts.expectSaveFile(FileDialogResult::chosen(path));
    // Turns the short labels into full expectations. They are queued between the first dialog and
    // the possible second one, the order in which Prompts has to ask.
    for (const QString& box : boxes) {
        if (box == QLatin1String("refused"))
            prompts
                .expectMsgBox(path
                                  + QStringLiteral("\nThe file is read-only or its folder is write-protected.\n"
                                                   "Choose another file."),
                              Vb::OK)
                .withStyle(Vb::OKOnly | Vb::Exclamation)
                .withTitle(QStringLiteral("Export"));
        else
            prompts
                .expectMsgBox(QStringLiteral("O'Brien.csv already exists.\nDo you want to replace it?"),
                              taken ? Vb::Yes : Vb::No)
                .withStyle(Vb::YesNo | Vb::Exclamation | Vb::DefaultButton2)
                .withTitle(QStringLiteral("Export"));
    }
    // After a refusal or a No the dialog comes again, and this expectation ends it with Cancel.
    if (!taken)
        prompts.expectSaveFile(FileDialogResult::cancel());
    const FileDialogResult result = Prompts::saveFile(request);
    QVERIFY(prompts.verifyDone());
    // A result is cancelled exactly when the file was not taken.
    QCOMPARE(!result.cancelled, taken);
    if (taken)
        QCOMPARE(result.fileName, path);
    if (!taken) // the dialog came again on the file chosen
        QCOMPARE(prompts.records().constLast().file.fileName, path);
}

void tst_Prompts::nobodyToAnswerOffscreen()
{
    // The tests run offscreen: an unscripted prompt must not wait for a user.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        QSKIP("runs under the offscreen platform only");
    QVERIFY(Prompts::nobodyToAnswer());
}

void tst_Prompts::shellUrlFor()
{
    QTemporaryDir dir;
    // The blank in the name must survive the trip into a file URL.
    const QString path = dir.filePath(QStringLiteral("export file.csv"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QCOMPARE(Shell::urlFor(path), QUrl::fromLocalFile(path));
    // An address without a scheme gets http; one that has a scheme is passed on as it is.
    QCOMPARE(Shell::urlFor(QStringLiteral("www.example.com")).scheme(), QStringLiteral("http"));
    QCOMPARE(Shell::urlFor(QStringLiteral("https://www.example.com/v.ini")),
             QUrl(QStringLiteral("https://www.example.com/v.ini")));
    // Blanks alone name nothing and give an empty URL.
    QVERIFY(Shell::urlFor(QStringLiteral("   ")).isEmpty());
}

// Makes a QApplication, which the real dialogs and the clicked button need.
QTEST_MAIN(tst_Prompts)
#include "tst_Prompts.moc"
