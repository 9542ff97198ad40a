#include "platform/OneLineBox.h"

#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>
#include <QWidget>

#include <algorithm>

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// A control character other than a tab or a line break (BEL, ESC, DEL and
// the like): nothing a box shows, printed or exported.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control && c != u'\t' && !isLineBreak(c);
}

bool needsMending(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isLineBreak(c) || isControl(c); });
}

// The box's validator: QLineEdit runs it inside every change (a key, a
// paste, setText) before the change is signalled, so no handler of the
// box's signals ever sees a line break. A box that had rules of its own (the
// line box of a spin box or a date box checks each key against its format)
// keeps them: they judge the text once its breaks are blanks.
class OneLineValidator final : public QValidator {
public:
    OneLineValidator(const QValidator* rules, QObject* parent) : QValidator(parent), m_rules(rules) {}

    State validate(QString& input, int& pos) const override
    {
        if (needsMending(input)) {
            pos = int(OneLineBox::text(input.left(pos)).size());
            input = OneLineBox::text(input);
        }
        return m_rules ? m_rules->validate(input, pos) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        if (m_rules)
            m_rules->fixup(input);
    }

private:
    QPointer<const QValidator> m_rules;
};

// Watches a box (and the combo box it edits for) for pastes: QLineEdit cuts
// an inserted text to its length limit before any validator sees it, so a
// paste that does not fit is measured here, before it is inserted, and
// refused whole with a message.
class PasteGuard final : public QObject {
public:
    explicit PasteGuard(QLineEdit* box) : QObject(box), m_box(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_box->isReadOnly() || m_box->property(OneLineBox::ReadsOwnPastes).toBool())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
                return false;
            if (!takenHere(QGuiApplication::clipboard()->text(), true))
                return false;
            event->accept();
            return true;
        case QEvent::MouseButtonRelease:
            if (watched != m_box || static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton
                || !QGuiApplication::clipboard()->supportsSelection())
                return false;
            if (!takenHere(QGuiApplication::clipboard()->text(QClipboard::Selection), false))
                return false;
            event->accept();
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (watched != m_box || drop->source() == m_box || !drop->mimeData()->hasText())
                return false;
            if (!takenHere(drop->mimeData()->text(), false))
                return false;
            drop->acceptProposedAction();
            return true;
        }
        case QEvent::ContextMenu:
            if (watched == m_box && m_box->contextMenuPolicy() == Qt::DefaultContextMenu) {
                showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    // False when the box may paste `pasted` itself: it fits as it comes.
    // Else it is dealt with here: a text that does not fit where it would go
    // (over the selection when `overSelection`) is refused, saying so; one
    // that fits only once its line breaks are blanks is put in made one line
    // (the box would cut it to its length first).
    bool takenHere(const QString& pasted, bool overSelection) const
    {
        const QString clean = OneLineBox::text(pasted);
        const qsizetype room =
            m_box->maxLength() - m_box->text().size() + (overSelection ? m_box->selectedText().size() : 0);
        if (clean.size() > room) {
            Prompts::msgBox(OneLineBox::tooLongPasteText(clean.size(), m_box->maxLength(), qMax<qsizetype>(room, 0)),
                            Vb::OKOnly | Vb::Exclamation);
            return true;
        }
        if (pasted.size() <= room)
            return false;
        if (!overSelection)
            m_box->deselect();
        m_box->insert(clean);
        return true;
    }

    // The box's own menu, its Paste measured as Ctrl+V is.
    void showMenu(const QPoint& at)
    {
        QMenu* menu = m_box->createStandardContextMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        for (QAction* action : menu->actions()) {
            if (OneLineBox::isPasteAction(action)) {
                action->disconnect();
                connect(action, &QAction::triggered, m_box, [box = m_box, this] {
                    const QString pasted = QGuiApplication::clipboard()->text();
                    if (!takenHere(pasted, true))
                        box->insert(pasted);
                });
            }
        }
        menu->popup(at);
    }

    QLineEdit* m_box;
};

} // namespace

bool OneLineBox::isPasteAction(const QAction* action)
{
    // Named so from Qt 6.5 on; before, known by its text.
    return action->objectName() == QLatin1String("edit-paste")
        || action->text().section(u'\t', 0, 0) == QCoreApplication::translate("QLineEdit", "&Paste");
}

QString OneLineBox::tooLongPasteText(qsizetype pastedLength, int maxLength, qsizetype room)
{
    return QStringLiteral("The pasted text has %1 characters, but this box takes at most %2 (%3 more where it "
                          "would go): nothing was pasted.")
        .arg(pastedLength)
        .arg(maxLength)
        .arg(room);
}

QString OneLineBox::text(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        if (isControl(c))
            continue;
        if (isLineBreak(c)) {
            if (!inBreak)
                out += u' ';
            inBreak = true;
        } else {
            out += c;
            inBreak = false;
        }
    }
    return out;
}

bool OneLineBox::hasLineBreak(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), isLineBreak);
}

void OneLineBox::keep(QLineEdit* box)
{
    if (!box || dynamic_cast<const OneLineValidator*>(box->validator()))
        return;
    box->setValidator(new OneLineValidator(box->validator(), box));
    auto* guard = new PasteGuard(box);
    box->installEventFilter(guard);
    if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget()); combo && combo->lineEdit() == box)
        combo->installEventFilter(guard);
    if (needsMending(box->text()))
        box->setText(text(box->text()));
}

void OneLineBox::keepAll(QWidget* window)
{
    if (!window)
        return;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        keep(box);
}
