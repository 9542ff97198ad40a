/*
 * Runs the client record dialog: two toolbars, a frame of entry boxes and a browse set of clients.
 * Construction builds the controls, wires them and ends in view mode with entry locked. Toolbar
 * clicks, keys and the small save button meet in tblClient_ButtonClick, which passes each command
 * to its own method. m_editMode decides what saving, Esc and closing do, while m_closingDatePicked
 * marks a save that also archives the client. After a change the browse set is read again, because
 * it holds a copy of the rows, and must be placed on a row again.
 */
#include "clients/frmClientMaster.h"

#include "core/AppReferences.h"
#include "core/DataHelpers.h"
#include "core/ErrorTrap.h"
#include "core/FormHelpers.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "platform/DatePicker.h"
#include "platform/KeyPreview.h"
#include "platform/LeaveCheck.h"
#include "platform/ManyLinesBox.h"
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"
#include "platform/StandardIcon.h"
#include "platform/Twips.h"
#include "platform/TypingLimit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by tblClient_ButtonClick, commandSave and clientIsGone, so their step numbers must not
// overlap: 10 to 70, 110 to 140 and 200 to 250 show which of them failed.
const QString kWindowSource = QStringLiteral("fClientMaster.tblClient_ButtonClick line No:");

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

frmClientMaster::frmClientMaster(QWidget* parent)
    : ClientMasterApi(parent)
{
    setObjectName(QStringLiteral("frmClientMaster"));
    setWindowTitle(QStringLiteral("Client Master"));
    // A fixed dialog without minimize and maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    buildWindow();
    // Comes after buildWindow, when the boxes exist as children of the window.
    OneLineBox::keepAll(this);
    Form_Load();
}

frmClientMaster::~frmClientMaster()
{
    // Covers a window that is destroyed without being closed; after a normal close Form_Unload has
    // already done both.
    if (m_tmrBlinker)
        m_tmrBlinker->stop();
    m_rsClient.close();
}

void frmClientMaster::buildWindow()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The toolbars come first because wireFields, at the end, looks up their actions in m_buttons.
    // The navigation bar is made here too but joins the layout last, at the bottom.
    buildToolbars();
    layout->addWidget(m_tblClient);
    m_separator = new QFrame(this);
    m_separator->setFrameShape(QFrame::HLine);
    m_separator->setFrameShadow(QFrame::Sunken);
    layout->addWidget(m_separator);

    m_fraClientInfo = new QGroupBox(QStringLiteral("Client Information"), this);
    m_fraClientInfo->setObjectName(QStringLiteral("fraClientInfo"));
    // The outer layout has no margins, so the toolbars reach the window's edges; this holder gives
    // the frame and the position label their inset.
    auto* frameHolder = new QWidget(this);
    auto* frameLayout = new QVBoxLayout(frameHolder);
    frameLayout->setContentsMargins(Twips::toPixels(105), Twips::toPixels(60), Twips::toPixels(105), 0);
    frameLayout->setSpacing(2);
    frameLayout->addWidget(m_fraClientInfo, 1);
    buildFields();

    m_lblPosition = new QLabel(this);
    m_lblPosition->setObjectName(QStringLiteral("lblPosition"));
    m_lblPosition->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    frameLayout->addWidget(m_lblPosition);
    layout->addWidget(frameHolder, 1);
    layout->addWidget(m_tblNavigate);

    m_tmrBlinker = new QTimer(this);
    m_tmrBlinker->setObjectName(QStringLiteral("tmrBlinker"));
    connect(m_tmrBlinker, &QTimer::timeout, this, &frmClientMaster::tmrBlinker_Timer);

    // Must follow the building of the boxes, the pickers and the toolbars, since it connects to
    // all of them.
    wireFields();

    // Client area 9105 x 7950 twips, or what the controls need at the least.
    const QSize wanted(Twips::toPixels(9105), Twips::toPixels(7950));
    // Takes the larger value in each direction. At 15 twips to the pixel the wanted size is 607 by
    // 530, so a hint of 580 by 560 would give 607 by 560.
    setFixedSize(sizeHint().expandedTo(wanted));
}

// Both toolbars put their actions into the one map m_buttons under the upper-case key, so a key
// may occur only once across the two tables. The key is also what the click handler receives.
void frmClientMaster::buildToolbars()
{
    struct ButtonDef {
        const char* caption;
        const char* key;
        const char* tip;
        QStyle::StandardPixmap icon;
    };
    static const ButtonDef clientButtons[] = {
        {"&Add", "Add", "Add Client", QStyle::SP_FileIcon},
        {"&Edit", "Edit", "Edit Client", QStyle::SP_FileDialogDetailedView},
        {"&Save", "Save", "Save Client", QStyle::SP_DialogSaveButton},
        {"Deacti&vate", "Deactivate", "Deactivate Client", QStyle::SP_DialogNoButton},
        {"Sea&rch", "Search", "Search for Client Information", QStyle::SP_FileDialogContentsView},
        {"&Cancel", "Cancel", "Cancel Adding or Editing a Client", QStyle::SP_DialogCancelButton},
        {"Cl&ose", "Exit", "Close this Dialog", QStyle::SP_DialogCloseButton},
    };
    m_tblClient = new QToolBar(this);
    m_tblClient->setObjectName(QStringLiteral("tblClient"));
    m_tblClient->setMovable(false);
    m_tblClient->setFloatable(false);
    m_tblClient->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The icon size is set for this bar only; the navigation bar keeps the style's own size.
    m_tblClient->setIconSize(QSize(20, 20));
    m_tblClient->setFixedHeight(Twips::toPixels(570) + 8);
    for (const ButtonDef& def : clientButtons) {
        const QString key = QString::fromLatin1(def.key);
        auto* action = new QAction(StandardIcon::get(def.icon), QString::fromLatin1(def.caption), this);
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(QString::fromLatin1(def.tip));
        m_tblClient->addAction(action);
        if (QWidget* w = m_tblClient->widgetForAction(action))
            w->setFocusPolicy(Qt::NoFocus);
        // Stored in upper case because button() and the lookups in this class ask for it that way,
        // while the action's name and data keep the mixed case.
        m_buttons.insert(key.toUpper(), action);
        // The key is captured by value, as the loop variable is gone by the time the action is
        // triggered.
        connect(action, &QAction::triggered, this, [this, key] { tblClient_ButtonClick(key); });
    }
    // The Search button carries no command in this window: it is not shown.
    m_buttons.value(QStringLiteral("SEARCH"))->setVisible(false);

    struct NavDef {
        const char* key;
        QStyle::StandardPixmap icon;
    };
    static const NavDef navButtons[] = {
        {"First", QStyle::SP_MediaSkipBackward},
        {"Previous", QStyle::SP_MediaSeekBackward},
        {"Next", QStyle::SP_MediaSeekForward},
        {"Last", QStyle::SP_MediaSkipForward},
    };
    m_tblNavigate = new QToolBar(this);
    m_tblNavigate->setObjectName(QStringLiteral("tblNavigate"));
    m_tblNavigate->setMovable(false);
    m_tblNavigate->setFloatable(false);
    m_tblNavigate->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_tblNavigate->setFixedHeight(Twips::toPixels(405) + 4);
    for (const NavDef& def : navButtons) {
        const QString key = QString::fromLatin1(def.key);
        auto* action = new QAction(StandardIcon::get(def.icon), key, this);
        action->setObjectName(key);
        action->setData(key);
        action->setToolTip(key);
        m_tblNavigate->addAction(action);
        if (QWidget* w = m_tblNavigate->widgetForAction(action))
            w->setFocusPolicy(Qt::NoFocus);
        m_buttons.insert(key.toUpper(), action);
        connect(action, &QAction::triggered, this, [this, key] { tblNavigate_ButtonClick(key); });
    }
}

// Creates the entry boxes and lays them out. The rest of the class addresses a text box by its
// index, for instance 8 for State, 9 for Zip and 11 for Deposit, so an index must keep its
// meaning. Index 1 is not used.
void frmClientMaster::buildFields()
{
    auto lineBox = [this](int index, int maxLength) {
        auto* box = new QLineEdit(m_fraClientInfo);
        box->setObjectName(QStringLiteral("txtInPut%1").arg(index));
        // A maxLength of 0 means no limit of our own: the box keeps the one Qt gave it. Zip starts
        // that way, and Form_Load then sets its real length.
        TypingLimit::set(box, maxLength > 0 ? maxLength : box->maxLength());
        m_txtInPut.insert(index, box);
        return box;
    };
    auto label = [this](const QString& caption, const char* name = nullptr) {
        auto* l = new QLabel(caption, m_fraClientInfo);
        if (name)
            l->setObjectName(QString::fromLatin1(name));
        return l;
    };

    QLineEdit* fileNo = lineBox(0, 25);
    QLineEdit* name = lineBox(2, 50);
    auto* info = new QPlainTextEdit(m_fraClientInfo);
    info->setObjectName(QStringLiteral("txtInPut3"));
    // Without this, Tab would be typed into the text and the tab order would end in this box.
    info->setTabChangesFocus(true);
    info->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    info->setFixedHeight(Twips::toPixels(900));
    ManyLinesBox::keep(info);
    m_txtInPut.insert(3, info);
    QLineEdit* street1 = lineBox(4, 250);
    QLineEdit* street2 = lineBox(5, 250);
    QLineEdit* street3 = lineBox(6, 250);
    QLineEdit* city = lineBox(7, 25);
    QLineEdit* state = lineBox(8, 2);
    QLineEdit* zip = lineBox(9, 0);
    QLineEdit* phone = lineBox(10, 15);
    QLineEdit* deposit = lineBox(11, 15);
    deposit->setAlignment(Qt::AlignRight);

    m_cboInPut = new QComboBox(m_fraClientInfo);
    m_cboInPut->setObjectName(QStringLiteral("cboInPut0"));
    m_cboInPut->setEditable(true);
    // Pressing Enter on a new name does not add it to the list; LoadAttorneys fills the list from
    // the names stored with clients.
    m_cboInPut->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box completes what is typed by default, which could turn a new name into a
    // similar one from the list.
    m_cboInPut->setCompleter(nullptr);
    // The Attorney column holds 255 characters: so does the box, as typed
    // or pasted (a stored value longer than that is still shown whole).
    TypingLimit::set(m_cboInPut->lineEdit(), 255);

    m_dtOpened = new DatePicker(m_fraClientInfo);
    m_dtOpened->setObjectName(QStringLiteral("dtOpened"));
    // The picker and the text box over it share this parent, so placeTxtDate can use the picker's
    // geometry for the text box without converting coordinates.
    m_closedHolder = new QWidget(m_fraClientInfo);
    m_dtClosed = new DatePicker(m_closedHolder);
    m_dtClosed->setObjectName(QStringLiteral("dtClosed"));
    auto* holderLayout = new QHBoxLayout(m_closedHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_dtClosed);
    // The closing date as text, over the date part of dtClosed: empty for a
    // client without one. It only shows: the mouse goes through it to the
    // picker under it, so a click anywhere on the box gives the picker the
    // focus and what is typed next goes into the closing date.
    m_txtDate = new QLineEdit(m_closedHolder);
    m_txtDate->setObjectName(QStringLiteral("txtDate"));
    m_txtDate->setFocusPolicy(Qt::NoFocus);
    m_txtDate->setFocusProxy(m_dtClosed);
    m_txtDate->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_txtDate->setFrame(false);
    m_txtDate->setReadOnly(true);

    m_lblDateOpened = label(QStringLiteral("Date Opened"), "lblDateOpened");
    m_lblDateClosed = label(QStringLiteral("Date Closed"), "lblDateClosed");
    m_lblDeposit = label(QStringLiteral("Deposit"), "lblDeposit");

    m_cmdSave = new QToolButton(m_fraClientInfo);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setIcon(StandardIcon::get(QStyle::SP_DialogSaveButton));
    m_cmdSave->setToolTip(QStringLiteral("Save Client"));
    // The button must not take the focus: commandSave looks at the focused box to learn which
    // entry has not been checked yet.
    m_cmdSave->setFocusPolicy(Qt::NoFocus);
    m_cmdSave->setAutoRaise(true);
    connect(m_cmdSave, &QToolButton::clicked, this, &frmClientMaster::cmdSave_Click);

    m_lblActive = new QLabel(m_fraClientInfo);
    m_lblActive->setObjectName(QStringLiteral("lblActive"));
    QFont bannerFont(QStringLiteral("Verdana"));
    bannerFont.setBold(true);
    bannerFont.setPointSize(11);
    m_lblActive->setFont(bannerFont);
    m_lblActive->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout(m_fraClientInfo);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(5);
    // The grid has five columns: captions in 0 and 2, boxes in 1 and from 3 on. A wide box starts
    // in column 1 and spans 4; the save button sits alone in column 4 of the last row.
    int row = 0;
    grid->addWidget(m_lblDateOpened, row, 0);
    grid->addWidget(m_dtOpened, row, 1);
    grid->addWidget(m_lblDateClosed, row, 2);
    grid->addWidget(m_closedHolder, row, 3, 1, 2);
    ++row;
    grid->addWidget(label(QStringLiteral("File No.")), row, 0);
    grid->addWidget(fileNo, row, 1);
    grid->addWidget(label(QStringLiteral("Attorney ")), row, 2);
    grid->addWidget(m_cboInPut, row, 3, 1, 2);
    ++row;
    grid->addWidget(label(QStringLiteral("Client Name")), row, 0);
    grid->addWidget(name, row, 1, 1, 4);
    ++row;
    grid->addWidget(label(QStringLiteral("Information")), row, 0, Qt::AlignTop);
    grid->addWidget(info, row, 1, 1, 4);
    ++row;
    grid->addWidget(label(QStringLiteral("Street Line 1")), row, 0);
    grid->addWidget(street1, row, 1, 1, 4);
    ++row;
    grid->addWidget(label(QStringLiteral("Street Line 2")), row, 0);
    grid->addWidget(street2, row, 1, 1, 4);
    ++row;
    grid->addWidget(label(QStringLiteral("Street Line 3")), row, 0);
    grid->addWidget(street3, row, 1, 1, 4);
    ++row;
    grid->addWidget(label(QStringLiteral("Zip")), row, 0);
    grid->addWidget(zip, row, 1);
    grid->addWidget(label(QStringLiteral("City")), row, 2);
    grid->addWidget(city, row, 3, 1, 2);
    ++row;
    grid->addWidget(label(QStringLiteral("State/Prov.")), row, 0);
    grid->addWidget(state, row, 1);
    grid->addWidget(label(QStringLiteral("Cell/Home Ph")), row, 2);
    grid->addWidget(phone, row, 3, 1, 2);
    ++row;
    grid->addWidget(m_lblDeposit, row, 0);
    grid->addWidget(deposit, row, 1);
    grid->addWidget(m_lblActive, row, 2, 1, 2);
    grid->addWidget(m_cmdSave, row, 4, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    state->setMaximumWidth(Twips::toPixels(600));

    // Tab order: File No., Date Opened, Attorney, Client Name, Information,
    // Street Line 1 to 3, Zip, City, State, Phone, Deposit, Date Closed.
    const QList<QWidget*> order = {fileNo, m_dtOpened, m_cboInPut, name, info, street1, street2, street3,
                                   zip, city, state, phone, deposit, m_dtClosed};
    // Each call places the second widget after the first, so the pairs must be set from front to
    // back. The 14 widgets give 13 pairs.
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
}

void frmClientMaster::wireFields()
{
    // Any change of a box's text makes it black again; a box's whole text is
    // selected when it gets the focus.
    for (auto it = m_txtInPut.constBegin(); it != m_txtInPut.constEnd(); ++it) {
        // A new variable in each round, so that each lambda below keeps its own box.
        QWidget* box = it.value();
        // The filter selects the box's text when it gets the focus; see the end of eventFilter.
        box->installEventFilter(this);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            connect(line, &QLineEdit::textChanged, this, [box] { Module1::SetTextForeColor(box, Module1::ColorBlack); });
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
            connect(plain, &QPlainTextEdit::textChanged, this,
                    [box] { Module1::SetTextForeColor(box, Module1::ColorBlack); });
    }
    // The State box takes capital letters.
    QLineEdit* state = txtLine(8);
    // Uses textEdited, which only the user's typing emits, so the setText below does not call this
    // handler again.
    connect(state, &QLineEdit::textEdited, this, [state](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            // setText moves the cursor to the end. Putting it back lets the user go on typing in
            // the middle of the text.
            const int pos = state->cursorPosition();
            state->setText(upper);
            state->setCursorPosition(pos);
        }
    });

    m_leave = new LeaveCheck(this);
    // State, Zip and Deposit are the boxes with a check on leaving: the first function answers
    // whether the entry is accepted, the second runs once the focus has gone.
    for (int index : {8, 9, 11})
        m_leave->watch(m_txtInPut.value(index), [this, index] { return txtInPut_Validate(index); },
                       [this, index] { txtInPut_LostFocus(index); });

    // The closing date: a choice in the calendar or a date typed into the box.
    connect(m_dtClosed, &DatePicker::closeUp, this, &frmClientMaster::dtClosed_CloseUp);
    // A wheel notch or an arrow key over the box is no pick: the box does
    // not step.
    m_dtClosed->setSteppingEnabled(false);
    connect(m_dtClosed, &DatePicker::dateTyped, this, &frmClientMaster::closingDateTyped);
    // A typed text that is not a date lets the focus go, kept in red,
    // until Save says why: what is typed next is never lost in the box.
    m_dtClosed->installEventFilter(this);
    // The holder is watched as well, because the text box over the picker must be placed again
    // when the holder is shown or changes size.
    m_closedHolder->installEventFilter(this);
    m_cboInPut->installEventFilter(this);
    // In an editable combo box the line edit gets the typing, so the lock in eventFilter has to
    // watch both widgets.
    if (m_cboInPut->lineEdit())
        m_cboInPut->lineEdit()->installEventFilter(this);

    // The Alt letters are those underlined in the captions, such as V for Deacti&vate and O for
    // Cl&ose. Search has none here, since its button is hidden.
    m_keys = new KeyPreview(this);
    m_keys->addKey(Qt::Key_Escape, [this] { Form_KeyEscape(); });
    m_keys->addKey(Qt::Key_F2, [this] { Form_KeyF2(); });
    m_keys->addAltKey(Qt::Key_A, m_buttons.value(QStringLiteral("ADD")));
    m_keys->addAltKey(Qt::Key_E, m_buttons.value(QStringLiteral("EDIT")));
    m_keys->addAltKey(Qt::Key_S, m_buttons.value(QStringLiteral("SAVE")));
    m_keys->addAltKey(Qt::Key_V, m_buttons.value(QStringLiteral("DEACTIVATE")));
    m_keys->addAltKey(Qt::Key_C, m_buttons.value(QStringLiteral("CANCEL")));
    m_keys->addAltKey(Qt::Key_O, m_buttons.value(QStringLiteral("EXIT")));
}

// Each group of settings is a step of its own, so a failure in one is reported and the others are
// still made.
void frmClientMaster::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fClient.Form_Load line No:"));
    trap.step(10, [&] {
        m_tmrBlinker->stop();
        m_tmrBlinker->setInterval(500);
        m_lblActive->setVisible(false);
    });
    trap.step(20, [&] {
        // showClosingDate takes its pattern from the picker's display format, so the format must
        // be set before a date is shown.
        m_dtOpened->setCustomFormat(Module1::Options.DateFormat);
        m_dtClosed->setCustomFormat(Module1::Options.DateFormat);
    });
    trap.step(30, [&] {
        // A ZipLength of 5 limits the box to 5 characters; 0 or less stands for no limit and gives
        // 32767, the usual maximum of a QLineEdit.
        const int length = Module1::Options.ZipLength;
        TypingLimit::set(txtLine(9), length > 0 ? length : 32767);
    });
    checkZipCodeTable();
    // A window starts in view mode until the opener prepares it.
    SetToolbars(true);
    lockEntry(true);
}

QWidget* frmClientMaster::txtInPut(int index) const
{
    return m_txtInPut.value(index, nullptr);
}

// Null for an index without a box and also for index 3, which is a QPlainTextEdit.
QLineEdit* frmClientMaster::txtLine(int index) const
{
    return qobject_cast<QLineEdit*>(txtInPut(index));
}

// Reads either kind of box. An index without a box gives an empty string, because qobject_cast of
// a null pointer is null.
QString frmClientMaster::inputText(int index) const
{
    QWidget* box = txtInPut(index);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    return QString();
}

void frmClientMaster::setInputText(int index, const QString& text)
{
    QWidget* box = txtInPut(index);
    // Line boxes are filled through TypingLimit, so that a stored value longer than the typing
    // limit is still shown whole.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        TypingLimit::fill(line, text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->setPlainText(text);
}

// The case of the key does not matter; an unknown key gives null, which the caller must test.
QAction* frmClientMaster::button(const QString& key) const
{
    return m_buttons.value(key.toUpper(), nullptr);
}

// ---------------------------------------------------------------------------
// Modes and locking
// ---------------------------------------------------------------------------

void frmClientMaster::SetToolbars(bool Enabled)
{
    // True is the view state and false the entry state. Save and Cancel go the opposite way to the
    // other commands, so that during entry those two are the only ways on, and browsing cannot
    // move away from unsaved data.
    ErrorTrap trap(QStringLiteral("fClient.SetToolbars line No:"), QStringLiteral("Enabled=") + boolText(Enabled));
    trap.step(10, [&] {
        for (const char* key : {"ADD", "EDIT", "DEACTIVATE", "SEARCH", "EXIT"})
            m_buttons.value(QString::fromLatin1(key))->setEnabled(Enabled);
    });
    trap.step(20, [&] {
        m_buttons.value(QStringLiteral("CANCEL"))->setEnabled(!Enabled);
        m_buttons.value(QStringLiteral("SAVE"))->setEnabled(!Enabled);
        m_cmdSave->setEnabled(!Enabled);
    });
    trap.step(30, [&] { m_tblNavigate->setEnabled(Enabled); });
}

// Covers just the commands that need a client. Add, Close, Save and Cancel keep their state, so a
// window without clients can still be used to add one.
void frmClientMaster::SetRecordButtons(bool Enable)
{
    ErrorTrap trap(QStringLiteral("fClient.SetRecordButtons line No:"), QStringLiteral("Enable=") + boolText(Enable));
    trap.step(10, [&] {
        for (const char* key : {"EDIT", "DEACTIVATE", "SEARCH"})
            m_buttons.value(QString::fromLatin1(key))->setEnabled(Enable);
    });
    trap.step(20, [&] { m_tblNavigate->setEnabled(Enable); });
}

void frmClientMaster::lockEntry(bool lock)
{
    // Goes over the whole window first; the lines below then settle the controls that need
    // something else, so they must stay after it.
    Module1::LockControls(this, lock);
    // txtDate only shows the closing date; the picker under it takes the typing.
    m_txtDate->setReadOnly(true);
    // The date pickers are disabled outright, so their calendars cannot be opened in view mode
    // either.
    m_dtOpened->setEnabled(!lock);
    m_dtClosed->setEnabled(!lock);
    lockAttorney(lock);
}

// A QComboBox has no read-only state, so the lock has three parts: the flag that eventFilter
// tests, a read-only line edit and a grey background. The box stays enabled and its text readable.
void frmClientMaster::lockAttorney(bool lock)
{
    m_attorneyLocked = lock;
    if (QLineEdit* edit = m_cboInPut->lineEdit())
        edit->setReadOnly(lock);
    QPalette pal = m_cboInPut->palette();
    pal.setColor(QPalette::Base, Module1::OleColorToQColor(lock ? Module1::ColorScrollBars : Module1::ColorWhite));
    m_cboInPut->setPalette(pal);
    if (QLineEdit* edit = m_cboInPut->lineEdit()) {
        // The line edit's own palette is the starting point and only Base changes, so a text
        // colour set by setAttorneyColor survives locking and unlocking.
        QPalette editPal = edit->palette();
        editPal.setColor(QPalette::Base, pal.color(QPalette::Base));
        edit->setPalette(editPal);
    }
}

void frmClientMaster::setAttorneyColor(quint32 color)
{
    if (QLineEdit* edit = m_cboInPut->lineEdit()) {
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Text, Module1::OleColorToQColor(color));
        edit->setPalette(pal);
    }
}

// Leaves m_editMode alone; commandCancel and clientIsGone set ViewMode before they call it.
void frmClientMaster::enterViewState()
{
    SetToolbars(true);
    lockEntry(true);
}

// ---------------------------------------------------------------------------
// Keys and commands
// ---------------------------------------------------------------------------

void frmClientMaster::Form_KeyEscape()
{
    // During entry Esc means Cancel, with its question. Otherwise it closes the window, but only
    // while the Exit button could be clicked too.
    ErrorTrap::ignore([&] {
        if (m_editMode == AddMode || m_editMode == EditingMode)
            tblClient_ButtonClick(QStringLiteral("Cancel"));
        else if (m_buttons.value(QStringLiteral("EXIT"))->isEnabled())
            tblClient_ButtonClick(QStringLiteral("Exit"));
    });
}

void frmClientMaster::Form_KeyF2()
{
    // F2 takes the same path as the Save button and does nothing in view mode.
    ErrorTrap::ignore([&] {
        if (m_editMode == AddMode || m_editMode == EditingMode)
            tblClient_ButtonClick(QStringLiteral("Save"));
    });
}

void frmClientMaster::cmdSave_Click()
{
    ErrorTrap trap(QStringLiteral("fClient.cmdSave_Click Error Line:"));
    trap.step(10, [&] {
        if (m_editMode == AddMode || m_editMode == EditingMode)
            tblClient_ButtonClick(QStringLiteral("Save"));
    });
}

// The one entry point for the buttons of the upper toolbar, and for Esc, F2, the small save button
// and the save on closing. Each command runs as a numbered step, so a failure is reported with the
// key and that number.
void frmClientMaster::tblClient_ButtonClick(const QString& key)
{
    ErrorTrap trap(kWindowSource, QStringLiteral("Button.Key=") + key);
    const QString command = key.toUpper();
    if (command == QLatin1String("ADD")) {
        trap.step(10, [&] { AddNEw(); });
        trap.step(20, [&] { txtInPut(0)->setFocus(); });
    } else if (command == QLatin1String("EDIT")) {
        trap.step(30, [&] { EditRecord(m_currentClientID); });
    } else if (command == QLatin1String("SAVE")) {
        trap.step(40, [&] { commandSave(); });
    } else if (command == QLatin1String("CANCEL")) {
        trap.step(50, [&] { commandCancel(); });
    } else if (command == QLatin1String("DEACTIVATE")) {
        trap.step(60, [&] { commandDeactivate(); });
    } else if (command == QLatin1String("EXIT")) {
        // close() leads to closeEvent, so unsaved entry is asked about there and not here.
        trap.step(70, [&] { close(); });
    }
    // "ARCHIVE", "SEARCH" and any other key: nothing.
}

void frmClientMaster::commandSave()
{
    if (m_editMode != AddMode && m_editMode != EditingMode)
        return;
    // The box being typed in is checked as if it were left.
    QWidget* focused = m_leave->watchedBoxOf(QApplication::focusWidget());
    if ((focused == txtInPut(9) || focused == txtInPut(11)) && !m_leave->validate(focused))
        return;
    // Dates typed into the date boxes are taken; one that is not a date
    // refuses the save, saying why.
    if (!m_dtOpened->confirmEntry(QStringLiteral("Date Opened"))
        || (m_dtClosed->isVisibleTo(this) && !m_dtClosed->confirmEntry(QStringLiteral("Date Closed"))))
        return;

    // Both flags are read before the save: a successful SaveData ends the entry mode, and step 110
    // clears m_closingDatePicked.
    const bool wasAdding = m_editMode == AddMode;
    const bool archived = m_closingDatePicked;
    // A refused or failed save returns with the entry mode kept, so the user can correct the data
    // and try again.
    if (!SaveData())
        return;

    ErrorTrap trap(kWindowSource, QStringLiteral("Button.Key=Save"));
    long id = m_currentClientID;
    emit DataIsSaved(id);
    trap.step(110, [&] {
        m_closingDatePicked = false;
        m_lblDateClosed->setVisible(true);
        m_dtClosed->setVisible(true);
        m_txtDateShown = true;
        // A picked date has now been saved and becomes the stored one. Without a pick the stored
        // date is shown again, empty if there is none.
        if (archived)
            m_storedDateClosed = m_dtClosed->value();
        showClosingDate(m_storedDateClosed);
        updateTxtDateVisibility();
    });
    // The browse set does not see the change by itself; it must be read again before browsing
    // shows the new values.
    trap.step(120, [&] { reopenBrowseSetAtClient(); });
    trap.step(130, [&] {
        // A picked closing date archives the client, even one just added. A new client without one
        // is active, and a plain edit leaves the status display as it was.
        if (archived)
            UpdateInActiveStatus(false);
        else if (wasAdding)
            UpdateInActiveStatus(true);
    });
    trap.step(140, [&] { enterViewState(); });
}

void frmClientMaster::reopenBrowseSetAtClient()
{
    SetClientRecordset(m_sqlString, 0);
    if (!m_rsClient.isOpen())
        return;
    // The set stands on the client shown when the filter holds it; else where
    // editing began; else on its first row.
    if (m_currentClientID != 0 && m_rsClient.findClient(m_currentClientID)) {
        setPositionCaption();
        return;
    }
    // findClient leaves the set past its last row when it finds nothing, so the first row is taken
    // first. moveTo then refuses a position that no longer exists, say 8 in a set of 6, and the
    // first row stays current.
    m_rsClient.moveFirst();
    if (m_savedPosition)
        m_rsClient.moveTo(*m_savedPosition);
}

void frmClientMaster::commandCancel()
{
    // The second button, No, is the default, so a hasty Enter does not throw the entry away.
    const int answer = Prompts::msgBox(Module1::LoadRES(601), Vb::YesNo | Vb::Question | Vb::DefaultButton2);
    if (answer != Vb::Yes)
        return;
    m_closingDatePicked = false;
    // Must come before close(): Form_QueryUnload asks about unsaved data as long as the mode is
    // AddMode or EditingMode, and the user has already answered.
    m_editMode = ViewMode;
    enterViewState();
    close();
}

void frmClientMaster::commandDeactivate()
{
    const int answer = Prompts::msgBox(Module1::LoadRES(602), Vb::YesNo | Vb::Question);
    if (answer != Vb::Yes)
        return;
    // The client shown in the window; none shown: nothing to archive.
    const long id = m_currentClientID;
    if (id == 0)
        return;
    // Tells a client that no longer exists from any other failure: only then is the window moved
    // to another client.
    bool gone = false;
    if (!Module1::DeactivateClient(id, false, QDate(), &gone)) {
        if (gone)
            clientIsGone(id);
        return; // reported by the helper; nothing changed
    }
    emit DeactivatedClient(id);
    SetClientRecordset(m_sqlString, 0);
    // If the client is no longer in the set after the reload, the set would stand past its end, so
    // it goes to the first row.
    if (m_rsClient.isOpen() && !m_rsClient.findClient(id))
        m_rsClient.moveFirst();
    UpdateInActiveStatus(false);
}

// Takes the window off a client whose record no longer exists. It goes to the first client left in
// the browse set, or closes when the set is empty or could not be opened.
void frmClientMaster::clientIsGone(long ClientID)
{
    ErrorTrap trap(kWindowSource, QStringLiteral("ClientID=") + QString::number(ClientID));
    // View mode comes first, so that closing further down does not ask whether to save a client
    // that is gone.
    m_editMode = ViewMode;
    m_closingDatePicked = false;
    emit DataIsGone(ClientID);
    trap.step(200, [&] { SetClientRecordset(m_sqlString, 0); });
    if (!m_rsClient.isOpen() || m_rsClient.isEmpty()) {
        m_currentClientID = 0;
        trap.step(210, [&] { close(); });
        return;
    }
    trap.step(220, [&] {
        m_rsClient.moveFirst();
        // Set before UpdateControls, so that the commands that follow act on the client now shown
        // and not on the lost one.
        m_currentClientID = long(m_rsClient.integer(QStringLiteral("ClientID")));
    });
    trap.step(230, [&] { UpdateControls(); });
    trap.step(240, [&] { UpdateInActiveStatus(m_rsClient.boolean(QStringLiteral("Active"))); });
    trap.step(250, [&] { enterViewState(); });
}

// ---------------------------------------------------------------------------
// Closing
// ---------------------------------------------------------------------------

bool frmClientMaster::Form_QueryUnload()
{
    // True lets the window close; outside adding and editing there is nothing to lose and no
    // question.
    if (m_editMode != AddMode && m_editMode != EditingMode)
        return true;
    ErrorTrap trap(QStringLiteral("Form_QueryUnload line No:"));
    // If the question itself fails, the answer counts as Cancel: the window stays open and the
    // entry is kept.
    const int answer = trap.value(
        10, [&] { return Prompts::msgBox(Module1::LoadRES(101), Vb::YesNoCancel | Vb::Exclamation); },
        int(Vb::Cancel));
    if (answer == Vb::Yes) {
        trap.step(20, [&] { tblClient_ButtonClick(QStringLiteral("Save")); });
        // Closed only when the save went through.
        return m_editMode == ViewMode;
    }
    // No closes and drops the entry; Cancel, or any other answer, keeps the window open.
    return answer == Vb::No;
}

void frmClientMaster::Form_Unload()
{
    ErrorTrap trap(QStringLiteral("fClient.Form_Unload line No:"));
    trap.step(10, [&] { m_tmrBlinker->stop(); });
    trap.step(20, [&] { m_rsClient.close(); });
}

void frmClientMaster::reject()
{
    // Reached directly or from closeEvent. In the second case the question has been answered and
    // m_closeApproved keeps it from being asked twice.
    if (!m_closeApproved && !Form_QueryUnload())
        return;
    m_closeApproved = true;
    // Stops the timer and drops the rows for both ways of closing, since the close box also ends
    // in reject().
    Form_Unload();
    ClientMasterApi::reject();
}

void frmClientMaster::closeEvent(QCloseEvent* event)
{
    if (!m_closeApproved && !Form_QueryUnload()) {
        // An ignored close event leaves the window open with its entry untouched.
        event->ignore();
        return;
    }
    m_closeApproved = true;
    ClientMasterApi::closeEvent(event); // rejects the dialog
}

void frmClientMaster::showEvent(QShowEvent* event)
{
    // An approval holds for one closing only: a window shown again must ask again.
    m_closeApproved = false;
    ClientMasterApi::showEvent(event);
    placeTxtDate();
    updateTxtDateVisibility();
}

void frmClientMaster::resizeEvent(QResizeEvent* event)
{
    ClientMasterApi::resizeEvent(event);
    // The position label keeps the width of the frame.
    ErrorTrap::ignore([&] { m_lblPosition->setFixedWidth(m_fraClientInfo->width()); });
}

// ---------------------------------------------------------------------------
// The closing date over its picker
// ---------------------------------------------------------------------------

void frmClientMaster::placeTxtDate()
{
    // Over the date part of the picker, leaving its drop-down arrow free.
    const QRect r = m_dtClosed->geometry();
    // The arrow is taken as wide as the style's scroll bar, but at least 16 pixels.
    const int arrow = qMax(16, m_dtClosed->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_dtClosed));
    // For a picker 120 by 24 with a 16 pixel arrow the text box is 98 by 20 and starts 2 pixels
    // in. The minimum of 10 keeps the size positive while the picker has no proper size yet.
    m_txtDate->setGeometry(r.x() + 2, r.y() + 2, qMax(10, r.width() - arrow - 6), qMax(10, r.height() - 4));
}

void frmClientMaster::updateTxtDateVisibility()
{
    // The text box hides while the picker has the focus, since it would cover what is being typed.
    // isVisibleTo looks at the picker's own state even when the window is not shown yet.
    const bool show = m_txtDateShown && m_dtClosed->isVisibleTo(this) && !m_dtClosed->hasFocus();
    m_txtDate->setVisible(show);
    // The two widgets are siblings and overlap, so the text box has to be raised to lie on top.
    if (show)
        m_txtDate->raise();
}

// An invalid date gives an empty box, which is how a client without a closing date is shown.
void frmClientMaster::showClosingDate(const QDate& date)
{
    // In the picker's own pattern (the DateFormat setting): the box reads the
    // same whether its text or the picker under it is shown, before and
    // after the calendar, and a day-first pattern is never shown month-first.
    m_txtDate->setText(date.isValid() ? m_dtClosed->locale().toString(date, m_dtClosed->displayFormat()) : QString());
}

// Sets the flag that makes the next save count as archiving the client; commandSave reads it and
// clears it afterwards.
void frmClientMaster::dtClosed_CloseUp()
{
    ErrorTrap::ignore([&] {
        m_closingDatePicked = true;
        showClosingDate(m_dtClosed->value());
    });
}

void frmClientMaster::closingDateTyped(const QDate& date)
{
    // A date typed into the closing-date box and left there counts as one
    // picked; dates the text passes through while it is typed, or a typing
    // taken back to nothing, do not.
    ErrorTrap::ignore([&] {
        m_closingDatePicked = true;
        showClosingDate(date);
    });
}

// Serves three groups of widgets: the closing-date picker and its holder, the attorney box with
// its line edit, and the text boxes. Returning true swallows an event, which happens only for a
// locked attorney box; other events go on to the base class.
bool frmClientMaster::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_dtClosed || watched == m_closedHolder) {
        // The focus is part of the rule in updateTxtDateVisibility, so the text box must be looked
        // at again each time the picker gains or loses it.
        if (type == QEvent::FocusIn || type == QEvent::FocusOut || type == QEvent::Show || type == QEvent::Hide)
            updateTxtDateVisibility();
        if (type == QEvent::Resize || type == QEvent::Move || type == QEvent::Show)
            placeTxtDate();
        return ClientMasterApi::eventFilter(watched, event);
    }
    if (watched == m_cboInPut || (m_cboInPut && watched == m_cboInPut->lineEdit())) {
        if (type == QEvent::FocusIn && watched == m_cboInPut)
            Module1::SelectAllText(m_cboInPut);
        if (m_attorneyLocked) {
            // A locked attorney box neither drops its list nor steps through it.
            if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
                // Only presses on the combo box itself are swallowed. Those on its line edit pass,
                // so the text can still be selected and copied.
                if (watched == m_cboInPut)
                    return true;
            } else if (type == QEvent::Wheel) {
                return true;
            } else if (type == QEvent::KeyPress) {
                const int k = static_cast<QKeyEvent*>(event)->key();
                // These keys would change the choice or, like F4, open the list. Other keys pass,
                // as the read-only line edit refuses typing anyway.
                if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown
                    || k == Qt::Key_F4 || k == Qt::Key_Home || k == Qt::Key_End)
                    return true;
            }
        }
        return ClientMasterApi::eventFilter(watched, event);
    }
    if (type == QEvent::FocusIn && watched->isWidgetType()) {
        auto* box = static_cast<QWidget*>(watched);
        // Selects the text only in the numbered entry boxes; any other widget that gets the focus
        // is left alone.
        for (QWidget* w : std::as_const(m_txtInPut)) {
            if (w == box) {
                ErrorTrap::ignore([&] { Module1::SelectAllText(box); });
                break;
            }
        }
    }
    return ClientMasterApi::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Attorney list
// ---------------------------------------------------------------------------

void frmClientMaster::LoadAttorneys()
{
    // Saved before clear(), which empties the edit line together with the list.
    const QString text = m_cboInPut->currentText();
    m_cboInPut->clear();
    Module1::FillComboFromQuery(*m_cboInPut, QStringLiteral("DISTINCT Attorney"), QStringLiteral("Client"),
                                QStringLiteral("WHERE Attorney <> '' ORDER BY Attorney"));
    // Filling the list leaves the typed text as it was.
    m_cboInPut->setCurrentIndex(-1);
    // Comes last, because setting the index to -1 empties the edit line again. The fill also keeps
    // a name that is longer than the typing limit.
    TypingLimit::fill(m_cboInPut->lineEdit(), text);
}

#include "moc_frmClientMaster.cpp"
