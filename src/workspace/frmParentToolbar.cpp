// The workspace's two command toolbars: the client toolbar tblClient in the
// upper frame and the transaction toolbar tlbTrans in the lower one, which
// of their buttons show in which view, and their command dispatchers.

#include "workspace/frmParent.h"

#include "core/ErrorTrap.h"
#include "platform/FlexGrid.h"
#include "platform/KeyPreview.h"
#include "platform/ModalRunner.h"
#include "platform/StandardIcon.h"
#include "platform/Twips.h"
#include "services/ServiceWindows.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

// One row of a toolbar table, read by addButtons. A null caption makes a separator, and its
// tooltip and icon are then never read. A row with a caption needs a key too, because that key is
// what its click hands to the dispatcher.
struct ButtonSpec {
    const char* key;     // nullptr: a separator without a key
    const char* caption; // nullptr: a separator
    const char* tooltip;
    QStyle::StandardPixmap icon;
};

QToolBar* makeToolbar(QWidget* parent, const char* name)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(16, 16));
    bar->setMovable(false);
    bar->setFloatable(false);
    return bar;
}

// Keeps a button without a tooltip of its own from showing its caption as
// one (the toolkit's default for an action).
class NoToolTip : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip) {
            // Clears a tip still on screen from a neighbouring button. Returning true then ends
            // the event here, before the button can answer it with its caption.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Adds one table row to the bar and files its action in keys under the upper-case key, so "check"
// is found as "CHECK". A key used twice in one map would replace the earlier action. Both toolbars
// have an "Edit", "Delete" and "Search", which is why each fills a map of its own.
QAction* addButtons(QToolBar* bar, const ButtonSpec& spec, QHash<QString, QAction*>& keys)
{
    QAction* action = nullptr;
    if (!spec.caption) {
        action = bar->addSeparator();
    } else {
        action = bar->addAction(StandardIcon::get(spec.icon), QString::fromLatin1(spec.caption));
        if (spec.tooltip) {
            action->setToolTip(QString::fromLatin1(spec.tooltip));
        } else if (QWidget* button = bar->widgetForAction(action)) {
            // The filter is a child of the button it watches, so it is destroyed with it.
            button->installEventFilter(new NoToolTip(button));
        }
    }
    // A separator with a key, such as "AfterNew", can be looked up and hidden with its button by
    // UpdateToolbar. One without a key stays as it is.
    if (spec.key) {
        const QString key = QString::fromLatin1(spec.key);
        action->setObjectName(key);
        action->setData(key);
        keys.insert(key.toUpper(), action);
    }
    return action;
}

} // namespace

// Needs framTop and framDetail to exist, as they become the parents of the bars. The shortcuts
// come last because they look up the finished buttons.
void frmParent::buildToolbars()
{
    // Both icons are kept as members because UpdateToolbar swaps them on the Deactivate button
    // whenever the view changes.
    m_deactivateIcon = StandardIcon::get(QStyle::SP_DialogCancelButton); // picture 11
    m_restoreIcon = StandardIcon::get(QStyle::SP_BrowserReload);       // picture 7

    tblClient = makeToolbar(framTop, "tblClient");
    const ButtonSpec clientButtons[] = {
        {"Add", "New Clie&nt", "Add Client", QStyle::SP_FileIcon},
        {"AfterNew", nullptr, nullptr, QStyle::SP_CustomBase},
        {"Edit", "&Edit", "Edit Client", QStyle::SP_FileDialogContentsView},
        {"AfterEdit", nullptr, nullptr, QStyle::SP_CustomBase},
        {"Deactivate", "Deacti&vate", "Deactivate Client", QStyle::SP_DialogCancelButton},
        {"AfterDeactivate", nullptr, nullptr, QStyle::SP_CustomBase},
        {"Delete", "Delete", "Delete Client", QStyle::SP_TrashIcon},
        {"AfterDelete", nullptr, nullptr, QStyle::SP_CustomBase},
        {"Search", "&Search", "Search in Client Information", QStyle::SP_FileDialogDetailedView},
        {"AfterSearch", nullptr, nullptr, QStyle::SP_CustomBase},
        {"Ledger", "Ledger", nullptr, QStyle::SP_FileDialogListView},
        {"AfterLedger", nullptr, nullptr, QStyle::SP_CustomBase},
        {"CheckUpdate", "Update", "Check for Update", QStyle::SP_BrowserReload},
        {"Close", "E&xit", "Close this Screen", QStyle::SP_DialogCloseButton},
    };
    for (const ButtonSpec& spec : clientButtons) {
        QAction* action = addButtons(tblClient, spec, m_clientButtons);
        if (spec.caption) {
            // The handler holds its own copy of the key, since the table is local and gone by the
            // time a button is clicked.
            const QString key = QString::fromLatin1(spec.key);
            connect(action, &QAction::triggered, this, [this, key] { tblClient_ButtonClick(key); });
        }
    }
    // The lookup gives null for an unknown key and the result is used unchecked, so a key renamed
    // in the table must be renamed here as well.
    m_clientButtons.value(QStringLiteral("DELETE"))->setStatusTip(QStringLiteral("Delete Client"));
    m_clientButtons.value(QStringLiteral("DEACTIVATE"))->setIcon(m_deactivateIcon);

    tlbTrans = makeToolbar(framDetail, "tlbTrans");
    const ButtonSpec tranButtons[] = {
        {"Deposit", "&Deposit", "Deposit amount", QStyle::SP_ArrowDown},
        {"check", "&Write Check", "Write check", QStyle::SP_ArrowUp},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {"Edit", "Ed&it", "Edit entry", QStyle::SP_FileDialogContentsView},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {"Delete", "Dele&te", "Delete entry", QStyle::SP_TrashIcon},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {"Search", "Sea&rch", "Search into Detailed Entries", QStyle::SP_FileDialogDetailedView},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {"Preview", "Ledger Report", "View Client Ledger Report", QStyle::SP_FileDialogInfoView},
        {"Print", "Print Report", "Print Client Ledger Report", QStyle::SP_DialogSaveButton},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {"Export", "Export CSV", nullptr, QStyle::SP_DriveFDIcon},
        {nullptr, nullptr, nullptr, QStyle::SP_CustomBase},
        {"STATUS", "Change Status", nullptr, QStyle::SP_DialogApplyButton},
    };
    for (const ButtonSpec& spec : tranButtons) {
        QAction* action = addButtons(tlbTrans, spec, m_tranButtons);
        if (spec.caption) {
            const QString key = QString::fromLatin1(spec.key);
            connect(action, &QAction::triggered, this, [this, key] { tlbTrans_ButtonClick(key); });
        }
    }
    m_tranButtons.value(QStringLiteral("PREVIEW"))->setStatusTip(QStringLiteral("Ledger Report"));
    // Change Status: a drop-down with "C" and "NC"; a click on the button
    // itself runs no command.
    QAction* status = m_tranButtons.value(QStringLiteral("STATUS"));
    // Setting a menu on an action does not pass on ownership, so the toolbar is made the parent
    // that deletes it.
    auto* menu = new QMenu(tlbTrans);
    menu->setObjectName(QStringLiteral("STATUS_menu"));
    QAction* c = menu->addAction(QStringLiteral("C"));
    c->setObjectName(QStringLiteral("STATUS_C"));
    c->setData(QStringLiteral("STATUS_C"));
    QAction* nc = menu->addAction(QStringLiteral("NC"));
    nc->setObjectName(QStringLiteral("STATUS_NC"));
    nc->setData(QStringLiteral("STATUS_NC"));
    status->setMenu(menu);
    if (auto* button = qobject_cast<QToolButton*>(tlbTrans->widgetForAction(status)))
        button->setPopupMode(QToolButton::MenuButtonPopup);

    // Design places and heights (the layout sets left and width).
    for (QToolBar* bar : {tblClient, tlbTrans}) {
        // The bar takes the height its buttons ask for, but at least 570 twips. At 96 dpi that is
        // 38 pixels: a hint of 30 gives 38, a hint of 45 stays 45.
        const int h = std::max(bar->sizeHint().height(), Twips::toPixels(570));
        bar->resize(bar->width(), h);
    }
    tblClient->move(tblClient->x(), Twips::toPixels(120));

    // The menu items report to a dispatcher of their own, with "STATUS_C" or "STATUS_NC" from
    // their data rather than the text they show.
    for (QAction* item : {c, nc}) {
        const QString key = item->data().toString();
        connect(item, &QAction::triggered, this, [this, key] { tlbTrans_ButtonMenuClick(key); });
    }
    buildAltKeys();
}

// Both lookups ignore the case of the key and return null when no button has it. buttonCanRun
// accepts that null.
QAction* frmParent::tblClientButton(const QString& key) const { return m_clientButtons.value(key.toUpper()); }
QAction* frmParent::tlbTransButton(const QString& key) const { return m_tranButtons.value(key.toUpper()); }

// Tells whether a click on the button could run now. The Alt keys and the double click on the
// transaction grid ask this first, because they call the dispatchers directly and so bypass the
// checks a real click passes through.
bool frmParent::buttonCanRun(QAction* button) const
{
    if (!button || button->isSeparator() || !button->isVisible() || !button->isEnabled() || !isEnabled())
        return false;
    // The bar is checked as well as the button: EnableTrans switches off tlbTrans as a whole, not
    // button by button. Visibility is taken relative to this form, so a hidden frame in between
    // counts, but the form itself being hidden does not.
    for (QToolBar* bar : {tblClient, tlbTrans}) {
        if (bar && bar->actions().contains(button))
            return bar->isEnabled() && bar->isVisibleTo(this);
    }
    // An action on neither bar, such as the "C" and "NC" menu items, cannot run by this route.
    return false;
}

void frmParent::buildAltKeys()
{
    // The window sees its Alt keys before its controls. A key runs exactly
    // what a click on its button could run at that moment, once, and
    // nothing while that button is hidden or disabled.
    m_keys = new KeyPreview(this);
    struct AltKey {
        int key;
        bool client; // tblClient, else tlbTrans
        const char* button;
    };
    // The letters follow the & marks in the captions, except M for Ledger, which has none. One
    // window handles them all, so a letter may stand for one button only across both bars. V keeps
    // working after UpdateToolbar has set a caption without its mark.
    static const AltKey keys[] = {
        {Qt::Key_N, true, "Add"},      {Qt::Key_E, true, "Edit"},     {Qt::Key_V, true, "Deactivate"},
        {Qt::Key_S, true, "Search"},   {Qt::Key_M, true, "Ledger"},   {Qt::Key_X, true, "Close"},
        {Qt::Key_D, false, "Deposit"}, {Qt::Key_W, false, "check"},   {Qt::Key_I, false, "Edit"},
        {Qt::Key_T, false, "Delete"},  {Qt::Key_R, false, "Search"},
    };
    for (const AltKey& k : keys) {
        const QString key = QString::fromLatin1(k.button);
        // Looked up once and kept for later checks. A misspelt name gives null here, and its key
        // would then do nothing, without any message.
        QAction* button = k.client ? tblClientButton(key) : tlbTransButton(key);
        const bool client = k.client;
        // The first function runs the command, the second is the condition for it. The condition
        // looks at the button at the moment it is asked, so a change of view needs no new
        // registration.
        m_keys->addAltKey(
            k.key,
            [this, key, client] {
                if (client)
                    tblClient_ButtonClick(key);
                else
                    tlbTrans_ButtonClick(key);
            },
            [this, button] { return buttonCanRun(button); });
    }
}

// --- buttons by view --------------------------------------------------------------

void frmParent::UpdateToolbar()
{
    ErrorTrap trap(QStringLiteral("UpdateToolbar line No:"));
    // A missing button raises error 91 within the step instead of being used as null. The rest of
    // the step is then not carried out, but changes already made to other buttons stay.
    auto button = [this](const char* key) {
        QAction* a = m_clientButtons.value(QString::fromLatin1(key).toUpper());
        if (!a)
            throw ErrorTrap::vbError(91);
        return a;
    };
    trap.step(10, [&] {
        QAction* deactivate = button("Deactivate");
        // The view decides which buttons are shown and what Deactivate looks like. Whether they
        // are enabled is settled separately below, from the client list.
        switch (ClientView) {
        case ActiveView:
            button("Add")->setVisible(true);
            button("AfterNew")->setVisible(true);
            deactivate->setVisible(true);
            deactivate->setText(QStringLiteral("Deactivate"));
            deactivate->setIcon(m_deactivateIcon);
            button("AfterDeactivate")->setVisible(true);
            button("Delete")->setVisible(false);
            break;
        case ArchivedView:
            button("Add")->setVisible(false);
            button("AfterNew")->setVisible(false);
            deactivate->setVisible(true);
            // The button changes its caption and icon but keeps the key "Deactivate", so a click
            // or Alt+V still reaches the dispatcher under that key, which serves both commands.
            deactivate->setText(QStringLiteral("Restore"));
            deactivate->setIcon(m_restoreIcon);
            button("Delete")->setVisible(true);
            button("AfterDelete")->setVisible(true);
            break;
        default:
            button("Add")->setVisible(true);
            button("AfterNew")->setVisible(true);
            deactivate->setVisible(false);
            deactivate->setText(QStringLiteral("Deactivate"));
            deactivate->setIcon(m_deactivateIcon);
            button("AfterDeactivate")->setVisible(false);
            button("Delete")->setVisible(false);
            button("AfterDelete")->setVisible(false);
            break;
        }
        // These five need a client to work on, while Add, Update and Exit stay usable with an
        // empty list. Enabling does not show a hidden button: in the active view Delete may be
        // enabled here and still be out of sight. In an empty archived view it is visible but
        // greyed.
        const bool any = !MasterEmpty;
        for (const char* key : {"Edit", "Deactivate", "Search", "Ledger", "Delete"})
            button(key)->setEnabled(any);
    });
}

// Switches the toolbar and the grid together. The buttons' own states are left alone and count
// again once the bar is enabled. While it is off, buttonCanRun also refuses the Alt keys of this
// bar.
void frmParent::EnableTrans(bool Enable)
{
    ErrorTrap trap(QStringLiteral("fParent.EnableTrans line No:"),
                   QStringLiteral("Enable=") + (Enable ? QStringLiteral("True") : QStringLiteral("False")));
    trap.step(10, [&] { tlbTrans->setEnabled(Enable); });
    trap.step(20, [&] { dbTran->setEnabled(Enable); });
}

// Enable reaches only the transaction half. The client buttons are set from ClientView and
// MasterEmpty, so both must be up to date before this call; with clients listed,
// SetControls(false) still leaves the client Edit button enabled.
void frmParent::SetControls(bool Enable)
{
    ErrorTrap trap(QStringLiteral("fParent.SetControls line No:"),
                   QStringLiteral("Enable=") + (Enable ? QStringLiteral("True") : QStringLiteral("False")));
    trap.step(10, [&] { UpdateToolbar(); });
    trap.step(20, [&] { EnableTrans(Enable); });
}
