#include "platform/DatePicker.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/MsgBoxStyle.h"
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWheelEvent>

DatePicker::DatePicker(QWidget* parent)
    : QDateEdit(parent)
{
    setLocale(DateText::englishLocale());
    setCalendarPopup(true);
    setCustomFormat(QString());
    setDate(Clock::today());
    connect(this, &QDateEdit::dateChanged, this, &DatePicker::onDateChanged);
    lineEdit()->installEventFilter(this);
    // A date put in whole (a middle click, a drop) is read whole, as Ctrl+V's.
    OneLineBox::Rules rules;
    rules.reader = [this](const QString& text) {
        if (!isReadOnly())
            pasteDate(text);
    };
    OneLineBox::keep(lineEdit(), rules);
}

void DatePicker::setCustomFormat(const QString& classicPattern)
{
    m_customFormat = classicPattern;
    QString qtPattern = DateText::toQtPattern(classicPattern.isEmpty() ? QStringLiteral("M/d/yyyy") : classicPattern);
    if (qtPattern.trimmed().isEmpty())
        qtPattern = DateText::toQtPattern(u"M/d/yyyy");
    const QDate keep = date();
    dropTyping();
    m_entry = DateEntry(classicPattern.trimmed().isEmpty() ? QStringLiteral("M/d/yyyy") : classicPattern);
    setDisplayFormat(qtPattern);
    // A new pattern must not move the date.
    if (date() != keep && keep.isValid())
        setDate(keep);
}

namespace {

// A character that separates the parts of a typed date.
bool isSeparator(QChar c)
{
    return c.isPrint() && !c.isLetterOrNumber();
}

} // namespace

bool DatePicker::setValue(const QDate& value)
{
    if (!value.isValid())
        return false;
    dropTyping();
    setDate(value);
    return date() == value;
}

QCalendarWidget* DatePicker::calendar()
{
    QCalendarWidget* cw = calendarWidget();
    watchPopup();
    return cw;
}

void DatePicker::watchPopup()
{
    QCalendarWidget* cw = calendarWidget();
    if (!cw)
        return;
    QWidget* popup = cw->window();
    if (popup && popup != m_popup && popup != window()) {
        if (m_popup)
            m_popup->removeEventFilter(this);
        m_popup = popup;
        m_popup->installEventFilter(this);
    }
}

void DatePicker::dropDown()
{
    if (!isEnabled() || isReadOnly() || isDroppedDown())
        return;
    settleTyping();
    watchPopup();
    // The arrow's place by the style, so that the box opens its calendar
    // exactly as it does for a click there.
    QStyleOptionComboBox opt;
    opt.initFrom(this);
    opt.editable = true;
    opt.frame = true;
    opt.subControls = QStyle::SC_All;
    const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
    const QPointF at = arrow.isValid() ? QPointF(arrow.center()) : QPointF(width() - 4, height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    mousePressEvent(&press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    mouseReleaseEvent(&release);
    watchPopup();
}

bool DatePicker::isDroppedDown() const
{
    return m_popup && m_popup->isVisible();
}

bool DatePicker::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Taken before the date box would use Tab to move between the parts
        // of the date.
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (plain && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            // The window's focus chain, not the box's own step between parts.
            QWidget::focusNextPrevChild(forward);
            return true;
        }
    }
    return QDateEdit::event(event);
}

void DatePicker::contextMenuEvent(QContextMenuEvent* event)
{
    // The box's menu, its Paste read as Ctrl+V's: a whole date.
    QMenu* menu = lineEdit()->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        if (OneLineBox::isPasteAction(action)) {
            action->disconnect();
            connect(action, &QAction::triggered, this, [this] {
                if (!isReadOnly())
                    pasteDate(QGuiApplication::clipboard()->text());
            });
        }
    }
    if (m_stepping) {
        menu->addSeparator();
        const StepEnabled steps = stepEnabled();
        QAction* up = menu->addAction(QStringLiteral("&Step up"), this, [this] { stepBy(1); });
        up->setEnabled(steps & StepUpEnabled);
        QAction* down = menu->addAction(QStringLiteral("Step &down"), this, [this] { stepBy(-1); });
        down->setEnabled(steps & StepDownEnabled);
    }
    menu->popup(event->globalPos());
    event->accept();
}

void DatePicker::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4
        || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        event->accept();
        dropDown();
        return;
    }
    if (typingKey(event))
        return;
    ++m_userInput;
    QDateEdit::keyPressEvent(event);
    --m_userInput;
}

void DatePicker::wheelEvent(QWheelEvent* event)
{
    if (!m_stepping || !settleTyping()) {
        event->ignore();
        return;
    }
    ++m_userInput;
    QDateEdit::wheelEvent(event);
    --m_userInput;
}

void DatePicker::stepBy(int steps)
{
    if (!m_stepping || !settleTyping())
        return;
    ++m_userInput;
    QDateEdit::stepBy(steps);
    --m_userInput;
}

QAbstractSpinBox::StepEnabled DatePicker::stepEnabled() const
{
    if (!m_stepping)
        return StepNone;
    return QDateEdit::stepEnabled();
}

void DatePicker::setSteppingEnabled(bool enabled)
{
    m_stepping = enabled;
    // A box that does not step takes the focus only by a click or Tab, never
    // from a wheel turned over it.
    setFocusPolicy(enabled ? Qt::WheelFocus : Qt::StrongFocus);
}

void DatePicker::onDateChanged(const QDate& value)
{
    // A date set by code, a step or the calendar replaces what was typed.
    if (m_typing && !m_followingText)
        dropTyping();
    if (m_userInput > 0 && !isDroppedDown())
        emit dateEdited(value);
}

// ---------------------------------------------------------------------------
// Typing
// ---------------------------------------------------------------------------

bool DatePicker::typingKey(QKeyEvent* event)
{
    QLineEdit* edit = lineEdit();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool command = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool mark = mods & Qt::ShiftModifier;
    const int key = event->key();

    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly())
            pasteDate(QGuiApplication::clipboard()->text());
        event->accept();
        return true;
    }
    if (m_typing && command) {
        // Ctrl+A selects the typed text, and typing starts again from the
        // first part; other command keys leave it alone.
        if (key == Qt::Key_A && (mods & Qt::ControlModifier)) {
            selectAllTyped();
        }
        event->accept();
        return true;
    }
    if (command)
        return false;

    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        if (isReadOnly())
            return false;
        if (byParts()) {
            erasePart();
            event->accept();
            return true;
        }
        if (!m_typing) {
            m_dateBeforeTyping = date();
            m_typing = true;
            m_run.clear();
        }
        m_firstRun = false;
        QString text = edit->text();
        int start = edit->cursorPosition();
        int end = start;
        if (edit->hasSelectedText()) {
            start = edit->selectionStart();
            end = start + edit->selectedText().size();
        } else if (key == Qt::Key_Backspace) {
            start = qMax(0, start - 1);
        } else {
            end = qMin(int(text.size()), end + 1);
        }
        text.remove(start, end - start);
        setTypedText(text, start);
        followTypedText();
        event->accept();
        return true;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (!m_typing && byParts()) {
            // The arrow keys, Home and End select a whole part of the date.
            QLineEdit* box = lineEdit();
            const int at = partAt(box->hasSelectedText() ? box->selectionStart() : box->cursorPosition());
            const int last = sectionCount() - 1;
            const int part = key == Qt::Key_Left ? qMax(0, at - 1)
                : key == Qt::Key_Right           ? qMin(last, at + 1)
                : key == Qt::Key_Home            ? 0
                                                 : last;
            setCurrentSectionIndex(part);
            setSelectedSection(currentSection());
            event->accept();
            return true;
        }
        if (!m_typing)
            return false;
        m_firstRun = false;
        if (byParts())
            movePart(key);
        else
            moveTypingCursor(key, mark);
        event->accept();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A typed date that is not a date keeps the Enter from the window,
        // and says why where the box has a name.
        if (m_typing && !acceptEntry()) {
            event->accept();
            if (!m_fieldName.isEmpty())
                confirmEntry(m_fieldName);
            return true;
        }
        return false;
    default:
        break;
    }

    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint() || isReadOnly())
        return false;
    // A separator before any typing moves on to the next part of the date.
    if (!m_typing && isSeparator(text.at(0)))
        return false;
    // Nothing but what a date is written with is typed.
    if (!takesCharacter(text.at(0))) {
        event->accept();
        return true;
    }
    if (byParts()) {
        if (!m_typing)
            beginParts();
        // A digit of any script is the digit it stands for.
        sayRefused(text.at(0).isDigit() ? m_entry.typeDigit(text.at(0).digitValue()) : m_entry.typeSeparator());
        event->accept();
        return true;
    }
    typeText(text);
    event->accept();
    return true;
}

void DatePicker::moveTypingCursor(int key, bool mark)
{
    QLineEdit* edit = lineEdit();
    // The box's own following of the cursor between the parts of a date
    // would read the typed text as a date and drop what is not one.
    const QSignalBlocker quiet(edit);
    if (key == Qt::Key_Left)
        edit->cursorBackward(mark);
    else if (key == Qt::Key_Right)
        edit->cursorForward(mark);
    else if (key == Qt::Key_Home)
        edit->home(mark);
    else
        edit->end(mark);
}

void DatePicker::typeText(const QString& typed)
{
    QLineEdit* edit = lineEdit();
    QString text = edit->text();
    // Typing over the whole text, or into a box not yet typed in, starts a
    // new run of characters.
    if (!m_typing || (edit->hasSelectedText() && edit->selectedText() == text)) {
        if (!m_typing)
            m_dateBeforeTyping = date();
        m_typing = true;
        m_firstRun = true;
        m_run.clear();
    }
    if (m_firstRun && isSeparator(typed.at(0)) && !m_run.isEmpty() && text != m_run) {
        // The user is typing a whole date: it starts with this run.
        m_run += typed;
        setTypedText(m_run, int(m_run.size()));
    } else {
        int start = edit->cursorPosition();
        int end = start;
        if (edit->hasSelectedText()) {
            start = edit->selectionStart();
            end = start + edit->selectedText().size();
        }
        text.replace(start, end - start, typed);
        if (m_firstRun)
            m_run += typed;
        setTypedText(text, start + int(typed.size()));
    }
    followTypedText();
}

void DatePicker::setTypedText(const QString& text, int cursor)
{
    QLineEdit* edit = lineEdit();
    // The box's own handling of its text (parts, corrections) stays out.
    const QSignalBlocker quiet(edit);
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

void DatePicker::followTypedText()
{
    setRefused(false);
    const QDate typed = typedDate();
    if (!inRange(typed) || typed == date())
        return;
    QLineEdit* edit = lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    m_followingText = true;
    ++m_userInput;
    setDate(typed);
    --m_userInput;
    m_followingText = false;
    setTypedText(text, cursor);
}

QDate DatePicker::typedDate() const
{
    if (byParts())
        return m_entry.date();
    return DateText::parse(lineEdit()->text(), displayPattern());
}

QString DatePicker::displayPattern() const
{
    return m_customFormat.trimmed().isEmpty() ? QStringLiteral("M/d/yyyy") : m_customFormat;
}

bool DatePicker::takesCharacter(QChar c) const
{
    if (c.isDigit())
        return true;
    const QString pattern = displayPattern();
    if (c.isLetter())
        return pattern.contains(QLatin1String("MMM"), Qt::CaseInsensitive)
               || pattern.contains(QLatin1String("ddd"), Qt::CaseInsensitive);
    // The pattern's own separators, and those every date reads with.
    return isSeparator(c) && (pattern.contains(c) || QStringLiteral("/-.").contains(c));
}

bool DatePicker::inRange(const QDate& value) const
{
    return value.isValid() && value >= minimumDate() && value <= maximumDate() && value.year() >= FirstYear
        && value.year() <= LastYear;
}

bool DatePicker::acceptEntry()
{
    if (!m_typing)
        return true;
    closePart();
    const QDate typed = typedDate();
    if (inRange(typed)) {
        takeTypedDate(typed);
        return true;
    }
    setRefused(true);
    if (isVisible() && isEnabled()) {
        setFocus(Qt::OtherFocusReason);
        selectAllTyped();
    }
    return false;
}

bool DatePicker::confirmEntry(const QString& field)
{
    if (acceptEntry())
        return true;
    Prompts::msgBox(refusedDateMessage(field, displayPattern()), Vb::OKOnly | Vb::Information);
    if (isVisible() && isEnabled()) {
        setFocus(Qt::OtherFocusReason);
        selectAllTyped();
    }
    return false;
}

QString DatePicker::refusedDateMessage(const QString& field, const QString& pattern)
{
    return QStringLiteral("Please enter a valid date in the %1 box, as %2.").arg(field, pattern);
}

void DatePicker::takeTypedDate(const QDate& typed)
{
    m_followingText = true;
    if (typed != date()) {
        ++m_userInput;
        setDate(typed);
        --m_userInput;
    }
    m_followingText = false;
    m_typing = false;
    m_firstRun = false;
    m_run.clear();
    setRefused(false);
    showDateText();
    emit dateTyped(typed);
}

void DatePicker::dropTyping()
{
    if (!m_typing)
        return;
    m_typing = false;
    m_firstRun = false;
    m_run.clear();
    setRefused(false);
    showDateText();
}

void DatePicker::showDateText()
{
    setTypedText(textFromDateTime(dateTime()), 0);
}

void DatePicker::setRefused(bool refused)
{
    if (refused && m_typing && date() != m_dateBeforeTyping && inRange(m_dateBeforeTyping)) {
        // A refused text leaves the date as it was before the typing began,
        // not at a date the text read as on the way.
        QLineEdit* edit = lineEdit();
        const QString text = edit->text();
        const int cursor = edit->cursorPosition();
        m_followingText = true;
        setDate(m_dateBeforeTyping);
        m_followingText = false;
        setTypedText(text, cursor);
    }
    if (m_refused == refused)
        return;
    m_refused = refused;
    QLineEdit* edit = lineEdit();
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, refused ? QColor(Qt::red) : palette().color(QPalette::Text));
    edit->setPalette(pal);
}

bool DatePicker::settleTyping()
{
    if (!m_typing)
        return true;
    closePart();
    const QDate typed = typedDate();
    if (!inRange(typed)) {
        setRefused(true);
        return false;
    }
    takeTypedDate(typed);
    return true;
}

QValidator::State DatePicker::validate(QString& input, int& pos) const
{
    // Typed text is read by the picker itself when it is taken.
    if (m_typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

void DatePicker::focusInEvent(QFocusEvent* event)
{
    if (!m_typing) {
        QDateEdit::focusInEvent(event);
        return;
    }
    // Back in a box whose typed text was refused: the text stays to be mended.
    m_firstRun = false;
    const QString text = lineEdit()->text();
    QDateEdit::focusInEvent(event);
    setTypedText(text, int(text.size()));
    selectAllTyped();
}

void DatePicker::focusOutEvent(QFocusEvent* event)
{
    closePart();
    if (m_typing) {
        const QDate typed = typedDate();
        if (inRange(typed))
            takeTypedDate(typed);
        else
            setRefused(true);
    }
    if (!m_typing) {
        QDateEdit::focusOutEvent(event);
        return;
    }
    // A refused text stays as typed, in red, after the box has been left.
    const QString text = lineEdit()->text();
    QDateEdit::focusOutEvent(event);
    setTypedText(text, 0);
}

void DatePicker::mousePressEvent(QMouseEvent* event)
{
    // The calendar opens on the typed date, when there is one.
    if (m_typing && event->button() == Qt::LeftButton) {
        QStyleOptionComboBox opt;
        opt.initFrom(this);
        opt.editable = true;
        opt.frame = true;
        opt.subControls = QStyle::SC_All;
        const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, this);
        if (arrow.contains(event->position().toPoint()) && !settleTyping())
            dropTyping();
    }
    watchPopup();
    QDateEdit::mousePressEvent(event);
    watchPopup();
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && byParts()) {
        // A click selects the part of the date under it, once the box has
        // placed its cursor there.
        QLineEdit* edit = lineEdit();
        static_cast<QObject*>(edit)->event(event);
        if (!edit->hasSelectedText() || m_typing)
            selectPartAt(edit->cursorPosition());
        return true;
    }
    if (watched == m_popup && event->type() == QEvent::Hide) {
        // The calendar puts its date back (Esc) or hands it over (a choice)
        // while it hides; the close-up is told once that has happened.
        QTimer::singleShot(0, this, [this] { emit closeUp(); });
    }
    return QDateEdit::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Typing part by part: the rules are DateEntry's; the box shows its text.
// ---------------------------------------------------------------------------

void DatePicker::beginParts()
{
    QLineEdit* edit = lineEdit();
    const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    m_dateBeforeTyping = date();
    m_typing = true;
    m_entry.begin(date(), partAt(at));
}

int DatePicker::partAt(int position) const
{
    return m_entry.partAt(lineEdit()->text(), position);
}

void DatePicker::showParts()
{
    const int part = m_entry.part();
    const int start = m_entry.partStart(part);
    const int end = m_entry.partEnd(part);
    setTypedText(m_entry.text(), end);
    followTypedText();
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    if (m_entry.partSelected() && end > start)
        edit->setSelection(start, end - start);
    else
        edit->setCursorPosition(end);
}

void DatePicker::sayRefused(const QString& why)
{
    showParts();
    if (!why.isEmpty())
        Prompts::msgBox(why, Vb::OKOnly | Vb::Information);
}

void DatePicker::closePart()
{
    if (!byParts() || !m_typing)
        return;
    m_entry.closePart();
    showParts();
}

void DatePicker::movePart(int key)
{
    const int last = m_entry.partCount() - 1;
    const int part = m_entry.part();
    m_entry.selectPart(key == Qt::Key_Left        ? qMax(0, part - 1)
                           : key == Qt::Key_Right ? qMin(last, part + 1)
                           : key == Qt::Key_Home  ? 0
                                                  : last);
    showParts();
}

void DatePicker::selectPartAt(int position)
{
    if (!m_typing) {
        // The box's own parts stand in the order of the pattern's.
        setCurrentSectionIndex(qBound(0, partAt(position), sectionCount() - 1));
        setSelectedSection(currentSection());
        return;
    }
    m_entry.selectPart(partAt(position));
    showParts();
}

void DatePicker::erasePart()
{
    if (!m_typing)
        beginParts();
    m_entry.erase();
    if (!m_entry.holdsTyping()) {
        // Everything typed cleared away: the box is as it was before the typing.
        restoreBeforeTyping();
        return;
    }
    showParts();
}

void DatePicker::restoreBeforeTyping()
{
    const int part = m_entry.part();
    if (date() != m_dateBeforeTyping && m_dateBeforeTyping.isValid()) {
        m_followingText = true;
        ++m_userInput;
        setDate(m_dateBeforeTyping);
        --m_userInput;
        m_followingText = false;
    }
    m_typing = false;
    setRefused(false);
    showDateText();
    if (part < sectionCount()) {
        setCurrentSectionIndex(part);
        setSelectedSection(currentSection());
    }
}

void DatePicker::selectAllTyped()
{
    // The whole typed text selected: what is typed next starts again from
    // the first part.
    if (byParts() && m_typing)
        m_entry.restart();
    lineEdit()->selectAll();
}

bool DatePicker::pasteDate(const QString& text)
{
    // A pasted date replaces the whole date, read as a typed one is, the
    // blanks around it left out.
    const QDate read = m_entry.read(text.trimmed());
    if (!inRange(read)) {
        Prompts::msgBox(
            refusedDateMessage(m_fieldName.isEmpty() ? QStringLiteral("date") : m_fieldName, displayPattern()),
            Vb::OKOnly | Vb::Information);
        return false;
    }
    if (!m_typing)
        m_dateBeforeTyping = date();
    m_typing = true;
    takeTypedDate(read);
    return true;
}

#include "moc_DatePicker.cpp"
