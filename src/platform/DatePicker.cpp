#include "platform/DatePicker.h"

#include "platform/Clock.h"
#include "platform/DateText.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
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
}

void DatePicker::setCustomFormat(const QString& classicPattern)
{
    m_customFormat = classicPattern;
    QString qtPattern = DateText::toQtPattern(classicPattern.isEmpty() ? QStringLiteral("M/d/yyyy") : classicPattern);
    if (qtPattern.trimmed().isEmpty())
        qtPattern = DateText::toQtPattern(u"M/d/yyyy");
    const QDate keep = date();
    setDisplayFormat(qtPattern);
    // A new pattern must not move the date.
    if (date() != keep && keep.isValid())
        setDate(keep);
}

bool DatePicker::setValue(const QDate& value)
{
    if (!value.isValid())
        return false;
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
    ++m_userInput;
    QDateEdit::keyPressEvent(event);
    --m_userInput;
}

void DatePicker::wheelEvent(QWheelEvent* event)
{
    ++m_userInput;
    QDateEdit::wheelEvent(event);
    --m_userInput;
}

void DatePicker::stepBy(int steps)
{
    ++m_userInput;
    QDateEdit::stepBy(steps);
    --m_userInput;
}

void DatePicker::onDateChanged(const QDate& value)
{
    if (m_userInput > 0 && !isDroppedDown())
        emit dateEdited(value);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popup && event->type() == QEvent::Hide) {
        // The calendar puts its date back (Esc) or hands it over (a choice)
        // while it hides; the close-up is told once that has happened.
        QTimer::singleShot(0, this, [this] { emit closeUp(); });
    }
    return QDateEdit::eventFilter(watched, event);
}
