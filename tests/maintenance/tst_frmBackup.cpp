/*
 * Drives the backup and restore window with scripted dialogs over a real database file, then
 * compares the files, the stored settings and the requests the dialogs received. A Fixture
 * prepares the database and Preference.ini, and must exist before the window, which loads its
 * settings from there. Expectations are given in the order in which the window will ask, and
 * prompts.records() keeps the same order, so an index into it picks out one dialog. Backups go
 * through a save dialog to a .bak file; restores go through a warning and an open dialog.
 */
#include "core/AppReferences.h"
#include "core/DatabaseSchema.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/cBackup.h"
#include "maintenance/frmBackup.h"
#include "platform/AppFolder.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "services/ServiceWindows.h"

#include "support/ScriptedPrompts.h"
#include "support/StartingDatabase.h"
#include "support/TestWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QToolButton>
#include <QtTest>

namespace {

// Asked when the .bak about to be written is already there. The answer No leads to a second save
// dialog for another name, and a name that is taken there too ends the backup with Msg2004.
const QString Msg2003 = QStringLiteral("File with the same name already exists, Do you want to overwrite it?");
const QString Msg2004 = QStringLiteral("File with the same name still Exists, Can't continue.");

// The marker for a file that can't be opened keeps a lost file from comparing equal to an empty
// one.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the parent folder if needed and replaces old content; a write that falls short of the
// full length counts as a failure.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The database in the application folder, the settings naming it, a folder
// "backups" for the copies; the shared connection closed, as the main window
// opens the window only then.
struct Fixture : StartingDatabase {
    QString dataFolder;
    QString backups;

    explicit Fixture(const QString& lastBackupPath = QString())
        : StartingDatabase(QStringLiteral("Books.mdb"))
    {
        Module1::DbConnection->close();
        dataFolder = QFileInfo(dbPath).absolutePath();
        backups = app.file(QStringLiteral("backups"));
        QDir().mkpath(backups);
        QByteArray ini = "[Preference]\r\nDatabasePath=" + dbPath.toUtf8() + "\r\n";
        // Without a last folder the key is left out of the file altogether, which is the case the
        // "no last folder" row relies on.
        if (!lastBackupPath.isEmpty())
            ini += "LastBackupPath=" + lastBackupPath.toUtf8() + "\r\n";
        writeBytes(app.file(QStringLiteral("Preference.ini")), ini);
    }
    // A derived destructor's body runs before the base is destroyed, so the factories are reset
    // while the test application still exists.
    ~Fixture() { ServiceWindows::resetAllFactories(); }
};

} // namespace

// There is no init or cleanup: each test that opens the window builds its own Fixture, whose
// destructor tidies up even when a failed check returns early.
class tst_frmBackup : public QObject {
    Q_OBJECT
private slots:
    void looksFinished();
    void opensFromTheFactoryWithTheStoredSettings();
    void backupStartsInTheDatabaseFolderAndWritesTheBak();
    void backupStartsElsewhereWhenTheDatabaseIsMissing_data();
    void backupStartsElsewhereWhenTheDatabaseIsMissing();
    void cancelledDialogsChangeNothing();
    void newNameIsAskedInTheFolderOfTheChosenFile_data();
    void newNameIsAskedInTheFolderOfTheChosenFile();
    void restoreWarnsWithNoPreselected();
    void restoreReplacesTheDatabaseWithTheChosenBackup();
    void closeButtonClosesTheWindow();
};

void tst_frmBackup::looksFinished()
{
    Fixture fx;
    frmBackup w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Backup & Restore Data"));
    QVERIFY(TestWindow::showActive(w));
    const QList<QToolButton*> buttons{w.cmdBackup(), w.cmdRestore(), w.cmdClose()};
    QCOMPARE(w.cmdBackup()->text(), QStringLiteral("Backup Data"));
    QCOMPARE(w.cmdRestore()->text(), QStringLiteral("Restore Data"));
    QCOMPARE(w.cmdClose()->text(), QStringLiteral("Close"));
    for (QToolButton* b : buttons) {
        // One row, one size, every caption whole, inside the window.
        QCOMPARE(b->y(), buttons.first()->y());
        QCOMPARE(b->size(), buttons.first()->size());
        // A button at least as large as its size hint has room for its whole caption in the
        // current font.
        QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
        QVERIFY2(b->height() >= b->sizeHint().height(), qPrintable(b->text()));
        QVERIFY(w.rect().contains(b->geometry()));
        QCOMPARE(b->font().pointSize(), 9);
    }
    // right() is x + width - 1, so buttons that touch pass and buttons that overlap fail: with x
    // 10 and width 80, right() is 89 and the next button may start at 90.
    QVERIFY(w.cmdBackup()->geometry().right() < w.cmdRestore()->x());
    QVERIFY(w.cmdRestore()->geometry().right() < w.cmdClose()->x());
    // Tab order: Backup, Restore, Close.
    QCOMPARE(w.cmdBackup()->nextInFocusChain(), w.cmdRestore());
    QCOMPARE(w.cmdRestore()->nextInFocusChain(), w.cmdClose());
    TestWindow::grab(w, QStringLiteral("frmBackup"));
}

void tst_frmBackup::opensFromTheFactoryWithTheStoredSettings()
{
    Fixture fx(QStringLiteral("/stored/folder"));
    // Differs from the value in Preference.ini, so finding "/stored/folder" afterwards proves that
    // opening the window reads the settings again.
    Module1::Options.LastBackupPath = QStringLiteral("/changed/in/memory");
    registerMaintenanceWindows();
    std::unique_ptr<BackupApi> w = ServiceWindows::createBackup();
    QVERIFY(qobject_cast<frmBackup*>(w.get()));
    QCOMPARE(w->objectName(), QStringLiteral("frmBackup"));
    QCOMPARE(Module1::Options.LastBackupPath, QStringLiteral("/stored/folder"));
    QCOMPARE(Module1::Options.DatabasePath, fx.dbPath);
}

void tst_frmBackup::backupStartsInTheDatabaseFolderAndWritesTheBak()
{
    // Points away from the database on purpose: while the database file exists, its own folder
    // wins over the last backup folder.
    Fixture fx(QStringLiteral("/somewhere/else"));
    frmBackup w;
    ScriptedPrompts prompts;
    // The chosen extension is replaced, not kept: "Year end.mdb" is written as "Year end.bak",
    // while selectedPath() still returns the name as chosen.
    prompts.expectSaveFile(FileDialogResult::chosen(QDir(fx.backups).filePath(QStringLiteral("Year end.mdb"))));
    prompts.expectMsgBox(QStringLiteral("Data is backed up"), Vb::OKOnly | Vb::Information, Vb::OK);
    QTest::mouseClick(w.cmdBackup(), Qt::LeftButton);
    QVERIFY(prompts.verifyDone());
    const FileDialogRequest asked = prompts.records().at(0).file;
    QCOMPARE(asked.initDir, fx.dataFolder);
    QCOMPARE(asked.filter, QStringLiteral("All files(*.*)|*.*|"));
    QVERIFY(!asked.overwritePrompt);   // the worker asks its own question
    QVERIFY(QFileInfo(QDir(fx.backups).filePath(QStringLiteral("Year end.bak"))).size() > 0);
    QCOMPARE(Module1::Options.LastBackupPath, fx.backups);
    QCOMPARE(w.selectedPath(), QDir(fx.backups).filePath(QStringLiteral("Year end.mdb")));
}

void tst_frmBackup::backupStartsElsewhereWhenTheDatabaseIsMissing_data()
{
    // Where the dialog should start once the database is gone: the last backup folder if there is
    // one, otherwise the application folder, which appFolder marks.
    QTest::addColumn<QString>("lastBackupPath");
    QTest::addColumn<bool>("appFolder");
    QTest::newRow("last backup folder") << "/last/backups" << false;
    QTest::newRow("no last folder") << "" << true;
}

void tst_frmBackup::backupStartsElsewhereWhenTheDatabaseIsMissing()
{
    QFETCH(QString, lastBackupPath);
    QFETCH(bool, appFolder);
    Fixture fx(lastBackupPath);
    // Removed after the Fixture has written the settings, so they still name the file. The save
    // dialog opens all the same, and the missing database is reported only after a name has been
    // chosen.
    QVERIFY(QFile::remove(fx.dbPath));
    frmBackup w;
    ScriptedPrompts prompts;
    prompts.expectSaveFile(FileDialogResult::chosen(QDir(fx.backups).filePath(QStringLiteral("Copy"))));
    prompts.expectMsgBox(QStringLiteral("The File '%1' doesn't Exist!").arg(fx.dbPath), Vb::OKOnly | Vb::Exclamation, Vb::OK);
    w.cmdBackup_Click();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(prompts.records().at(0).file.initDir, appFolder ? AppFolder::path() : lastBackupPath);
    QVERIFY(!QFileInfo::exists(QDir(fx.backups).filePath(QStringLiteral("Copy.bak"))));
}

void tst_frmBackup::cancelledDialogsChangeNothing()
{
    Fixture fx(QStringLiteral("/stored/folder"));
    const QByteArray before = bytesOf(fx.dbPath);
    frmBackup w;
    ScriptedPrompts prompts;
    prompts.expectSaveFile(FileDialogResult::cancel());
    // Restore warns before it asks for a file, so its two expectations follow the single one of
    // the backup. Yes is needed here to reach the open dialog that is then cancelled.
    prompts.expectMsgBox(frmBackup::restoreWarningText(), Vb::Yes);
    prompts.expectOpenFile(FileDialogResult::cancel());
    w.cmdBackup_Click();
    w.cmdRestore_Click();
    QVERIFY(prompts.verifyDone());
    QCOMPARE(Module1::Options.LastBackupPath, QStringLiteral("/stored/folder"));
    QCOMPARE(bytesOf(fx.dbPath), before);
    QCOMPARE(QDir(fx.backups).entryList(QDir::Files), QStringList());
}

void tst_frmBackup::newNameIsAskedInTheFolderOfTheChosenFile_data()
{
    QTest::addColumn<QString>("newName");   // "" cancels the new-name dialog
    QTest::addColumn<bool>("taken");
    QTest::addColumn<bool>("written");
    // A name given in the second dialog is used as it stands, unlike the first one, whose
    // extension becomes .bak.
    QTest::newRow("free name, taken exactly") << "Second copy" << false << true;
    QTest::newRow("taken name") << "Taken.bak" << true << false;
    QTest::newRow("cancel") << "" << false << false;
}

void tst_frmBackup::newNameIsAskedInTheFolderOfTheChosenFile()
{
    QFETCH(QString, newName);
    QFETCH(bool, taken);
    QFETCH(bool, written);
    Fixture fx;
    const QString old = QDir(fx.backups).filePath(QStringLiteral("Books.bak"));
    QVERIFY(writeBytes(old, "old"));
    const QString other = QDir(fx.backups).filePath(newName);
    if (taken)
        QVERIFY(writeBytes(other, "taken"));
    frmBackup w;
    ScriptedPrompts prompts;
    // "Books.mdb" turns into "Books.bak", which was written above, and so brings up the overwrite
    // question.
    prompts.expectSaveFile(FileDialogResult::chosen(QDir(fx.backups).filePath(QStringLiteral("Books.mdb"))));
    prompts.expectMsgBox(Msg2003, Vb::YesNoCancel | Vb::Question, Vb::No);
    prompts.expectSaveFile(newName.isEmpty() ? FileDialogResult::cancel() : FileDialogResult::chosen(other));
    if (taken)
        prompts.expectMsgBox(Msg2004, Vb::OKOnly | Vb::Critical, Vb::OK);
    if (written)
        prompts.expectMsgBox(QStringLiteral("Data is backed up"), Vb::OK);
    w.cmdBackup_Click();
    QVERIFY(prompts.verifyDone());
    // Record 0 is the first save dialog, 1 the overwrite question and 2 the dialog for the new
    // name.
    const FileDialogRequest second = prompts.records().at(2).file;
    QCOMPARE(second.initDir, fx.backups);
    QCOMPARE(second.filter, QStringLiteral("All Files (*.*)|*.*|"));
    QCOMPARE(bytesOf(old), QByteArray("old"));
    // More than 100 bytes can't be one of the short texts written above, so a real copy has been
    // made.
    if (written)
        QVERIFY(QFileInfo(other).size() > 100);
    else if (taken)
        QCOMPARE(bytesOf(other), QByteArray("taken"));
    // No second extension may be added: the rows look for "Second copy.bak", "Taken.bak.bak" and,
    // after a cancel, a bare ".bak".
    QCOMPARE(QFileInfo::exists(other + QStringLiteral(".bak")), false);
}

void tst_frmBackup::restoreWarnsWithNoPreselected()
{
    Fixture fx;
    const QByteArray before = bytesOf(fx.dbPath);
    frmBackup w;
    ScriptedPrompts prompts;
    // In a Yes/No box DefaultButton2 preselects No, so a hasty Enter does not overwrite the
    // database.
    prompts.expectMsgBox(frmBackup::restoreWarningText(), Vb::YesNo | Vb::Question | Vb::DefaultButton2, Vb::No)
        .withTitle(QStringLiteral("Quorvale"));
    QTest::mouseClick(w.cmdRestore(), Qt::LeftButton);
    QVERIFY(prompts.verifyDone());
    // Splitting at the line breaks gives three parts, so the warning holds exactly two of them.
    QCOMPARE(frmBackup::restoreWarningText().split(QStringLiteral("\r\n")).size(), 3);
    QCOMPARE(bytesOf(fx.dbPath), before);
}

void tst_frmBackup::restoreReplacesTheDatabaseWithTheChosenBackup()
{
    Fixture fx(QStringLiteral("/stored/folder"));
    const QString backup = QDir(fx.backups).filePath(QStringLiteral("Friday.bak"));
    DatabaseSchema::createStartingDatabase(backup);
    {
        // The inner block closes this connection before the restore reads the file. The inserted
        // row is what tells the backup from the database it replaces.
        auto db = Database::open(backup);
        db->execute(QStringLiteral("INSERT INTO Client (FName, FileNo, Active) VALUES ('From backup', 'B-1', 1)"));
    }
    frmBackup w;
    ScriptedPrompts prompts;
    prompts.expectMsgBox(frmBackup::restoreWarningText(), Vb::Yes);
    prompts.expectOpenFile(FileDialogResult::chosen(backup));
    // The replaced database is kept beside the new one under a name with the time to the second,
    // so this text depends on the test clock standing at 10:00:00 on 15 March 2024.
    const QString kept = QDir(fx.dataFolder).filePath(QStringLiteral("Books before restore 2024-03-15 10-00-00.bak"));
    prompts.expectMsgBox(cBackup::restoredText(kept), Vb::OKOnly | Vb::Information, Vb::OK);
    w.cmdRestore_Click();
    QVERIFY(prompts.verifyDone());
    const FileDialogRequest asked = prompts.records().at(1).file;
    // Restore starts in the last backup folder even though the database exists, where a backup
    // would start in the database's folder.
    QCOMPARE(asked.initDir, QStringLiteral("/stored/folder"));
    QCOMPARE(asked.filter, QStringLiteral("All files(*.bak)|*.bak|"));
    QVERIFY(!asked.fileMustExist);
    QCOMPARE(Module1::Options.LastBackupPath, fx.backups);
    auto db = Database::open(fx.dbPath);
    QCOMPARE(db->scalar(QStringLiteral("SELECT FName FROM Client")).toString(), QStringLiteral("From backup"));
    auto replaced = Database::open(kept);
    // The kept file is the database from before the restore, which had no clients; the one from
    // the backup must not show up in it.
    QCOMPARE(replaced->scalar(QStringLiteral("SELECT COUNT(*) FROM Client")).toInt(), 0);
}

void tst_frmBackup::closeButtonClosesTheWindow()
{
    Fixture fx;
    frmBackup w;
    QVERIFY(TestWindow::showActive(w));
    QTest::mouseClick(w.cmdClose(), Qt::LeftButton);
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(tst_frmBackup)
#include "tst_frmBackup.moc"
