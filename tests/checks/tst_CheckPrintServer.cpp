#include <QtTest>

#include <memory>
#include <optional>

#include "checks/CheckEditor.h"
#include "checks/CheckLayout.h"
#include "checks/TemplateStore.h"
#include "checks/cPrint.h"
#include "checks/frmTemplate.h"
#include "core/AppReferences.h"
#include "core/CheckData.h"
#include "core/Settings.h"
#include "core/cLogger.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "printing/PageOutput.h"
#include "printing/Printers.h"
#include "services/CheckPrint.h"
#include "support/LoggedTestApp.h"
#include "support/PdfText.h"
#include "support/PrivatePrintServer.h"
#include "support/ScriptedPrompts.h"
#include "support/SmallDisk.h"
#include "support/StartingDatabase.h"

#include <QListWidget>
#include <QPushButton>

// A check printed through the real print path: Qt's print support hands the
// page to a print server of the test's own, whose queue writes the job to a
// file. The job must carry the same texts at the same places as the PDF the
// same check gives.
namespace {

// The template list shown, its first layout picked and Print clicked, as a
// user prints a check.
bool printFirstLayout(frmTemplate& list)
{
    list.show();
    if (!QTest::qWaitForWindowExposed(&list))
        return false;
    list.lstTemplates()->setCurrentRow(0);
    QTest::mouseClick(list.cmdPrint(), Qt::LeftButton);
    return true;
}

} // namespace

class tst_CheckPrintServer : public QObject {
    Q_OBJECT

    PrivatePrintServer& m_server;
    std::unique_ptr<LoggedTestApp> m_app;
    std::optional<Module1::ScopedCheckPrint> m_checkPrint;

public:
    explicit tst_CheckPrintServer(PrivatePrintServer& server) : m_server(server) {}

private slots:
    void init()
    {
        if (!m_server.isRunning())
            QSKIP(qPrintable(QStringLiteral("no private print server: ") + m_server.error()));
        m_app = std::make_unique<LoggedTestApp>();
        Module1::Options = Settings();
        m_checkPrint.emplace(std::make_unique<cPrint>());
        QVERIFY(Module1::StoreCheckData(QStringLiteral("1001"), QDate(2024, 3, 5), QStringLiteral("John O'Brien"),
                                        *Currency::parse(u"1234.5"), QString()));
    }

    void cleanup()
    {
        m_checkPrint.reset();
        m_app.reset();
    }

    void theQueueIsListed()
    {
        QVERIFY2(Printers::names().contains(m_server.queueName()), qPrintable(Printers::names().join(", ")));
        ScriptedPrompts prompts;
        auto* engine = static_cast<cPrint*>(Module1::CheckPrintEngine());
        engine->Init();
        QVERIFY(engine->PrintersInstalled().contains(m_server.queueName()));
    }

    void checkPrintsThroughTheQueue()
    {
        ScriptedPrompts prompts; // nothing may show
        auto* engine = static_cast<cPrint*>(Module1::CheckPrintEngine());
        engine->Init();
        Module1::Options.CurrentPrinter = int(engine->PrintersInstalled().indexOf(m_server.queueName()));
        QVERIFY(Module1::Options.CurrentPrinter >= 0);
        QCOMPARE(engine->chosenPrinter(), m_server.queueName());

        CheckEditor editor;
        editor.AddNew();
        editor.txtAddress = QStringLiteral("Retainer refund\r\nFile 2024-17");
        editor.cmdSet_Click();

        // The same check as a PDF file, for comparison.
        const QString reference = m_app->file(QStringLiteral("reference.pdf"));
        {
            const PageOutput::ScopedRedirect redirect(reference);
            QVERIFY(editor.PrintCheck(false));
            QCOMPARE(PageOutput::records().size(), 1);
            QCOMPARE(PageOutput::records().at(0).target.printerName, m_server.queueName());
        }

        const PageOutput::ScopedRealPrinters realPrinters; // the private server's queue
        QVERIFY(editor.PrintCheck(false));
        QCOMPARE(engine->pagesPrinted(), 2);
        const QString job = m_server.waitForJob(30000);
        QVERIFY2(!job.isEmpty(), qPrintable(m_server.errorLog().right(3000)));
        if (!qEnvironmentVariableIsEmpty("QUORVALE_KEEP_CHECK_JOB"))
            QFile::copy(job, qEnvironmentVariable("QUORVALE_KEEP_CHECK_JOB"));

        const PdfText printed = PdfText::read(job);
        QVERIFY2(printed.pageCount() == 1, qPrintable(printed.error()));
        const PdfText expected = PdfText::read(reference);
        QCOMPARE(printed.words().size(), expected.words().size());
        double dxMax = 0, dyMax = 0;
        for (int i = 0; i < expected.words().size(); ++i) {
            const PdfText::Word& want = expected.words().at(i);
            const PdfText::Word& got = printed.words().at(i);
            QCOMPARE(got.text, want.text);
            const double dx = got.box.left() - want.box.left();
            const double dy = got.box.top() - want.box.top();
            if (qAbs(dx) > qAbs(dxMax))
                dxMax = dx;
            if (qAbs(dy) > qAbs(dyMax))
                dyMax = dy;
            QVERIFY2(qAbs(dx) <= 2.0 && qAbs(dy) <= 2.0,
                     qPrintable(QStringLiteral("%1 moved by (%2, %3) pt").arg(want.text).arg(dx).arg(dy)));
        }
        qInfo("largest shift of the queue's job against the PDF: %.2f pt across, %.2f pt down; page %.1f x %.1f pt",
              dxMax, dyMax, printed.pageSize().width(), printed.pageSize().height());
    }

    // The check goes to the queue chosen by name, also after a queue was
    // added before it (its index then names another queue); a chosen queue
    // that was removed is said and asked about, never replaced silently.
    void theCheckGoesToTheNamedQueue()
    {
        const QString chosen = QStringLiteral("PostRoom");
        const QString before = QStringLiteral("Annex");
        QVERIFY2(m_server.addQueue(chosen), qPrintable(m_server.error()));
        QVERIFY2(m_server.setDefaultQueue(m_server.queueName()), qPrintable(m_server.error()));
        ScriptedPrompts prompts;
        auto* engine = static_cast<cPrint*>(Module1::CheckPrintEngine());
        engine->Init();
        QCOMPARE(engine->PrintersInstalled(), (QStringList{m_server.queueName(), chosen}));
        // As the preferences store the choice.
        Module1::Options.CurrentPrinter = 1;
        Module1::Options.CurrentPrinterName = chosen;

        // A queue added before it, seen at the next start.
        QVERIFY2(m_server.addQueue(before), qPrintable(m_server.error()));
        engine->Init();
        QCOMPARE(engine->PrintersInstalled(), (QStringList{before, m_server.queueName(), chosen}));
        QCOMPARE(engine->PrintersInstalled().at(Module1::Options.CurrentPrinter), m_server.queueName());

        CheckEditor editor;
        editor.AddNew();
        editor.UpdateLabels();
        const PageOutput::ScopedRealPrinters realPrinters;
        QVERIFY(editor.PrintCheck(false));
        const QString job = m_server.waitForJob(30000);
        QVERIFY2(!job.isEmpty(), qPrintable(m_server.errorLog().right(3000)));
        QCOMPARE(PrivatePrintServer::queueOf(job), chosen);
        QVERIFY(PdfText::read(job).find(QStringLiteral("O'Brien")));

        // The chosen queue removed: said, and nothing printed unless wanted.
        QVERIFY2(m_server.removeQueue(chosen), qPrintable(m_server.error()));
        const QString question =
            QStringLiteral("The printer \"PostRoom\" chosen for checks in the preferences is not installed on this "
                           "computer.\r\nPrint the check on \"%1\" instead?")
                .arg(m_server.queueName());
        prompts.expectMsgBox(question, Vb::YesNo | Vb::Exclamation | Vb::DefaultButton2, Vb::No);
        const int jobs = m_server.jobFiles().size();
        QVERIFY(!editor.PrintCheck(false));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(engine->pagesPrinted(), 1);
        prompts.expectMsgBox(question, Vb::YesNo | Vb::Exclamation | Vb::DefaultButton2, Vb::Yes);
        QVERIFY(editor.PrintCheck(false));
        QVERIFY(prompts.verifyDone());
        const QString elsewhere = m_server.waitForJob(30000);
        QVERIFY2(!elsewhere.isEmpty(), qPrintable(m_server.errorLog().right(3000)));
        QCOMPARE(PrivatePrintServer::queueOf(elsewhere), m_server.queueName());
        QCOMPARE(m_server.jobFiles().size(), jobs + 1);
        QVERIFY(m_server.removeQueue(before));
    }

    // A queue that refuses jobs: the check is not printed, the template
    // list says so and why, logs it and stays open. A stopped queue takes the
    // check and keeps it: said once, the list closes, and the check prints
    // when the queue is started.
    void aQueueThatRefusesOrHoldsTheCheckSaysSo()
    {
        StartingDatabase::openShared(m_app->file(QStringLiteral("Quorvale.mdb")));
        CheckLayout layout;
        layout.CreateItemLabels(CheckLayout::ItemLabels);
        layout.SetDefaultCoordinates();
        TemplateStore::insertLayout(Module1::Db(), QStringLiteral("Office"), layout);
        auto* engine = static_cast<cPrint*>(Module1::CheckPrintEngine());
        engine->Init();
        const QString queue = m_server.queueName();
        Module1::Options.CurrentPrinter = int(engine->PrintersInstalled().indexOf(queue));
        Module1::Options.CurrentPrinterName = queue;
        const PageOutput::ScopedRealPrinters realPrinters;
        const int jobs = int(m_server.jobFiles().size());

        QVERIFY2(m_server.refuseJobs(queue), qPrintable(m_server.error()));
        {
            ScriptedPrompts prompts;
            prompts.expectMsgBoxContaining(
                QStringLiteral("The check was not printed on \"%1\": The printer \"%1\" did not take the job: ")
                    .arg(queue),
                Vb::OK);
            frmTemplate list;
            QVERIFY(printFirstLayout(list));
            QVERIFY(prompts.verifyDone());
            QVERIFY2(prompts.msgBoxTexts().constFirst().contains(QStringLiteral("not accepting jobs")),
                     qPrintable(prompts.msgBoxTexts().constFirst()));
            QVERIFY(list.isVisible());
            QCOMPARE(engine->pagesPrinted(), 0);
            QFile log(Module1::ErrorLogger->filePath());
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QString logged = QString::fromUtf8(log.readAll());
            QVERIFY2(logged.contains(QStringLiteral("Error : 482 - Printer error: The printer \"%1\" did not take "
                                                    "the job: ")
                                         .arg(queue)),
                     qPrintable(logged));
        }
        QCOMPARE(m_server.waitForJob(1500), QString());

        QVERIFY2(m_server.refuseJobs(queue, false), qPrintable(m_server.error()));
        QVERIFY2(m_server.stopQueue(queue), qPrintable(m_server.error()));
        {
            ScriptedPrompts prompts;
            prompts.expectMsgBox(QStringLiteral("The printer \"%1\" is stopped: the check waits in its queue and "
                                                "prints when the printer is started.")
                                     .arg(queue),
                                 Vb::OKOnly | Vb::Information, Vb::OK);
            frmTemplate list;
            QVERIFY(printFirstLayout(list));
            QVERIFY(prompts.verifyDone());
            QVERIFY(!list.isVisible());
            QCOMPARE(engine->pagesPrinted(), 1);
        }
        QCOMPARE(m_server.waitForJob(1500), QString());
        QVERIFY2(m_server.stopQueue(queue, false), qPrintable(m_server.error()));
        const QString job = m_server.waitForJob(30000);
        QVERIFY2(!job.isEmpty(), qPrintable(m_server.errorLog().right(3000)));
        QCOMPARE(m_server.jobFiles().size(), jobs + 1);
        QVERIFY(PdfText::read(job).find(QStringLiteral("O'Brien")));
    }

    // The job is painted into a file in the temporary folder, by an engine
    // that says nothing when its writes fail: with that folder full, the job
    // cut short is never handed to the queue; the check says why, with the
    // folder, logs it as a printer error and the template list stays open.
    // The next check, with room again, is the next job the queue gets.
    void aJobCutShortInAFullTemporaryFolderIsNotSent()
    {
        StartingDatabase::openShared(m_app->file(QStringLiteral("Quorvale.mdb")));
        CheckLayout layout;
        layout.CreateItemLabels(CheckLayout::ItemLabels);
        layout.SetDefaultCoordinates();
        TemplateStore::insertLayout(Module1::Db(), QStringLiteral("Office"), layout);
        auto* engine = static_cast<cPrint*>(Module1::CheckPrintEngine());
        engine->Init();
        const QString queue = m_server.queueName();
        Module1::Options.CurrentPrinter = int(engine->PrintersInstalled().indexOf(queue));
        Module1::Options.CurrentPrinterName = queue;
        const PageOutput::ScopedRealPrinters realPrinters;
        const qsizetype jobs = m_server.jobFiles().size();

        const QString full = m_app->file(QStringLiteral("full-temp"));
        QVERIFY(QDir().mkpath(full));
        {
            SmallDisk disk(full, 64);
            QVERIFY2(disk.isMounted(), "a small disk is mounted for the temporary folder");
            QVERIFY(disk.fillLeaving(4096));
            const QByteArray previous = qgetenv("TMPDIR");
            qputenv("TMPDIR", QFile::encodeName(full));
            ScriptedPrompts prompts;
            prompts.expectMsgBoxContaining(
                QStringLiteral("The check was not printed on \"%1\": The print job could not be written: the output "
                               "was cut short (No space left on device (in the folder '%2'))")
                    .arg(queue, full),
                Vb::OK);
            frmTemplate list;
            const bool shown = printFirstLayout(list);
            if (previous.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", previous);
            QVERIFY(shown);
            QVERIFY(prompts.verifyDone());
            QVERIFY(list.isVisible());
            QCOMPARE(engine->pagesPrinted(), 0);
            QFile log(Module1::ErrorLogger->filePath());
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QString logged = QString::fromUtf8(log.readAll());
            QVERIFY2(logged.contains(QStringLiteral("Error : 482 - Printer error: The print job could not be "
                                                    "written: the output was cut short (No space left on device")),
                     qPrintable(logged));
        }
        {
            ScriptedPrompts prompts; // nothing may show
            frmTemplate list;
            QVERIFY(printFirstLayout(list));
            QVERIFY(prompts.verifyDone());
            QCOMPARE(engine->pagesPrinted(), 1);
        }
        const QString job = m_server.waitForJob(30000);
        QVERIFY2(!job.isEmpty(), qPrintable(m_server.errorLog().right(3000)));
        QCOMPARE(m_server.jobFiles().size(), jobs + 1);
        QCOMPARE(PdfText::read(job).pageCount(), 1);
    }

    // The print server stopped (this comes last: it stays stopped): its
    // socket answers no more, and the list of printers is empty. The check
    // says that the print system cannot be reached, not that its printer is
    // not installed, prints nothing and logs it.
    void aStoppedPrintSystemIsSaidAsSuch()
    {
        auto* engine = static_cast<cPrint*>(Module1::CheckPrintEngine());
        {
            ScriptedPrompts prompts;
            engine->Init();
        }
        QVERIFY(Printers::reachable());
        const QString queue = m_server.queueName();
        Module1::Options.CurrentPrinter = int(engine->PrintersInstalled().indexOf(queue));
        Module1::Options.CurrentPrinterName = queue;
        m_server.stop();
        QString why;
        QVERIFY(!Printers::reachable(&why));
        QVERIFY(!why.isEmpty());
        QVERIFY2(Printers::names().isEmpty(), qPrintable(Printers::names().join(", ")));

        ScriptedPrompts prompts;
        prompts.expectMsgBox(Printers::unreachableText(why) + QStringLiteral("\r\nThe check was not printed."), Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Exclamation);
        const PageOutput::ScopedRealPrinters realPrinters;
        CheckEditor editor;
        editor.AddNew();
        editor.UpdateLabels();
        QVERIFY(!editor.PrintCheck(false));
        QVERIFY(prompts.verifyDone());
        QCOMPARE(engine->pagesPrinted(), 0);
        QFile log(Module1::ErrorLogger->filePath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        QVERIFY2(logged.contains(QStringLiteral("Error : 482 - Printer error: The print system cannot be reached (")),
                 qPrintable(logged));
        QVERIFY2(!logged.contains(QStringLiteral("not installed")), qPrintable(logged));

        // A report goes nowhere either, and says why.
        PageOutput::Target target;
        target.printerName = queue;
        const PageOutput::Result result = PageOutput::printPages(QList<Page>{Page()}, target);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, Printers::unreachableText(why));
    }
};

int main(int argc, char** argv)
{
    // Before the application: Qt's print support asks the print system once.
    PrivatePrintServer server;
    QApplication app(argc, argv);
    tst_CheckPrintServer test(server);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CheckPrintServer.moc"
