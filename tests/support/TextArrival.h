#pragma once

#include "platform/MouseSelection.h"
#include "platform/OneLineBox.h"
#include "support/EventLoopWait.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <algorithm>

// Every way a text is put into a line box whole, as a user does it.
namespace TextArrival {

// Puts `text` into `box` (the line box of `combo`, if any) the way `how`
// names: keys (Ctrl+V), shift insert, menu (the box's menu, or the combo
// box's), middle click (the X selection), drop, input method (a commit).
inline void put(const QString& how, QLineEdit* box, QComboBox* combo, const QString& text)
{
    QWidget* focus = combo ? static_cast<QWidget*>(combo) : box;
    if (how == QLatin1String("menu")) {
        QGuiApplication::clipboard()->setText(text);
        // The Paste of whichever menu shows (a combo box's may wait in a
        // loop of its own), chosen once it shows.
        bool chosen = false;
        QTimer::singleShot(0, box, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            const QList<QAction*> actions = menu->actions();
            const auto paste = std::find_if(actions.begin(), actions.end(), OneLineBox::isPasteAction);
            if (paste != actions.end())
                (*paste)->trigger();
            menu->close();
            chosen = true;
        });
        const QPoint at = box->rect().center();
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
        // A line box without a menu of its own (that of a combo box or a
        // date box) hands the click on to the box around it.
        QApplication::sendEvent(box, &menuEvent);
        EventLoopWait::until([&] { return chosen; });
    } else if (how == QLatin1String("middle click")) {
        MouseSelection::ScopedFake selection(text);
        QTest::mouseClick(box, Qt::MiddleButton, Qt::NoModifier, QPoint(box->width() - 2, box->height() / 2));
    } else if (how == QLatin1String("drop")) {
        QMimeData data;
        data.setText(text);
        const QPointF at(box->width() - 2, box->height() / 2);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    } else if (how == QLatin1String("input method")) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    } else if (how == QLatin1String("shift insert")) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(focus, Qt::Key_Insert, Qt::ShiftModifier);
    } else {
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(focus, QKeySequence::Paste);
    }
    QCoreApplication::processEvents();
}

} // namespace TextArrival
