// The commands of the workspace's two toolbars, chosen by the button's key
// upper-cased.

#include "workspace/AppWindows.h"
#include "workspace/frmParent.h"

#include "core/AppReferences.h"
#include "core/DataHelpers.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "core/TransStatements.h"
#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/FileDialogRequest.h"
#include "platform/FlexGrid.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "platform/RaisedError.h"
#include "services/ServiceWindows.h"
#include "workspace/Startup.h"
#include "workspace/mdiMain.h"

#include <QComboBox>

// --- the client toolbar ---------------------------------------------------------------

void frmParent::tblClient_ButtonClick(const QString& key)
{
    // A step that throws is caught by the trap and the code after it still runs, which is why the
    // results (form, question, search, filter) start out empty and are tested before use.
    ErrorTrap trap(QStringLiteral("tblClient_ButtonClick line No:"), QStringLiteral("Button=") + key);
    const QString command = key.toUpper();

    // The client form, for ADD and EDIT: its events reach the workspace
    // while it is open.
    auto openClientForm = [&](long id, bool adding) {
        // The form is owned here. fClient only borrows it for as long as the modal show lasts.
        std::unique_ptr<ClientMasterApi> form;
        trap.step(20, [&] {
            form = ServiceWindows::createClientMaster();
            fClient = form.get();
            connect(form.get(), &ClientMasterApi::DataIsSaved, this, &frmParent::fClient_DataIsSaved);
            connect(form.get(), &ClientMasterApi::DeactivatedClient, this, &frmParent::fClient_DeactivatedClient);
            connect(form.get(), &ClientMasterApi::DataIsGone, this, &frmParent::entry_DataIsGone);
        });
        if (!form)
            return;
        // The two modes call the form in opposite orders: a new record is started before the
        // recordset is set with id 0, while an edit sets the recordset on the client first and
        // then opens that record.
        if (adding) {
            trap.step(30, [&] { form->AddNEw(); });
            trap.step(40, [&] { form->SetClientRecordset(ClientListFilter, 0); });
        } else {
            trap.step(30, [&] { form->SetClientRecordset(ClientListFilter, id); });
            trap.step(40, [&] { form->EditRecord(id); });
        }
        trap.step(50, [&] { ModalRunner::exec(*form); });
        // Cleared before the form is destroyed, so the member never points at a deleted window.
        fClient = nullptr;
        form.reset();
    };

    if (command == QLatin1String("ADD")) {
        // fClient_DataIsSaved stores the saved id here while the form is open. Without the reset,
        // an id left by an earlier edit would pass for a save made in this run.
        m_lastSavedClient = 0;
        openClientForm(0, true);
        // The client just saved is the current row (the save's handler made
        // it so). Without a save, or when the view does not list the saved
        // client, the last row becomes current and its transactions show.
        trap.step(60, [&] {
            // selectClientRow both tests and acts: when it returns true, the saved client is
            // already the current row and nothing more is needed.
            if (m_lastSavedClient == 0 || !selectClientRow(m_lastSavedClient)) {
                const int last = dbMaster->rows() - 1;
                // With one heading row and five clients, rows() is 6 and row 5 is selected. With
                // the heading alone, last is 0, below fixedRows(), and no row is touched.
                if (last >= dbMaster->fixedRows()) {
                    // The flag is cleared before each direct call of dbMaster_Click in these
                    // commands, so that the call counts as a click on a row and not on a heading.
                    MasterHeadingPressed = false;
                    dbMaster->setRow(last);
                    if (!dbMaster->rowIsVisible(last))
                        dbMaster->setTopRow(last);
                    dbMaster_Click();
                }
            }
            dbMaster->setFocus();
        });
    } else if (command == QLatin1String("EDIT")) {
        // Column 1 of the grid holds the client's id as text. A failed read gives an empty string,
        // which ends the command just as a blank row does.
        const QString idText = trap.value(10, [&] { return dbMaster->textMatrix(dbMaster->row(), 1).trimmed(); }, QString());
        // clientIsGone is more than a test: for a client deleted meanwhile it tells the user and
        // reads the list again, so nothing is left to do here. It also returns true when the check
        // itself fails.
        if (idText.isEmpty() || clientIsGone(idText.toLongLong()))
            return;
        openClientForm(idText.toLong(), false);
    } else if (command == QLatin1String("DELETE")) {
        const qint64 id = currentClientID();
        if (id == 0 || MasterEmpty)
            return;
        // DeleteClient asks for confirmation itself and returns nothing, so this command cannot
        // tell a refusal from a deletion.
        trap.step(70, [&] { DeleteClient(id); });
        // The list is read again whatever the answer was.
        trap.step(80, [&] { refreshClientList(); });
    } else if (command == QLatin1String("DEACTIVATE")) {
        // Archives in the Active view, restores in the Archived one; the All
        // view has no such command.
        if (ClientView == AllView || MasterEmpty || currentClientID() == 0)
            return;
        const qint64 id = currentClientID();
        if (clientIsGone(id))
            return;
        // The name, the closing date and the file number below are read from rsMaster, not from
        // the grid, so the recordset must stand on the current client first. The test after this
        // step stops the command when it does not stand on a row.
        trap.step(90, [&] {
            dbMaster->setFocus();
            PositionClient();
        });
        if (!rsMaster.isOpen() || rsMaster.eof() || rsMaster.bof())
            return;
        QString question;
        // If this step fails, the question stays empty and the command ends without changing the
        // client.
        trap.step(100, [&] {
            const QString name = rsMaster.text(QStringLiteral("FName"));
            if (ClientView == ActiveView) {
                // A client with an entry still marked NC gets message 6003 by itself; otherwise
                // message 6004 is completed with the name, as in: 6004's text 'Smith' ?
                if (PositionTranCriteria(QStringLiteral("ClientID = ? And Status = 'NC'"), {id}))
                    question = Module1::LoadRES(6003);
                else
                    question = Module1::LoadRES(6004) + QStringLiteral(" '") + name + QStringLiteral("' ?");
            } else {
                question = QStringLiteral("Are you sure you want to Activate Client '") + name + QStringLiteral("' ?");
            }
        });
        if (question.isEmpty())
            return;
        // No is the default button, so pressing Enter at once leaves the client unchanged.
        if (Prompts::msgBox(question, Vb::YesNo | Vb::Question | Vb::DefaultButton2) != Vb::Yes)
            return;
        if (ClientView == ActiveView) {
            // A failed read counts as a missing date, so the user is asked for one rather than the
            // client being archived without it.
            const bool needsDate = trap.value(110, [&] { return rsMaster.isNull(QStringLiteral("DateClosed")); }, true);
            // GetDateClosed leaves the chosen date in m_closeDatePicked and writes nothing to the
            // database. It must run before the call below, which passes that date on. A client
            // that already has a closing date skips the dialog, and an invalid QDate is passed
            // instead.
            if (needsDate && !GetDateClosed(id)) {
                Prompts::msgBox(QStringLiteral("Client was not Deactivated!"), Vb::Exclamation);
                return;
            }
            // The closing date and the active flag land together or not at all.
            trap.step(120, [&] { Module1::DeactivateClient(id, false, needsDate ? m_closeDatePicked : QDate()); });
        } else {
            // Read while rsMaster still stands on this client; the refresh at the end reads the
            // list anew.
            const QString fileNo = trap.value(130, [&] { return rsMaster.text(QStringLiteral("FileNo")); }, QString());
            bool restored = false;
            // The flag stays false when the call throws, so the message of success needs a true
            // result from DeactivateClient.
            trap.step(140, [&] { restored = Module1::DeactivateClient(id, true); });
            if (restored)
                Prompts::msgBox(Module1::LoadRES(6006) + QStringLiteral(" '") + fileNo + QStringLiteral("' ")
                                    + Module1::LoadRES(6007),
                                Vb::Information);
        }
        // Reached after an archive or a restore, even one that failed. The refusals above return
        // before it and leave the list as it is.
        trap.step(150, [&] { refreshClientList(); });
    } else if (command == QLatin1String("LEDGER")) {
        trap.step(160, [&] {
            // The ledger comes as a reference and is not owned here, unlike the client form and
            // the search window, which end with their command.
            LedgerSheetApi& ledger = Module1::EnsureLedgerWindow();
            ledger.raise();
            ModalRunner::exec(ledger);
        });
        // Items marked in the ledger: the list, the current client's rows
        // and its marker show what is stored now, on the same client.
        trap.step(165, [&] { reloadKeepingCurrentClient(); });
    } else if (command == QLatin1String("SEARCH")) {
        std::unique_ptr<SearchApi> search;
        trap.step(170, [&] {
            search = ServiceWindows::createSearch();
            fSearch = search.get();
        });
        if (search) {
            // The client search is set up with 0 and the transaction toolbar's search with 1. The
            // setup and the full listing come before the modal show, which does not return until
            // the window closes.
            trap.step(180, [&] { search->SetupSearchBy(0); });
            trap.step(190, [&] { search->PressShowAll(); });
            trap.step(200, [&] { search->setParentForm(this); });
            trap.step(210, [&] { ModalRunner::exec(*search); });
        }
        // The window still exists at this point and is destroyed when the block ends, so the
        // member is cleared in time.
        fSearch = nullptr;
    } else if (command == QLatin1String("CHECKUPDATE")) {
        const int answer = Prompts::msgBox(
            QStringLiteral("Click OK to Check for Internet Updates. This may take several minutes."),
            Vb::OKCancel | Vb::Information);
        if (answer == Vb::OK) {
            trap.step(220, [&] {
                // Error 91 is Visual Basic's "object variable not set". Throwing it inside the
                // step hands a missing main window to the trap instead of using a null pointer.
                if (!Module1::MainWindow)
                    throw ErrorTrap::vbError(91);
                Module1::MainWindow->CheckForUpdates();
            });
        }
    } else if (command == QLatin1String("CLOSE")) {
        trap.step(230, [&] { Unload(); });
    }
}

// --- the transaction toolbar ------------------------------------------------------------

void frmParent::tlbTrans_ButtonClick(const QString& key)
{
    ErrorTrap trap(QStringLiteral("fParent.tlbTrans_ButtonClick line No:"), QStringLiteral("Button=") + key);
    const QString command = key.toUpper();
    // The pointer is tested first because rsTran may be null, and emptiness is asked only of an
    // open recordset.
    auto hasTransactions = [&] { return rsTran && rsTran->isOpen() && !rsTran->isEmpty(); };
    // Throws error 13, a type mismatch, when column 1 holds no number, as on the placeholder row
    // of a client without transactions. Call it only inside a step, so that the trap catches the
    // error.
    auto currentTransId = [&] {
        bool ok = false;
        const qint64 id = dbTran->textMatrix(dbTran->row(), 1).trimmed().toLongLong(&ok);
        if (!ok)
            throw ErrorTrap::vbError(13);
        return id;
    };

    if (command == QLatin1String("DEPOSIT")) {
        // Mode 1 opens the dialog for a new entry. The Edit command passes 2, which makes the
        // dialog load the entry rsTran stands on.
        trap.step(10, [&] { ShowDepositForm(1); });
    } else if (command == QLatin1String("CHECK")) {
        trap.step(20, [&] { ShowCheckForm(1); });
    } else if (command == QLatin1String("EDIT")) {
        trap.step(30, [&] { dbTran->setFocus(); });
        if (!hasTransactions())
            return;
        // The dialog takes its TransID from rsTran, not from the grid. If positioning fails, going
        // on could open a different entry from the one selected, so the command ends here.
        if (!trap.step(40, [&] { PositionTransaction(currentTransId()); }))
            return;
        if (!rsTran->isOpen() || rsTran->eof())
            return;
        trap.step(50, [&] {
            // Type 0 is edited as a deposit and any other type as a check.
            if (GetTransType() == 0)
                ShowDepositForm(2);
            else
                ShowCheckForm(2);
        });
    } else if (command == QLatin1String("DELETE")) {
        trap.step(60, [&] { dbTran->setFocus(); });
        if (!hasTransactions())
            return;
        // When the row has no valid id, currentTransId throws before DeleteTransaction is entered,
        // so no question is asked.
        trap.step(70, [&] { DeleteTransaction(currentTransId()); });
        // The list, the balance and the marker, whatever the answer was.
        trap.step(80, [&] { SetTranDB(currentClientID()); });
    } else if (command == QLatin1String("SEARCH")) {
        std::unique_ptr<SearchApi> search;
        trap.step(90, [&] {
            search = ServiceWindows::createSearch();
            fSearch = search.get();
        });
        if (search) {
            trap.step(100, [&] { search->SetupSearchBy(1); });
            trap.step(110, [&] { search->PressShowAll(); });
            trap.step(120, [&] { ModalRunner::exec(*search); });
        }
        fSearch = nullptr;
    } else if (command == QLatin1String("PREVIEW")) {
        // The current client's ledger report: not for a client deleted since.
        const qint64 id = currentClientID();
        // An id of 0 skips the check and the filter dialog still opens.
        if (id != 0 && clientIsGone(id))
            return;
        std::unique_ptr<FilterAccRecApi> filter;
        trap.step(130, [&] { filter = ServiceWindows::createFilterAccRec(); });
        if (filter) {
            trap.step(140, [&] { filter->setAccndLedgerReportType(1); });
            trap.step(150, [&] { ModalRunner::exec(*filter); });
        }
    } else if (command == QLatin1String("PRINT")) {
        trap.step(160, [&] {
            // Created at the first print and then kept: release() hands the object to the global
            // pointer, and later prints reuse it.
            if (!Module1::ReportFilter)
                Module1::ReportFilter = ServiceWindows::createReportFilter().release();
        });
        trap.step(170, [&] {
            // The step before may have failed and left the pointer null, so it is tested again.
            if (!Module1::ReportFilter)
                throw ErrorTrap::vbError(91);
            ReportFilterApi& filter = *Module1::ReportFilter;
            filter.setClientReportType(1);
            const int view = cmbClient->currentIndex();
            // The index of the view combo picks the type: 0 is Active, 1 is Archived, and anything
            // else, including -1 for no selection, is All.
            filter.setClientType(view == 0   ? QStringLiteral("Active")
                                 : view == 1 ? QStringLiteral("Archived")
                                             : QStringLiteral("All"));
            // Set at each print because the filter object outlives the command and would otherwise
            // keep the date of an earlier one.
            filter.setPrintDate(Clock::today());
        });
        trap.step(180, [&] {
            if (Module1::ReportFilter)
                Module1::ReportFilter->ShowReport(true);
        });
    } else if (command == QLatin1String("EXPORT")) {
        const qint64 id = trap.value(190, [&] { return currentClientID(); }, qint64(0));
        dlg.Filter = QStringLiteral("All files(*.csv)|*.csv|");
        dlg.InitDir = AppFolder::path();
        // Makes Cancel raise an error, which the catch below recognises by its number and treats
        // as a quiet end.
        dlg.CancelError = true;
        // A name typed without an extension is saved as a .csv file, which
        // the question after the export can open.
        dlg.DefaultExt = QStringLiteral("csv");
        try {
            dlg.ShowSave();
        } catch (const RaisedError& e) {
            if (e.number() == qint32(CancelErrorNumber))
                return; // cancelled: nothing is written, nothing is shown
        } catch (...) {
            // Any other outcome of the dialog goes on with its file name.
        }
        if (dlg.FileName.isEmpty())
            return;
        // The result is not used, since SaveLeadsToCSV shows its own messages for a written file
        // and for a failed write.
        trap.step(200, [&] { SaveLeadsToCSV(id, dlg.FileName); });
    }
}

// Asks first, with No as the default, and deletes by id without touching rsTran or the grid. The
// caller has to reload the transactions afterwards, as the Delete command does with SetTranDB.
void frmParent::DeleteTransaction(qint64 TransID)
{
    ErrorTrap trap(QStringLiteral("fParent.DeleteTransaction line No:"),
                   QStringLiteral("TransID=") + QString::number(TransID));
    const int answer = Prompts::msgBox(Module1::LoadRES(6008), Vb::YesNo | Vb::Question | Vb::DefaultButton2);
    if (answer != Vb::Yes)
        return;
    trap.step(20, [&] { TransStatements::deleteEntry(Module1::Db(), TransID); });
}

// --- list refresh and the current row -----------------------------------------------------

void frmParent::refreshClientList()
{
    ErrorTrap trap(QStringLiteral("fParent.refreshClientList line No:"));
    trap.step(10, [&] { rereadClientList(); });
    trap.step(30, [&] { dbMaster->setFocus(); });
    // Must follow the reread, because the transactions belong to whichever row is current after
    // it. This refresh does not return to the former client; reloadKeepingCurrentClient does.
    trap.step(40, [&] { reloadTransactionsOfCurrentRow(); });
    trap.step(50, [&] { UpdateToolbar(); });
}

// Reads the client list again and puts back the user's heading sort. It does not keep the current
// client: callers that need one select it afterwards, and they also reload the transactions.
void frmParent::rereadClientList()
{
    // Copied before the reload and stored again after it, so that the sort survives whatever the
    // reload does to m_masterSort.
    const std::optional<HeadingSort> sort = m_masterSort;
    SetMasterDB(ClientListQuery, m_masterByName);
    SetMasterGrid();
    // Without a recorded sort, or with no clients to sort, the order given by the query stands.
    if (!sort || MasterEmpty || !rsMaster.isOpen())
        return;
    m_masterSort = sort;
    // The column and the saved tag go in before SortByHeading, so that it starts from the grid
    // state recorded with the sort.
    dbMaster->setCol(sort->column);
    dbMaster->setTag(sort->tagBefore);
    Module1::SortByHeading(*dbMaster, sort->kind, Module1::Options.DateFormat);
    MasterHeadingPressed = false;
    // Sorting moves the rows, so the first data row is made current and its click handled as if
    // the user had chosen it.
    dbMaster->setRow(dbMaster->fixedRows());
    dbMaster_Click();
    followCurrentClientRow(false);
}

void frmParent::reloadKeepingCurrentClient()
{
    // Taken before the reread, which changes the current row.
    const qint64 id = currentClientID();
    rereadClientList();
    // The result is ignored on purpose: if the client is no longer listed, the row left by the
    // reread stays current and the next line loads its transactions.
    selectClientRow(id);
    reloadTransactionsOfCurrentRow();
    UpdateToolbar();
}

void frmParent::reloadTransactionsOfCurrentRow()
{
    // With no client listed there is no current id to rely on, so 0 is passed in its place.
    if (!rsMaster.isOpen() || rsMaster.isEmpty()) {
        SetTranDB(0);
        return;
    }
    SetTranDB(currentClientID());
}

// Returns true only when the client was found and made current. On false, for an id of 0 or a
// client the view does not list, the current row has not been moved.
bool frmParent::selectClientRow(qint64 ClientID)
{
    if (ClientID == 0 || !dbMaster)
        return false;
    const QString key = QString::number(ClientID);
    // Whole texts are compared after trimming: 42 matches a cell holding " 42 " but not one
    // holding 420. A negative result means no row matched.
    const int r = firstRowWhere(*dbMaster, [&](const QString& t) { return t.trimmed() == key; });
    if (r < 0)
        return false;
    MasterHeadingPressed = false;
    dbMaster->setRow(r);
    if (!dbMaster->rowIsVisible(r))
        dbMaster->setTopRow(r);
    dbMaster_Click();
    // Brings rsMaster to the same client as the grid, since commands such as Deactivate read their
    // fields from it.
    PositionClient();
    return true;
}
