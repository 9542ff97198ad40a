// The dialogs the workspace opens for its current client and transaction,
// and its handlers of their events. Each handler runs while its dialog is
// still open (inside the modal show), so the lists are already true to the
// database when the dialog closes.

#include "workspace/frmParent.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "core/RowGone.h"
#include "core/TransStatements.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "platform/Recordset.h"
#include "services/ServiceWindows.h"

#include <QAction>
#include <type_traits>

// --- deposit and check dialogs ------------------------------------------------------

template <class Api>
void frmParent::showTransactionDialog(int Mode, Api*& member, const QString& source)
{
    ErrorTrap trap(source);
    std::unique_ptr<Api> dialog;
    trap.step(10, [&] {
        dialog = ServiceWindows::create<Api>();
        member = dialog.get();
        if constexpr (std::is_same_v<Api, DepositApi>)
            connect(dialog.get(), &DepositApi::DataIsSaved, this, &frmParent::fDeposit_DataIsSaved);
        else
            connect(dialog.get(), &CheckApi::DataIsSaved, this, &frmParent::fCheck_DataIsSaved);
        connect(dialog.get(), &Api::DataIsGone, this, &frmParent::entry_DataIsGone);
    });
    if (!dialog)
        return;
    // The current client's Client row; without it no dialog opens.
    bool found = false;
    bool gone = false;
    qint64 clientId = 0;
    QString name, fileNo;
    trap.step(20, [&] {
        bool ok = false;
        const qint64 id = dbMaster->textMatrix(dbMaster->row(), 1).trimmed().toLongLong(&ok);
        if (!ok)
            return;
        Recordset rs = Module1::Db().query(QStringLiteral("Select * from Client where ClientID = ?"), {id});
        if (rs.eof()) {
            gone = true;
            return;
        }
        found = true;
        clientId = rs.integer(QStringLiteral("ClientID"));
        name = rs.text(QStringLiteral("FName"));
        fileNo = rs.text(QStringLiteral("FileNo"));
    });
    // The entry to edit, as stored now.
    if (found && Mode != 1) {
        trap.step(25, [&] {
            if (!rsTran)
                throw ErrorTrap::vbError(91);
            const qint64 transId = rsTran->integer(QStringLiteral("TransID"));
            if (Module1::Db()
                    .query(QStringLiteral("Select TransID from Trans where TransID = ?"), {transId})
                    .eof()) {
                found = false;
                Prompts::msgBox(entryGoneMessage(), Vb::OKOnly | Vb::Exclamation);
                SetTranDB(clientId);
            }
        });
    }
    if (gone) {
        // Deleted since the list was read: said, and the list read again.
        Prompts::msgBox(clientGoneMessage(), Vb::OKOnly | Vb::Exclamation);
        trap.step(60, [&] { refreshClientList(); });
    }
    if (found) {
        bool ready = false;
        if (Mode == 1) {
            ready = trap.step(30, [&] { dialog->AddNew(long(clientId), name, fileNo); });
        } else {
            ready = trap.step(40, [&] {
                if (!rsTran)
                    throw ErrorTrap::vbError(91);
                dialog->EditRecord(long(rsTran->integer(QStringLiteral("TransID"))),
                                   long(rsTran->integer(QStringLiteral("ClientID"))));
            });
        }
        if (ready)
            trap.step(50, [&] { ModalRunner::exec(*dialog); });
    }
    member = nullptr;
    dialog.reset();
}

QString frmParent::clientGoneMessage()
{
    return RowGone::message(RowGone::Client);
}

QString frmParent::entryGoneMessage()
{
    return RowGone::message(RowGone::Entry);
}

bool frmParent::clientIsGone(qint64 ClientID)
{
    ErrorTrap trap(QStringLiteral("fParent.clientIsGone line No:"),
                   QStringLiteral("ClientID=") + QString::number(ClientID));
    bool gone = false;
    if (!trap.step(10, [&] { gone = !RowGone::clientExists(Module1::Db(), ClientID); }))
        return true; // not known to be there: the command does nothing
    if (!gone)
        return false;
    Prompts::msgBox(clientGoneMessage(), Vb::OKOnly | Vb::Exclamation);
    trap.step(20, [&] { refreshClientList(); });
    return true;
}

void frmParent::entry_DataIsGone(long ClientID)
{
    ErrorTrap trap(QStringLiteral("fParent.entry_DataIsGone line No:"),
                   QStringLiteral("ClientID=") + QString::number(ClientID));
    // The dialog has said what is gone; the list shows what is stored now,
    // on the same client while it exists.
    trap.step(10, [&] { reloadKeepingCurrentClient(); });
}

void frmParent::ShowDepositForm(int Mode)
{
    showTransactionDialog<DepositApi>(Mode, fDeposit, QStringLiteral("fParent.ShowDepositForm line No:"));
}

void frmParent::ShowCheckForm(int Mode)
{
    showTransactionDialog<CheckApi>(Mode, fCheck, QStringLiteral("fParent.ShowCheckForm line No:"));
}

void frmParent::fDeposit_DataIsSaved(long ClientID)
{
    ErrorTrap trap(QStringLiteral("fParent.fDeposit_DataIsSaved line No:"),
                   QStringLiteral("ClientID=") + QString::number(ClientID));
    // The list, the balance and the marker; the client list keeps its row.
    trap.step(10, [&] { SetTranDB(ClientID); });
    trap.step(30, [&] { checkClearedAccountofClient(QString::number(ClientID)); });
}

void frmParent::fCheck_DataIsSaved(long ClientID)
{
    ErrorTrap trap(QStringLiteral("fParent.fCheck_DataIsSaved line No:"));
    trap.step(10, [&] { SetTranDB(ClientID); });
    trap.step(30, [&] { checkClearedAccountofClient(QString::number(ClientID)); });
}

// --- the closing-date dialog ----------------------------------------------------------

bool frmParent::GetDateClosed(qint64 ClientID)
{
    ErrorTrap trap(QStringLiteral("fParent.GetDateClosed line No:"));
    CloseDateCancelled = false;
    m_closeDatePicked = QDate();
    std::unique_ptr<CloseDateApi> dialog;
    trap.step(10, [&] {
        dialog = ServiceWindows::createCloseDate();
        fCloseDate = dialog.get();
        connect(dialog.get(), &CloseDateApi::OkClicked, this, &frmParent::fCloseDate_OkClicked);
        connect(dialog.get(), &CloseDateApi::CancelClicked, this, &frmParent::fCloseDate_CancelClicked);
    });
    if (dialog) {
        trap.step(20, [&] { dialog->setClientID(long(ClientID)); });
        trap.step(30, [&] { ModalRunner::exec(*dialog); });
    }
    fCloseDate = nullptr;
    dialog.reset();
    // Only OK with a date confirms: Cancel, Esc and the close box all leave
    // the client as it was. The date is written with the archiving itself.
    return m_closeDatePicked.isValid() && !CloseDateCancelled;
}

void frmParent::fCloseDate_OkClicked(const QDate& DateClosed, long ClientID)
{
    ErrorTrap trap(QStringLiteral("fParent.fCloseDate_OKClicked line No:"),
                   QStringLiteral("ClientID=") + QString::number(ClientID));
    trap.step(10, [&] { m_closeDatePicked = DateClosed; });
}

void frmParent::fCloseDate_CancelClicked() { CloseDateCancelled = true; }

// --- the client form's events -----------------------------------------------------------

void frmParent::fClient_DataIsSaved(long NewClientID)
{
    ErrorTrap trap(QStringLiteral("fParent.fClient_DataIsSaved line No:"));
    m_lastSavedClient = NewClientID;
    trap.step(10, [&] { rereadClientList(); });
    // The saved client (a new one included) becomes the current row; one
    // that the view does not list leaves the first row current.
    trap.step(20, [&] { selectClientRow(NewClientID); });
    trap.step(30, [&] { reloadTransactionsOfCurrentRow(); });
}

void frmParent::fClient_DeactivatedClient(long ClientID)
{
    ErrorTrap trap(QStringLiteral("fParent.fClient_DeactivatedClient line No:"),
                   QStringLiteral("ClientID=") + QString::number(ClientID));
    trap.step(10, [&] { rereadClientList(); });
    // The transactions shown are those of the current row.
    trap.step(20, [&] { reloadTransactionsOfCurrentRow(); });
    trap.step(30, [&] { UpdateToolbar(); });
}

// --- deleting a client -------------------------------------------------------------------

void frmParent::DeleteClient(qint64 ClientID)
{
    ErrorTrap trap(QStringLiteral("fParent.DeleteClient line No:"));
    int answer = Vb::No;
    trap.step(10, [&] {
        const QString fileNo = dbMaster->textMatrix(dbMaster->row(), 3);
        answer = Prompts::msgBox(Module1::LoadRES(6009) + QStringLiteral(" '") + fileNo + QStringLiteral("' ")
                                     + Module1::LoadRES(6010),
                                 Vb::YesNo | Vb::Question | Vb::DefaultButton1);
    });
    if (answer != Vb::Yes)
        return;
    // Only the Client row goes: the account's totals rely on its Trans rows.
    trap.step(20, [&] { TransStatements::deleteClient(Module1::Db(), ClientID); });
}

// --- the master ledger -------------------------------------------------------------------

void frmParent::ShowLedger()
{
    ErrorTrap trap(QStringLiteral("fParent.ShowLedger line No:"));
    trap.step(10, [&] {
        QAction* ledger = tblClientButton(QStringLiteral("Ledger"));
        if (!ledger)
            throw ErrorTrap::vbError(91);
        tblClient_ButtonClick(ledger->data().toString());
    });
}
