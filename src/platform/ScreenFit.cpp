#include "platform/ScreenFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QGridLayout>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace {

QRect g_fakeArea; // invalid: the real screen

const QString AreaName = QStringLiteral("screenFitArea");
const QString BodyName = QStringLiteral("screenFitBody");

// Title bar and borders of a window not yet shown: room for a title bar as
// tall as the common window managers draw it, and thin borders.
constexpr int EstimatedBorder = 4;
constexpr int EstimatedTitleBar = 30;

// A window given a scroll area may still be made this small by the user.
constexpr int SmallestWidth = 160;
constexpr int SmallestHeight = 120;

QScreen* screenOf(const QWidget* window)
{
    if (const QWidget* parent = window->parentWidget()) {
        if (QScreen* screen = parent->window()->screen())
            return screen;
    }
    if (const QWidget* active = QApplication::activeWindow(); active && active != window) {
        if (QScreen* screen = active->screen())
            return screen;
    }
    if (QScreen* screen = window->screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

bool fits(const QSize& size, const QSize& room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

bool isFixedSize(const QWidget* window)
{
    return window->minimumSize() == window->maximumSize();
}

// The size the window takes when it is shown as it stands.
QSize naturalSize(QWidget* window)
{
    if (QScrollArea* area = ScreenFit::scrollArea(window); area && area->widget())
        return area->widget()->minimumSize();
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    if (window->isVisible() || window->testAttribute(Qt::WA_Resized) || !window->sizeHint().isValid())
        return window->size();
    return window->sizeHint().expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
}

// The least size at which every control still has room: a window that
// sizes its controls by a layout may shrink to the layout's minimum; one
// of fixed size or with controls at fixed places needs its whole size.
QSize leastSize(const QWidget* window, const QSize& natural)
{
    if (isFixedSize(window) || !window->layout() || ScreenFit::scrollArea(window))
        return natural;
    return window->minimumSizeHint().expandedTo(window->minimumSize()).boundedTo(natural);
}

// A layout without a widget holding the items of `old` in their places;
// `old` is left empty. Nothing (nullptr) for a kind of layout this does not
// know, which then keeps its items.
QLayout* takeItems(QLayout* old)
{
    if (auto* box = qobject_cast<QBoxLayout*>(old)) {
        auto* taken = new QBoxLayout(box->direction());
        taken->setSpacing(box->spacing());
        std::vector<int> stretches;
        for (int i = 0; i < box->count(); ++i)
            stretches.push_back(box->stretch(i));
        for (int stretch : stretches) {
            QLayoutItem* item = box->takeAt(0);
            if (QLayout* inner = item->layout())
                taken->addLayout(inner, stretch);
            else {
                taken->addItem(item);
                taken->setStretch(taken->count() - 1, stretch);
            }
        }
        taken->setContentsMargins(old->contentsMargins());
        taken->setSizeConstraint(old->sizeConstraint());
        return taken;
    }
    if (auto* grid = qobject_cast<QGridLayout*>(old)) {
        auto* taken = new QGridLayout;
        taken->setHorizontalSpacing(grid->horizontalSpacing());
        taken->setVerticalSpacing(grid->verticalSpacing());
        for (int r = 0; r < grid->rowCount(); ++r) {
            taken->setRowStretch(r, grid->rowStretch(r));
            taken->setRowMinimumHeight(r, grid->rowMinimumHeight(r));
        }
        for (int c = 0; c < grid->columnCount(); ++c) {
            taken->setColumnStretch(c, grid->columnStretch(c));
            taken->setColumnMinimumWidth(c, grid->columnMinimumWidth(c));
        }
        while (grid->count() > 0) {
            int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
            grid->getItemPosition(0, &row, &column, &rowSpan, &columnSpan);
            QLayoutItem* item = grid->takeAt(0);
            if (QLayout* inner = item->layout())
                taken->addLayout(inner, row, column, rowSpan, columnSpan, inner->alignment());
            else
                taken->addItem(item, row, column, rowSpan, columnSpan, item->alignment());
        }
        taken->setContentsMargins(old->contentsMargins());
        taken->setSizeConstraint(old->sizeConstraint());
        return taken;
    }
    return nullptr;
}

// Moves the window's controls, with their layout or at their places, into
// a scroll area that fills the window. False when the window's layout is
// of a kind that cannot be moved; the window is then left as it was.
bool putIntoScrollArea(QWidget* window, const QSize& natural)
{
    QLayout* old = window->layout();
    if (old && !qobject_cast<QBoxLayout*>(old) && !qobject_cast<QGridLayout*>(old))
        return false;

    auto* body = new QWidget;
    body->setObjectName(BodyName);
    if (old) {
        QLayout* taken = takeItems(old);
        delete old;
        body->setLayout(taken); // the controls of the layout go with it
    }
    // Controls at fixed places keep them, in the same stacking order.
    const QList<QWidget*> loose = window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : loose) {
        if (child->isWindow())
            continue;
        const QRect place = child->geometry();
        const bool hidden = child->isHidden();
        child->setParent(body);
        child->setGeometry(place);
        if (!hidden && child->isHidden())
            child->show();
    }
    body->setMinimumSize(natural);

    auto* area = new QScrollArea(window);
    area->setObjectName(AreaName);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(body);
    auto* fill = new QVBoxLayout(window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(area);
    return true;
}

} // namespace

QRect ScreenFit::availableArea(const QWidget* window)
{
    if (g_fakeArea.isValid())
        return g_fakeArea;
    QScreen* screen = window ? screenOf(window) : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize ScreenFit::frameAllowance(const QWidget* window)
{
    if (window && window->isVisible()) {
        const QSize measured = window->frameGeometry().size() - window->geometry().size();
        if (measured.width() > 0 || measured.height() > 0)
            return measured;
    }
    int titleBar = EstimatedTitleBar;
    if (window)
        titleBar = std::max(titleBar, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    return QSize(2 * EstimatedBorder, titleBar + 2 * EstimatedBorder);
}

int ScreenFit::titleWidth(const QWidget* window)
{
    QFont bold = window->font();
    bold.setBold(true);
    const int text = QFontMetrics(bold).horizontalAdvance(window->windowTitle());
    const int bar = std::max(EstimatedTitleBar, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    // The icon on the left, the system menu and close buttons on the right.
    return text + 3 * bar + 2 * EstimatedBorder + 16;
}

QSize ScreenFit::room(const QWidget* window)
{
    const QSize space = availableArea(window).size() - frameAllowance(window);
    return space.expandedTo(QSize(SmallestWidth, SmallestHeight));
}

QScrollArea* ScreenFit::scrollArea(const QWidget* window)
{
    return window ? window->findChild<QScrollArea*>(AreaName, Qt::FindDirectChildrenOnly) : nullptr;
}

bool ScreenFit::fit(QWidget* window)
{
    if (!window || !window->isWindow() || !availableArea(window).isValid())
        return false;
    // A maximised or full-screen window is given the screen by the system.
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return false;
    const QSize space = room(window);
    const QSize natural = naturalSize(window);
    bool changed = false;

    if (!fits(natural, space)) {
        changed = true;
        if (fits(leastSize(window, natural), space)) {
            // The layout gives way: the window takes the room there is.
            window->resize(natural.boundedTo(space));
        } else if (scrollArea(window) || putIntoScrollArea(window, natural)) {
            // Scroll bars take room in the other direction.
            const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window);
            QSize wanted = natural;
            if (natural.width() > space.width())
                wanted.rheight() += bar;
            if (wanted.height() > space.height())
                wanted.rwidth() += bar;
            if (wanted.width() > space.width() && natural.width() <= space.width())
                wanted.rheight() += bar;
            window->setMinimumSize(std::min(SmallestWidth, natural.width()),
                                   std::min(SmallestHeight, natural.height()));
            window->setMaximumSize(natural + QSize(bar, bar));
            window->resize(wanted.boundedTo(space));
        } else {
            window->setMinimumSize(0, 0);
            window->resize(natural.boundedTo(space));
        }
    }

    // A window placed by the program stays on the screen, title bar
    // included; one the system places is centred within it.
    if (window->testAttribute(Qt::WA_Moved) || window->isVisible()) {
        const QRect area = availableArea(window);
        const QSize outer = window->size() + frameAllowance(window);
        const int x = std::max(area.left(), std::min(window->x(), area.right() + 1 - outer.width()));
        const int y = std::max(area.top(), std::min(window->y(), area.bottom() + 1 - outer.height()));
        if (QPoint(x, y) != window->pos())
            window->move(x, y);
    }
    return changed;
}

ScreenFit::ScopedFake::ScopedFake(const QRect& available) : m_previous(g_fakeArea)
{
    g_fakeArea = available;
}

ScreenFit::ScopedFake::~ScopedFake()
{
    g_fakeArea = m_previous;
}
