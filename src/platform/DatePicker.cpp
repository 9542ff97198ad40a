#include "platform/DatePicker.h"

#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/MsgBoxStyle.h"
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"

#include <QCalendarWidget>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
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
    readFields(classicPattern.trimmed().isEmpty() ? QStringLiteral("M/d/yyyy") : classicPattern);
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
        if (text.at(0).isDigit())
            typePartDigit(QChar(u'0' + text.at(0).digitValue()));
        else
            typePartSeparator();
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
    m_undo.clear();
    setRefused(false);
    showDateText();
    emit dateTyped(typed);
}

void DatePicker::dropTyping()
{
    m_undo.clear();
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
// Typing part by part
// ---------------------------------------------------------------------------

void DatePicker::readFields(const QString& classicPattern)
{
    // A pattern of a month, a day and a year in numbers, with separators
    // between them; anything else (names, times) is typed as free text.
    m_fields.clear();
    m_separators.clear();
    QList<Field> fields;
    QStringList separators{QString()};
    bool month = false, day = false, year = false;
    for (qsizetype i = 0; i < classicPattern.size();) {
        const QChar c = classicPattern.at(i).toLower();
        if (c == u'm' || c == u'd' || c == u'y') {
            qsizetype n = 0;
            while (i + n < classicPattern.size() && classicPattern.at(i + n).toLower() == c)
                ++n;
            if (c == u'y') {
                if ((n != 2 && n != 4) || year)
                    return;
                year = true;
                fields.append({PartKind::Year, int(n), true});
            } else {
                bool& seen = c == u'm' ? month : day;
                if (n > 2 || seen)
                    return;
                seen = true;
                fields.append({c == u'm' ? PartKind::Month : PartKind::Day, 2, n == 2});
            }
            separators.append(QString());
            i += n;
            continue;
        }
        if (c == u'"' || c == u'\\' || !isSeparator(c))
            return;
        separators.last() += classicPattern.at(i);
        ++i;
    }
    if (!(month && day && year))
        return;
    // Parts directly next to each other cannot be told apart while typed.
    for (qsizetype k = 1; k + 1 < separators.size(); ++k) {
        if (separators.at(k).isEmpty())
            return;
    }
    m_fields = fields;
    m_separators = separators;
}

void DatePicker::beginParts()
{
    QLineEdit* edit = lineEdit();
    const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    m_dateBeforeTyping = date();
    m_typing = true;
    m_undo.clear();
    const QDate d = date();
    PartState state;
    for (const Field& f : std::as_const(m_fields)) {
        int v = f.kind == PartKind::Month ? d.month() : f.kind == PartKind::Day ? d.day() : d.year();
        if (f.kind == PartKind::Year && f.width == 2)
            v %= 100;
        const int digits = f.kind == PartKind::Year ? f.width : (f.pad ? 2 : 1);
        state.values.append(QStringLiteral("%1").arg(v, digits, 10, QLatin1Char('0')));
    }
    state.part = partAt(at);
    state.runStart = state.part;
    m_parts = state;
    m_partsBefore = state;
}

int DatePicker::partStart(int part) const
{
    int at = 0;
    for (int k = 0; k < part; ++k)
        at += int(m_separators.at(k).size() + m_parts.values.value(k).size());
    return at + int(m_separators.at(part).size());
}

int DatePicker::partAt(int position) const
{
    // The part the position is in or right after; a position past a
    // separator is in the part that follows it.
    const QString text = lineEdit()->text();
    int part = 0;
    int at = int(m_separators.value(0).size());
    for (int k = 0; k < m_fields.size(); ++k) {
        if (position >= at)
            part = k;
        // The digits of the part as the text shows them.
        while (at < text.size() && text.at(at).isDigit())
            ++at;
        while (at < text.size() && !text.at(at).isDigit())
            ++at;
    }
    return part;
}

void DatePicker::showParts()
{
    QString text = m_separators.value(0);
    for (int k = 0; k < m_fields.size(); ++k)
        text += m_parts.values.at(k) + m_separators.value(k + 1);
    const int start = partStart(m_parts.part);
    const int end = start + int(m_parts.values.at(m_parts.part).size());
    setTypedText(text, end);
    followTypedText();
    QLineEdit* edit = lineEdit();
    const QSignalBlocker quiet(edit);
    if (m_parts.fresh && end > start)
        edit->setSelection(start, end - start);
    else
        edit->setCursorPosition(end);
}

QString DatePicker::padded(int part, const QString& digits) const
{
    // A month or day the pattern pads, and one digit of a two-digit year
    // (read as the two digits shown: "6" is "06", 2006).
    const Field& f = m_fields.at(part);
    if (digits.size() == 1 && (f.kind == PartKind::Year ? f.width == 2 : f.pad))
        return QLatin1Char('0') + digits;
    return digits;
}

bool DatePicker::partComplete(int part, const QString& digits) const
{
    const Field& f = m_fields.at(part);
    if (digits.size() >= f.width)
        return true;
    if (f.kind == PartKind::Year)
        return false;
    // One digit that no second digit could follow (a month from 2, a day
    // from 4) is the whole part.
    const int v = digits.toInt();
    const int most = f.kind == PartKind::Month ? 12 : 31;
    return !digits.isEmpty() && v * 10 > most;
}

QString DatePicker::partRefusal(int part, const QString& digits, bool whole) const
{
    // Why the digits do not fit the part; empty when they do. `whole`: the
    // digits are all the part will have.
    const Field& f = m_fields.at(part);
    const int v = digits.toInt();
    const int n = int(digits.size());
    switch (f.kind) {
    case PartKind::Month:
        if (n > 2 || v > 12 || ((n == 2 || whole) && v < 1))
            return QStringLiteral("Please type a month from 1 to 12.");
        return QString();
    case PartKind::Day: {
        // A day of the month, where the month comes first; February as in
        // a leap year, since the year may be typed after it.
        int most = 31;
        for (int k = 0; k < part; ++k) {
            if (m_fields.at(k).kind == PartKind::Month) {
                const int month = m_parts.values.at(k).toInt();
                if (month >= 1 && month <= 12)
                    most = QDate(2000, month, 1).daysInMonth();
            }
        }
        if (n > 2 || v > most || ((n == 2 || whole) && v < 1))
            return QStringLiteral("Please type a day from 1 to %1.").arg(most);
        return QString();
    }
    case PartKind::Year: {
        const QString range = QStringLiteral("Please type a year from %1 to %2.").arg(FirstYear).arg(LastYear);
        if (n > f.width)
            return range;
        if (f.width == 2 || n <= 2) {
            // Two digits read as 1930 to 2029; one is no year yet.
            return whole && n == 1 && f.width == 4 ? range : QString();
        }
        // Three or four digits of a four-digit year: some year of the
        // range must still start with them.
        int low = v, high = v;
        for (int k = n; k < 4; ++k) {
            low = low * 10;
            high = high * 10 + 9;
        }
        if (high < FirstYear || low > LastYear || (whole && n != 4))
            return range;
        return QString();
    }
    }
    return QString();
}

void DatePicker::typePartDigit(QChar digit)
{
    const PartState before = m_parts;
    PartState& s = m_parts;
    const int part = s.part;
    const QString digits = s.fresh ? QString(digit) : s.values.at(part) + digit;
    const QString why = partRefusal(part, digits, false);
    if (!why.isEmpty()) {
        // Not taken: the part stays as it was, and the box says why.
        showParts();
        Prompts::msgBox(why, Vb::OKOnly | Vb::Information);
        return;
    }
    m_undo.append(before);
    s.values[part] = digits;
    s.fresh = false;
    s.filled = false;
    if (s.runOpen)
        s.run += digit;
    if (partComplete(part, digits)) {
        s.values[part] = padded(part, digits);
        if (part + 1 < m_fields.size())
            s.part = part + 1;
        // The last part filled: a further digit starts it afresh.
        s.fresh = true;
        s.filled = true;
    }
    showParts();
}

void DatePicker::typePartSeparator()
{
    const PartState before = m_parts;
    PartState& s = m_parts;
    // Right after the first digits typed into the box: those digits are the
    // first part, and the date goes on from the second.
    if (s.runOpen && !s.run.isEmpty() && s.runStart > 0 && partRefusal(0, s.run, true).isEmpty()) {
        m_undo.append(before);
        const QString run = s.run;
        s = m_partsBefore;
        s.values[0] = padded(0, run);
        s.part = 1;
        s.fresh = true;
        s.filled = false;
        s.runOpen = false;
        s.run.clear();
        showParts();
        return;
    }
    s.runOpen = false;
    if (s.filled) {
        // The part before filled itself: the separator is the one after it.
        s.filled = false;
        return;
    }
    const int part = s.part;
    if (!s.fresh) {
        const QString why = partRefusal(part, s.values.at(part), true);
        if (!why.isEmpty()) {
            showParts();
            Prompts::msgBox(why, Vb::OKOnly | Vb::Information);
            return;
        }
        m_undo.append(before);
        s.values[part] = padded(part, s.values.at(part));
    } else {
        m_undo.append(before);
    }
    if (part + 1 < m_fields.size())
        s.part = part + 1;
    s.fresh = true;
    showParts();
}

void DatePicker::closePart()
{
    // The part being typed, left with one digit that is the whole part (a
    // month "7", a year "6" of a two-digit year), shows it as the pattern
    // does, so that the date read is the one shown.
    if (!byParts() || !m_typing || m_parts.fresh)
        return;
    const int part = m_parts.part;
    const QString digits = m_parts.values.at(part);
    if (digits.isEmpty() || !partRefusal(part, digits, true).isEmpty() || padded(part, digits) == digits)
        return;
    m_parts.values[part] = padded(part, digits);
    showParts();
}

void DatePicker::movePart(int key)
{
    PartState& s = m_parts;
    const int last = int(m_fields.size()) - 1;
    // A part left with one digit shows it as the pattern does.
    if (!s.fresh && partRefusal(s.part, s.values.at(s.part), true).isEmpty())
        s.values[s.part] = padded(s.part, s.values.at(s.part));
    if (key == Qt::Key_Left)
        s.part = qMax(0, s.part - 1);
    else if (key == Qt::Key_Right)
        s.part = qMin(last, s.part + 1);
    else if (key == Qt::Key_Home)
        s.part = 0;
    else
        s.part = last;
    s.fresh = true;
    s.filled = false;
    s.runOpen = false;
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
    closePart();
    m_parts.part = partAt(position);
    m_parts.fresh = true;
    m_parts.filled = false;
    m_parts.runOpen = false;
    showParts();
}

void DatePicker::erasePart()
{
    if (!m_typing) {
        beginParts();
    } else if (!m_undo.isEmpty()) {
        // Backspace takes back the last keystroke.
        m_parts = m_undo.takeLast();
        if (m_undo.isEmpty() && m_parts.values == m_partsBefore.values) {
            // Taken back to nothing: the box is as it was before the typing.
            restoreBeforeTyping();
            return;
        }
        showParts();
        return;
    }
    // Nothing typed to take back: the part is emptied.
    m_undo.append(m_parts);
    m_parts.values[m_parts.part].clear();
    m_parts.fresh = false;
    m_parts.filled = false;
    m_parts.runOpen = false;
    showParts();
}

void DatePicker::selectAllTyped()
{
    // The whole typed text selected: what is typed next starts again from
    // the first part.
    if (byParts() && m_typing) {
        m_parts.part = 0;
        m_parts.fresh = true;
        m_parts.filled = false;
        m_parts.runOpen = true;
        m_parts.runStart = 0;
        m_parts.run.clear();
        m_partsBefore = m_parts;
    }
    lineEdit()->selectAll();
}

void DatePicker::restoreBeforeTyping()
{
    const int part = m_parts.part;
    if (date() != m_dateBeforeTyping && m_dateBeforeTyping.isValid()) {
        m_followingText = true;
        ++m_userInput;
        setDate(m_dateBeforeTyping);
        --m_userInput;
        m_followingText = false;
    }
    m_typing = false;
    m_undo.clear();
    setRefused(false);
    showDateText();
    if (part < sectionCount()) {
        setCurrentSectionIndex(part);
        setSelectedSection(currentSection());
    }
}

bool DatePicker::pasteDate(const QString& text)
{
    // A pasted date replaces the whole date, read as a typed one is, the
    // blanks around it left out.
    const QString pasted = text.trimmed();
    const QDate read = DateText::parse(pasted, displayPattern());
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
