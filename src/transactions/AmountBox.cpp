#include "transactions/AmountBox.h"

#include "core/AmountText.h"
#include "core/FormHelpers.h"
#include "platform/OneLineBox.h"
#include "platform/TypingLimit.h"

AmountBox::AmountBox(int maxLength, QWidget* parent) : QLineEdit(parent), m_maxLength(maxLength)
{
    setObjectName(QStringLiteral("txtAmount"));
    TypingLimit::set(this, maxLength);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every amount put in whole (pasted, dropped, a middle click) is read
    // without the blanks around it, and refused whole, with the range an
    // amount has, when it does not fit.
    OneLineBox::Rules rules;
    rules.trimmed = true;
    rules.refusal = [](const QString& text, int limit, qsizetype) { return tooLongMessage(text, limit); };
    OneLineBox::keep(this, rules);
}

std::optional<Currency> AmountBox::amount() const
{
    return AmountText::read(text());
}

void AmountBox::showAmount(const Currency& amount, const QString& typed)
{
    TypingLimit::fill(this, AmountText::shown(amount, m_maxLength, typed));
}

void AmountBox::showStored(const Currency& amount)
{
    showAmount(amount, amount.format(u"0.00"));
}

bool AmountBox::acceptOnLeaving()
{
    const std::optional<Currency> read = amount();
    if (read) {
        Module1::SetTextForeColor(this, Module1::ColorBlack);
        showAmount(*read, text()); // rounded to cents, as it will be saved
        return true;
    }
    Module1::SetTextForeColor(this, Module1::ColorRed);
    return false;
}

QString AmountBox::tooLongMessage(const QString& pasted, int maxLength)
{
    // The largest and smallest amounts that can be written in the box.
    const QString nines(maxLength, QLatin1Char('9'));
    return QStringLiteral("The amount \"%1\" does not fit the box: an amount has at most %2 characters, from "
                          "-%3 to %4.")
        .arg(pasted)
        .arg(maxLength)
        .arg(nines.left(maxLength - 1), nines);
}

#include "moc_AmountBox.cpp"
