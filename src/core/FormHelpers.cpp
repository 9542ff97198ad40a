/*
 * Helpers that act on widgets handed in by the windows: colouring, selecting and locking text
 * boxes, switching the report menu items and scrolling by a line. IsTextBox decides which widgets
 * the text helpers touch, and OleColorToQColor translates the colour values before setRoleColor
 * puts them in a palette. Colour and selection changes swallow their failures, while locking and
 * menu switching run as ErrorTrap steps that report a failure and carry on.
 */
#include "core/FormHelpers.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "platform/FlexGrid.h"
#include "platform/RaisedError.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

namespace Module1 {

namespace {

// The role that paints a text box's text and its background.
void setRoleColor(QWidget* w, QPalette::ColorRole role, const QColor& color)
{
    QPalette p = w->palette();
    // The Disabled group is left as it was, so a disabled box keeps its usual look whatever colour
    // is set here.
    p.setColor(QPalette::Active, role, color);
    p.setColor(QPalette::Inactive, role, color);
    w->setPalette(p);
}

// The top-level window that is the main window: the one named "mdiMain",
// else the one holding the Reports menu.
QObject* findMainWindow()
{
    // MainWindow serves only as a switch here; the window returned comes from the search below.
    // The name is tried on every top-level window before the menu is, so a window named "mdiMain"
    // wins even if another one holding the menu is listed first.
    if (MainWindow.isNull())
        return nullptr;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        if (w->objectName() == QLatin1String("mdiMain"))
            return w;
    }
    for (QWidget* w : tops) {
        if (w->findChild<QObject*>(QStringLiteral("mnuReports")))
            return w;
    }
    return nullptr;
}

void scrollOneLine(QWidget* control, bool down)
{
    if (!control)
        return;
    if (auto* grid = qobject_cast<FlexGrid*>(control)) {
        if (down)
            grid->scrollLineDown();
        else
            grid->scrollLineUp();
        return;
    }
    auto* area = qobject_cast<QAbstractScrollArea*>(control);
    if (!area)
        return;
    // Moves by the scroll bar's own single step, and the bar stops at its ends.
    area->verticalScrollBar()->triggerAction(down ? QAbstractSlider::SliderSingleStepAdd
                                                  : QAbstractSlider::SliderSingleStepSub);
}

} // namespace

QColor OleColorToQColor(quint32 color)
{
    // The top bit marks a system colour and the low byte is its index: 0x80000000 gives index 0,
    // the window grey. An index not listed falls back to that same grey.
    if (color & 0x80000000u) {
        const QPalette palette = QApplication::palette();
        switch (color & 0xFFu) {
        case 0: // scroll bars
        case 4: // menu
        case 15: // button face
            return palette.color(QPalette::Window);
        case 5: // window background
            return palette.color(QPalette::Base);
        case 8: // window text
            return palette.color(QPalette::Text);
        default:
            return palette.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte, the reverse of Qt's order: 0x0000FF gives QColor(255, 0, 0).
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

bool IsTextBox(const QObject* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
        return true;
    if (!qobject_cast<const QLineEdit*>(widget))
        return false;
    // The editor inside a combo, spin or date box belongs to that control.
    const QObject* parent = widget->parent();
    // Only the direct parent is looked at. A line edit without a parent counts as a text box,
    // since qobject_cast of null gives null.
    return !(qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent));
}

void SetTextForeColor(QWidget* textBox, quint32 color)
{
    ErrorTrap::ignore([&] {
        if (!IsTextBox(textBox))
            return;
        setRoleColor(textBox, QPalette::Text, OleColorToQColor(color));
    });
}

void SelectAllText(QWidget* textBox)
{
    ErrorTrap::ignore([&] {
        if (!textBox)
            return;
        // Must come before the IsTextBox test, which is false for a combo box. lineEdit() is null
        // when the combo is not editable, and then nothing is selected.
        if (auto* combo = qobject_cast<QComboBox*>(textBox)) {
            if (QLineEdit* edit = combo->lineEdit())
                edit->setSelection(0, int(edit->text().size()));
            return;
        }
        if (!IsTextBox(textBox))
            return;
        if (auto* line = qobject_cast<QLineEdit*>(textBox))
            line->setSelection(0, int(line->text().size()));
        else if (auto* edit = qobject_cast<QTextEdit*>(textBox))
            edit->selectAll();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(textBox))
            plain->selectAll();
    });
}

void LockControls(QWidget* form, bool Lock)
{
    ErrorTrap trap(QStringLiteral("Module1.LockControls Error Line:"));
    if (!trap.step(10, [&] {
            if (!form)
                throw ErrorTrap::vbError(91);
        }))
        return;
    // The search goes through all levels, so boxes inside frames and tabs are locked too.
    const QList<QWidget*> children = form->findChildren<QWidget*>();
    const QColor back = OleColorToQColor(Lock ? ColorScrollBars : ColorWhite);
    for (QWidget* w : children) {
        if (!IsTextBox(w))
            continue;
        trap.step(20, [&] {
            if (auto* line = qobject_cast<QLineEdit*>(w))
                line->setReadOnly(Lock);
            else if (auto* edit = qobject_cast<QTextEdit*>(w))
                edit->setReadOnly(Lock);
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
                plain->setReadOnly(Lock);
        });
        // A step of its own, so a box whose read-only switch failed still gets its colour.
        trap.step(30, [&] { setRoleColor(w, QPalette::Base, back); });
    }
}

QStringList ReportMenuItemNames()
{
    return {QStringLiteral("mnuRptAllAccountsSummary"), QStringLiteral("mnuReports"),
            QStringLiteral("mnuRptAllClients"),         QStringLiteral("mnuRptTransList"),
            QStringLiteral("mnuTranDebit"),             QStringLiteral("mnuTranCredit")};
}

void DisableReportsMenu(bool enabled)
{
    if (QObject* window = findMainWindow())
        DisableReportsMenu(window, enabled);
}

void DisableReportsMenu(QObject* mainWindow, bool enabled)
{
    ErrorTrap trap(QStringLiteral("DisableReportsMenu Error Line:"));
    // Unlike LockControls, a null window is passed over without a report.
    if (!mainWindow)
        return;
    int line = 10;
    for (const QString& name : ReportMenuItemNames()) {
        trap.step(line, [&] {
            bool found = false;
            // Every object with the name is switched, but one that is neither an action nor a menu
            // does not count as found and leads to error 424.
            for (QObject* item : mainWindow->findChildren<QObject*>(name)) {
                if (auto* action = qobject_cast<QAction*>(item)) {
                    action->setEnabled(enabled);
                    found = true;
                } else if (auto* menu = qobject_cast<QMenu*>(item)) {
                    menu->setEnabled(enabled);
                    // The menu's action is its entry in the menu bar; without this line the entry
                    // would not follow the state.
                    menu->menuAction()->setEnabled(enabled);
                    found = true;
                }
            }
            if (!found)
                throw RaisedError(424, QStringLiteral("Object required: ") + name);
        });
        // Outside the step, so the number advances after a failed item too.
        line += 10;
    }
}

void ScrollLineUp(QWidget* control)
{
    scrollOneLine(control, false);
}

void ScrollLineDown(QWidget* control)
{
    scrollOneLine(control, true);
}

} // namespace Module1
