#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// The check a box makes before the focus may leave it (the platform's
// validate-with-cancel), for one window:
//
//     LeaveCheck* leave = new LeaveCheck(this);
//     leave->watch(txtZip, [this] { return zipIsAcceptable(); },   // false keeps the focus
//                  [this] { lookUpZip(); });                         // after a leave that passed
//     leave->setCausesValidation(cmdCancel, false);                  // Cancel is reached freely
//
// When the focus moves from a watched box to another control of the same
// window (by Tab, a click, code), the box's check runs. A check that
// refuses (it usually shows its own message) puts the focus straight back
// into the box, and a mouse click that tried to move it there is swallowed,
// so a refused box cannot be left by clicking a button. A check that passes
// lets the focus go and then runs the box's lost-focus handler.
//
// No check runs when the focus goes to a control whose causesValidation is
// false (the lost-focus handler still runs), nor when it goes to another
// window (a message box, another program): the box has not been left.
// Controls that never take the focus (toolbar buttons) do not move it, so
// they never raise the check; commands that should see a finished entry
// call validateFocused() first.
class LeaveCheck : public QObject {
    Q_OBJECT
public:
    using Validator = std::function<bool()>;
    using Handler = std::function<void()>;

    // `window` is the window whose boxes are watched; the object is a child
    // of it.
    explicit LeaveCheck(QWidget* window);
    ~LeaveCheck() override;

    // Watches `box` (the focus inside it, e.g. in the editor of a combo
    // box, counts as the box's). Either function may be empty.
    void watch(QWidget* box, Validator validate, Handler lostFocus = Handler());
    void unwatch(QWidget* box);

    // Whether moving the focus to `target` raises the check of the box left
    // (true unless set otherwise).
    void setCausesValidation(QWidget* target, bool causes);
    bool causesValidation(QWidget* target) const;

    // Runs the check of `box` without moving the focus: true when it passes
    // (or the box is not watched). A refusal is reported by refused() as on
    // a leave.
    bool validate(QWidget* box);
    // The same for the watched box that holds the focus, if any.
    bool validateFocused();
    // The watched box that holds `widget` (the box itself, or its inner
    // editor); nullptr when none.
    QWidget* watchedBoxOf(QWidget* widget) const;

signals:
    // A box's check refused and the focus was kept in (or put back into) it.
    void refused(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        Validator validate;
        Handler lostFocus;
    };
    enum class Swallow { None, Press, Release };

    void onFocusChanged(QWidget* old, QWidget* now);
    bool inWindow(const QWidget* widget) const;

    QPointer<QWidget> m_window;
    QHash<QWidget*, Entry> m_boxes;
    QHash<QWidget*, bool> m_causes;
    bool m_busy = false;                 // a check or a focus restore is running
    Qt::FocusReason m_lastReason = Qt::OtherFocusReason;
    Swallow m_swallow = Swallow::None;
};
