/*
 * Checks that ScreenFit brings a window too large for the screen back onto it, whatever monitor
 * the tests run on. A test sets up a fake screen, builds a dialog, calls ScreenFit::fit and then
 * looks at the size, the position and the scroll area, if one was made. The fake screen is
 * declared before the dialogs, so it is still in force while they are taken down. The checks for
 * being on the screen add ScreenFit::frameAllowance to the dialog's size, because the title bar
 * and borders need room too.
 */
#include <QtTest>

#include "platform/ScreenFit.h"

#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The rectangle of `w` in `top`'s coordinates.
QRect rectIn(const QWidget* w, const QWidget* top)
{
    // mapTo adds up the offsets of the parents in between, so `top` must be an ancestor of `w`. A
    // scrolled body counts with its shifted offset, so the result is where `w` shows now, not
    // where the design put it.
    return QRect(w->mapTo(top, QPoint(0, 0)), w->size());
}

const QRect SmallScreen(0, 0, 640, 480);

// A dialog of fixed size with controls at fixed places, as the program's
// older windows are.
struct PlacedDialog : QDialog {
    // The dialog owns these controls as their parent. The initialisers run after the QDialog base
    // is built, so `this` can already serve as a parent here.
    QLineEdit* first = new QLineEdit(this);
    QPushButton* farCorner = new QPushButton(QStringLiteral("Far"), this);
    QLabel* hidden = new QLabel(QStringLiteral("hidden"), this);

    explicit PlacedDialog(const QSize& size)
    {
        first->setObjectName(QStringLiteral("first"));
        first->setGeometry(10, 10, 120, 24);
        farCorner->setObjectName(QStringLiteral("farCorner"));
        // Leaves 10 pixels free at the right and the bottom: in a 400 by 300 dialog the button
        // starts at 310, 266 and ends at 390, 290.
        farCorner->setGeometry(size.width() - 90, size.height() - 34, 80, 24);
        hidden->setGeometry(200, 10, 60, 20);
        // Hidden explicitly, so showing the dialog does not show it. If fit showed every control
        // it moved, this label would appear.
        hidden->hide();
        // This fixes the minimum size as well as the maximum, so the window cannot be made smaller
        // until fit lifts that limit.
        setFixedSize(size);
    }
};

} // namespace

class tst_ScreenFit : public QObject {
    Q_OBJECT
private slots:
    void windowThatFitsIsLeftAlone();
    void fixedPlacesGoIntoAScrollAreaUnchanged_data();
    void fixedPlacesGoIntoAScrollAreaUnchanged();
    void layoutMovesWholeIntoTheScrollArea();
    void gridLayoutKeepsItsCells();
    void layoutThatMayShrinkIsSizedToTheScreen();
    void windowPlacedOffTheScreenComesBack();
};

void tst_ScreenFit::windowThatFitsIsLeftAlone()
{
    ScreenFit::ScopedFake screen(SmallScreen);
    PlacedDialog d(QSize(400, 300));
    // False means the window kept its size. A window that is only moved back gives false too, as
    // windowPlacedOffTheScreenComesBack shows.
    QVERIFY(!ScreenFit::fit(&d));
    QCOMPARE(d.size(), QSize(400, 300));
    QVERIFY(!ScreenFit::scrollArea(&d));
    QCOMPARE(d.first->parentWidget(), &d);
    QCOMPARE(d.farCorner->geometry(), QRect(310, 266, 80, 24));
}

void tst_ScreenFit::fixedPlacesGoIntoAScrollAreaUnchanged_data()
{
    QTest::addColumn<QSize>("design");
    QTest::newRow("too wide") << QSize(680, 300);
    // 470 is less than the screen's 480; it is the frame around the window that makes this one too
    // tall.
    QTest::newRow("too tall") << QSize(500, 470);
    QTest::newRow("too wide and too tall") << QSize(900, 700);
}

void tst_ScreenFit::fixedPlacesGoIntoAScrollAreaUnchanged()
{
    QFETCH(QSize, design);
    ScreenFit::ScopedFake screen(SmallScreen);
    PlacedDialog d(design);
    QVERIFY(ScreenFit::fit(&d));
    d.show();
    // The scroll bar ranges below depend on the final viewport size, which is settled once the
    // window is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&d));

    // The window, title bar and borders included, is on the screen.
    const QSize outer = d.size() + ScreenFit::frameAllowance(&d);
    QVERIFY(outer.width() <= 640 && outer.height() <= 480);
    // The controls keep their places in a body of the design size, which
    // the scroll area shows whole when scrolled.
    QScrollArea* area = ScreenFit::scrollArea(&d);
    QVERIFY(area);
    QCOMPARE(rectIn(area, &d), d.rect());
    QWidget* body = area->widget();
    QCOMPARE(body->size(), design);
    QCOMPARE(d.first->parentWidget(), body);
    QCOMPARE(d.first->geometry(), QRect(10, 10, 120, 24));
    QCOMPARE(d.farCorner->geometry(), QRect(design.width() - 90, design.height() - 34, 80, 24));
    QVERIFY(d.first->isVisible() && d.farCorner->isVisible());
    QVERIFY(!d.hidden->isVisible());
    // A bar's range is what the viewport cannot show: a body 900 wide in a viewport 600 wide gives
    // 300, and a body that fits gives 0.
    QCOMPARE(area->horizontalScrollBar()->maximum(), std::max(0, design.width() - area->viewport()->width()));
    QCOMPARE(area->verticalScrollBar()->maximum(), std::max(0, design.height() - area->viewport()->height()));
    area->ensureWidgetVisible(d.farCorner, 0, 0);
    QVERIFY(rectIn(area->viewport(), &d).contains(rectIn(d.farCorner, &d)));
    // The window never grows past what its controls need.
    QVERIFY(d.maximumWidth() <= design.width() + area->verticalScrollBar()->sizeHint().width());

    // Fitted again (a window shown a second time, its frame now measured):
    // still one scroll area, still on the screen.
    ScreenFit::fit(&d);
    // findChildren looks through all levels, so a scroll area nested inside the first would be
    // counted as well.
    QCOMPARE(d.findChildren<QScrollArea*>().size(), 1);
    const QSize again = d.size() + ScreenFit::frameAllowance(&d);
    QVERIFY(again.width() <= 640 && again.height() <= 480);
}

void tst_ScreenFit::layoutMovesWholeIntoTheScrollArea()
{
    ScreenFit::ScopedFake screen(SmallScreen);
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    layout->setContentsMargins(7, 8, 9, 10);
    auto* top = new QLabel(QStringLiteral("top"));
    auto* big = new QLabel(QStringLiteral("a picture"));
    big->setFixedSize(500, 600);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addWidget(top);
    layout->addWidget(big, 1);
    // Adding the row also gives its buttons the dialog as parent. They sit one layout deeper than
    // the labels, so the move has to reach nested layouts.
    layout->addLayout(row);
    // With this constraint the layout holds the dialog at its size hint, over 600 high, so
    // resizing the dialog alone would not help.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    QVERIFY(ScreenFit::fit(&d));
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QScrollArea* area = ScreenFit::scrollArea(&d);
    QVERIFY(area);
    QWidget* body = area->widget();
    for (QWidget* w : {static_cast<QWidget*>(top), static_cast<QWidget*>(big), static_cast<QWidget*>(ok),
                       static_cast<QWidget*>(cancel)})
        QCOMPARE(w->parentWidget(), body);
    // Cast to the base class, so a plain QBoxLayout passes as well as a QVBoxLayout.
    auto* moved = qobject_cast<QBoxLayout*>(body->layout());
    QVERIFY(moved);
    QCOMPARE(moved->count(), 3);
    QCOMPARE(moved->stretch(1), 1);
    QCOMPARE(moved->contentsMargins(), QMargins(7, 8, 9, 10));
    // In their order, with their margins, the buttons at the right.
    QCOMPARE(top->pos(), QPoint(7, 8));
    QVERIFY(big->y() > top->y() && ok->y() > big->y() + big->height() - 1);
    QVERIFY(cancel->x() > ok->x());
    QCOMPARE(big->size(), QSize(500, 600));
    const QSize outer = d.size() + ScreenFit::frameAllowance(&d);
    QVERIFY(outer.height() <= 480);
    area->ensureWidgetVisible(cancel, 0, 0);
    QVERIFY(rectIn(area->viewport(), &d).contains(rectIn(cancel, &d)));
}

void tst_ScreenFit::gridLayoutKeepsItsCells()
{
    ScreenFit::ScopedFake screen(SmallScreen);
    QDialog d;
    auto* grid = new QGridLayout(&d);
    auto* a = new QLabel(QStringLiteral("a"));
    auto* b = new QLineEdit;
    auto* wide = new QLabel(QStringLiteral("wide"));
    wide->setMinimumSize(900, 40);
    grid->addWidget(a, 0, 0);
    grid->addWidget(b, 0, 1, Qt::AlignRight);
    grid->addWidget(wide, 1, 0, 1, 2);
    grid->setColumnStretch(1, 3);
    d.setFixedSize(d.sizeHint());

    QVERIFY(ScreenFit::fit(&d));
    auto* moved = qobject_cast<QGridLayout*>(ScreenFit::scrollArea(&d)->widget()->layout());
    QVERIFY(moved);
    // These starting values match no expected cell, so a lookup that leaves them untouched fails
    // the comparison.
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    moved->getItemPosition(moved->indexOf(b), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({0, 1, 1, 1}));
    QCOMPARE(moved->itemAtPosition(0, 1)->alignment(), Qt::AlignRight);
    moved->getItemPosition(moved->indexOf(wide), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({1, 0, 1, 2}));
    QCOMPARE(moved->columnStretch(1), 3);
}

void tst_ScreenFit::layoutThatMayShrinkIsSizedToTheScreen()
{
    ScreenFit::ScopedFake screen(SmallScreen);
    QDialog d;
    auto* layout = new QVBoxLayout(&d);
    auto* list = new QLabel(QStringLiteral("a list that may be small"));
    // The minimum is far below the screen size, so the layout can shrink with the window and needs
    // no scroll area.
    list->setMinimumSize(200, 100);
    layout->addWidget(list);
    d.resize(1000, 800);
    QVERIFY(ScreenFit::fit(&d));
    QVERIFY(!ScreenFit::scrollArea(&d));
    QCOMPARE(d.size(), ScreenFit::room(&d));

    // Maximised, it is the system's to size.
    QDialog maximised;
    maximised.resize(1000, 800);
    maximised.setWindowState(Qt::WindowMaximized);
    QVERIFY(!ScreenFit::fit(&maximised));
    QVERIFY(maximised.windowState() & Qt::WindowMaximized);
    const QSize outer = d.size() + ScreenFit::frameAllowance(&d);
    QVERIFY(outer.width() <= 640 && outer.height() <= 480);
}

void tst_ScreenFit::windowPlacedOffTheScreenComesBack()
{
    ScreenFit::ScopedFake screen(QRect(0, 24, 640, 456)); // a panel across the top
    PlacedDialog d(QSize(300, 200));
    // The right edge would be at 500 + 300 = 800 and the bottom at 400 + 200 = 600, both past the
    // screen's 640 and 480.
    d.move(500, 400);
    QVERIFY(!ScreenFit::fit(&d));
    const QSize outer = d.size() + ScreenFit::frameAllowance(&d);
    QCOMPARE(d.pos(), QPoint(640 - outer.width(), 480 - outer.height()));
    // Left of the screen and under the panel; the nearest place is the corner of the free area, 0,
    // 24.
    d.move(-50, 0);
    ScreenFit::fit(&d);
    QCOMPARE(d.pos(), QPoint(0, 24));
}

QTEST_MAIN(tst_ScreenFit)
#include "tst_ScreenFit.moc"
