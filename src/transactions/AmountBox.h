#pragma once

#include "platform/Currency.h"

#include <QLineEdit>
#include <optional>

// The amount box of the check and deposit dialogs ("txtAmount"): right
// aligned, at most `maxLength` characters as typed. A paste that would make
// the text longer is refused whole, saying why (the box never cuts an
// amount to what fits). The amount it holds is
// read by AmountText; once the box is left it shows that amount rounded to
// cents, the value a save writes.
class AmountBox : public QLineEdit {
    Q_OBJECT
public:
    AmountBox(int maxLength, QWidget* parent);

    // The amount the box holds (AmountText::read), or nullopt.
    std::optional<Currency> amount() const;
    // Shows `amount`; `typed` is what the box held (kept when the amount
    // fits the box in no other way). The box grows to what it shows.
    void showAmount(const Currency& amount, const QString& typed);
    // Shows an amount read from a saved row.
    void showStored(const Currency& amount);
    // The check on leaving the box: a number is shown rounded to cents in
    // black (true); anything else turns the text red (false), and the
    // caller says why.
    bool acceptOnLeaving();

    // Puts `pasted` where the text is selected (or at the cursor), as a
    // paste does: false, with a message giving the most the box takes, when
    // the text would then be longer than the box's limit.
    bool pasteText(const QString& pasted);
    // "The amount <pasted> does not fit the box: ..."
    static QString tooLongMessage(const QString& pasted, int maxLength);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int m_maxLength;
};
