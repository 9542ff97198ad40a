#pragma once

#include "platform/Currency.h"

#include <QLineEdit>
#include <optional>

// The amount box of the check and deposit dialogs ("txtAmount"): right
// aligned, at most `maxLength` characters as typed. An amount put in whole
// (Ctrl+V, Shift+Insert, the menu, a middle click, a drop: OneLineBox's
// guard) that would make the text longer is refused whole, saying why (the
// box never cuts an amount to what fits). The amount it holds is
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

    // "The amount <pasted> does not fit the box: ..."
    static QString tooLongMessage(const QString& pasted, int maxLength);

private:
    int m_maxLength;
};
