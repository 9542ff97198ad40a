/*
 * Runs the migration window on two small database files and checks what reaches the destination,
 * the status display, the log files and the closing message. Most tests create both files with
 * makeFiles, put their paths in the window's boxes, script the expected questions and click the
 * start button. The copy is all or nothing: a table that fails, or a cancel between tables, leaves
 * the destination with the rows it had. Tests that interfere with a run hook the table list's
 * model, whose changes arrive while the copy is going on.
 */
#include "maintenance/frmDataMigrationTool.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"

#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include <unistd.h>

namespace {

// A file that can't be opened gives empty bytes, the same as an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The rows cover what a copy could spoil: a quote inside a name, both values of a flag and a
// currency amount. Users has no rows, yet it counts as copied, which is why the closing message
// speaks of 4 tables.
const QString SourceScript = QStringLiteral(
    "CREATE TABLE Client (ClientID INTEGER PRIMARY KEY AUTOINCREMENT, FName TEXT, Active BOOLEAN NOT NULL DEFAULT 0);"
    "INSERT INTO Client VALUES (1, 'O''Brien', 1); INSERT INTO Client VALUES (2, 'Ann', 0);"
    "CREATE TABLE States (ID INTEGER PRIMARY KEY AUTOINCREMENT, StateID TEXT); INSERT INTO States VALUES (1, 'IL');"
    "CREATE TABLE Trans (TransID INTEGER PRIMARY KEY AUTOINCREMENT, ClientID INTEGER, Debit CURRENCY);"
    "INSERT INTO Trans VALUES (1, 1, 250000);"
    "CREATE TABLE Users (UserID INTEGER PRIMARY KEY AUTOINCREMENT, UserName TEXT);");
// The table names differ from the source only in case, so the run has to match them regardless of
// it. The row 'Old' with the ID 9 shows whether the destination was emptied: a finished run
// removes it, an undone one keeps it.
const QString DestinationScript = QStringLiteral(
    "CREATE TABLE client (ClientID INTEGER PRIMARY KEY AUTOINCREMENT, FName TEXT, Active BOOLEAN NOT NULL DEFAULT 0);"
    "INSERT INTO client VALUES (9, 'Old', 1);"
    "CREATE TABLE states (ID INTEGER PRIMARY KEY AUTOINCREMENT, StateID TEXT);"
    "CREATE TABLE trans (TransID INTEGER PRIMARY KEY AUTOINCREMENT, ClientID INTEGER, Debit CURRENCY);"
    "CREATE TABLE users (UserID INTEGER PRIMARY KEY AUTOINCREMENT, UserName TEXT);");

} // namespace

class tst_frmDataMigrationTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void opensAsDesigned();
    void refusalsLeaveBothFilesAsTheyWere_data();
    void refusalsLeaveBothFilesAsTheyWere();
    void browsePutsThePathAndResetsTheDisplay();
    void runCopiesEveryTableAndSaysSo();
    void aFailedTableIsNamedAndNothingIsCopied();
    void cancelStopsBetweenTables();
    void closingDuringARunAsksFirst_data();
    void closingDuringARunAsksFirst();
    void statusListIsClearedEvery32000Lines();

private:
    // Both paths lie in the folder of m_app, so they can be asked for only between init and
    // cleanup.
    QString source() const { return m_app->file(QStringLiteral("Old Data.mdb")); }
    QString destination() const { return m_app->file(QStringLiteral("New Data.mdb")); }
    void makeFiles(const QString& destinationScript = DestinationScript);
    void expectRun(ScriptedPrompts& prompts, const QString& closing);

    std::unique_ptr<TestApp> m_app;
};

void tst_frmDataMigrationTool::init()
{
    m_app = std::make_unique<TestApp>();
}

void tst_frmDataMigrationTool::cleanup()
{
    m_app.reset();
}

void tst_frmDataMigrationTool::makeFiles(const QString& destinationScript)
{
    // The connection returned by create is a temporary that ends with the statement, so the file
    // is closed before the window opens it.
    Database::create(source())->executeScript(SourceScript);
    Database::create(destination())->executeScript(destinationScript);
}

// Scripts the two boxes of an ordinary run: the question, answered Yes although No is preselected,
// and the closing message, of which only a part has to match.
void tst_frmDataMigrationTool::expectRun(ScriptedPrompts& prompts, const QString& closing)
{
    prompts.expectMsgBox(frmDataMigrationTool::confirmText(), Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::Yes);
    prompts.expectMsgBoxContaining(closing, Vb::OK);
}

void tst_frmDataMigrationTool::opensAsDesigned()
{
    frmDataMigrationTool w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Data Migration Tool"));
    QCOMPARE(w.txtMDBName()->text(), QStringLiteral("C:\\Quorvael\\QuorvaleData.mdb"));
    QCOMPARE(w.txtDestinationDatbasepath()->text(), QStringLiteral("C:\\Quorvael\\QuorvaleNewData.mdb"));
    QCOMPARE(w.cmdStartMigration()->text(), QStringLiteral("Start Data &Migration"));
    QCOMPARE(w.LblGenStatus()->text(), QStringLiteral("LblGeneralStatus..."));
    // This is the text before any run and has no full stop; the display writes "100 % Completed."
    // with one when a run ends.
    QCOMPARE(w.LblTablePerc()->text(), QStringLiteral("100 % Completed"));
    QVERIFY(!w.cmdCancel()->isEnabled());
    QCOMPARE(w.StatusCount(), qint64(0));
}

void tst_frmDataMigrationTool::refusalsLeaveBothFilesAsTheyWere_data()
{
    // The box columns hold short forms, which the path function in the test turns into full paths,
    // because the test folder is not known while the rows are being built.
    QTest::addColumn<QString>("sourceBox");        // "S": the source file, "D": the destination file
    QTest::addColumn<QString>("destinationBox");
    QTest::addColumn<bool>("yes");                 // the answer to the question
    QTest::addColumn<QString>("message");          // the refusal shown (empty: none)
    QTest::addColumn<bool>("sourceDialog");        // the source's file dialog opens after it

    const QString invalid = frmDataMigrationTool::invalidDatabaseText();
    QTest::newRow("No to the question") << "S" << "D" << false << QString() << false;
    QTest::newRow("destination not .mdb") << "S" << "D.txt" << true << invalid << false;
    QTest::newRow("source not .mdb opens its dialog") << "S.db" << "D" << true << invalid << true;
    // The destination's extension is checked first, so its refusal ends the run and the source's
    // file dialog does not open.
    QTest::newRow("both invalid: the destination is reported") << "S.db" << "D.db" << true << invalid << false;
    QTest::newRow("destination missing") << "S" << "missing.mdb" << true << "missing.mdb does not exist. Can not continue."
                                         << false;
    // The upper-case extension passes the .mdb check, so the refusal is about the file not being
    // there.
    QTest::newRow("source missing") << "gone.MDB" << "D" << true << "gone.MDB does not exist. Can not continue." << false;
    QTest::newRow("same file") << "S" << "S" << true << frmDataMigrationTool::sameFileText() << false;
    QTest::newRow("same file through another path") << "S" << "S./" << true << frmDataMigrationTool::sameFileText()
                                                    << false;
    QTest::newRow("same file through a link") << "S" << "link.MDB" << true << frmDataMigrationTool::sameFileText()
                                              << false;
    // A hard link is a second name for the same file, with no link to follow back to the first.
    // Comparing resolved paths would miss it; the files themselves have to be compared.
    QTest::newRow("same file through a hard link") << "S" << "hard link.MDB" << true
                                                   << frmDataMigrationTool::sameFileText() << false;
}

void tst_frmDataMigrationTool::refusalsLeaveBothFilesAsTheyWere()
{
    QFETCH(QString, sourceBox);
    QFETCH(QString, destinationBox);
    QFETCH(bool, yes);
    QFETCH(QString, message);
    QFETCH(bool, sourceDialog);

    makeFiles();
    // On Unix this makes a symbolic link, unlike the ::link call below, which adds a second
    // directory entry for the file and returns 0 when it succeeds.
    QVERIFY(QFile::link(source(), m_app->file(QStringLiteral("link.MDB"))));
    QCOMPARE(::link(QFile::encodeName(source()).constData(),
                    QFile::encodeName(m_app->file(QStringLiteral("hard link.MDB"))).constData()),
             0);
    // Read after the files and links are made and before the window exists, so a difference at the
    // end can only come from the run.
    const QByteArray sourceBytes = bytesOf(source());
    const QByteArray destinationBytes = bytesOf(destination());
    // A std::function held by a named variable, because the lambda calls itself through the
    // captured reference.
    std::function<QString(const QString&)> path = [&](const QString& box) -> QString {
        if (box == QLatin1String("S"))
            return source();
        if (box == QLatin1String("D"))
            return destination();
        // Must come before the startsWith test below, which "S./" would also meet. It gives the
        // folder, "/./" and the file name: the same file under a different spelling.
        if (box == QLatin1String("S./"))
            return m_app->folder() + QStringLiteral("/./") + QFileInfo(source()).fileName();
        // The rest is appended to the full path, extension included: "S.db" becomes "Old
        // Data.mdb.db" and "D.txt" becomes "New Data.mdb.txt", so the last extension is the wrong
        // one.
        if (box.startsWith(QLatin1String("S.")) || box.startsWith(QLatin1String("D.")))
            return path(box.left(1)) + box.mid(1);
        return m_app->file(box);
    };

    frmDataMigrationTool w;
    w.txtMDBName()->setText(path(sourceBox));
    w.txtDestinationDatbasepath()->setText(path(destinationBox));
    ScriptedPrompts prompts;
    prompts.expectMsgBox(frmDataMigrationTool::confirmText(), Vb::YesNo | Vb::Question | Vb::DefaultButton2,
                         yes ? Vb::Yes : Vb::No);
    if (!message.isEmpty())
        prompts.expectMsgBoxContaining(message, Vb::OK).withStyle(Vb::OKOnly | Vb::Critical);
    // The dialog comes after the refusal has been dismissed. A default-made result stands for a
    // cancelled dialog, so the box keeps its path.
    if (sourceDialog)
        prompts.expectOpenFile(FileDialogResult()).withText(QStringLiteral("Select MS Access Database"));
    w.cmdStartMigration()->click();
    QVERIFY(prompts.verifyDone());

    QCOMPARE(bytesOf(source()), sourceBytes);
    QCOMPARE(bytesOf(destination()), destinationBytes);
    QCOMPARE(w.lstTables()->count(), 0);
    // The refusal has to stay readable in the status label after its message box is gone.
    if (!message.isEmpty())
        QVERIFY(w.LblGenStatus()->text().contains(message));
    QVERIFY(w.cmdStartMigration()->isEnabled());
    QVERIFY(!w.isMigrating());
}

void tst_frmDataMigrationTool::browsePutsThePathAndResetsTheDisplay()
{
    frmDataMigrationTool w;
    // A line to watch: it must survive the cancelled dialog and be cleared once a path has been
    // chosen.
    w.AddStatusLine(QStringLiteral("old"), false);
    ScriptedPrompts prompts;
    prompts.expectOpenFile(FileDialogResult()).withText(QStringLiteral("Select MS Access Database"));
    prompts.expectOpenFile(FileDialogResult::chosen(QStringLiteral("/data/New.mdb")));
    w.cmdDestinationBrows()->click();   // cancelled: nothing changes
    QCOMPARE(w.lstStatus()->count(), 1);
    w.cmdDestinationBrows()->click();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.txtDestinationDatbasepath()->text(), QStringLiteral("/data/New.mdb"));
    QCOMPARE(w.lstStatus()->count(), 0);
    QCOMPARE(w.LblRecPerc()->text(), QStringLiteral("0 % Completed."));
    const FileDialogRequest asked = prompts.records().at(0).file;
    QCOMPARE(asked.filter, QStringLiteral("Access Database|*.mdb"));
    QCOMPARE(asked.initDir, m_app->folder());
    QVERIFY(asked.fileMustExist);
}

void tst_frmDataMigrationTool::runCopiesEveryTableAndSaysSo()
{
    makeFiles();
    frmDataMigrationTool w;
    w.txtMDBName()->setText(source());
    w.txtDestinationDatbasepath()->setText(destination());
    w.show();
    ScriptedPrompts prompts;
    expectRun(prompts, QStringLiteral("Data Migration Process is completed.\nAll 4 tables were copied."));
    // The whole run takes place inside click(), message boxes included, so the results can be
    // checked as soon as it returns.
    w.cmdStartMigration()->click();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().last().style, int(Vb::OKOnly | Vb::Information));

    QCOMPARE(w.lastResult().copied, 4);
    QCOMPARE(w.lstTables()->count(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w.lstTables()->item(i)->checkState(), Qt::Checked);
    QCOMPARE(w.lstTables()->item(0)->text(), QStringLiteral("Client"));
    // This label counts the tables from 1, whereas the log counts them from 0: Trans, the third
    // table, is "Table 2" there.
    QCOMPARE(w.LblTableStatus()->text(), QStringLiteral("Processed Table 4 Of 4, Table Name: Users"));
    QCOMPARE(w.LblTablePerc()->text(), QStringLiteral("100 % Completed."));
    QCOMPARE(w.lstStatus()->item(0)->text(), QStringLiteral("1. Checking Table client in MySQL Database."));
    // The one deleted record is the row 'Old' from the destination script. Only the end of the
    // line is compared, so what stands before it is left open.
    QVERIFY(w.lstStatus()->item(1)->text().endsWith(QLatin1String("Previous 1 records deleted from table client in MySQL Database.")));
    QVERIFY(w.cmdStartMigration()->isEnabled());
    QVERIFY(w.cmdBrowse()->isEnabled());
    QVERIFY(w.FraTableList()->isEnabled());
    QVERIFY(!w.txtMDBName()->isReadOnly());
    QVERIFY(!w.cmdCancel()->isEnabled());

    std::unique_ptr<Database> copied = Database::open(destination());
    QCOMPARE(copied->scalar(QStringLiteral("SELECT group_concat(ClientID || ':' || FName || ':' || Active, ',') FROM client")).toString(),
             QStringLiteral("1:O'Brien:1,2:Ann:0"));
    // The amount has to arrive as the same stored integer, with no scaling on the way.
    QCOMPARE(copied->scalar(QStringLiteral("SELECT Debit FROM trans")).toLongLong(), 250000LL);

    // The log's name carries day, month and two-digit year, so the test clock's 15 March 2024
    // gives 150324.
    const QString log = QString::fromUtf8(bytesOf(m_app->file(QStringLiteral("LOG_150324.log"))));
    QVERIFY(log.contains(QStringLiteral("15-03-2024 10:00:00 AM : Checking for valid MDB and its Existence...")));
    QVERIFY(log.contains(QStringLiteral(" : Table 2, Table Name: Trans, TableType: TABLE")));
    QVERIFY(log.contains(QStringLiteral(" : Data Migration Process is completed.")));
    QVERIFY(QFile::exists(m_app->file(QStringLiteral("Records_LOG_150324.log"))));

    // Both connections are closed: the files can go.
    copied.reset();
    QVERIFY(QFile::remove(destination()));
    QVERIFY(QFile::remove(source()));
    w.grab().save(m_app->file(QStringLiteral("frmDataMigrationTool.png")));
    if (qEnvironmentVariableIsSet("QUORVALE_SHOTS"))
        w.grab().save(qEnvironmentVariable("QUORVALE_SHOTS") + QStringLiteral("/frmDataMigrationTool.png"));
}

void tst_frmDataMigrationTool::aFailedTableIsNamedAndNothingIsCopied()
{
    // States refuses a row (and there is no "users" table): the copy stops at
    // States, and Client, copied before it, is undone.
    makeFiles(QStringLiteral(
        "CREATE TABLE client (ClientID INTEGER PRIMARY KEY, FName TEXT, Active BOOLEAN NOT NULL DEFAULT 0);"
        "INSERT INTO client VALUES (9, 'Old', 1);"
        "CREATE TABLE states (ID INTEGER PRIMARY KEY, StateID TEXT CHECK (StateID <> 'IL'));"
        "INSERT INTO states VALUES (5, 'WI');"
        "CREATE TABLE trans (TransID INTEGER PRIMARY KEY, ClientID INTEGER, Debit CURRENCY);"));
    frmDataMigrationTool w;
    w.txtMDBName()->setText(source());
    w.txtDestinationDatbasepath()->setText(destination());
    w.show();
    ScriptedPrompts prompts;
    // The message opens as it does after a good run; the named table and the exclamation style
    // checked below tell the two apart.
    expectRun(prompts,
              QStringLiteral("Data Migration Process is completed.\nTable States could not be copied, so nothing "
                             "was copied: the destination keeps every row it had. The process status tells why."));
    w.cmdStartMigration()->click();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().last().style, int(Vb::OKOnly | Vb::Exclamation));
    QVERIFY(!w.lastResult().landed);
    // Client had been copied before States failed, so its tick must be gone again as well.
    for (int i = 0; i < w.lstTables()->count(); ++i)
        QCOMPARE(w.lstTables()->item(i)->checkState(), Qt::Unchecked);   // none was copied
    QVERIFY(w.cmdStartMigration()->isEnabled());
    std::unique_ptr<Database> copied = Database::open(destination());
    // Both tables had to be emptied before they were filled. Finding 'WI' and 'Old' shows that the
    // deletions were undone too, and not just the inserts.
    QCOMPARE(copied->scalar(QStringLiteral("SELECT group_concat(StateID) FROM states")).toString(), QStringLiteral("WI"));
    QCOMPARE(copied->scalar(QStringLiteral("SELECT group_concat(ClientID || ':' || FName) FROM client")).toString(),
             QStringLiteral("9:Old"));
}

void tst_frmDataMigrationTool::cancelStopsBetweenTables()
{
    makeFiles();
    frmDataMigrationTool w;
    w.txtMDBName()->setText(source());
    w.txtDestinationDatbasepath()->setText(destination());
    // The user presses Cancel while the first table is being copied.
    connect(w.lstTables()->model(), &QAbstractItemModel::dataChanged, &w, [&w] {
        // Ticking a copied table changes the list's model, which gives the test a moment inside
        // the run. Cancel is enabled only during a run, so changes at other times press nothing.
        if (w.cmdCancel()->isEnabled())
            w.cmdCancel()->click();
    });
    ScriptedPrompts prompts;
    expectRun(prompts,
              QStringLiteral("It was cancelled, so nothing was copied: the destination keeps every row it had."));
    w.cmdStartMigration()->click();
    QVERIFY(prompts.verifyDone());
    QVERIFY(w.lastResult().cancelled);
    // Of the 4 tables only Client had been handled when the cancel took effect, which leaves 4 - 1
    // = 3.
    QCOMPARE(w.lastResult().notReached, 3);
    QCOMPARE(w.lstTables()->item(0)->checkState(), Qt::Unchecked); // copied, then undone
    QCOMPARE(w.lstTables()->item(1)->checkState(), Qt::Unchecked);
    std::unique_ptr<Database> copied = Database::open(destination());
    QCOMPARE(copied->scalar(QStringLiteral("SELECT group_concat(ClientID || ':' || FName) FROM client")).toString(),
             QStringLiteral("9:Old"));
    QCOMPARE(copied->scalar(QStringLiteral("SELECT COUNT(*) FROM states")).toInt(), 0);
    QVERIFY(w.cmdStartMigration()->isEnabled());
}

void tst_frmDataMigrationTool::closingDuringARunAsksFirst_data()
{
    QTest::addColumn<bool>("stop");
    QTest::newRow("Yes: stops after the table and closes") << true;
    QTest::newRow("No: the copy goes on") << false;
}

void tst_frmDataMigrationTool::closingDuringARunAsksFirst()
{
    QFETCH(bool, stop);
    makeFiles();
    frmDataMigrationTool w;
    w.txtMDBName()->setText(source());
    w.txtDestinationDatbasepath()->setText(destination());
    w.show();
    // Keeps the test to a single attempt at closing. It is set before close(), so a change of the
    // list reported while the question is open, or for a later table, does not ask again.
    bool asked = false;
    connect(w.lstTables()->model(), &QAbstractItemModel::dataChanged, &w, [&] {
        if (!asked && w.isMigrating()) {
            asked = true;
            w.close();
            QVERIFY(w.isVisible());   // not while the copy runs
        }
    });
    ScriptedPrompts prompts;
    prompts.expectMsgBox(frmDataMigrationTool::confirmText(), Vb::Yes);
    // Closing during a run asks this instead of shutting the window. Even after Yes the window
    // stays until the current table is done and the closing message has been shown.
    prompts.expectMsgBox(QStringLiteral("A data migration is running. Stop it after the current table and close the window?"),
                         Vb::YesNo | Vb::Question | Vb::DefaultButton2, stop ? Vb::Yes : Vb::No);
    prompts.expectMsgBoxContaining(stop ? QStringLiteral("It was cancelled") : QStringLiteral("All 4 tables were copied."),
                                   Vb::OK);
    w.cmdStartMigration()->click();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(w.isVisible(), !stop);
    // After a stop the count is 0 although one table had already been copied, because that copy
    // was undone.
    QCOMPARE(w.lastResult().copied, stop ? 0 : 4);
}

void tst_frmDataMigrationTool::statusListIsClearedEvery32000Lines()
{
    frmDataMigrationTool w;
    // Fills the list to its limit. The 32000th line does not clear it; the clearing waits for the
    // next line, so all 32000 rows are still there after the loop.
    for (int i = 1; i <= 32000; ++i)
        w.AddStatusLine(QStringLiteral("line"), false);
    QCOMPARE(w.lstStatus()->count(), 32000);
    QCOMPARE(w.lstStatus()->item(31999)->text(), QStringLiteral("32000. line"));
    // With true a line takes the place of the last one. The list has just been cleared, so there
    // is none to replace, and the text is added as a new line with the next number, 32001.
    w.AddStatusLine(QStringLiteral("next"), true);   // replacing is not possible right after a clearing
    QCOMPARE(w.lstStatus()->count(), 1);
    QCOMPARE(w.lstStatus()->item(0)->text(), QStringLiteral("32001. next"));
    QCOMPARE(w.lstStatus()->currentRow(), 0);
    // Now there is a line to replace: the text changes, but the row count and the number 32001
    // stay.
    w.AddStatusLine(QStringLiteral("again"), true);
    QCOMPARE(w.lstStatus()->count(), 1);
    QCOMPARE(w.lstStatus()->item(0)->text(), QStringLiteral("32001. again"));
    w.AddStatusLine(QStringLiteral("more"), false);
    QCOMPARE(w.lstStatus()->item(1)->text(), QStringLiteral("32002. more"));
    // The count runs on through the clearing and ignores replacements: 32000 lines, then "next"
    // and "more", make 32002, while the list holds just two rows.
    QCOMPARE(w.StatusCount(), qint64(32002));
}

QTEST_MAIN(tst_frmDataMigrationTool)
#include "tst_frmDataMigrationTool.moc"
