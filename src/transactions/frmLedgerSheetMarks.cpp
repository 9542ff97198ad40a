// The master ledger's marks (the C/NC chooser, ticks and the Status menu),
// its two balances, the closing question and the tips button.

#include "transactions/frmLedgerSheet.h"

#include "core/AppReferences.h"
#include "core/ClientStatements.h"
#include "core/ErrorReporter.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "core/TransStatements.h"
#include "platform/AppFolder.h"
#include "platform/Database.h"
#include "platform/DbError.h"
#include "platform/DbTransaction.h"
#include "platform/FlexGrid.h"
#include "platform/ModalRunner.h"
#include "platform/Prompts.h"
#include "platform/Recordset.h"
#include "transactions/frmLedgerTips.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <algorithm>
#include <set>

namespace {

// Runs `statements` as step `line` of a procedure whose reports carry the
// line in the description ("<description>Line Number:<line>").
template <class F>
bool stepWithLineInDescription(const QString& source, const QString& parameters, int line, F&& statements)
{
    try {
        statements();
        return true;
    } catch (...) {
        const auto [number, description] = ErrorTrap::describe(std::current_exception());
        Module1::ReportError(number, description + QStringLiteral("Line Number:") + QString::number(line), source,
                             parameters);
        return false;
    }
}

// A status write that found no row: the item was removed meanwhile.
DbError missingTransaction(qint64 transId)
{
    return DbError(DbError::NoCurrentRecord,
                   QStringLiteral("The transaction TransID=%1 no longer exists; nothing was marked.").arg(transId));
}

qint64 idOf(const QString& text, const char* what)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    if (!ok || id <= 0)
        throw DbError(DbError::TypeMismatch, QStringLiteral("\"%1\" is not a %2").arg(text, QString::fromLatin1(what)));
    return id;
}

} // namespace

// ---------------------------------------------------------------- chooser ----

void frmLedgerSheet::FillComboData()
{
    stepWithLineInDescription(QStringLiteral("fLedger.FillComboData"), QStringLiteral("curr"), 10, [&] {
        CboClear->clear();
        CboClear->addItem(QStringLiteral("C"));
        CboClear->addItem(QStringLiteral("NC"));
    });
}

void frmLedgerSheet::msFlxLedger_Click()
{
    const QString source = QStringLiteral("fLedger.msFlxLedge_Click");
    FlexGrid& grid = *msFlxLedger;
    bool listedRow = true;
    stepWithLineInDescription(source, QString(), 10, [&] {
        const int row = grid.row();
        listedRow = row >= grid.fixedRows() && !cellText(row, ColTransID).isEmpty();
    });
    if (!listedRow) {
        CboClear->hide();
        return;
    }
    bool statusCell = false;
    stepWithLineInDescription(source, QString(), 20,
                              [&] { statusCell = grid.textMatrix(0, grid.col()) == QLatin1String("C/NC"); });
    if (!statusCell) {
        CboClear->hide();
        return;
    }
    stepWithLineInDescription(source, QString(), 30, [&] {
        FillComboData();
        m_comboRow = grid.row();
        m_comboCol = grid.col();
        QRect cell = grid.cellRect(m_comboRow, m_comboCol);
        // Placed in the chooser's own parent, which is the window or, on a
        // small screen, the scrolled body of the window.
        cell.moveTopLeft(grid.mapTo(CboClear->parentWidget(), cell.topLeft()));
        CboClear->setGeometry(cell.left(), cell.top(), cell.width(), CboClear->sizeHint().height());
        const int index = CboClear->findText(grid.textMatrix(m_comboRow, m_comboCol));
        CboClear->setCurrentIndex(index);
        CboClear->show();
        CboClear->raise();
    });
}

void frmLedgerSheet::CboClear_Click()
{
    ErrorTrap trap(QStringLiteral("fLedger.cboClear_Click Line Number:"));
    FlexGrid& grid = *msFlxLedger;
    const int row = m_comboRow;
    const int col = m_comboCol;
    const QString status = CboClear->currentText().trimmed();
    CboClear->hide();
    if (row < grid.fixedRows() || row >= grid.rows() || col < 0 || status.isEmpty())
        return;
    // The grid shows the new status only once the write has landed.
    const bool written = trap.step(30, [&] {
        const qint64 transId = idOf(cellText(row, ColTransID), "TransID");
        const qint64 clientId = idOf(cellText(row, ColClientID), "ClientID");
        writeMarks(Module1::Db(), status, {transId}, {clientId});
    });
    if (!written)
        return;
    trap.step(10, [&] { setCellText(row, col, status); });
    trap.step(40, [&] { pCalculateTotal(); });
}

// ---------------------------------------------------------- ticks, Status ----

void frmLedgerSheet::tblClient_ButtonMenuClick(const QString& Key)
{
    ErrorTrap trap(QStringLiteral("updateStatus Line Number:"));
    const QString key = Key.toUpper();
    if (key == QLatin1String("STATUS_C"))
        trap.step(10, [&] { updateStatus(QStringLiteral("C")); });
    else if (key == QLatin1String("STATUS_NC"))
        trap.step(20, [&] { updateStatus(QStringLiteral("NC")); });
}

void frmLedgerSheet::updateStatus(const QString& Status)
{
    ErrorTrap trap(QStringLiteral("updateStatus Line Number:"));
    FlexGrid& grid = *msFlxLedger;
    std::vector<int> rows;
    std::vector<qint64> transIds;
    std::vector<qint64> clientIds;
    // Every ticked row, in the grid's present order.
    if (!trap.step(10, [&] {
            for (int i = grid.fixedRows(); i < grid.rows(); ++i) {
                if (!isTicked(i))
                    continue;
                rows.push_back(i);
                transIds.push_back(idOf(cellText(i, ColTransID), "TransID"));
                clientIds.push_back(idOf(cellText(i, ColClientID), "ClientID"));
            }
        }))
        return;
    if (rows.empty())
        return; // nothing ticked, nothing written
    CboClear->hide();
    // All ticked rows in one transaction: all of them or none.
    if (!trap.step(20, [&] { writeMarks(Module1::Db(), Status, transIds, clientIds); }))
        return;
    trap.step(30, [&] {
        for (int i : rows)
            setCellText(i, ColStatus, Status);
    });
    // Once for the whole batch.
    trap.step(40, [&] { pCalculateTotal(); });
}

void frmLedgerSheet::writeMarks(Database& db, const QString& status, const std::vector<qint64>& transIds,
                                const std::vector<qint64>& clientIds)
{
    DbTransaction tx(db);
    for (qint64 transId : transIds) {
        if (TransStatements::markStatus(db, transId, status) != 1)
            throw missingTransaction(transId);
    }
    const std::set<qint64> clients(clientIds.begin(), clientIds.end());
    for (qint64 clientId : clients)
        RefreshClientCleared(db, clientId);
    tx.commit();
}

void frmLedgerSheet::RefreshClientCleared(Database& db, qint64 clientId)
{
    ClientStatements::markClearedFromEntries(db, clientId);
}

// --------------------------------------------------------------- balances ----

QString frmLedgerSheet::balancesQuery()
{
    // One pass over the active clients' items. The clients are the outer
    // loop (CROSS JOIN keeps that order), so each active client's items are
    // read from the client index alone, without a look-up per item.
    return QStringLiteral("SELECT money_sum(CASE WHEN Trans.Status = 'C' THEN Trans.Deposit END) AS clDeposit, "
                          "money_sum(CASE WHEN Trans.Status = 'C' THEN Trans.Debit END) AS clDebit, "
                          "money_sum(Trans.Deposit) AS Deposit, money_sum(Trans.Debit) AS Debit "
                          "FROM Client CROSS JOIN Trans ON Trans.ClientID = Client.ClientID "
                          "WHERE Client.Active <> 0");
}

frmLedgerSheet::Balances frmLedgerSheet::computeBalances(Database& db)
{
    // The amounts are whole 1/10000 units, so the sums are exact; money_sum
    // fails only when a final sum is out of range, never on the way.
    // Deposits and debits are summed apart: a balance is missing only when
    // there is no amount of that kind at all.
    Recordset rs = db.query(balancesQuery());
    Balances b;
    if (rs.eof())
        return b;
    if (!rs.isNull(0) && !rs.isNull(1))
        b.cleared = Currency::fromUnits(rs.integer(0)) - Currency::fromUnits(rs.integer(1));
    if (!rs.isNull(2))
        b.actual = Currency::fromUnits(rs.integer(2)) - Currency::fromUnits(rs.integer(3));
    return b;
}

QString frmLedgerSheet::balanceText(const std::optional<Currency>& amount)
{
    if (!amount)
        return QStringLiteral("0.00");
    const QString plain = amount->format(u"#,##0.00");
    const QLocale locale;
    const bool grouped = !(locale.numberOptions() & QLocale::OmitGroupSeparator);
    QString out;
    out.reserve(plain.size() + 4);
    for (QChar c : plain) {
        if (c == u',') {
            if (grouped)
                out += locale.groupSeparator();
        } else if (c == u'.') {
            out += locale.decimalPoint();
        } else if (c == u'-') {
            out += locale.negativeSign();
        } else {
            out += c;
        }
    }
    return out;
}

void frmLedgerSheet::pCalculateTotal()
{
    ErrorTrap trap(QStringLiteral("fLedger.pCalculateTotal Line Number:"));
    ++m_balanceRuns;
    Balances b;
    if (!trap.step(10, [&] { b = computeBalances(Module1::Db()); })) {
        // No balance is better than a stale one.
        txtTolalDeposit->clear();
        txtActualBalance->clear();
        return;
    }
    trap.step(20, [&] { txtTolalDeposit->setText(balanceText(b.cleared)); });
    trap.step(30, [&] { txtActualBalance->setText(balanceText(b.actual)); });
}

// ---------------------------------------------------------------- closing ----

bool frmLedgerSheet::DeterminBalance()
{
    ErrorTrap trap(QStringLiteral("DeterminBalance Line Number:"));
    bool result = true;
    trap.step(10, [&] {
        if (m_listedRows != 0
            && Prompts::msgBox(Module1::LoadRES(301), Vb::YesNo | Vb::Question) == Vb::No)
            result = false;
    });
    return result;
}

QString frmLedgerSheet::tipsFilePath()
{
    return AppFolder::file(QStringLiteral("MasterLedgerTips.txt"));
}

void frmLedgerSheet::tblClient_ButtonClick(const QString& Key)
{
    ErrorTrap trap(QStringLiteral("tblClient_ButtonClick Error Line:"));
    const QString key = Key.toUpper();
    if (key == QLatin1String("EXIT")) {
        bool mayClose = true;
        trap.step(10, [&] { mayClose = DeterminBalance(); });
        if (mayClose)
            trap.step(20, [&] { Unload(); });
    } else if (key == QLatin1String("TIPS")) {
        QString path;
        trap.step(30, [&] { path = tipsFilePath(); });
        if (trap.test(40, [&] { return QFileInfo(path).isFile(); })) {
            trap.step(50, [&] {
                frmLedgerTips tips(this);
                ModalRunner::exec(tips);
            });
        } else {
            trap.step(60, [&] {
                Prompts::msgBox(Module1::LoadRES(3001) + QStringLiteral(" '") + path + QStringLiteral("'"),
                                Vb::OKOnly | Vb::Exclamation);
            });
        }
    }
}
