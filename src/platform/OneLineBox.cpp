#include "platform/OneLineBox.h"

#include "platform/MouseSelection.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "platform/TypingLimit.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <utility>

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

// Watches a box (and the combo box it edits for) for every text put into
// it whole: QLineEdit cuts an inserted text to its length limit before any
// validator sees it, so such a text is measured here, before it is
// inserted, against the box's column, and refused whole with a message.
class PasteGuard final : public QObject {
public:
    PasteGuard(QLineEdit* box, OneLineBox::Rules rules) : QObject(box), m_box(box), m_rules(std::move(rules))
    {
        if (auto* combo = qobject_cast<QComboBox*>(box->parentWidget()); combo && combo->lineEdit() == box)
            m_combo = combo;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_box->isReadOnly())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste))
                return false;
            if (!takenHere(QGuiApplication::clipboard()->text(), Where::OverSelection))
                return false;
            event->accept();
            return true;
        case QEvent::MouseButtonRelease:
            // The X selection, pasted where the press put the cursor.
            if (watched != m_box || static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton
                || !MouseSelection::available())
                return false;
            m_box->deselect();
            if (!takenHere(MouseSelection::text(), Where::AtCursor))
                m_box->insert(MouseSelection::text());
            event->accept();
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (watched != m_box || drop->source() == m_box || !drop->mimeData()->hasText())
                return false;
            // Where the text is dropped, as the box would put it.
            m_box->setCursorPosition(m_box->cursorPositionAt(drop->position().toPoint()));
            if (!takenHere(drop->mimeData()->text(), Where::AtCursor))
                m_box->insert(drop->mimeData()->text());
            drop->acceptProposedAction();
            return true;
        }
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            // A box that reads its texts itself takes a character an input
            // method commits as it takes a typed one.
            if (watched != m_box || input->commitString().isEmpty()
                || (m_rules.reader && input->commitString().size() == 1))
                return false;
            const bool taken = takenHere(input->commitString(), Where::OverSelection);
            if (!taken)
                return false;
            // Refused or put in here: what the input method was composing goes.
            QInputMethodEvent done;
            QCoreApplication::sendEvent(m_box, &done);
            event->accept();
            return true;
        }
        case QEvent::ContextMenu:
            // A line box shows its own menu; an editable combo box shows
            // that of its line box for it.
            if ((watched == m_box && m_box->contextMenuPolicy() == Qt::DefaultContextMenu)
                || (watched == m_combo && m_box->contextMenuPolicy() == Qt::NoContextMenu
                    && m_combo->contextMenuPolicy() == Qt::DefaultContextMenu)) {
                showMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
                event->accept();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    enum class Where { OverSelection, AtCursor };

    // False when the box may put `arriving` in itself: it fits as it
    // comes. Else it is dealt with here: a text the box reads itself is
    // handed to it; one that does not fit the column where it would go
    // (over the selection, or at the cursor) is refused, saying so; one that
    // fits only once made one line (or trimmed) is put in so.
    bool takenHere(const QString& arriving, Where where) const
    {
        if (m_rules.reader) {
            m_rules.reader(arriving);
            return true;
        }
        QString clean = OneLineBox::text(arriving);
        if (m_rules.trimmed)
            clean = clean.trimmed();
        const int limit = TypingLimit::of(m_box);
        const qsizetype kept =
            m_box->text().size() - (where == Where::OverSelection ? m_box->selectedText().size() : 0);
        const qsizetype room = limit - kept;
        if (clean.size() > room) {
            const qsizetype left = qMax<qsizetype>(room, 0);
            Prompts::msgBox(m_rules.refusal ? m_rules.refusal(clean, limit, left)
                                            : OneLineBox::tooLongPasteText(clean.size(), limit, left),
                            Vb::OKOnly | Vb::Exclamation);
            return true;
        }
        if (clean == arriving && kept + arriving.size() <= m_box->maxLength())
            return false;
        if (where == Where::AtCursor)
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
                    if (!takenHere(pasted, Where::OverSelection))
                        box->insert(pasted);
                });
            }
        }
        menu->popup(at);
    }

    QLineEdit* m_box;
    QComboBox* m_combo = nullptr;
    OneLineBox::Rules m_rules;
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
    keep(box, Rules());
}

void OneLineBox::keep(QLineEdit* box, Rules rules)
{
    if (!box || dynamic_cast<const OneLineValidator*>(box->validator()))
        return;
    box->setValidator(new OneLineValidator(box->validator(), box));
    auto* guard = new PasteGuard(box, std::move(rules));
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
