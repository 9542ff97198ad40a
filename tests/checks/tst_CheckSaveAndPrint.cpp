#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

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
#include "transactions/TransactionFixture.h"
#include "transactions/TransactionWindows.h"
#include "transactions/frmCheck.h"
#include "workspace/Startup.h"

// From the check dialog to the printed sheet through the real windows: a
// client with a deposit, a check written and saved with Save & Print, a
// layout and the memo option "Name & File #" chosen in the template list,
// Print. Once to a PDF file and once through the tests' own print server.
class tst_CheckSaveAndPrint : public QObject {
    Q_OBJECT

    PrivatePrintServer& m_server;

public:
    explicit tst_CheckSaveAndPrint(PrivatePrintServer& server) : m_server(server) {}

private:
    // Writes and prints the check; gives the printed file.
    QString writeAndPrint(TransactionFixture& fx, bool throughServer)
    {
        const qint64 client = fx.addClient(QStringLiteral("John O'Brien"), QStringLiteral("F-17"));
        fx.addDeposit(client, QStringLiteral("5000.00"));
        CheckLayout layout;
        layout.CreateItemLabels(CheckLayout::ItemLabels);
        layout.SetDefaultCoordinates();
        TemplateStore::insertLayout(fx.db(), QStringLiteral("Other"), layout);
        TemplateStore::insertLayout(fx.db(), QStringLiteral("Office"), layout);
        registerTransactionWindows();
        registerCheckWindows();
        Module1::SetCheckPrint(ServiceWindows::createPrintEngine());

        const QString pdf = fx.app->file(QStringLiteral("check.pdf"));
        ScriptedPrompts prompts;
        Module1::CheckPrintEngine()->Init();
        if (throughServer) {
            Module1::Options.CurrentPrinter = int(Module1::CheckPrintEngine()->PrintersInstalled().indexOf(m_server.queueName()));
            if (Module1::Options.CurrentPrinter < 0)
                return QString();
            PageOutput::allowPrintersWithoutScreen(true);
        } else {
            PageOutput::redirectToPdf(pdf);
        }

        prompts.expectDialog(QStringLiteral("frmTemplate"), [](QDialog& d) {
            auto& list = dynamic_cast<frmTemplate&>(d);
            const QList<QListWidgetItem*> office = list.lstTemplates()->findItems(QStringLiteral("Office"), Qt::MatchExactly);
            QCOMPARE(office.size(), 1);
            list.lstTemplates()->setCurrentItem(office.at(0));
            QTest::mouseClick(list.opnMemoData(2), Qt::LeftButton, {}, QPoint(5, list.opnMemoData(2)->height() / 2));
            QCOMPARE(list.MemoOption(), 2);
            QTest::mouseClick(list.cmdPrint(), Qt::LeftButton);
        });
        std::unique_ptr<CheckApi> made = ServiceWindows::createCheck();
        auto* dlg = dynamic_cast<frmCheck*>(made.get());
        if (!dlg)
            return QString();
        dlg->AddNew(long(client), QStringLiteral("John O'Brien"), QStringLiteral("F-17"));
        if (!TransactionFixture::showActive(*dlg))
            return QString();
        dlg->dtDate()->setValue(QDate(2024, 3, 5));
        TransactionFixture::fillCheck(*dlg, QStringLiteral("1001"), QStringLiteral("1234.5"),
                                      QStringLiteral("Court Clerk O'Hara"), QStringLiteral("Filing fee"));
        dlg->button(QStringLiteral("Print"))->trigger();
        if (!prompts.verifyDone())
            return QString();
        // The check row, exactly once.
        if (fx.count(QStringLiteral("SELECT COUNT(*) FROM Trans WHERE ClientID = %1 AND Debit <> 0").arg(client)) != 1)
            return QString();
        return throughServer ? m_server.waitForJob(30000) : pdf;
    }

    static void verifyCheck(const QString& file)
    {
        QVERIFY2(!file.isEmpty(), "nothing was printed");
        const PdfText pdf = PdfText::read(file);
        QVERIFY2(pdf.pageCount() == 1, qPrintable(pdf.error()));
        QVERIFY(qAbs(pdf.pageSize().width() - 612) < 1 && qAbs(pdf.pageSize().height() - 792) < 1);
        QCOMPARE(pdf.findAll(QStringLiteral("3/5/2024")).size(), 3);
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
            QVERIFY2(pitch > 5 && pitch < 20, qPrintable(QString::number(pitch)));
        }
        QCOMPARE(pdf.findAll(QStringLiteral("1001")).size(), 0);
        QCOMPARE(pdf.findAll(QStringLiteral("Filing")).size(), 0);
    }

private slots:
    void cleanup()
    {
        Module1::ReleaseCheckPrint();
        PageOutput::allowPrintersWithoutScreen(false);
        PageOutput::clearRedirect();
        Printers::clearFake();
    }

    void saveAndPrintToPdf()
    {
        TransactionFixture fx;
        Printers::setFake({"Front Desk"});
        const QString file = writeAndPrint(fx, false);
        verifyCheck(file);
        if (!qEnvironmentVariableIsEmpty("QUORVALE_KEEP_CHECK_PDF"))
            QFile::copy(file, qEnvironmentVariable("QUORVALE_KEEP_CHECK_PDF"));
    }

    void saveAndPrintThroughThePrintServer()
    {
        if (!m_server.isRunning())
            QSKIP(qPrintable(QStringLiteral("no private print server: ") + m_server.error()));
        TransactionFixture fx;
        const QString job = writeAndPrint(fx, true);
        QVERIFY2(!job.isEmpty(), qPrintable(m_server.errorLog().right(3000)));
        verifyCheck(job);
    }
};

int main(int argc, char** argv)
{
    PrivatePrintServer server;
    QApplication app(argc, argv);
    tst_CheckSaveAndPrint test(server);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_CheckSaveAndPrint.moc"
