#pragma once

#include "platform/FlexGridModel.h"

#include <QPixmap>
#include <QString>
#include <vector>

// The rows of the master ledger behind its grid: every listed item read once
// into a compact row (its texts as shown, most of them shared with the rows
// that repeat them), while the grid makes cells only for the blocks of rows
// it shows. The ticks and the statuses written live here, with their rows,
// so they survive blocks being dropped and read again, and a heading sort
// puts the rows in order here exactly as the grid sorts rows it holds.
class LedgerSheetRows : public FlexGridModel::Feed {
public:
    static constexpr int Columns = 9;
    static constexpr int DateColumn = 1;
    static constexpr int DebitColumn = 6;
    static constexpr int CreditColumn = 7;

    struct Item {
        QString text[Columns]; // as shown; empty for Null
        QString dateKey;       // the stored date of a Date read as one, else null
        unsigned red = 0;      // bit j: column j's text is red (an archived client's value)
        bool anyValue = false; // the row has a value: it shows a tick box
        bool ticked = false;
    };

    LedgerSheetRows(std::vector<Item> items, const QPixmap& unticked, const QPixmap& ticked, const QString& dateFormat);

    int count() const override { return static_cast<int>(m_items.size()); }
    void read(int first, int n, std::vector<Row>& out) override;
    bool sort(int col, int code, bool byDate) override;
    std::vector<QPixmap> pictures() const override { return {m_unticked, m_ticked}; }

    // Data row index (from 0) as the grid lists it now.
    const Item& item(int index) const { return m_items[static_cast<size_t>(index)]; }
    void setTicked(int index, bool ticked) { m_items[static_cast<size_t>(index)].ticked = ticked; }
    void setText(int index, int col, const QString& text) { m_items[static_cast<size_t>(index)].text[col] = text; }

private:
    std::vector<Item> m_items;
    QPixmap m_unticked, m_ticked;
    QString m_dateFormat;
};
