// The client list of the workspace: the three views, the client grid with
// its headings, widths and colours, following the current row, and the
// heading sort of the client grid.

#include "workspace/frmParent.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/GridColumnWidths.h"
#include "core/GridHelpers.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "platform/Recordset.h"
#include "platform/Twips.h"
#include "platform/WaitCursor.h"
#include "workspace/ClientListRows.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QToolBar>
#include <cmath>

namespace {

const QString& orderByName()
{
    static const QString s = QStringLiteral(" Order By FName");
    return s;
}

} // namespace

// --- loading the list -------------------------------------------------------------

void frmParent::LoadData(bool OrderByName)
{
    if (!Module1::DatabaseFound)
        return;
    ErrorTrap trap(QStringLiteral("fParent.LoadData line No:"));
    {
        // The view switch raised by filling the combo sets the Active view;
        // the list itself is loaded below, once.
        QScopedValueRollback<bool> inLoad(m_inLoadData, true);
        trap.step(10, [&] { FillClientCombo(); });
    }
    trap.step(20, [&] { rsMaster.close(); });
    trap.step(30, [&] {
        ClientListFilter = viewFilter(ActiveView);
        SetMasterDB(clientListSelect() + ClientListFilter, OrderByName);
    });
    trap.step(40, [&] {
        if (!rsTran)
            rsTran = std::make_unique<RowSnapshot>();
        rsTran->close();
    });
    const bool hasRows = trap.value(50, [&] { return rsMaster.isOpen() && !rsMaster.isEmpty(); }, false);
    if (hasRows) {
        trap.step(60, [&] {
            rsMaster.moveFirst();
            SetTranDB(rsMaster.integer(QStringLiteral("ClientID")));
        });
        // The grid sets its column widths as it is filled.
        trap.step(70, [&] { SetMasterGrid(); });
    } else {
        trap.step(90, [&] { SetMasterGrid(); });
        trap.step(110, [&] { SetTranDB(0); });
    }
}

void frmParent::FillClientCombo()
{
    ErrorTrap::ignore([&] {
        {
            const QSignalBlocker quiet(cmbClient);
            cmbClient->clear();
            cmbClient->addItem(QStringLiteral("Active Clients"));
            cmbClient->addItem(QStringLiteral("Archived Clients"));
            cmbClient->addItem(QStringLiteral("All Clients"));
            cmbClient->setCurrentIndex(-1);
        }
        // Selecting raises the view switch.
        cmbClient->setCurrentIndex(0);
    });
}

// --- the view switch --------------------------------------------------------------

void frmParent::cmbClient_Click()
{
    if (FormLoading)
        return;
    const int index = cmbClient->currentIndex();
    if (index < 0)
        return;
    ErrorTrap trap(QStringLiteral("fParent.cmbClient_Click line No:"));
    WaitCursor wait;
    trap.step(20, [&] {
        switch (index) {
        case 0:
            ClientView = ActiveView;
            ClientListFilter = viewFilter(ActiveView);
            EnableTrans(true);
            dbMaster->setForeColor(navyColor());
            dbTran->setForeColor(navyColor());
            break;
        case 1:
            // The transaction toolbar and grid go off here; the query step
            // that follows switches them on again whenever the view has rows.
            ClientView = ArchivedView;
            ClientListFilter = viewFilter(ArchivedView);
            EnableTrans(false);
            dbMaster->setForeColor(redColor());
            dbTran->setForeColor(redColor());
            break;
        case 2:
            ClientView = AllView;
            dbMaster->setForeColor(navyColor());
            dbTran->setForeColor(navyColor());
            EnableTrans(true);
            ClientListFilter.clear();
            break;
        default:
            break;
        }
    });
    if (m_inLoadData) {
        // LoadData loads the list itself right after this.
        trap.step(40, [&] { UpdateToolbar(); });
        return;
    }
    trap.step(30, [&] { SetMasterDB(clientListSelect() + ClientListFilter, true); });
    trap.step(40, [&] { UpdateToolbar(); });
    const bool hasRows = trap.value(50, [&] { return rsMaster.isOpen() && !rsMaster.isEmpty(); }, false);
    if (hasRows) {
        trap.step(60, [&] {
            rsMaster.moveFirst();
            SetTranDB(rsMaster.integer(QStringLiteral("ClientID")));
        });
        trap.step(70, [&] { SetMasterGrid(); });
        // SetTranDB has filled the transaction grid already when it read
        // the list; only a list that did not open is shown again here.
        trap.step(80, [&] {
            if (!rsTran || !rsTran->isOpen())
                SetTranGrid();
        });
    } else {
        trap.step(90, [&] { SetMasterGrid(); });
        trap.step(100, [&] { SetTranDB(0); });
    }
}

// --- opening the client query -----------------------------------------------------

void frmParent::SetMasterDB(const QString& sqlString, bool OrderByName)
{
    ErrorTrap trap(QStringLiteral("fParent.SetMasterDB line No:"));
    ClientListQuery = sqlString;
    m_masterByName = OrderByName;
    m_masterSort.reset();
    const QString sql = OrderByName ? sqlString + orderByName() : sqlString;
    trap.setParameters(QStringLiteral("sqlString=") + sql);
    trap.step(30, [&] { rsMaster.close(); });
    trap.step(40, [&] { rsMaster.open(Module1::Db(), sql); });
    if (!rsMaster.isOpen()) {
        Prompts::msgBox(Module1::LoadRES(6001), Vb::Exclamation);
        // A list that did not open counts as empty (its failure was reported once).
        MasterEmpty = true;
        trap.step(60, [&] { SetControls(false); });
        return;
    }
    if (rsMaster.isEmpty()) {
        MasterEmpty = true;
        trap.step(60, [&] { SetControls(false); });
    } else {
        MasterEmpty = false;
        trap.step(70, [&] { SetControls(true); });
    }
}

// --- filling the grid -------------------------------------------------------------

void frmParent::SetMasterGrid()
{
    ErrorTrap trap(QStringLiteral("fParent.SetMasterGrid line No:"));
    trap.step(10, [&] { dbMaster->setRedraw(false); });
    trap.step(20, [&] {
        // The grid shows the rows the list holds (none while it is closed),
        // making cells only for the rows it shows.
        if (rsMaster.isOpen() && !rsMaster.isEmpty()) {
            auto rows = std::make_unique<ClientListRows>(rsMaster.fieldNames(), rsMaster.declaredTypes(),
                                                         rsMaster.sharedRows(), rsMaster.source(),
                                                         ClientView != ArchivedView, Module1::Options.DateFormat);
            const ClientListRows* listed = rows.get();
            const std::vector<int> alignments = rows->alignments();
            Module1::ShowRowsInGrid(*dbMaster, std::move(rows), rsMaster.fieldNames(), alignments,
                                    [listed] { listed->reportFailures(); });
            return;
        }
        HeldRows rows = rsMaster.gridRows();
        Module1::PopulateFlexGrid(*dbMaster, rows, false, ClientView != ArchivedView, QPixmap(),
                                  Module1::Options.DateFormat);
    });
    trap.step(30, [&] { dbMaster->setRedraw(true); });
    trap.step(40, [&] {
        if (dbMaster->cols() < 8)
            dbMaster->setCols(9);
        dbMaster->setTextMatrix(0, 2, QStringLiteral("Name"));
        dbMaster->setTextMatrix(0, 3, QStringLiteral("File #"));
        dbMaster->setTextMatrix(0, 4, QStringLiteral("Attorney"));
        dbMaster->setTextMatrix(0, 6, QStringLiteral("Opened"));
        dbMaster->setTextMatrix(0, 7, QStringLiteral("Closed"));
    });
    trap.step(50, [&] {
        dbMaster->setFixedAlignment(6, FlexGrid::AlignRightCenter);
        dbMaster->setFixedAlignment(7, FlexGrid::AlignRightCenter);
    });
    trap.step(60, [&] { SetMasterWidths(); });
    const bool hasRows = trap.value(70, [&] { return rsMaster.isOpen() && !rsMaster.isEmpty(); }, false);
    if (hasRows) {
        trap.step(80, [&] {
            QScopedValueRollback<bool> selecting(m_selectingFirstRow, true);
            const int followsBefore = m_followCount;
            dbMaster->setCol(1);
            dbMaster->setColSel(dbMaster->cols() - 1);
            // The fill may have left column 1 current already, so that no
            // row change was raised: follow the first row all the same.
            if (m_followCount == followsBefore)
                dbMaster_RowColChange();
        });
    }
}

void frmParent::SetMasterWidths()
{
    if (!dbMaster || dbMaster->cols() < 9)
        return;
    ErrorTrap trap(QStringLiteral("fParent.SetMasterWidths line No:"));
    trap.step(10, [&] {
        const float third = float(Twips::fromPixels(dbMaster->width())) / 3.0f - 110.0f;
        const int w = std::max(0, int(std::lround(third)));
        dbMaster->setColWidth(1, 0);
        dbMaster->setColWidth(5, 0);
        dbMaster->setColWidth(8, 0);
        dbMaster->setColWidth(2, w);
        dbMaster->setColWidth(3, w);
        dbMaster->setColWidth(4, w);
        // The dates are shown whole: as wide as the widest date the format
        // makes, measured without reading the list.
        const int dates = GridColumnWidths::forDates(*dbMaster, Module1::Options.DateFormat);
        for (int c : {6, 7})
            dbMaster->setColWidth(c, std::max(1200, dates));
    });
}

// --- following the current row ----------------------------------------------------

void frmParent::PositionClient()
{
    ErrorTrap trap(QStringLiteral("fParent.PositionClient Eror Line:"));
    trap.step(10, [&] {
        if (!rsMaster.isOpen() || rsMaster.isEmpty())
            return;
        bool ok = false;
        const qint64 id = dbMaster->textMatrix(dbMaster->row(), 1).trimmed().toLongLong(&ok);
        if (!ok) {
            rsMaster.moveFirst();
            rsMaster.findFirst(QStringLiteral("ClientID"), std::numeric_limits<qint64>::min());
            return;
        }
        rsMaster.findFirst(QStringLiteral("ClientID"), id);
    });
}

void frmParent::dbMaster_RowColChange()
{
    if (dbMaster->tag() == QLatin1String(Module1::FillingTag))
        return;
    followCurrentClientRow(!m_selectingFirstRow);
}

void frmParent::followCurrentClientRow(bool loadTransactions)
{
    ++m_followCount;
    ErrorTrap trap(QStringLiteral("fParent.dbMaster line No:"));
    trap.step(10, [&] { PositionClient(); });
    const bool found = trap.value(20, [&] { return rsMaster.isOpen() && !rsMaster.eof() && !rsMaster.bof(); }, false);
    if (found && ClientView == AllView)
        trap.step(30, [&] { tlbTrans->setEnabled(rsMaster.boolean(QStringLiteral("Active"))); });
    trap.step(40, [&] {
        if (found)
            dbTran->setForeColor(rsMaster.boolean(QStringLiteral("Active")) ? navyColor() : redColor());
        else
            dbTran->setForeColor(navyColor());
    });
    const int row = dbMaster->row();
    const QString idText = dbMaster->textMatrix(row, 1).trimmed();
    const bool sameRow = row == m_lastFollowedRow;
    m_lastFollowedRow = row;
    if (idText.isEmpty() || !loadTransactions)
        return;
    trap.step(50, [&] {
        bool ok = false;
        const qint64 id = idText.toLongLong(&ok);
        if (!ok)
            throw ErrorTrap::vbError(13);
        // A move to another column of the same row keeps the list as it is.
        if (sameRow && id == m_tranClientId && rsTran && rsTran->isOpen())
            return;
        SetTranDB(id);
    });
}

qint64 frmParent::currentClientID() const
{
    if (!dbMaster || dbMaster->row() < dbMaster->fixedRows() || dbMaster->row() >= dbMaster->rows())
        return 0;
    return dbMaster->textMatrix(dbMaster->row(), 1).trimmed().toLongLong();
}

int frmParent::clientViewIndex() const
{
    return cmbClient ? cmbClient->currentIndex() : -1;
}

// --- selecting a row --------------------------------------------------------------

void frmParent::dbMaster_MouseDown(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    ErrorTrap::ignore([&] { MasterHeadingPressed = y < dbMaster->rowHeight(0); });
}

void frmParent::dbMaster_Click()
{
    ErrorTrap::ignore([&] {
        if (!MasterHeadingPressed && dbMaster->row() >= dbMaster->fixedRows()) {
            dbMaster->setCol(1);
            dbMaster->setColSel(dbMaster->cols() - 1);
        }
        dbMaster->setRowSel(dbMaster->row());
    });
}

void frmParent::dbMaster_DblClick()
{
    ErrorTrap trap(QStringLiteral("fParent.dbMaster_DblClick line No:"));
    if (MasterHeadingPressed)
        return;
    // As a click on the Edit button: nothing while that button is off.
    trap.step(10, [&] {
        if (buttonCanRun(tblClientButton(QStringLiteral("Edit"))))
            tblClient_ButtonClick(QStringLiteral("Edit"));
    });
}

bool frmParent::selectClient(qint64 ClientID)
{
    ErrorTrap trap(QStringLiteral("fParent.selectClient line No:"));
    if (!trap.value(10, [&] { return selectClientRow(ClientID); }, false))
        return false;
    // The row change has loaded its list already; a row that was current
    // before the call is loaded here.
    trap.step(20, [&] {
        if (m_tranClientId != ClientID || !rsTran || !rsTran->isOpen())
            SetTranDB(ClientID);
    });
    return currentClientID() == ClientID;
}

// --- heading sort -----------------------------------------------------------------

void frmParent::dbMaster_MouseUp(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    ErrorTrap trap(QStringLiteral("fParent.MouseUp line No:"));
    trap.step(10, [&] { hideSortArrows(); });
    trap.step(20, [&] {
        if (x < dbMaster->colWidth(0))
            dbMaster->setCol(0);
    });
    if (trap.test(30, [&] { return y >= dbMaster->rowHeight(0); }))
        return;
    const QString heading = trap.value(40, [&] { return dbMaster->textMatrix(0, dbMaster->col()).toUpper(); }, QString());
    const Module1::HeadingSortKind kind =
        Module1::ClassifyHeading(heading, {QStringLiteral("OPENED"), QStringLiteral("CLOSED")},
                                 {QStringLiteral("FILE #"), QStringLiteral("SR")});
    const QString currentClient = dbMaster->textMatrix(dbMaster->row(), 1);
    const HeadingSort chosen{dbMaster->col(), kind, dbMaster->tag()};
    const bool ascending =
        trap.value(50, [&] { return Module1::SortByHeading(*dbMaster, kind, Module1::Options.DateFormat); }, true);
    m_masterSort = chosen;
    // The current client stays current: its row is made current again
    // where the sort put it.
    trap.step(55, [&] { keepCurrentRowOn(*dbMaster, currentClient); });
    if (heading == QLatin1String("SR"))
        return;
    const bool atRightEnd = heading == QLatin1String("FILE #") || kind == Module1::HeadingSortKind::Text;
    trap.step(60, [&] { Module1::ShowSortArrow(*picSort[ascending ? 0 : 1], *dbMaster, atRightEnd); });
}

void frmParent::dbMaster_Scroll()
{
    ErrorTrap::ignore([&] { hideSortArrows(); });
}
