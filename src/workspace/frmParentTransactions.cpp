// The transaction list of the workspace: the current client's deposits and
// checks in dbTran, the balance box, the client's cleared marker, and the
// mouse handling and heading sort of the transaction grid.

#include "workspace/frmParent.h"

#include "core/AppReferences.h"
#include "core/BalanceRule.h"
#include "core/ClientStatements.h"
#include "core/ErrorReporter.h"
#include "core/ErrorTrap.h"
#include "core/GridColumnWidths.h"
#include "core/GridHelpers.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "platform/Currency.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/FlexGrid.h"
#include "platform/MsgBoxStyle.h"
#include "platform/ProgramEnded.h"
#include "platform/Prompts.h"
#include "platform/Recordset.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QToolBar>
#include <cmath>

namespace {

// The columns by name, in the grid's order (column 1 onwards).
const QString& tranQuery()
{
    static const QString s = QStringLiteral(
        "Select TransID, ClientID, TransDate, ChkNo, FileNo, CName, PayTo, Details, Debit, Deposit, Status "
        "from Trans Where ClientID = ? order by TransDate, ChkNo ASC");
    return s;
}

// The marker a client's rows give: "*" when one has the Status "NC"
// exactly (case and blanks count), one blank otherwise.
QString clearedMarker(bool anyNotCleared) { return anyNotCleared ? QStringLiteral("*") : QStringLiteral(" "); }

// Writes the marker; a row that already holds it is not rewritten.
void writeClearedMarker(qint64 clientId, const QString& marker)
{
    ClientStatements::writeClearedMarker(Module1::Db(), clientId, marker);
}

// The narrowest the payee and details columns get to make room for whole
// dates and amounts.
constexpr int MinTextColumnTwips = 1200;

// Nearest whole twips, halves to even.
int widthShare(int width, double share) { return int(std::nearbyint(double(width) * share)); }

} // namespace

// --- loading a client's transactions ----------------------------------------------

void frmParent::SetTranDB(qint64 ClientID)
{
    const QString shown = QStringLiteral("Select * from Trans Where ClientID = ") + QString::number(ClientID)
        + QStringLiteral(" order by TransDate, ChkNo ASC");
    ErrorTrap trap(QStringLiteral("fParent.SetTranDB line No:"), QStringLiteral("sqlString=") + shown);
    if (!rsTran)
        return;
    trap.step(20, [&] { rsTran->close(); });
    const bool read = trap.step(30, [&] { rsTran->open(Module1::Db(), tranQuery(), {ClientID}); });
    if (!rsTran->isOpen()) {
        // Never another client's rows under this one: the list and the
        // balance go blank. A read that failed was told by the trap, with
        // its reason (a damaged book as damaged): it is not told again.
        trap.step(35, [&] { clearTransactions(); });
        if (read)
            Prompts::msgBox(Module1::LoadRES(6002), Vb::Exclamation);
        return;
    }
    m_tranClientId = ClientID;
    trap.step(40, [&] { SetTranGrid(); });
    trap.step(50, [&] { ShowBalance(ClientID); });
    trap.step(60, [&] {
        // The marker from the rows just read (the same rows a query of the
        // client's transactions gives).
        if (ClientID == 0)
            return;
        bool anyNotCleared = false;
        const int status = rsTran->fieldIndex(QStringLiteral("Status"));
        if (status >= 0) {
            for (rsTran->moveFirst(); !rsTran->eof(); rsTran->moveNext()) {
                if (rsTran->text(QStringLiteral("Status")) == QLatin1String("NC")) {
                    anyNotCleared = true;
                    break;
                }
            }
        }
        writeClearedMarker(ClientID, clearedMarker(anyNotCleared));
    });
    // rsTran stands on the transaction of the grid's current row.
    trap.step(70, [&] { dbTran_RowColChange(); });
}

void frmParent::clearTransactions()
{
    m_tranClientId = 0;
    CboClear->hide();
    dbTran->setRows(dbTran->fixedRows() + 1);
    const int row = dbTran->fixedRows();
    for (int c = 0; c < dbTran->cols(); ++c) {
        dbTran->setTextMatrix(row, c, QString());
        dbTran->setCellPictureAt(row, c, QPixmap());
    }
    txtBalance->clear();
}

void frmParent::SetTranGrid()
{
    if (!rsTran)
        return;
    ErrorTrap trap(QStringLiteral("fParent.SetTranGrid line No:"));
    trap.step(10, [&] {
        // A status combo left open belongs to the rows that go now.
        CboClear->hide();
        dbTran->setRedraw(false);
    });
    trap.step(20, [&] {
        // The client's rows as read (none while the list is closed).
        HeldRows rows = rsTran->gridRows();
        Module1::PopulateFlexGrid(*dbTran, rows, true, false, m_unchecked, Module1::Options.DateFormat);
    });
    trap.step(30, [&] {
        static const QStringList headings = {
            QStringLiteral("Date"),    QStringLiteral("Check #"), QStringLiteral("File #"),
            QStringLiteral("Client Name"), QStringLiteral("Payee"), QStringLiteral("Details"),
            QStringLiteral("Debit"),   QStringLiteral("Credit"),  QStringLiteral("Status")};
        if (dbTran->cols() < 12)
            dbTran->setCols(12);
        for (int i = 0; i < headings.size(); ++i)
            dbTran->setTextMatrix(0, 3 + i, headings.at(i));
        dbTran->setColAlignment(3, FlexGrid::AlignRightCenter);
        dbTran->setColAlignment(4, FlexGrid::AlignRightCenter);
        dbTran->setColAlignment(8, FlexGrid::AlignLeftCenter);
    });
    trap.step(40, [&] { SetTranWidths(); });
    trap.step(50, [&] {
        if (rsTran->isOpen() && rsTran->recordCount() != 0) {
            dbTran->setCol(1);
            dbTran->setColSel(dbTran->cols() - 1);
        }
    });
    trap.step(60, [&] { dbTran->setRedraw(true); });
}

void frmParent::SetTranWidths()
{
    if (!dbTran || dbTran->cols() < 12)
        return;
    ErrorTrap trap(QStringLiteral("fParent.SetTranWidths line No:"));
    trap.step(10, [&] {
        const int W = Twips::fromPixels(dbTran->width());
        for (int c : {1, 2, 5, 6})
            dbTran->setColWidth(c, 0);
        // A tenth each for the date, check number and amounts, but never
        // less than their texts: a date or an amount is never cut.
        const int tenth = widthShare(W, 0.1);
        int beyond = 0; // what the whole texts take beyond their tenths
        auto setWhole = [&](int col, int needed) {
            const int width = std::max(tenth, needed);
            dbTran->setColWidth(col, width);
            beyond += width - tenth;
        };
        setWhole(3, GridColumnWidths::forDates(*dbTran, Module1::Options.DateFormat, m_unchecked.width()));
        for (int c : {4, 9, 10})
            setWhole(c, GridColumnWidths::forColumn(*dbTran, c));
        // The payee and the details share what is left of their part.
        const int share = std::max(MinTextColumnTwips, widthShare(W, 0.23) - (beyond + 1) / 2);
        for (int c : {7, 8})
            dbTran->setColWidth(c, share);
    });
}

// --- balance ----------------------------------------------------------------------

void frmParent::ShowBalance(qint64 ClientID)
{
    // No trap of its own: SetTranDB reports a failure here.
    const Currency balance = BalanceRule::ClientBalance(Module1::Db(), ClientID);
    txtBalance->setText(Module1::Options.Currency + balance.format(u"0.00"));
}

// --- the current transaction ------------------------------------------------------

int frmParent::GetTransType()
{
    ErrorTrap trap(QStringLiteral("fParent.GetTransType line No:"));
    return trap.value(10, [&]() -> int {
        if (!rsTran)
            throw ErrorTrap::vbError(91);
        if (rsTran->isNull(QStringLiteral("Deposit")))
            return 1;
        return rsTran->integer(QStringLiteral("Deposit")) != 0 ? 0 : 1;
    }, 0);
}

void frmParent::PositionTransaction(qint64 TransID)
{
    ErrorTrap trap(QStringLiteral("fParent.PositionTransaction line No:"));
    trap.step(10, [&] {
        if (!rsTran || !rsTran->isOpen() || rsTran->isEmpty())
            return;
        rsTran->findFirst(QStringLiteral("TransID"), TransID);
    });
}

bool frmParent::PositionTranCriteria(const QString& Criteria, const QVariantList& params)
{
    ErrorTrap trap(QStringLiteral("fParent.PositionTranCriteria line No:"));
    return trap.value(10, [&] {
        Recordset rs = Module1::Db().query(QStringLiteral("Select * from Trans Where ") + Criteria, params);
        return !rs.isEmpty();
    }, false);
}

// --- the cleared marker -------------------------------------------------------------

void frmParent::checkClearedAccountofClient(const QString& ClientID)
{
    int line = 0;
    try {
        line = 10;
        bool ok = false;
        const qint64 id = ClientID.trimmed().toLongLong(&ok);
        if (!ok)
            throw ErrorTrap::vbError(13);
        line = 20;
        const bool anyNotCleared =
            Module1::Db()
                .scalar(QStringLiteral("Select Exists(Select 1 from Trans Where ClientID = ? And Status = 'NC' "
                                       "Collate Binary)"),
                        {id})
                .toLongLong()
            != 0;
        line = 30;
        writeClearedMarker(id, clearedMarker(anyNotCleared));
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        const auto [number, description] = ErrorTrap::describe(std::current_exception());
        Module1::ReportError(number,
                             QStringLiteral("Error line number %1 (%2) in procedure checkClearedAccountofClient of "
                                            "Form frmParent")
                                 .arg(line)
                                 .arg(description),
                             QString(), QString());
    }
}

// --- mouse handling of the transaction grid ---------------------------------------

void frmParent::dbTran_MouseDown(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    ErrorTrap::ignore([&] {
        TranHeadingPressed = y < dbTran->rowHeight(0);
        if (TranHeadingPressed)
            dbTran->setSelectionModeCode(FlexGrid::SelectionFree);
    });
}

void frmParent::dbTran_MouseUp(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    // Each step that fails is skipped without a word.
    auto step = [](auto&& f) { ErrorTrap::ignore(f); };
    step([&] { hideSortArrows(); });
    // The status combo over the Status cell, the tick of the Date cell.
    step([&] {
        const int headingHeight = dbTran->rowHeight(0);
        if (x > dbTran->colPos(11) && y > headingHeight)
            CheckStatusCombo(true);
        else if (x < 500 && y > headingHeight)
            toggleTick();
        else
            CheckStatusCombo(false);
    });
    step([&] {
        if (x < dbTran->colWidth(0))
            dbTran->setCol(0);
    });
    if (y >= dbTran->rowHeight(0))
        return;
    QString heading;
    step([&] { heading = dbTran->textMatrix(0, dbTran->col()).toUpper(); });
    const Module1::HeadingSortKind kind = Module1::ClassifyHeading(
        heading, {QStringLiteral("DATE")},
        {QStringLiteral("DEBIT"), QStringLiteral("CREDIT"), QStringLiteral("CHECK #"), QStringLiteral("SR")});
    const QString currentTrans = dbTran->textMatrix(dbTran->row(), 1);
    bool ascending = true;
    step([&] { ascending = Module1::SortByHeading(*dbTran, kind, Module1::Options.DateFormat); });
    // The current transaction stays current where the sort put it.
    step([&] { keepCurrentRowOn(*dbTran, currentTrans); });
    if (dbTran->col() == 0)
        return;
    const bool atRightEnd = kind == Module1::HeadingSortKind::Text;
    step([&] { Module1::ShowSortArrow(*picSort[ascending ? 0 : 1], *dbTran, atRightEnd); });
}

void frmParent::dbTran_Click()
{
    ErrorTrap trap(QStringLiteral("fParent.dbTran_Click Eror line:"));
    trap.step(10, [&] {
        if (!TranHeadingPressed && dbTran->row() >= dbTran->fixedRows()) {
            dbTran->setCol(1);
            dbTran->setColSel(dbTran->cols() - 1);
        }
    });
}

void frmParent::dbTran_DblClick()
{
    ErrorTrap trap(QStringLiteral("fParent.dbTran_DblClick line No:"));
    if (TranHeadingPressed)
        return;
    // As a click on the Edit button: nothing while that button is off (an
    // archived client's row in the All view).
    trap.step(10, [&] {
        if (buttonCanRun(tlbTransButton(QStringLiteral("Edit"))))
            tlbTrans_ButtonClick(QStringLiteral("Edit"));
    });
}

void frmParent::dbTran_RowColChange()
{
    ErrorTrap trap(QStringLiteral("fParent.dbTran_RowColChange line No:"));
    trap.step(10, [&] {
        const QString id = dbTran->textMatrix(dbTran->row(), 1).trimmed();
        if (id.isEmpty())
            return;
        bool ok = false;
        const qint64 transId = id.toLongLong(&ok);
        if (!ok)
            throw ErrorTrap::vbError(13);
        PositionTransaction(transId);
    });
}
