#pragma once

#include "platform/DateEntry.h"

#include <QDate>
#include <QDateEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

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
//   dateTyped(d)     a date typed or pasted into the box has been taken (the
//                    box left, Enter, acceptEntry()): only the date the user
//                    leaves in the box, never one the text passed through
//                    while it was typed. Steps, the calendar and code do not
//                    raise it.
// dateChanged() of QDateEdit still reports every change.
//
// Typing: in a pattern of numbers (month, day and year, as the DateFormat
// choices are) the box is typed part by part by DateEntry's rules (a digit
// that does not fit its part is refused at once, saying why, and the part
// goes back to what it held; a four-digit year is taken as typed; two
// digits are read in a window around today; Backspace and Delete clear the
// part, and with nothing typed left the box is as it was). A day and month
// that each fit but make no date together (02/29/27), or a part left
// empty, turn the text red when the box is left: the focus goes, the text
// stays as typed, and the command that needs the date says why
// (confirmEntry). In other patterns (month names) the box takes the text
// as typed and reads it when it is taken. Either way the picker's date
// follows the text while it reads as a date, and a text that is not a date
// is refused when the entry is taken: it stays as typed and turns red, the
// date goes back to what it was before the typing, and acceptEntry()
// answers false until it is mended. A date pasted (Ctrl+V, Shift+Insert,
// the menu's Paste, a middle click, an input method) is taken whole,
// blanks around it trimmed, or refused saying why. Only digits and the
// pattern's separators are taken as typed (letters too where the pattern
// spells a month or day name); any other key is not typed.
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

    // Takes the date typed into the box, if any: true when there is none or
    // it reads as a date (then shown in the pattern, dateTyped raised);
    // false when it does not: the text turns red and is selected, and the
    // box takes the focus. Commands that read the date call it first.
    bool acceptEntry();
    // acceptEntry() for a command (Save, OK, Report) that needs the date:
    // a typed text that is not a date also says so, in a box naming `field`
    // and the expected form (refusedDateMessage), before the box takes the
    // focus back.
    bool confirmEntry(const QString& field);
    // "Please enter a valid date in the <field> box, as <pattern>."
    static QString refusedDateMessage(const QString& field, const QString& pattern);
    // The name of the box in messages: with one, Enter on a typed text that
    // is not a date says why (confirmEntry) instead of only marking it.
    void setFieldName(const QString& field) { m_fieldName = field; }
    QString fieldName() const { return m_fieldName; }
    // The years a typed date may have.
    static constexpr int FirstYear = DateEntry::FirstYear;
    static constexpr int LastYear = DateEntry::LastYear;
    // The pattern dates are typed and shown in.
    QString displayPattern() const;
    // Whether `c` can be typed into the box: a digit or a separator of the
    // pattern (and letters when the pattern spells out names).
    bool takesCharacter(QChar c) const;
    // Whether the box holds typed text not yet taken, and whether that text
    // has been refused.
    bool isTyping() const { return m_typing; }
    bool isRefused() const { return m_refused; }

    // Whether the arrow keys, Page Up/Down and the wheel step the date
    // (true unless set otherwise). Without stepping a wheel notch over the
    // box goes on to the window under it and the date changes only by the
    // calendar or by typing.
    void setSteppingEnabled(bool enabled);
    bool isSteppingEnabled() const { return m_stepping; }

signals:
    void closeUp();
    void dateEdited(const QDate& date);
    void dateTyped(const QDate& date);

protected:
    bool event(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onDateChanged(const QDate& date);
    void watchPopup();

    // Typing
    bool typingKey(QKeyEvent* event);
    void typeText(const QString& text);
    void moveTypingCursor(int key, bool mark);
    void setTypedText(const QString& text, int cursor);
    void followTypedText();
    QDate typedDate() const;
    bool inRange(const QDate& date) const;
    void takeTypedDate(const QDate& date);
    void dropTyping();
    void showDateText();
    void setRefused(bool refused);
    // Takes a typed date before the calendar opens or the date is stepped;
    // false when the typed text is not a date (it stays, refused).
    bool settleTyping();

    // Typing part by part (patterns of numbers only): the rules are m_entry's.
    bool byParts() const { return m_entry.byParts(); }
    void beginParts();
    int partAt(int position) const;
    void showParts();
    // Shows the parts, and says why a key was refused (empty: taken).
    void sayRefused(const QString& why);
    // The part being typed, left: its digits shown as the pattern shows them.
    void closePart();
    void movePart(int key);
    void selectPartAt(int position);
    void erasePart();
    void restoreBeforeTyping();
    void selectAllTyped();
    bool pasteDate(const QString& text);

    QString m_customFormat;
    int m_userInput = 0;   // > 0 while a key, wheel or step of the user is handled
    QPointer<QWidget> m_popup;
    bool m_typing = false;       // the box shows typed text, not yet taken
    bool m_firstRun = false;     // the typing so far is one run of characters
    QString m_run;               // the characters of that run
    bool m_followingText = false; // the date is being set from the typed text
    bool m_refused = false;
    bool m_stepping = true;
    QDate m_dateBeforeTyping;
    QString m_fieldName;
    DateEntry m_entry; // the parts of the pattern, as typed
};
