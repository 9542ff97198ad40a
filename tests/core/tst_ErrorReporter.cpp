/*
 * Checks how errors reach the user and the day's log file, from a single report up to a trap that
 * guards a run of numbered steps. A test first makes a TestApp, which fixes the clock and the
 * folder, then a logger, and queues the boxes it expects in ScriptedPrompts before the failing
 * call. Afterwards it compares the boxes and the exact bytes of the log. The logger lives in the
 * global Module1::ErrorLogger, which ReportError writes through, so it has to exist before a
 * report and be gone before the next run starts.
 */
#include "core/AppReferences.h"
#include "core/ErrorReporter.h"
#include "core/ErrorTrap.h"
#include "core/Settings.h"
#include "core/cLogger.h"
#include "platform/Clock.h"
#include "platform/DbError.h"
#include "platform/ProgramEnded.h"
#include "platform/Prompts.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <stdexcept>

namespace {

// Month, hour, minute and second have one digit, so padding shows: the log writes 3/14/2025
// 9:05:07 AM and the file name 14-03-2025. Day 14 cannot pass for a month, so a swapped order
// shows too.
const QDateTime kMarch14(QDate(2025, 3, 14), QTime(9, 5, 7));

// Opens without text translation, so CR LF reaches the comparison unchanged. A file that cannot be
// opened gives the same empty result as an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The logger of a run, made and dropped with the object.
struct LoggerRun {
    // Make this after the TestApp: the logger creates its folder and settles its file name from
    // the clock in its constructor.
    LoggerRun() { Module1::ErrorLogger = std::make_unique<cLogger>(); }
    ~LoggerRun() { Module1::ErrorLogger.reset(); }
    // Dereferences the global pointer, so it may be called only while a logger exists.
    QString file() const { return Module1::ErrorLogger->filePath(); }
};

} // namespace

class tst_ErrorReporter : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds a data slot by its name, the test's name plus _data, so the two must be
    // renamed together.
    void reportShowsBoxAndLogsLine_data();
    void reportShowsBoxAndLogsLine();
    void filteredNumbers();
    void startLineIsFirstLineOfRun();
    void logFolderAndFileName();
    void folderNameDropsLowerCasePrj();
    void runPassingMidnightKeepsItsFile();
    void secondRunSameDayAppends();
    void fileAppearingAfterLoggerCreatedIsNotTruncated();
    void unwritableLogLosesLineSilently();
    void missingLoggerShowsOwnBoxOnceAndReturns();
    void logTimestampIsFixedUsForm_data();
    void logTimestampIsFixedUsForm();

    void trapReportsEachFailingStepAndGoesOn();
    void damagedDatabaseIsSaidOnceAClick();
    void trapNumbersOfFailures_data();
    void trapNumbersOfFailures();
    void trapFailedTestCountsAsMet();
    void trapValueFallsBack();
    void trapLineInParameters();
    void trapLetsProgramEndThrough();
    void trapIgnoreSwallowsWithoutReport();
};

void tst_ErrorReporter::reportShowsBoxAndLogsLine_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("boxText");

    // With blank parameters the text ends at the closing bracket; otherwise "Parameters - "
    // follows it directly, without a blank in between.
    QTest::newRow("plain report, blank parameters")
        << 5 << "Sample failure" << ""
        << "Error : 5 - Sample failure Module - <fClient.SaveData line No:120>";
    // Blanks count as no parameters, so this row expects the same text as the one above.
    QTest::newRow("parameters of blanks only")
        << 5 << "Sample failure" << "   "
        << "Error : 5 - Sample failure Module - <fClient.SaveData line No:120>";
    QTest::newRow("parameters")
        << 13 << "Type mismatch" << "ClientID=12"
        << "Error : 13 - Type mismatch Module - <fClient.SaveData line No:120>Parameters - ClientID=12";
    // Trimming serves only to decide whether there are parameters. The text itself goes in
    // untouched, hence two blanks after the dash.
    QTest::newRow("parameters keep their leading blank")
        << 13 << "Type mismatch" << " ClientID=12"
        << "Error : 13 - Type mismatch Module - <fClient.SaveData line No:120>Parameters -  ClientID=12";
    // The empty description keeps its place, which leaves two blanks between the dash and
    // "Module".
    QTest::newRow("empty description")
        << 91 << "" << ""
        << "Error : 91 -  Module - <fClient.SaveData line No:120>";
    QTest::newRow("negative provider code")
        << -2147217900 << "near \"FROM\": syntax error" << ""
        << "Error : -2147217900 - near \"FROM\": syntax error Module - <fClient.SaveData line No:120>";
    // Zero is not taken as "no error": whoever calls ReportError gets a box, whatever the number.
    QTest::newRow("number 0 shows a box too")
        << 0 << "" << ""
        << "Error : 0 -  Module - <fClient.SaveData line No:120>";
}

void tst_ErrorReporter::reportShowsBoxAndLogsLine()
{
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(QString, parameters);
    QFETCH(QString, boxText);

    TestApp app(kMarch14);
    LoggerRun run;
    ScriptedPrompts prompts;
    // The expectation has to be queued before the report, because the box is answered while
    // ReportError runs.
    prompts.expectMsgBox(boxText, Vb::OKOnly | Vb::Critical, Vb::OK).withTitle("Quorvale");

    Module1::ReportError(number, description, "fClient.SaveData line No:120", parameters);

    QVERIFY(prompts.verifyDone());
    // The log line is the box text, one blank, the time and CR LF, so one expected string serves
    // both checks.
    QCOMPARE(readAll(app.file("Quorvale_ErrorLog/14-03-2025.txt")),
             (boxText + " 3/14/2025 9:05:07 AM\r\n").toUtf8());
}

// Filtered numbers are logged but not shown. The marker stands after the parameters, if there are
// any, and two blanks separate it from the time.
void tst_ErrorReporter::filteredNumbers()
{
    TestApp app(kMarch14);
    LoggerRun run;
    ScriptedPrompts prompts; // no box may appear

    Module1::ReportError(94, "Invalid use of Null", "fParent.LoadTrans line No:30", "");
    Module1::ReportError(482, "Printer error", "cPrint.PrintPage Error Line:70", "Template=Default");

    // The description plays no part and may be left out. The number must match exactly: -94 is not
    // filtered although 94 is.
    QVERIFY(Module1::IsFilteredError(94, "anything"));
    QVERIFY(Module1::IsFilteredError(482));
    QVERIFY(!Module1::IsFilteredError(0));
    QVERIFY(!Module1::IsFilteredError(-94));
    QCOMPARE(prompts.records().size(), 0);
    QCOMPARE(readAll(run.file()),
             QByteArray("Error : 94 - Invalid use of Null Module - <fParent.LoadTrans line No:30> @@ Filtered @@  3/14/2025 9:05:07 AM\r\n"
                        "Error : 482 - Printer error Module - <cPrint.PrintPage Error Line:70>Parameters - Template=Default @@ Filtered @@  3/14/2025 9:05:07 AM\r\n"));
}

void tst_ErrorReporter::startLineIsFirstLineOfRun()
{
    TestApp app(kMarch14);
    ScriptedPrompts prompts;
    // Only number 5 needs an expected box; the start line uses 94, which is filtered and goes
    // straight to the log.
    prompts.expectMsgBox("Error : 5 - Later Module - <x>", Vb::OK);
    {
        LoggerRun run;
        Module1::ReportError(94, "Application start", "Strat main", "");
        Module1::ReportError(5, "Later", "x", "");
    }
    // Splitting at LF leaves the CR at the end of each line: "a CR LF b CR LF" gives "a CR", "b
    // CR" and an empty rest.
    const QList<QByteArray> lines = readAll(app.file("Quorvale_ErrorLog/14-03-2025.txt")).split('\n');
    QCOMPARE(lines.size(), 3); // two lines and the empty rest after the last CR LF
    QCOMPARE(lines.at(0), QByteArray("Error : 94 - Application start Module - <Strat main> @@ Filtered @@  3/14/2025 9:05:07 AM\r"));
    QCOMPARE(lines.at(1), QByteArray("Error : 5 - Later Module - <x> 3/14/2025 9:05:07 AM\r"));
    QCOMPARE(lines.at(2), QByteArray());
}

void tst_ErrorReporter::logFolderAndFileName()
{
    // A one-digit day shows that the file name pads day and month: 7 March becomes 07-03-2025.
    TestApp app(QDateTime(QDate(2025, 3, 7), QTime(8, 0)));
    cLogger logger;
    QCOMPARE(logger.folderPath(), app.file("Quorvale_ErrorLog"));
    QCOMPARE(logger.filePath(), app.file("Quorvale_ErrorLog/07-03-2025.txt"));
    QVERIFY(QFileInfo(app.file("Quorvale_ErrorLog")).isDir()); // made at creation
    QVERIFY(!QFile::exists(logger.filePath()));                 // the file waits for the first line
    QVERIFY(!logger.isOpen());
    logger.LogString("one");
    QVERIFY(logger.isOpen());
    // The logger still has the file open here, so LogString must have passed the line on to the
    // file by the time it returns. It also adds the CR LF itself.
    QCOMPARE(readAll(logger.filePath()), QByteArray("one\r\n"));
}

// The prefix is matched by case: "prj" is cut off and "PRJ" stays. Both functions are static and
// need no logger or TestApp.
void tst_ErrorReporter::folderNameDropsLowerCasePrj()
{
    QCOMPARE(cLogger::folderNameFor("Quorvale"), QString("Quorvale_ErrorLog"));
    QCOMPARE(cLogger::folderNameFor("prjQuorvale"), QString("Quorvale_ErrorLog"));
    QCOMPARE(cLogger::folderNameFor("PRJQuorvale"), QString("PRJQuorvale_ErrorLog"));
    QCOMPARE(cLogger::fileNameFor(QDate(2025, 12, 31)), QString("31-12-2025.txt"));
}

void tst_ErrorReporter::runPassingMidnightKeepsItsFile()
{
    TestApp app(QDateTime(QDate(2025, 3, 7), QTime(23, 59, 0)));
    LoggerRun run;
    ScriptedPrompts prompts;
    Module1::ReportError(94, "Application start", "Strat main", "");
    // The clock moves in milliseconds: 120000 of them take 23:59:00 to 00:01:00 of the next day.
    Clock::advance(2 * 60 * 1000); // 00:01 on 8 March
    Module1::ReportError(94, "After midnight", "x", "");

    QCOMPARE(run.file(), app.file("Quorvale_ErrorLog/07-03-2025.txt"));
    QVERIFY(!QFile::exists(app.file("Quorvale_ErrorLog/08-03-2025.txt")));
    // The time of a line is read when it is written, so the second line carries 8 March inside the
    // file named for 7 March.
    QCOMPARE(readAll(run.file()),
             QByteArray("Error : 94 - Application start Module - <Strat main> @@ Filtered @@  3/7/2025 11:59:00 PM\r\n"
                        "Error : 94 - After midnight Module - <x> @@ Filtered @@  3/8/2025 12:01:00 AM\r\n"));
}

void tst_ErrorReporter::secondRunSameDayAppends()
{
    TestApp app(kMarch14);
    QVERIFY(app.writeFile("Quorvale_ErrorLog/14-03-2025.txt", "earlier line\r\n"));
    ScriptedPrompts prompts;
    {
        LoggerRun run;
        // A file that exists is opened in the constructor, while a missing one waits for the first
        // line.
        QVERIFY(Module1::ErrorLogger->isOpen()); // the day's file was there
        Module1::ReportError(94, "Application start", "Strat main", "");
    }
    {
        LoggerRun run;
        Module1::ReportError(94, "Application start", "Strat main", "");
    }
    // Comparing the whole content shows that neither run cut off what stood there and that no line
    // was written twice.
    QCOMPARE(readAll(app.file("Quorvale_ErrorLog/14-03-2025.txt")),
             QByteArray("earlier line\r\n"
                        "Error : 94 - Application start Module - <Strat main> @@ Filtered @@  3/14/2025 9:05:07 AM\r\n"
                        "Error : 94 - Application start Module - <Strat main> @@ Filtered @@  3/14/2025 9:05:07 AM\r\n"));
}

void tst_ErrorReporter::fileAppearingAfterLoggerCreatedIsNotTruncated()
{
    TestApp app(kMarch14);
    cLogger logger; // no file yet
    QVERIFY(!logger.isOpen());
    // Another run of the same day writes the file in the meantime.
    QVERIFY(app.writeFile("Quorvale_ErrorLog/14-03-2025.txt", "other run\r\n"));
    // The logger found no file when it was made, but that finding may be out of date by now. The
    // late opening must therefore append and not create the file afresh.
    logger.LogString("this run");
    QCOMPARE(readAll(logger.filePath()), QByteArray("other run\r\nthis run\r\n"));
}

void tst_ErrorReporter::unwritableLogLosesLineSilently()
{
    TestApp app(kMarch14);
    // A plain file where the log folder should be: nothing can be written.
    QVERIFY(app.writeFile("Quorvale_ErrorLog", "in the way"));
    // The folder cannot be made here, and the constructor has to get through that without
    // throwing.
    LoggerRun run;
    ScriptedPrompts prompts;
    // One box is expected, for the error itself. The lost log line must not raise a second one, or
    // a full or locked disk would bother the user at each report.
    prompts.expectMsgBox("Error : 5 - x Module - <y>", Vb::OK);
    Module1::ReportError(5, "x", "y", "");
    QVERIFY(prompts.verifyDone());
    QCOMPARE(readAll(app.file("Quorvale_ErrorLog")), QByteArray("in the way"));
}

void tst_ErrorReporter::missingLoggerShowsOwnBoxOnceAndReturns()
{
    TestApp app(kMarch14);
    // Makes the test independent of what ran before it, since the pointer is global.
    Module1::ErrorLogger.reset();
    ScriptedPrompts prompts;
    // The order of the two boxes matters: the user sees the error first, and the failure to log it
    // comes after. A report must therefore show its box before it touches the logger.
    prompts.expectMsgBox("Error : 5 - x Module - <y>", Vb::OK);
    prompts.expectMsgBox("Error in the ReportError Method - ERL - 140", Vb::OKOnly | Vb::Critical, Vb::OK)
        .withTitle("Quorvale");
    Module1::ReportError(5, "x", "y", "");
    QVERIFY(prompts.verifyDone());

    // Filtered: only the reporter's own box.
    prompts.expectMsgBox("Error in the ReportError Method - ERL - 140", Vb::OK);
    // Number 94 skips the first box, but the attempt to log still fails and says so.
    Module1::ReportError(94, "x", "y", "");
    QVERIFY(prompts.verifyDone());
}

void tst_ErrorReporter::logTimestampIsFixedUsForm_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");
    // Month, day and hour are written without a leading zero, minutes and seconds with one.
    QTest::newRow("morning") << kMarch14 << "3/14/2025 9:05:07 AM";
    QTest::newRow("afternoon") << QDateTime(QDate(2025, 11, 2), QTime(16, 35, 7)) << "11/2/2025 4:35:07 PM";
    // Hour 0 is written as 12 AM, and the time is not dropped at midnight, as a general date
    // format might do. Hour 12 in the next row becomes 12 PM.
    QTest::newRow("midnight keeps its time") << QDateTime(QDate(2025, 3, 8), QTime(0, 0, 0)) << "3/8/2025 12:00:00 AM";
    QTest::newRow("noon") << QDateTime(QDate(2025, 3, 8), QTime(12, 0, 1)) << "3/8/2025 12:00:01 PM";
}

void tst_ErrorReporter::logTimestampIsFixedUsForm()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    // German form puts the day before the month and uses a 24-hour clock, so a formatter that
    // relied on the default locale would fail here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // must not matter
    QCOMPARE(Module1::ErrorLogTimestamp(when), text);
    QLocale::setDefault(QLocale::c());
}

// A book cut short fails every read: the user gets one plain box saying the
// database is damaged and to restore a backup, not a technical box for each
// failing step; each failure still goes to the log.
void tst_ErrorReporter::damagedDatabaseIsSaidOnceAClick()
{
    TestApp app(kMarch14);
    LoggerRun run;
    const DbError malformed = DbError::fromSqlite(11, "database disk image is malformed",
                                                  "SELECT * FROM Client WHERE ClientID = ?");
    QVERIFY(malformed.isDamagedFile());
    // One call stands for one user action in which two steps fail. Both count as failures of the
    // trap, although only one box is shown.
    auto click = [&] {
        ErrorTrap trap("fParent.ShowDepositForm line No:", "sqlString=SELECT * FROM Client");
        trap.step(20, [&] { throw malformed; });
        trap.step(40, [&] { throw malformed; });
        QCOMPARE(trap.failureCount(), 2);
    };
    const QString message = Module1::DamagedDatabaseMessage(Module1::Options.DatabasePath);
    QVERIFY(message.contains("damaged"));
    QVERIFY(message.contains("restore your latest backup"));
    // The trap's parameters hold SQL text, which belongs in the log and not in the plain message.
    QVERIFY(!message.contains("sqlString"));
    {
        ScriptedPrompts prompts;
        prompts.expectMsgBox(message, Vb::OKOnly | Vb::Critical, Vb::OK);
        click();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(prompts.records().size(), 1);
    }
    // The next click says it again, once.
    QCoreApplication::processEvents();
    {
        ScriptedPrompts prompts;
        prompts.expectMsgBox(message, Vb::OKOnly | Vb::Critical, Vb::OK);
        click();
        QVERIFY(prompts.verifyDone());
        QCOMPARE(prompts.records().size(), 1);
    }
    const QByteArray log = readAll(run.file());
    // Two clicks with two failing steps give four lines. The searched text stops before the line
    // number, so it matches both 20 and 40.
    QCOMPARE(log.count("database disk image is malformed Module - <fParent.ShowDepositForm line No:"), 4);
    // Other failures of the data layer keep their report.
    ScriptedPrompts prompts;
    // Code 19 is a broken constraint and not a damaged file, so the usual technical box appears.
    prompts.expectMsgBoxContaining("NOT NULL constraint failed", Vb::OK);
    ErrorTrap("x line No:").step(10, [] { throw DbError::fromSqlite(19, "NOT NULL constraint failed: Client.FName"); });
    QVERIFY(prompts.verifyDone());
}

void tst_ErrorReporter::trapReportsEachFailingStepAndGoesOn()
{
    TestApp app(kMarch14);
    LoggerRun run;
    ScriptedPrompts prompts;
    // The place in the box is the trap's first argument with the step's number put behind it:
    // "line No:" and 20 give "line No:20".
    prompts.expectMsgBox("Error : -2147217873 - NOT NULL constraint failed: Client.FName Module - "
                         "<fClient.SaveData line No:20>Parameters - ClientID=12", Vb::OK);
    prompts.expectMsgBox("Error : 13 - Type mismatch Module - <fClient.SaveData line No:40>Parameters - ClientID=12",
                         Vb::OK);

    QStringList ran;
    ErrorTrap trap("fClient.SaveData line No:", "ClientID=12");
    QVERIFY(trap.step(10, [&] { ran << "10"; }));
    // step() returns false when its body threw. "20" is noted before the throw and so appears in
    // the list, while step 40 throws at once and leaves no entry.
    QVERIFY(!trap.step(20, [&] {
        ran << "20";
        throw DbError(DbError::IntegrityViolation, "NOT NULL constraint failed: Client.FName");
    }));
    QVERIFY(trap.step(30, [&] { ran << "30"; }));
    QVERIFY(!trap.step(40, [&] { throw ErrorTrap::vbError(13); }));
    QVERIFY(trap.step(50, [&] { ran << "50"; }));

    QCOMPARE(ran, QStringList({"10", "20", "30", "50"}));
    QVERIFY(trap.failed());
    QCOMPARE(trap.failureCount(), 2);
    // These describe the latest failure, not the latest step: step 50 succeeded afterwards and
    // left 40 and 13 in place.
    QCOMPARE(trap.lastFailedLine(), 40);
    QCOMPARE(trap.lastErrorNumber(), 13);
    QVERIFY(prompts.verifyDone());
}

void tst_ErrorReporter::trapNumbersOfFailures_data()
{
    // Selects the case of the switch in the test below, so the two must stay in step.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::newRow("DbError") << 0 << int(DbError::FileNotFound) << "no file";
    QTest::newRow("RaisedError") << 1 << 91 << "Object variable or With block variable not set";
    // The exception's own text, "index 7", is replaced by the fixed text for number 9. Other
    // standard exceptions keep their text and get number 5.
    QTest::newRow("out of range") << 2 << 9 << "Subscript out of range";
    QTest::newRow("other std::exception") << 3 << 5 << "something broke";
    QTest::newRow("not an exception class") << 4 << 5 << "Invalid procedure call or argument";
}

void tst_ErrorReporter::trapNumbersOfFailures()
{
    QFETCH(int, kind);
    QFETCH(int, number);
    QFETCH(QString, description);
    auto fail = [kind] {
        switch (kind) {
        case 0: throw DbError(DbError::FileNotFound, "no file");
        case 1: throw ErrorTrap::vbError(91);
        case 2: throw std::out_of_range("index 7");
        case 3: throw std::runtime_error("something broke");
        default: throw 42;
        }
    };
    try {
        fail();
    } catch (...) {
        // The exception can be taken up again only inside the handler, because
        // std::current_exception() is null outside it.
        const auto [n, d] = ErrorTrap::describe(std::current_exception());
        QCOMPARE(n, number);
        QCOMPARE(d, description);
    }
}

void tst_ErrorReporter::trapFailedTestCountsAsMet()
{
    TestApp app(kMarch14);
    LoggerRun run;
    ScriptedPrompts prompts;
    prompts.expectMsgBox("Error : 3704 - closed Module - <fParent.LoadTrans line No:30>", Vb::OK);
    ErrorTrap trap("fParent.LoadTrans line No:");
    // A plain false is an answer and not an error, so it brings no box.
    QVERIFY(!trap.test(10, [] { return false; }));
    QVERIFY(trap.test(20, [] { return true; }));
    // A condition that throws is reported and then counts as true, so code guarded by it still
    // runs. The return type must be written out, since a lambda without a return statement would
    // give void.
    QVERIFY(trap.test(30, []() -> bool { throw DbError(3704, "closed"); }));
    QVERIFY(prompts.verifyDone());
}

void tst_ErrorReporter::trapValueFallsBack()
{
    TestApp app(kMarch14);
    LoggerRun run;
    ScriptedPrompts prompts;
    ErrorTrap trap("m line No:");
    QCOMPARE(trap.value(10, []() -> QString { throw ErrorTrap::vbError(94); }, QString("none")), QString("none"));
    QCOMPARE(prompts.records().size(), 0); // 94 is filtered: logged only
    QCOMPARE(trap.value(20, [] { return 7; }, 0), 7);
    // Compares only the start of the line and leaves the time out.
    QVERIFY(readAll(run.file()).startsWith("Error : 94 - Invalid use of Null Module - <m line No:10> @@ Filtered @@  "));
}

void tst_ErrorReporter::trapLineInParameters()
{
    TestApp app(kMarch14);
    LoggerRun run;
    ScriptedPrompts prompts;
    prompts.expectMsgBox("Error : 5 - x Module - <Module1.SetConnection>Parameters - Error Line:40", Vb::OK);
    prompts.expectMsgBox("Error : 5 - y Module - <Module1.LookupValue>Parameters - ClientID=5 Error Line: 20", Vb::OK);
    // In this form the place stays bare and the number goes behind the parameters: "Error Line:"
    // and 40 give "Error Line:40".
    auto trap = ErrorTrap::lineInParameters("Module1.SetConnection", "Error Line:");
    trap.step(40, [] { throw RaisedError(5, "x"); });
    auto trap2 = ErrorTrap::lineInParameters("Module1.LookupValue", "");
    // The new text replaces the earlier one, and the number is added when a step fails. The blank
    // at its end is kept, hence "Error Line: 20".
    trap2.setParameters("ClientID=5 Error Line: ");
    trap2.step(20, [] { throw RaisedError(5, "y"); });
    QVERIFY(prompts.verifyDone());
}

void tst_ErrorReporter::trapLetsProgramEndThrough()
{
    TestApp app(kMarch14);
    LoggerRun run;
    ScriptedPrompts prompts;
    ErrorTrap trap("m line No:");
    // ProgramEnded is how the program stops itself. If step() or ignore() caught it like other
    // exceptions, the program would go on running, so it must pass through uncounted and
    // unreported.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, trap.step(10, [] { throw ProgramEnded(0); }));
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, ErrorTrap::ignore([] { throw ProgramEnded(0); }));
    QVERIFY(!trap.failed());
    QCOMPARE(prompts.records().size(), 0);
}

void tst_ErrorReporter::trapIgnoreSwallowsWithoutReport()
{
    TestApp app(kMarch14);
    LoggerRun run;
    ScriptedPrompts prompts;
    QVERIFY(!ErrorTrap::ignore([] { throw DbError(DbError::GeneralFailure, "x"); }));
    QVERIFY(ErrorTrap::ignore([] {}));
    QCOMPARE(prompts.records().size(), 0);
    // The logger creates its file with the first line, so a missing file proves that nothing was
    // logged.
    QVERIFY(!QFile::exists(run.file()));
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it.
QTEST_MAIN(tst_ErrorReporter)
#include "tst_ErrorReporter.moc"
