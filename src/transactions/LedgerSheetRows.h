#pragma once

#include "platform/FlexGridModel.h"

#include <QPixmap>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

// The rows of the master ledger behind its grid: every listed item read once
// into a compact row, its texts as shown one after another in blocks of
// characters of a fixed size (a row holds where its texts lie, not strings
// of its own; a full block is followed by a new one, so what was read is
// never moved or copied as the rows grow), while
// the grid makes cells only for the blocks of rows it shows. The rows are
// made room for once, from the count of items the caller knows (reserve()),
// and stay where they were read: a heading sort puts an index of them in
// order, exactly as the grid sorts rows it holds (RowOrder, DateSortKeys:
// each row's key made once), and never moves a row. The ticks and the
// statuses written live here, with their rows, so they survive blocks being
// dropped and read again.
//
// The cells are made as every list makes them (GridCells::cellText):
// Debit and Credit are money by their place, the rest by their declared
// types.
//
//     LedgerSheetRows rows(unticked, ticked, dateFormat);
//     rows.reserve(itemCount);
//     FillFailures failures;
//     rows.readRows(rs, LedgerSheetRows::Columns, activeField, failures);
class FillFailures;
class Recordset;

class LedgerSheetRows : public FlexGridModel::Feed {
public:
    static constexpr int Columns = 9;
    static constexpr int DateColumn = 1;
    static constexpr int DebitColumn = 6;
    static constexpr int CreditColumn = 7;

    LedgerSheetRows(const QPixmap& unticked, const QPixmap& ticked, const QString& dateFormat);

    // --- loading ---------------------------------------------------------------
    // Room for this many rows in all, made at once: the rows read up to it
    // are never moved (more rows still fit, made room for as they come).
    void reserve(size_t rows);
    // Every row from rs's current one to its end: its first `shown` fields
    // (at most Columns) are the grid's columns, `activeField` (-1: none) the
    // client's Active flag; the non-Null values of an archived client's row
    // are red but Debit and Credit. A value that cannot be shown as its
    // column says is shown as stored and counted in `failures`. Throws
    // DbError when the query cannot move on (the rows read so far stay).
    void readRows(Recordset& rs, int shown, int activeField, FillFailures& failures);

    int count() const override { return static_cast<int>(m_order.size()); }
    void read(int first, int n, std::vector<Row>& out) override;
    bool sort(int col, int code, bool byDate) override;
    std::vector<QPixmap> pictures() const override { return {m_unticked, m_ticked}; }

    // --- data row index (from 0) as the grid lists it now ----------------------
    // A cell's text as shown; null for a Null value.
    QString text(int index, int col) const { return view(listed(index).text[col]).toString(); }
    void setText(int index, int col, QStringView text);
    bool isTicked(int index) const { return listed(index).ticked; }
    void setTicked(int index, bool ticked) { listed(index).ticked = ticked; }

private:
    struct Item;
    // The item listed at `index`.
    Item& listed(int index) { return m_items[m_order[static_cast<size_t>(index)]]; }
    const Item& listed(int index) const { return m_items[m_order[static_cast<size_t>(index)]]; }

    // --- loading: each item added, then its cells written ----------------------
    // A new item listed last, without a value.
    Item& addItem();
    // The stored date of the item's Date, kept with its cell for the date
    // sort (an ISO date, with or without its time, that is a date).
    void setDateKey(Item& item, QStringView stored);

    // Where a text lies: its block (the high 16 bits of `at`) and its place
    // in the block (the low 16 bits); no characters: a null text.
    struct Span {
        quint32 at = 0;
        quint32 size = 0;
    };
    static constexpr int BlockBits = 16;
    // Characters a block holds; a longer text has a block of its own.
    static constexpr size_t BlockChars = size_t(1) << BlockBits;
    struct Item {
        Span text[Columns];
        Span dateKey;    // the stored date of a Date read as one
        qint64 day = 0;  // its Julian day
        quint16 red = 0; // bit j: column j's text is red
        bool hasDateKey = false;
        bool anyValue = false; // the row has a value: it shows a tick box
        bool ticked = false;
    };
    static_assert(Columns <= 16, "the red bits of a row");

    QStringView view(Span s) const
    {
        return s.size == 0 ? QStringView()
                           : QStringView(m_blocks[s.at >> BlockBits].get() + (s.at & (BlockChars - 1)), s.size);
    }
    Span keep(QStringView text);

    std::vector<Item> m_items;     // in the order read
    std::vector<quint32> m_order; // the items as listed: their places in m_items
    std::vector<std::unique_ptr<char16_t[]>> m_blocks; // every text of every row, one after another
    size_t m_used = BlockChars;                        // characters used in the last block
    QPixmap m_unticked, m_ticked;
    QString m_dateFormat;
};
