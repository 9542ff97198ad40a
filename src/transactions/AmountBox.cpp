#include "transactions/AmountBox.h"

#include "core/AmountText.h"
#include "core/FormHelpers.h"
#include "platform/MsgBoxStyle.h"
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

AmountBox::AmountBox(int maxLength, QWidget* parent) : QLineEdit(parent), m_maxLength(maxLength)
{
    setObjectName(QStringLiteral("txtAmount"));
    setMaxLength(maxLength);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setProperty(OneLineBox::ReadsOwnPastes, true); // pasteText() says what does not fit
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

bool AmountBox::pasteText(const QString& pasted)
{
    const QString clean = OneLineBox::text(pasted).trimmed();
    const qsizetype kept = text().size() - selectedText().size();
    if (kept + clean.size() > maxLength()) {
        Prompts::msgBox(tooLongMessage(clean, m_maxLength), Vb::OKOnly | Vb::Exclamation);
        return false;
    }
    insert(clean);
    return true;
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

void AmountBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            pasteText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void AmountBox::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu's Paste goes through the same check as Ctrl+V.
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        if (OneLineBox::isPasteAction(action)) {
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] { pasteText(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->popup(event->globalPos());
}

#include "moc_AmountBox.cpp"
