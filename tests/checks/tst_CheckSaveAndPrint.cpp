/*
 * Drives the program's windows by script and checks the printed sheet, for two outputs that differ
 * in where the page goes. init() builds a database with two layouts, registers the windows and
 * opens the workspace. writeAndPrint() makes the clicks, lets scripted handlers fill in the
 * dialogs they open, and returns the name of the printed file, which verifyCheck() reads in the
 * same way for both outputs.
 */
#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <optional>

#include "checks/CheckLayout.h"
#include "checks/CheckWindows.h"
#include "checks/TemplateStore.h"
#include "checks/frmTemplate.h"
#include "core/Settings.h"
#include "platform/DatePicker.h"
#include "printing/PageOutput.h"
#include "printing/Printers.h"
#include "services/ServiceWindows.h"
#include "support/PdfText.h"
#include "support/PrivatePrintServer.h"
#include "support/ScriptedPrompts.h"
#include "clients/ClientWindows.h"
#include "clients/frmClientMaster.h"
#include "core/DatabaseSchema.h"
#include "platform/Database.h"
#include "support/WorkspaceFixture.h"
#include "transactions/TransactionWindows.h"
#include "transactions/frmCheck.h"
#include "services/CheckPrint.h"

// From the workspace to the printed sheet through the real windows: a
// client added with a first deposit in the client window, a check written
// in the check dialog and saved with Save & Print, a layout and the memo
// option "Name & File #" chosen in the template list, Print. Once to a PDF
// file and once through the tests' own print server.
class tst_CheckSaveAndPrint : public QObject, protected WorkspaceFixture {
    Q_OBJECT

    PrivatePrintServer& m_server;
    // Where a test's check goes, for that test.
    std::optional<PageOutput::ScopedRealPrinters> m_realPrinters;
    // writeAndPrint() fills either this or m_realPrinters, depending on the output; cleanup()
    // empties both.
    std::optional<PageOutput::ScopedRedirect> m_redirect;
    std::optional<Module1::ScopedCheckPrint> m_checkPrint;

public:
    explicit tst_CheckSaveAndPrint(PrivatePrintServer& server) : m_server(server) {}

private:
    // Adds the client, writes and prints the check; gives the printed file.
    QString writeAndPrint(bool throughServer)
    {
        const QString pdf = m_app->file(QStringLiteral("check.pdf"));
        if (throughServer) {
            // indexOf() gives -1 when the server's queue is not among the installed printers, and
            // nothing is then printed.
            Module1::Options.CurrentPrinter = int(Module1::CheckPrintEngine()->PrintersInstalled().indexOf(m_server.queueName()));
            if (Module1::Options.CurrentPrinter < 0)
                return QString();
            m_realPrinters.emplace(true);
        } else {
            m_redirect.emplace(pdf);
        }

        ScriptedPrompts prompts;
        // Scripted ahead of the ADD click, since the handler has to be ready when the dialog
        // opens.
        prompts.expectDialog(QStringLiteral("frmClientMaster"), [](QDialog& d) {
            auto& client = dynamic_cast<frmClientMaster&>(d);
            client.setInputText(0, QStringLiteral("F-17"));
            client.setInputText(2, QStringLiteral("John O'Brien"));
            client.setInputText(8, QStringLiteral("MA"));
            client.setInputText(9, QStringLiteral("02134"));
            client.setInputText(7, QStringLiteral("Allston"));
            client.setInputText(11, QStringLiteral("5000.00"));
            client.tblClient_ButtonClick(QStringLiteral("Save"));
            client.tblClient_ButtonClick(QStringLiteral("Exit"));
        });
        m_w->tblClient_ButtonClick(QStringLiteral("ADD"));
        if (!prompts.verifyDone())
            return QString();
        const qint64 client = db().scalar(QStringLiteral("SELECT ClientID FROM Client WHERE FileNo = 'F-17'")).toLongLong();
        if (client == 0)
            return QString();

        prompts.expectDialog(QStringLiteral("frmCheck"), [](QDialog& d) {
            auto& check = dynamic_cast<frmCheck&>(d);
            check.dtDate()->setValue(QDate(2024, 3, 5));
            check.txtCheckNo()->setText(QStringLiteral("1001"));
            check.txtAmount()->setText(QStringLiteral("1234.5"));
            check.cmbPayTo()->setEditText(QStringLiteral("Court Clerk O'Hara"));
            check.cmbDetails()->setEditText(QStringLiteral("Filing fee"));
            check.button(QStringLiteral("Print"))->trigger();
        });
        prompts.expectDialog(QStringLiteral("frmTemplate"), [](QDialog& d) {
            auto& list = dynamic_cast<frmTemplate&>(d);
            const QList<QListWidgetItem*> office = list.lstTemplates()->findItems(QStringLiteral("Office"), Qt::MatchExactly);
            QCOMPARE(office.size(), 1);
            list.lstTemplates()->setCurrentItem(office.at(0));
            // The click lands 5 pixels from the left edge, on the button's mark: the middle of a
            // wide radio button can lie beyond its text, where a click has no effect.
            QTest::mouseClick(list.opnMemoData(2), Qt::LeftButton, {}, QPoint(5, list.opnMemoData(2)->height() / 2));
            QCOMPARE(list.MemoOption(), 2);
            QTest::mouseClick(list.cmdPrint(), Qt::LeftButton);
        });
        // Leads through both dialogs scripted above, as verifyDone() right after it requires. The
        // queries that follow allow the client two rows, so a check saved a second time by
        // printing would make three and fail.
        m_w->tlbTrans_ButtonClick(QStringLiteral("CHECK"));
        if (!prompts.verifyDone())
            return QString();
        // The deposit and the check row, the check exactly once.
        if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE ClientID = ? AND Debit <> 0"), {client}).toInt() != 1
            || db().scalar(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE ClientID = ?"), {client}).toInt() != 2)
            return QString();
        return throughServer ? m_server.waitForJob(30000) : pdf;
    }

    static void verifyCheck(const QString& file)
    {
        // Any failed step in writeAndPrint() arrives here as an empty name.
        QVERIFY2(!file.isEmpty(), "nothing was printed");
        const PdfText pdf = PdfText::read(file);
        QVERIFY2(pdf.pageCount() == 1, qPrintable(pdf.error()));
        QVERIFY(qAbs(pdf.pageSize().width() - 612) < 1 && qAbs(pdf.pageSize().height() - 792) < 1);
        QCOMPARE(pdf.findAll(QStringLiteral("3/5/2024")).size(), 3);
        // The payee is O'Hara and the client O'Brien, so the two names tell the payee line from
        // the memo.
        QCOMPARE(pdf.findAll(QStringLiteral("O'Hara")).size(), 3);
        QCOMPARE(pdf.findAll(QStringLiteral("Thirty-Four")).size(), 3);
        QCOMPARE(pdf.findAll(QStringLiteral("1234.50")).size(), 3);
        // The memo of "Name & File #": the client's name, then its file number,
        // one line pitch below, on each copy.
        const QList<PdfText::Word> names = pdf.findAll(QStringLiteral("O'Brien"));
        const QList<PdfText::Word> files = pdf.findAll(QStringLiteral("F-17"));
        QCOMPARE(names.size(), 3);
        QCOMPARE(files.size(), 3);
        for (int copy = 0; copy < 3; ++copy) {
            const double pitch = files.at(copy).box.top() - names.at(copy).box.top();
            // Wide bounds in points: enough to tell the next line from the same line or a distant
            // one.
            QVERIFY2(pitch > 5 && pitch < 20, qPrintable(QString::number(pitch)));
        }
        // The check number and the details were typed into the check window but must not appear on
        // paper.
        QCOMPARE(pdf.findAll(QStringLiteral("1001")).size(), 0);
        QCOMPARE(pdf.findAll(QStringLiteral("Filing")).size(), 0);
    }

private slots:
    void init()
    {
        setUpWorkspace();
        DatabaseSchema::createStartingDatabase(m_dbPath);
        {
            // The block lets go of this database handle before the workspace is opened.
            auto d = Database::open(m_dbPath);
            d->execute(QString::fromLatin1(DatabaseSchema::CreateZipcodesTable));
            d->execute(QString::fromLatin1(DatabaseSchema::CreateDetailsTable));
            d->execute(QStringLiteral("INSERT INTO tblZipcodes (zipcode, city, state) VALUES ('02134', 'Allston', 'MA')"));
            CheckLayout layout;
            layout.CreateItemLabels(CheckLayout::ItemLabels);
            layout.SetDefaultCoordinates();
            // A second layout makes picking "Office" in the template list a real choice.
            TemplateStore::insertLayout(*d, QStringLiteral("Other"), layout);
            TemplateStore::insertLayout(*d, QStringLiteral("Office"), layout);
        }
        registerClientWindows();
        registerTransactionWindows();
        registerCheckWindows();
        openWorkspace();
        m_checkPrint.emplace(ServiceWindows::createPrintEngine());
    }

    void cleanup()
    {
        // Resetting an empty optional does nothing, so this serves both outputs. The engine and
        // the output settings go before the workspace is torn down.
        m_checkPrint.reset();
        m_realPrinters.reset();
        m_redirect.reset();
        tearDownWorkspace();
        ServiceWindows::resetAllFactories();
    }

    void saveAndPrintToPdf()
    {
        // In place before Init() and until the function ends, so the fake printer is there for the
        // whole print.
        Printers::ScopedFake printers({"Front Desk"});
        Module1::CheckPrintEngine()->Init();
        const QString file = writeAndPrint(false);
        verifyCheck(file);
        if (!qEnvironmentVariableIsEmpty("QUORVALE_KEEP_CHECK_PDF"))
            QFile::copy(file, qEnvironmentVariable("QUORVALE_KEEP_CHECK_PDF"));
    }

    void saveAndPrintThroughThePrintServer()
    {
        // A machine that cannot run the server skips this test instead of failing it.
        if (!m_server.isRunning())
            QSKIP(qPrintable(QStringLiteral("no private print server: ") + m_server.error()));
        Module1::CheckPrintEngine()->Init();
        const QString job = writeAndPrint(true);
        // An empty name does not say which step failed, so the last 3000 characters of the
        // server's log go with the message.
        QVERIFY2(!job.isEmpty(), qPrintable(m_server.errorLog().right(3000)));
        verifyCheck(job);
    }
};

// QTEST_MAIN does not fit, as the test takes the server in its constructor. Locals are destroyed
// in reverse order, so the server, made first, outlives the application and the test that refers
// to it.
int main(int argc, char** argv)
{
    PrivatePrintServer server;
    QApplication app(argc, argv);
    tst_CheckSaveAndPrint test(server);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CheckSaveAndPrint.moc"
