#include "transactions/AmountBox.h"

#include "core/FormHelpers.h"
#include "core/AmountText.h"

AmountBox::AmountBox(int maxLength, QWidget* parent) : QLineEdit(parent), m_maxLength(maxLength)
{
    setObjectName(QStringLiteral("txtAmount"));
    setMaxLength(maxLength);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

std::optional<Currency> AmountBox::amount() const
{
    return AmountText::read(text());
}

void AmountBox::showAmount(const Currency& amount, const QString& typed)
{
    const QString text = AmountText::shown(amount, m_maxLength, typed);
    if (text.size() > maxLength())
        setMaxLength(int(text.size()));
    setText(text);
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

#include "moc_AmountBox.cpp"
