// Cleared and not-cleared marks of the current client's transactions: the
// C/NC combo over a Status cell, the ticks of the Date column and the
// Change Status drop-down that writes every ticked row.

#include "workspace/frmParent.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/TransStatements.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"
#include "platform/FlexGrid.h"
#include "platform/Twips.h"

#include <QComboBox>

// --- the status combo ----------------------------------------------------------------

void frmParent::CheckStatusCombo(bool ShowCombo)
{
    ErrorTrap trap(QStringLiteral("fParent.CheckStatusCombo line No:"));
    // The placeholder row of a client without transactions takes no status.
    if (trap.test(10, [&] { return dbTran->textMatrix(dbTran->row(), 0).trimmed().isEmpty(); })) {
        trap.step(20, [&] { CboClear->hide(); });
        return;
    }
    if (!ShowCombo) {
        trap.step(30, [&] { CboClear->hide(); });
        return;
    }
    trap.step(40, [&] {
        constexpr int StatusCol = 11;
        const int width = Twips::toPixels(dbTran->colWidth(StatusCol));
        CboClear->resize(width > 0 ? width : CboClear->width(), CboClear->height());
        // Over the current row's Status cell, in the frame's coordinates.
        const QPoint origin = dbTran->mapTo(CboClear->parentWidget(), dbTran->contentsRect().topLeft());
        CboClear->move(origin.x() + Twips::toPixels(dbTran->colPos(StatusCol)),
                       origin.y() + Twips::toPixels(dbTran->cellTop()));
        // Showing the row's status writes nothing: only a choice from the
        // list does.
        const QSignalBlocker quiet(CboClear);
        CboClear->setCurrentIndex(CboClear->findText(dbTran->textMatrix(dbTran->row(), StatusCol)));
        CboClear->raise();
        CboClear->show();
    });
}

void frmParent::CboClear_Click()
{
    if (FormLoading)
        return;
    ErrorTrap trap(QStringLiteral("fParent.cboClear_Click line No:"));
    const qint64 clientId = currentClientID();
    QString status;
    qint64 transId = 0;
    trap.step(10, [&] {
        status = CboClear->currentText().trimmed();
        bool ok = false;
        transId = dbTran->textMatrix(dbTran->row(), 1).trimmed().toLongLong(&ok);
        if (!ok)
            throw ErrorTrap::vbError(13);
    });
    trap.step(20, [&] { CboClear->hide(); });
    if (transId != 0 && !status.isEmpty())
        trap.step(30, [&] { TransStatements::markStatusOfClient(Module1::Db(), transId, clientId, status); });
    trap.step(40, [&] { checkClearedAccountofClient(QString::number(clientId)); });
    trap.step(50, [&] { SetTranDB(clientId); });
}

// --- ticks ------------------------------------------------------------------------

bool frmParent::isTicked(int row) const
{
    if (!dbTran || row < dbTran->fixedRows() || row >= dbTran->rows())
        return false;
    return dbTran->cellPictureAt(row, 3).cacheKey() == m_checked.cacheKey();
}

void frmParent::toggleTick()
{
    const int row = dbTran->row();
    const int col = dbTran->col();
    if (col != 3 || row < dbTran->fixedRows())
        return;
    // No tick on the placeholder row of a client without transactions.
    if (dbTran->textMatrix(row, 1).trimmed().isEmpty())
        return;
    dbTran->setCellPictureAt(row, 3, isTicked(row) ? m_unchecked : m_checked);
    if (dbTran->row() != row || dbTran->col() != col) {
        dbTran->setRow(row);
        dbTran->setCol(col);
    }
}

// --- the Change Status drop-down --------------------------------------------------

void frmParent::tlbTrans_ButtonMenuClick(const QString& key)
{
    const QString item = key.toUpper();
    if (item == QLatin1String("STATUS_C"))
        ChangeCheckedStatus(QStringLiteral("C"));
    else if (item == QLatin1String("STATUS_NC"))
        ChangeCheckedStatus(QStringLiteral("NC"));
}

void frmParent::ChangeCheckedStatus(const QString& Status)
{
    ErrorTrap trap(QStringLiteral("fParent.ChangeCheckedStatus line No:"));
    const qint64 clientId = currentClientID();
    QList<qint64> ticked;
    trap.step(10, [&] {
        for (int r = dbTran->fixedRows(); r < dbTran->rows(); ++r) {
            if (!isTicked(r))
                continue;
            bool ok = false;
            const qint64 id = dbTran->textMatrix(r, 1).trimmed().toLongLong(&ok);
            if (ok)
                ticked << id;
        }
    });
    trap.step(20, [&] { CboClear->hide(); });
    if (!ticked.isEmpty()) {
        // Every ticked row or none: one transaction.
        trap.step(30, [&] {
            Database& db = Module1::Db();
            DbTransaction tx(db);
            for (qint64 id : ticked)
                TransStatements::markStatusOfClient(db, id, clientId, Status);
            tx.commit();
        });
    }
    trap.step(40, [&] { checkClearedAccountofClient(QString::number(clientId)); });
    trap.step(50, [&] { SetTranDB(clientId); });
}
