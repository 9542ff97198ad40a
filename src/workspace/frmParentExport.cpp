// The CSV export of the current client's transactions (the transaction
// toolbar's Export button).

#include "workspace/frmParent.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "platform/Recordset.h"
#include "platform/WaitCursor.h"
#include "workspace/TransactionCsv.h"

#include <QApplication>
#include <QDir>

// Returns true once the file is written, whatever the user answers about opening it. The whole
// text is built in memory first, so a failing query never touches the file.
bool frmParent::SaveLeadsToCSV(qint64 cID, const QString& myFile)
{
    QString text;
    bool haveRows = false;
    {
        // The wait cursor lives only in this block and the next one, so it is gone before a
        // message box appears.
        WaitCursor wait;
        // A failing query ends the export without a word.
        const bool read = ErrorTrap::ignore([&] {
            Recordset rs = Module1::Db().query(TransactionCsv::query(), {cID});
            if (rs.isEmpty())
                return; // nothing to write: an existing file stays as it is
            haveRows = true;
            // Column names come first, and null values are written as empty text.
            text = RecordsetToCSV(rs, true, QString());
        });
        // A failed query and a client without rows both end here, with no message.
        if (!read || !haveRows)
            return false;
    }
    QString error;
    bool written = false;
    {
        WaitCursor wait;
        // False for appending: the new text replaces the contents of an existing file.
        written = SaveTxtFile(myFile, text, false, &error);
    }
    if (!written) {
        Prompts::msgBox(QStringLiteral("The file could not be written:") + QStringLiteral("\r\n")
                            + QDir::toNativeSeparators(myFile) + QStringLiteral("\r\n\r\n") + error,
                        Vb::Critical);
        return false;
    }
    const int answer = Prompts::msgBox(QStringLiteral("Data Exported Successfully at:") + QStringLiteral("\r\n")
                                           + myFile + QStringLiteral("\r\n\r\n")
                                           + QStringLiteral("Do you wish to open it now?"),
                                       Vb::YesNo | Vb::Question);
    // The file is already saved, so a failure to open it does not change the result.
    if (answer == Vb::Yes)
        OpenFile(myFile, QString(), false);
    return true;
}

QString frmParent::RecordsetToCSV(Recordset& rsData, bool ShowColumnNames, const QString& NULLStr)
{
    return TransactionCsv::fromRecordset(rsData, ShowColumnNames, NULLStr);
}

bool frmParent::SaveTxtFile(const QString& filePath, const QString& txtForSave, bool appendText, QString* error)
{
    return TransactionCsv::write(filePath, txtForSave, appendText, error);
}

// An empty appPath leaves the choice of program to the desktop; otherwise the named program is
// started with the file as its only argument.
int frmParent::OpenFile(const QString& filePath, const QString& appPath, bool hideMe)
{
    Q_UNUSED(hideMe); // the desktop decides how the program's window shows
    const bool ok = appPath.isEmpty() ? Prompts::openWithDesktop(filePath)
                                      : Prompts::startProgram(appPath, {filePath});
    // The shell's convention: greater than 32 on success.
    return ok ? 33 : 2;
}
