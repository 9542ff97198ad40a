#pragma once

#include <QDate>
#include <QDateEdit>
#include <QPointer>
#include <QString>

class QCalendarWidget;

// The date picker of the entry windows: a date box with a drop-down
// calendar, showing its date in one of the program's classic date patterns
// (the DateFormat setting, "MM/dd/yy"), with English month names.
//
// Two signals tell how the user changed the date, which the windows treat
// differently:
//   closeUp()        the drop-down calendar has closed, whether or not a
//                    date was chosen in it (also after Esc in the calendar);
//                    typing in the box never raises it.
//   dateEdited(d)    the user changed the date in the box itself: typed it,
//                    or stepped it with the arrow keys, the wheel or the
//                    spin arrows. Dates set by code (setValue, setDate) and
//                    dates chosen in the calendar do not raise it.
// dateChanged() of QDateEdit still reports every change.
//
// F4 and Alt+Down open the calendar, as dropDown() does. Tab and Shift+Tab
// leave the box for the next or previous control, as in every other box;
// the arrow keys move between the parts of the date.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The display pattern, in the program's classic pattern language
    // (DateText). An empty pattern keeps the short date form "M/d/yyyy".
    void setCustomFormat(const QString& classicPattern);
    QString customFormat() const { return m_customFormat; }

    // The date, set by code (raises no dateEdited). An invalid date is
    // refused and leaves the picker as it was; false then.
    bool setValue(const QDate& date);
    QDate value() const { return date(); }

    // Opens the drop-down calendar on the current date, as a click on the
    // arrow does. Nothing happens when the picker is disabled or read-only.
    void dropDown();
    bool isDroppedDown() const;
    // The calendar of the drop-down (made on first use).
    QCalendarWidget* calendar();

signals:
    void closeUp();
    void dateEdited(const QDate& date);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void stepBy(int steps) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onDateChanged(const QDate& date);
    void watchPopup();

    QString m_customFormat;
    int m_userInput = 0;   // > 0 while a key, wheel or step of the user is handled
    QPointer<QWidget> m_popup;
};
