/*
 * Copies the database out to a backup and back in, as a chain of numbered steps run through an
 * ErrorTrap. Each method does its checks and questions first and reaches DatabaseFileCopy only
 * when they have passed, so an early return leaves the destination file as it was. A backup
 * settles its target name before it copies. A restore takes the database's lock, checks the
 * source, closes the shared connection and then replaces the file, and that order matters.
 */
#include "maintenance/cBackup.h"

#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "core/RestoreSourceCheck.h"
#include "core/RestoreTrial.h"
#include "core/SharedConnection.h"
#include "maintenance/BackupName.h"
#include "maintenance/DatabaseFileCopy.h"
#include "platform/Clock.h"
#include "platform/FileIdentity.h"
#include "platform/InstanceLock.h"
#include "platform/MsgBoxStyle.h"
#include "platform/PartialCopies.h"
#include "platform/Prompts.h"
#include "platform/ReplacementFile.h"
#include "platform/WaitCursor.h"

#include <QFileInfo>

#include <memory>

namespace {

// A folder of that name does not count as a file, so it gets the missing-file message too.
bool fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

int box(const QString& text, int style)
{
    return Prompts::msgBox(text, style, Prompts::applicationTitle());
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

cBackup::cBackup(QObject* parent) : QObject(parent) {}

QString cBackup::missingFileText(const QString& path)
{
    return Module1::LoadRES(2001) + QStringLiteral(" '") + path + QStringLiteral("' ") + Module1::LoadRES(2002);
}

QString cBackup::backupIsDatabaseText(const QString& path)
{
    return QStringLiteral("'%1' is the database file itself. Please choose another name for the backup.").arg(path);
}

QString cBackup::restoredText(const QString& keptAs)
{
    QString text = QStringLiteral("Data is Restored");
    if (!keptAs.isEmpty())
        text += QStringLiteral("\n\nThe data it replaced is kept in '%1'; restore that file to go back to it.").arg(keptAs);
    return text;
}

QString cBackup::databaseInUseText(const QString& path, const InstanceLock::Holder& holder)
{
    return Module1::LoadRES(701)
        + QStringLiteral("\nThe database '%1' cannot be restored while another running copy of the program works "
                         "on it. Your current data was not changed.")
              .arg(path)
        + QStringLiteral("\r\n\r\n") + Module1::HolderText(holder);
}

QString cBackup::databaseNotLockedText(const QString& path, const InstanceLock::Refusal& why)
{
    QString cause = QStringLiteral("its folder cannot be written");
    // No error code, or one that means access was denied, keeps the folder wording; another code
    // means that something else prevented the lock file.
    if (why.error != 0 && !InstanceLock::isAccessError(why.error))
        cause = QStringLiteral("no lock file can be made in its folder");
    if (!why.reason.isEmpty())
        cause += QStringLiteral(" (%1)").arg(why.reason);
    // Both values go in through one arg call, so a path that itself contains "%2" is not taken for
    // a placeholder.
    return QStringLiteral("The database '%1' cannot be restored: %2. Your current data was not changed.")
        .arg(path, cause);
}

QString cBackup::backupFolderNotWritableText(const QString& path, const QString& reason)
{
    const QString cause = reason.isEmpty() ? QStringLiteral("its folder cannot be written") : reason;
    return QStringLiteral("The backup '%1' cannot be made: %2. Please choose another folder.").arg(path, cause);
}

cBackup::Overwrite cBackup::askOverwrite(QString& target)
{
    const int answer = box(Module1::LoadRES(2003), Vb::YesNoCancel | Vb::Question);
    if (answer == Vb::Yes)
        return Overwrite::Go;
    if (answer != Vb::No)
        return Overwrite::Stop;
    QString newName;
    // The answer is read as soon as the emit returns, so the receiver must be connected directly.
    // With no receiver the name stays empty and the backup stops.
    Q_EMIT GetNewFileName(newName);
    if (newName.isEmpty())
        return Overwrite::Stop;
    // There is one chance to rename: a second name that exists ends the backup instead of asking
    // again.
    if (QFileInfo::exists(newName)) {
        box(Module1::LoadRES(2004), Vb::OKOnly | Vb::Critical);
        return Overwrite::Stop;
    }
    target = newName;
    return Overwrite::Go;
}

bool cBackup::BackupFile(const QString& FileName, const QString& BackupPath)
{
    ErrorTrap trap(QStringLiteral("cBackup.BackupFile Error Line:"));
    if (!fileExists(FileName)) {
        trap.step(10, [&] { box(missingFileText(FileName), Vb::OKOnly | Vb::Exclamation); });
        return false;
    }
    QString target;
    // The final name is worked out before the tests below, so that they look at the file that will
    // really be written.
    if (!trap.step(20, [&] { target = BackupName::forChosenPath(BackupPath); }))
        return false;
    // Copies killed half-way left their temporary files here.
    trap.step(30, [&] {
        // The result of this step is not used: a clean-up that fails does not stop the backup.
        PartialCopies::removeStale(folderOf(target));
        PartialCopies::removeStale(folderOf(FileName));
    });
    // Captures target by reference, so each call tests the name as it stands at that moment.
    auto isDatabase = [&] {
        if (!FileIdentity::sameFile(target, FileName))
            return false;
        box(backupIsDatabaseText(target), Vb::OKOnly | Vb::Exclamation);
        return true;
    };
    if (isDatabase())
        return false;
    if (QFileInfo::exists(target)) {
        Overwrite go = Overwrite::Stop;
        if (!trap.step(50, [&] { go = askOverwrite(target); }) || go == Overwrite::Stop)
            return false;
        // askOverwrite may have put another name into target, so the test made above no longer
        // covers it.
        if (isDatabase())
            return false;
    }
    QString unwritable;
    if (!DatabaseFileCopy::canWriteBeside(target, &unwritable)) {
        trap.step(55, [&] { box(backupFolderNotWritableText(target, unwritable), Vb::OKOnly | Vb::Exclamation); });
        return false;
    }
    bool copied = false;
    {
        // The inner block ends the wait cursor before the closing message opens.
        WaitCursor wait;
        copied = trap.step(60, [&] { DatabaseFileCopy::copyOver(FileName, target); });
    }
    if (!copied)
        return false;
    trap.step(70, [&] { box(backedUpText(), Vb::OKOnly | Vb::Information); });
    return true;
}

bool cBackup::RestoreFile(const QString& BakFileName, const QString& MDBFilePath)
{
    ErrorTrap trap(QStringLiteral("cBackup.RestoreFile Error Line:"));
    if (!fileExists(BakFileName)) {
        trap.step(10, [&] { box(missingFileText(BakFileName), Vb::OKOnly | Vb::Exclamation); });
        return false;
    }
    // The database's lock, the one a second copy of the program is refused
    // by: a copy that works on the file would go on with one that is gone.
    std::unique_ptr<InstanceLock> hold;
    // The lock object in hold lives until this method returns, so it outlasts the source check,
    // the replacement and the closing message. Releasing it earlier would let a second copy of the
    // program start on a file about to be replaced.
    InstanceLock::Hold held = InstanceLock::Hold::NoLock;
    InstanceLock::Refusal why;
    if (!trap.step(15, [&] { held = InstanceLock::holdDatabase(MDBFilePath, hold, &why); }))
        return false;
    if (held != InstanceLock::Hold::Held) {
        trap.step(16, [&] {
            box(held == InstanceLock::Hold::InUse ? databaseInUseText(MDBFilePath, why.holder)
                                                  : databaseNotLockedText(MDBFilePath, why),
                Vb::OKOnly | Vb::Exclamation);
        });
        return false;
    }
    // Waits until the lock is held, so a restore refused for its lock removes nothing from the
    // folder.
    trap.step(17, [&] { PartialCopies::removeStale(folderOf(MDBFilePath)); });
    QString refusal;
    {
        WaitCursor wait;
        // Two outcomes stop the restore here: a step that fails returns at once, while a step that
        // succeeds may still leave a reason in refusal, which is shown below.
        if (!trap.step(20, [&] { refusal = RestoreSourceCheck::refusal(BakFileName, MDBFilePath); }))
            return false;
    }
    if (!refusal.isEmpty()) {
        trap.step(30, [&] { box(refusal, Vb::OKOnly | Vb::Exclamation); });
        return false;
    }
    // Closing waits until the source has been accepted, so a refusal above leaves the running
    // connection open.
    trap.step(40, [&] {
        if (Module1::DbConnection && Module1::DbConnection->isOpen())
            Module1::CloseConnection();
    });
    QString keptAs;
    QString tried;
    bool copied = false;
    {
        WaitCursor wait;
        copied = trap.step(60, [&] {
            // Kept beside the file a symbolic link leads to: that is the file replaced.
            const QString database = ReplacementFile::finalTarget(MDBFilePath);
            // With no database at the destination there is nothing to keep: keptAs stays empty,
            // and restoredText then leaves out the sentence about the replaced data.
            if (QFileInfo(database).isFile())
                keptAs = BackupName::forReplacedDatabase(database, Clock::now());
            // A file on which the program's saves would fail is refused.
            tried = DatabaseFileCopy::replaceDatabase(BakFileName, MDBFilePath, keptAs, &RestoreTrial::failure);
        });
    }
    if (!copied)
        return false;
    // The copy step can end without an error and still not have restored anything: a text in tried
    // is the reason the trial gave for turning the copy down.
    if (!tried.isEmpty()) {
        trap.step(65,
                  [&] { box(RestoreSourceCheck::notRestoredText(BakFileName, tried), Vb::OKOnly | Vb::Exclamation); });
        return false;
    }
    trap.step(70, [&] { box(restoredText(keptAs), Vb::OKOnly | Vb::Information); });
    return true;
}

#include "moc_cBackup.cpp"
