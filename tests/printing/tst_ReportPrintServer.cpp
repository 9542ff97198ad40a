/*
 * Sets Qt's print dialog the way a user would, prints a synthetic report with that answer, and
 * reads back the PDF and job arguments that the test's own queue wrote. main builds the server
 * before the application, and the test object keeps a reference to it, so all its tests share one
 * queue and its state. The page range test goes from dialog to answer to print job to file. The
 * other two tests supply a ready-made answer and cover pages the report lacks, a queue that
 * refuses and a queue that is stopped. Every test needs the server running, which is checked
 * before it starts.
 */
#include <QtTest>

#include "printing/PageOutput.h"
#include "printing/PrintDialogResult.h"
#include "printing/Printers.h"
#include "printing/QtPrintDialogBackend.h"
#include "pages/ReportDocument.h"
#include "printing/report/ReportPreview.h"
#include "printing/report/ReportPrinting.h"
#include "support/PdfText.h"
#include "support/PrivatePrintServer.h"
#include "support/ScriptedPrompts.h"
#include "support/SyntheticReport.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QRadioButton>
#include <QSpinBox>

// A report printed through the real print path as the print dialog was
// answered: Qt's own dialog is set as a user sets it, and the report goes
// through Qt's print support to a print server of the test's own, whose
// queue writes each job, with the copies and options it was given, to a
// file.
class tst_ReportPrintServer : public QObject {
    Q_OBJECT

    PrivatePrintServer& m_server;
    // document() hands out the address of this member, so it has to live as long as any document
    // made from it. A local layout in document() would leave a dangling pointer.
    ReportLayout m_layout = SyntheticReport::layout();
    // Written by answerDialog once all the controls are found, and left alone when it returns
    // early. It can then still hold the value of an earlier row, which is why the test checks
    // accepted() before it.
    bool m_offered = false;

public:
    explicit tst_ReportPrintServer(PrivatePrintServer& server) : m_server(server) {}

private:
    // 160 rows: five pages, of 37, 38, 38, 38 and 9 rows and the total.
    ReportDocument document() const
    {
        ReportDocument d;
        d.layout = &m_layout;
        d.data = SyntheticReport::rows(160, QStringLiteral("Client"));
        d.title = QStringLiteral("Synthetic List Report");
        return d;
    }

    // The answer of Qt's print dialog on the private queue, set as a user
    // sets it and accepted.
    PrintDialogResult answerDialog(int from, int to, int copies, bool collate, bool reverse)
    {
        // The dialog works on this printer and resultOf reads the answer back from it, so it is
        // declared before the dialog and outlives it.
        QPrinter printer(QPrinter::HighResolution);
        PrintDialogRequest request;
        request.title = QStringLiteral("Synthetic List Report");
        request.printerName = m_server.queueName();
        request.pageCount = 5;
        const auto dialog = QtPrintDialogBackend::buildDialog(request, printer);
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get()))
            return PrintDialogResult::cancel();
        // These are object names inside Qt's own dialog, not a public interface. If a Qt release
        // renames one, the lookup gives null and the answer becomes a cancel with a warning,
        // instead of a crash.
        auto* range = dialog->findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* fromBox = dialog->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* toBox = dialog->findChild<QSpinBox*>(QStringLiteral("to"));
        auto* copiesBox = dialog->findChild<QSpinBox*>(QStringLiteral("copies"));
        auto* collateBox = dialog->findChild<QCheckBox*>(QStringLiteral("collate"));
        auto* reverseBox = dialog->findChild<QCheckBox*>(QStringLiteral("reverse"));
        if (!range || !fromBox || !toBox || !copiesBox || !collateBox || !reverseBox) {
            qWarning("the print dialog has not the controls looked for");
            return PrintDialogResult::cancel();
        }
        // It offers a range up to the report's last page, and collation;
        // not the print system's free page list.
        auto* pagesList = dialog->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
        // Read before anything is set, so it tells what the dialog offered by itself. isHidden()
        // is true only for a box hidden explicitly; isVisible() would also be false for one lying
        // in a part of the dialog not currently shown. The free page list may be missing
        // altogether, which counts as not offered.
        m_offered = range->isEnabled() && !collateBox->isHidden() && fromBox->maximum() == 5 && toBox->maximum() == 5
            && (!pagesList || !pagesList->isVisible());
        // The from and to values count as a page range only while this button is checked. A spin
        // box clamps what it is given, so a page above the maximum of 5 would silently become 5.
        range->setChecked(true);
        fromBox->setValue(from);
        toBox->setValue(to);
        copiesBox->setValue(copies);
        collateBox->setChecked(collate);
        reverseBox->setChecked(reverse);
        // Accepting moves the state of the controls into the printer; read before this, resultOf
        // would miss the values set above.
        dialog->accept();
        return QtPrintDialogBackend::resultOf(printer);
    }

private slots:
    // Runs before each data row as well as before each plain test. Without a server the test is
    // skipped, not failed, but a running server whose queue is not listed is a failure.
    void init()
    {
        if (!m_server.isRunning())
            QSKIP(qPrintable(QStringLiteral("no private print server: ") + m_server.error()));
        QVERIFY2(Printers::names().contains(m_server.queueName()), qPrintable(Printers::names().join(", ")));
    }

    void pagesAskedForAreThePagesPrinted_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QStringList>("firstRows"); // the first row of each page of the job
        // Page 1 holds 37 rows, so page 2 starts at row 38, page 3 at 37 + 38 + 1 = 76 and page 4
        // at 114. Asking for two copies does not lengthen the list.
        QTest::newRow("pages 2-3") << 2 << 3 << 1 << true << false << QStringList{"Client038", "Client076"};
        QTest::newRow("pages 2-3, two collated copies")
            << 2 << 3 << 2 << true << false << QStringList{"Client038", "Client076"};
        QTest::newRow("pages 2-3, two copies not collated")
            << 2 << 3 << 2 << false << false << QStringList{"Client038", "Client076"};
        QTest::newRow("page 4 alone") << 4 << 4 << 1 << true << false << QStringList{"Client114"};
        QTest::newRow("pages 1-3, last first")
            << 1 << 3 << 1 << true << true << QStringList{"Client076", "Client038", "Client001"};
    }

    void pagesAskedForAreThePagesPrinted()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(bool, reverse);
        QFETCH(QStringList, firstRows);

        const PrintDialogResult answer = answerDialog(from, to, copies, collate, reverse);
        QVERIFY(answer.accepted());
        QVERIFY(m_offered);
        QCOMPARE(answer.printerName, m_server.queueName());
        QCOMPARE(answer.fromPage, from);
        QCOMPARE(answer.toPage, to);
        QCOMPARE(answer.copies, copies);
        QCOMPARE(answer.collate, collate);
        QCOMPARE(answer.reverse, reverse);

        // Has to be a named object: an unnamed temporary would be destroyed before the report is
        // printed.
        const PageOutput::ScopedRealPrinters realPrinters; // the private server's queue
        const ReportOutcome outcome = ReportPrinting::printAsAnswered(document(), answer);
        QVERIFY2(!outcome.failed(), qPrintable(outcome.error));
        // Counts the pages of one copy: two copies of pages 2-3 still give 2.
        QCOMPARE(outcome.pages, firstRows.size());
        const QString job = m_server.waitForJob(30000);
        QVERIFY2(!job.isEmpty(), qPrintable(m_server.errorLog().right(3000)));

        // Exactly the pages asked for, in the order asked for, once: the
        // queue makes the copies.
        const PdfText printed = PdfText::read(job);
        QVERIFY2(printed.pageCount() == firstRows.size(),
                 qPrintable(QStringLiteral("%1 pages: %2").arg(printed.pageCount()).arg(printed.error())));
        for (int page = 0; page < firstRows.size(); ++page) {
            QVERIFY2(printed.find(firstRows.at(page), page), qPrintable(printed.pageText(page)));
            // The printed number is that of the page in the whole report, not its place in the
            // job. Pages 2-3 give 2, 3; pages 1-3 last first give 3 - 0, 3 - 1, 3 - 2.
            const int number = reverse ? to - page : from + page;
            QVERIFY2(printed.pageText(page).contains(QStringLiteral("Page No: %1").arg(number)),
                     qPrintable(printed.pageText(page)));
        }
        // Client001 stands on page 1, so a range starting later must not begin with it. When from
        // is 1 the check passes whatever the search finds.
        QVERIFY(!printed.find(QStringLiteral("Client001"), reverse ? -1 : 0) || from == 1);

        const QStringList told = m_server.jobArguments(job);
        QCOMPARE(told.size(), 2);
        QCOMPARE(told.at(0), QString::number(copies));
        const QStringList options = told.at(1).split(QLatin1Char(' '));
        QVERIFY2(options.contains(QStringLiteral("media=Letter")), qPrintable(told.at(1)));
        // Collation must be asked for exactly when there is more than one copy and the box was
        // ticked. The row with one copy and collate set therefore expects no such option. Either
        // spelling of the option is accepted.
        QCOMPARE(options.contains(QStringLiteral("Collate")) || options.contains(QStringLiteral("Collate=True")),
                 copies > 1 && collate);
    }

    void pagesTheReportDoesNotHaveAreAFailure()
    {
        const PageOutput::ScopedRealPrinters realPrinters;
        const ReportOutcome outcome =
            ReportPrinting::printAsAnswered(document(), PrintDialogResult::pages(m_server.queueName(), 7, 9));
        QVERIFY(outcome.failed());
        QCOMPARE(outcome.error, QStringLiteral("The report has 5 pages; page 7 cannot be printed."));
        // An empty path means no job came. The wait is short because it runs to its end whenever
        // the test passes.
        QCOMPARE(m_server.waitForJob(1500), QString());
    }

    // Printed from its window to a queue that refuses jobs, the report is
    // not printed: the window says so and why, tells it to be logged and
    // stays open. A stopped queue keeps the report: said once, and it prints
    // when the queue is started.
    void aQueueThatRefusesOrHoldsTheReportSaysSo()
    {
        const QString queue = m_server.queueName();
        const PageOutput::ScopedRealPrinters realPrinters;
        // Declared before the window because the callback writes to it by reference for as long as
        // the window may print.
        QStringList logged;
        ReportDocument refused = document();
        refused.printFailed = [&logged](const QString& error) { logged.append(error); };
        ReportPreview window(refused);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QVERIFY2(m_server.refuseJobs(queue), qPrintable(m_server.error()));
        {
            // The block limits this script to one print; the second print below gets a script of
            // its own, so no expectation carries over.
            ScriptedPrompts prompts;
            prompts.expectPrintDialog(PrintDialogResult::chosen(queue));
            prompts.expectMsgBoxContaining(
                QStringLiteral("The report could not be printed: The printer \"%1\" did not take the job: ").arg(queue),
                Vb::OK);
            QVERIFY(window.printReport().failed());
            QVERIFY(prompts.verifyDone());
            // The box is matched above only up to the reason; the reason itself is checked here.
            QVERIFY2(prompts.msgBoxTexts().constFirst().contains(QStringLiteral("not accepting jobs")),
                     qPrintable(prompts.msgBoxTexts().constFirst()));
        }
        QVERIFY(window.isVisible());
        // The callback gets the bare error, without the words "The report could not be printed"
        // that the message box puts before it.
        QCOMPARE(logged.size(), 1);
        QVERIFY(logged.at(0).startsWith(QStringLiteral("The printer \"%1\" did not take the job: ").arg(queue)));
        QCOMPARE(m_server.waitForJob(1500), QString());

        // Refusing and being stopped are separate states of the queue. It must accept jobs again
        // first, or the next print would be refused instead of held.
        QVERIFY2(m_server.refuseJobs(queue, false), qPrintable(m_server.error()));
        QVERIFY2(m_server.stopQueue(queue), qPrintable(m_server.error()));
        {
            ScriptedPrompts prompts;
            prompts.expectPrintDialog(PrintDialogResult::chosen(queue));
            prompts.expectMsgBox(QStringLiteral("The printer \"%1\" is stopped: the report waits in its queue and "
                                                "prints when the printer is started.")
                                     .arg(queue),
                                 Vb::OKOnly | Vb::Information, Vb::OK);
            const ReportOutcome outcome = window.printReport();
            // A held report counts as printed, so the failure callback is not called and the log
            // below still has its one entry from the refusal.
            QCOMPARE(outcome.kind, ReportOutcome::Kind::Printed);
            QVERIFY(outcome.held);
            QVERIFY(prompts.verifyDone());
        }
        QVERIFY(window.isVisible());
        QCOMPARE(logged.size(), 1);
        // Nothing may come out while the queue is stopped; the job that arrives after it is
        // started is then the held one, with all five pages.
        QCOMPARE(m_server.waitForJob(1500), QString());
        QVERIFY2(m_server.stopQueue(queue, false), qPrintable(m_server.error()));
        const QString job = m_server.waitForJob(30000);
        QVERIFY2(!job.isEmpty(), qPrintable(m_server.errorLog().right(3000)));
        QCOMPARE(PdfText::read(job).pageCount(), 5);
    }
};

int main(int argc, char** argv)
{
    // Before the application: Qt's print support asks the print system once.
    PrivatePrintServer server(QStringLiteral("ReportQueue"));
    QApplication app(argc, argv);
    // Locals are destroyed in reverse order, so the server outlives both the test that refers to
    // it and the application.
    tst_ReportPrintServer test(server);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ReportPrintServer.moc"
