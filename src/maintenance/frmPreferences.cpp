/*
 * Shows the application's settings for editing and writes them back to the shared
 * Module1::Options. The constructor builds the controls and then loads them. Save checks and locks
 * the database, copies the controls into the options, stores them and accepts; Cancel rejects.
 * Both endings pass through done, which runs Form_Unload once to release the connection and, after
 * certain changes, to close the workspace window. The font and default state buttons write to the
 * options at once, and the state buttons change the States table directly. Handlers run their work
 * in numbered ErrorTrap steps, so results are preset to the value that means failure.
 */
#include "maintenance/frmPreferences.h"

#include "clients/cState.h"
#include "core/AppReferences.h"
#include "core/Connection.h"
#include "core/DataHelpers.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "core/SharedConnection.h"
#include "maintenance/PreferenceRules.h"
#include "platform/AppFolder.h"
#include "platform/Database.h"
#include "platform/FileDialogRequest.h"
#include "platform/InstanceLock.h"
#include "platform/KeyPreview.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"
#include "platform/StandardIcon.h"
#include "platform/Twips.h"
#include "printing/Printers.h"
#include "services/ServiceWindows.h"
#include "services/WorkspaceWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {

// Error 383: a drop-down list was given a text that is none of its entries.
constexpr qint32 NotAnEntryError = 383;
// Error 380: an index that is no entry of the list.
constexpr qint32 InvalidValueError = 380;

// Selects the entry whose text is `text`; error 383 when there is none (the
// list then shows no selection).
void setListText(QComboBox* list, const QString& text)
{
    // The index is set before the check, so an unknown text clears the selection (index -1) and
    // then raises the error. UpdateGlbVars relies on that: a format list without a selection keeps
    // the stored value.
    const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    list->setCurrentIndex(index);
    if (index < 0)
        throw RaisedError(NotAnEntryError, QStringLiteral("Property is read-only"));
}

QLabel* caption(const QString& text, QWidget* buddy)
{
    // The label is made without a parent. The layout it is added to hands it to the frame, which
    // then owns it.
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// Makes a sunken label that looks like a read-only box. The design text stands until Form_Load
// puts the stored font in; the hand cursor is there because a click on the label acts as a press
// of the font button.
QLabel* boxedLabel(const char* name, const QString& designText, Qt::Alignment alignment)
{
    auto* label = new QLabel(designText);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setMargin(2);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QToolButton* pictureButton(const char* name, QStyle::StandardPixmap picture, const QString& tip)
{
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(name));
    b->setIcon(StandardIcon::get(picture));
    b->setIconSize(QSize(16, 16));
    b->setToolTip(tip);
    // A screen reader says what the picture shows a sighted user.
    b->setAccessibleName(tip);
    b->setAutoRaise(false);
    return b;
}

} // namespace

frmPreferences::frmPreferences(QWidget* parent) : PreferencesApi(parent)
{
    // The order matters: keepAll is given the finished window, and Form_Load writes into controls
    // that buildWindow creates.
    buildWindow();
    OneLineBox::keepAll(this);
    Form_Load();
}

frmPreferences::~frmPreferences()
{
    // Covers a dialog destroyed without passing through done. After a normal close the two
    // connection flags are already cleared and this does nothing.
    releaseConnection();
}

// --- the window --------------------------------------------------------------------

void frmPreferences::buildWindow()
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    m_tblClient = new QToolBar(this);
    m_tblClient->setObjectName(QStringLiteral("tblClient"));
    m_tblClient->setMovable(false);
    m_tblClient->setFloatable(false);
    m_tblClient->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_tblClient->setIconSize(QSize(16, 16));
    // Adds one toolbar action. The key is captured by value because the connection outlives this
    // call; a click hands it to tblClient_ButtonClick, which chooses the branch by it. The tooltip
    // drops the ampersand that marks the access key in the text.
    auto addButton = [&](const QString& text, const QString& key, QStyle::StandardPixmap picture) {
        QAction* a = m_tblClient->addAction(StandardIcon::get(picture), text);
        a->setObjectName(key);
        a->setData(key);
        a->setToolTip(QString(text).remove(u'&'));
        connect(a, &QAction::triggered, this, [this, key] { tblClient_ButtonClick(key); });
        return a;
    };
    m_btnSave = addButton(QStringLiteral("&Save"), QStringLiteral("Save"), QStyle::SP_DialogSaveButton);
    m_btnCancel = addButton(QStringLiteral("&Cancel"), QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("picSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* settings = new QGroupBox(QStringLiteral("Settings"), this);
    settings->setObjectName(QStringLiteral("fraSettings"));
    auto* grid = new QGridLayout(settings);
    grid->setContentsMargins(8, 10, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->addWidget(buildDatabaseFrame(), 0, 0, 1, 2);
    grid->addWidget(buildPrinterFrame(), 1, 0, 1, 2);
    grid->addWidget(buildInfoFrame(), 2, 0, 1, 2);
    grid->addWidget(buildDateFrame(), 3, 0);
    grid->addWidget(buildCurrencyFrame(), 3, 1);
    grid->addWidget(buildBalanceFrame(), 4, 0, 1, 2);
    // The stretch factors divide the width in the proportion 3735 to 2835, about 57 to 43 percent,
    // between the date and currency frames. The other frames span both columns.
    grid->setColumnStretch(0, 3735);
    grid->setColumnStretch(1, 2835);

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, Twips::toPixels(105));
    body->setSpacing(0);
    body->addWidget(m_tblClient);
    body->addWidget(separator);
    auto* frameRow = new QHBoxLayout;
    frameRow->setContentsMargins(Twips::toPixels(60), Twips::toPixels(60), Twips::toPixels(90), 0);
    frameRow->addWidget(settings);
    body->addLayout(frameRow);

    // Key preview: F2 saves and Esc cancels whichever control has the focus.
    auto* keys = new KeyPreview(this);
    keys->addKey(Qt::Key_F2, [this] { ErrorTrap::ignore([&] { tblClient_ButtonClick(QStringLiteral("Save")); }); });
    keys->addKey(Qt::Key_Escape, [this] { ErrorTrap::ignore([&] { tblClient_ButtonClick(QStringLiteral("Cancel")); }); });

    // The design's client area, or more when the fonts need it.
    const QSize design(Twips::toPixels(7065), Twips::toPixels(7200));
    // expandedTo takes the larger value for width and height separately. At 15 twips per pixel the
    // design is 471 by 480, so a size hint of 500 by 450 gives a window of 500 by 480. The size is
    // fixed before Form_Load fills the lists, so their entries have no say in it.
    setFixedSize(sizeHint().expandedTo(design));
}

QGroupBox* frmPreferences::buildDatabaseFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Database Information"));
    frame->setObjectName(QStringLiteral("fraDatabase"));
    m_txtDBPath = new QLineEdit;
    m_txtDBPath->setObjectName(QStringLiteral("txtDBPath"));
    m_cmdGetFolder = new QToolButton;
    m_cmdGetFolder->setText(QStringLiteral("..."));
    m_cmdGetFolder->setObjectName(QStringLiteral("cmdGetFolder"));
    // The design width of 435 twips is a lower limit: a font that needs more room for the dots
    // widens the button instead of cutting them off.
    m_cmdGetFolder->setFixedWidth(std::max(Twips::toPixels(435), m_cmdGetFolder->minimumSizeHint().width()));
    connect(m_cmdGetFolder, &QToolButton::clicked, this, &frmPreferences::cmdGetFolder_Click);
    auto* row = new QHBoxLayout(frame);
    row->addWidget(caption(QStringLiteral("Database Path"), m_txtDBPath));
    row->addWidget(m_txtDBPath, 1);
    row->addWidget(m_cmdGetFolder);
    return frame;
}

QGroupBox* frmPreferences::buildPrinterFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Default Printer for Check Printing"));
    frame->setObjectName(QStringLiteral("fraPrinter"));
    m_cmbPrinters = new QComboBox;
    m_cmbPrinters->setObjectName(QStringLiteral("cmbPrinters"));
    // The width comes from a minimum of 16 characters and not from the longest entry, so a long
    // printer name cannot push the frame wider than the fixed window.
    m_cmbPrinters->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cmbPrinters->setMinimumContentsLength(16);
    m_lblFont = boxedLabel("lblFont", QStringLiteral("Font Name"), Qt::AlignLeft);
    m_lblSize = boxedLabel("lblSize", QStringLiteral("Font Size"), Qt::AlignHCenter);
    // Sends clicks on both labels to eventFilter, which presses m_cmdFont for them.
    m_lblFont->installEventFilter(this);
    m_lblSize->installEventFilter(this);
    m_cmdFont = new QToolButton;
    m_cmdFont->setText(QStringLiteral("F"));
    m_cmdFont->setObjectName(QStringLiteral("cmdFont"));
    QFont bold = m_cmdFont->font();
    bold.setBold(true);
    m_cmdFont->setFont(bold);
    m_cmdFont->setFixedWidth(std::max(Twips::toPixels(435), m_cmdFont->minimumSizeHint().width()));
    connect(m_cmdFont, &QToolButton::clicked, this, &frmPreferences::cmdFont_Click);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(caption(QStringLiteral("Printers"), m_cmbPrinters), 0, 0);
    grid->addWidget(m_cmbPrinters, 0, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Font Name"), m_cmdFont), 1, 0);
    grid->addWidget(m_lblFont, 1, 1);
    grid->addWidget(m_cmdFont, 1, 2);
    grid->addWidget(caption(QStringLiteral("Font Size"), m_cmdFont), 2, 0);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_lblSize);
    sizeRow->addStretch(1);
    m_lblSize->setMinimumWidth(Twips::toPixels(1200));
    grid->addLayout(sizeRow, 2, 1);
    grid->setColumnStretch(1, 1);
    return frame;
}

QGroupBox* frmPreferences::buildInfoFrame()
{
    m_fraInfo = new QGroupBox(QStringLiteral("Info"));
    m_fraInfo->setObjectName(QStringLiteral("fraInfo"));
    // The default state stands in the frame's top edge, right of its caption.
    m_lblDefault = new QLabel(m_fraInfo);
    m_lblDefault->setObjectName(QStringLiteral("lblDefault"));
    QFont bold = m_lblDefault->font();
    bold.setBold(true);
    m_lblDefault->setFont(bold);
    // The label lies over the frame's border, so it paints its own background to keep the line
    // from running through the text.
    m_lblDefault->setAutoFillBackground(true);
    // This label is a child of the frame but in no layout. eventFilter places it whenever it is
    // shown or resized, which is why m_fraInfo has to be set before the filter can run.
    m_lblDefault->installEventFilter(this);

    m_cmbStates = new QComboBox;
    m_cmbStates->setObjectName(QStringLiteral("cmbStates"));
    // As with the printer list, the width does not follow the longest entry, which leaves room for
    // the four buttons in the same row.
    m_cmbStates->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_cmbStates->setMinimumContentsLength(14);
    m_cmdDefault = new QPushButton(QStringLiteral("Set as &Default"));
    m_cmdDefault->setObjectName(QStringLiteral("cmdDefault"));
    m_cmdDefault->setAutoDefault(false);
    connect(m_cmdDefault, &QPushButton::clicked, this, &frmPreferences::cmdDefault_Click);
    m_cmdAdd = pictureButton("cmdAdd", QStyle::SP_FileDialogNewFolder, QStringLiteral("Add new State"));
    m_cmdEdit = pictureButton("cmdEdit", QStyle::SP_FileDialogDetailedView, QStringLiteral("Edit Current State Information"));
    m_cmdDelete = pictureButton("cmdDelete", QStyle::SP_TrashIcon, QStringLiteral("Delete Current State"));
    connect(m_cmdAdd, &QToolButton::clicked, this, &frmPreferences::cmdAdd_Click);
    connect(m_cmdEdit, &QToolButton::clicked, this, &frmPreferences::cmdEdit_Click);
    connect(m_cmdDelete, &QToolButton::clicked, this, &frmPreferences::cmdDelete_Click);

    m_txtZipcode = new QLineEdit;
    m_txtZipcode->setObjectName(QStringLiteral("txtZipcode"));
    m_txtZipcode->setAlignment(Qt::AlignRight);
    m_txtStatelength = new QLineEdit;
    m_txtStatelength->setObjectName(QStringLiteral("txtStatelength"));
    m_txtStatelength->setAlignment(Qt::AlignRight);
    m_chkAlphanumricZipcode = new QCheckBox(QStringLiteral("Alphanumeric ZipCode"));
    m_chkAlphanumricZipcode->setObjectName(QStringLiteral("chkAlphanumricZipcode"));
    m_txtBusinessName = new QLineEdit;
    m_txtBusinessName->setObjectName(QStringLiteral("txtBusinessName"));

    auto* grid = new QGridLayout(m_fraInfo);
    grid->setContentsMargins(9, 14, 9, 9);
    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(m_cmbStates, 1);
    stateRow->addWidget(m_cmdDefault);
    stateRow->addWidget(m_cmdAdd);
    stateRow->addWidget(m_cmdEdit);
    stateRow->addWidget(m_cmdDelete);
    grid->addWidget(caption(QStringLiteral("Location"), m_cmbStates), 0, 0);
    grid->addLayout(stateRow, 0, 1, 1, 5);

    m_txtZipcode->setFixedWidth(Twips::toPixels(1000));
    m_txtStatelength->setFixedWidth(Twips::toPixels(500));
    auto* zipRow = new QHBoxLayout;
    zipRow->addWidget(m_txtZipcode);
    zipRow->addSpacing(12);
    zipRow->addWidget(caption(QStringLiteral("Zip Length"), m_txtStatelength));
    zipRow->addWidget(m_txtStatelength);
    zipRow->addSpacing(12);
    zipRow->addWidget(m_chkAlphanumricZipcode);
    zipRow->addStretch(1);
    grid->addWidget(caption(QStringLiteral("Default Zip"), m_txtZipcode), 1, 0);
    grid->addLayout(zipRow, 1, 1, 1, 5);
    grid->addWidget(caption(QStringLiteral("Business Name"), m_txtBusinessName), 2, 0);
    grid->addWidget(m_txtBusinessName, 2, 1, 1, 5);
    grid->setColumnStretch(1, 1);
    return m_fraInfo;
}

QGroupBox* frmPreferences::buildDateFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Date Format"));
    frame->setObjectName(QStringLiteral("fraDateFormat"));
    // The list stays empty here; FillDateFormats fills it during Form_Load.
    m_cmbFormats = new QComboBox;
    m_cmbFormats->setObjectName(QStringLiteral("cmbFormats"));
    auto* row = new QHBoxLayout(frame);
    row->addWidget(caption(QStringLiteral("Default Format"), m_cmbFormats));
    row->addWidget(m_cmbFormats, 1);
    return frame;
}

QGroupBox* frmPreferences::buildCurrencyFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Currency Format"));
    frame->setObjectName(QStringLiteral("fraCurrency"));
    m_cboCurrency = new QComboBox;
    m_cboCurrency->setObjectName(QStringLiteral("cboCurrency"));
    auto* row = new QHBoxLayout(frame);
    row->addWidget(caption(QStringLiteral("Default Format"), m_cboCurrency));
    row->addWidget(m_cboCurrency, 1);
    return frame;
}

QGroupBox* frmPreferences::buildBalanceFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("If Balance is not Enough when Check Writing"));
    frame->setObjectName(QStringLiteral("fraBalance"));
    // Radio buttons with the same parent exclude each other, so the two need no button group and
    // UpdateGlbVars can read the choice from m_opnAllow alone.
    m_opnAllow = new QRadioButton(QStringLiteral("Warn when issuing check that exceeds client account balance"));
    m_opnAllow->setObjectName(QStringLiteral("opnAllow"));
    m_opnDontAllow = new QRadioButton(QStringLiteral("Do not allow check which would exceed client account balance"));
    m_opnDontAllow->setObjectName(QStringLiteral("opnDontAllow"));
    auto* column = new QVBoxLayout(frame);
    column->addWidget(m_opnAllow);
    column->addWidget(m_opnDontAllow);
    return frame;
}

bool frmPreferences::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == m_lblFont || watched == m_lblSize) && event->type() == QEvent::MouseButtonRelease) {
        // The two labels press the font button; their failures go unreported.
        ErrorTrap::ignore([&] { m_cmdFont->click(); });
        return true;
    }
    if (watched == m_lblDefault && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        // Keeps the label in the frame's top edge, right-aligned.
        const int width = m_lblDefault->sizeHint().width();
        // Leaves 12 pixels to the right edge: a frame 400 wide and a label 60 wide give x = 328.
        // Setting the geometry from inside a Resize event comes to rest, because once the label
        // has its hinted size no further Resize follows.
        m_lblDefault->setGeometry(m_fraInfo->width() - width - 12, 0, width, m_lblDefault->sizeHint().height());
    }
    return PreferencesApi::eventFilter(watched, event);
}

// --- loading -----------------------------------------------------------------------

void frmPreferences::FillDateFormats()
{
    m_cmbFormats->clear();
    m_cmbFormats->addItems(PreferenceRules::dateFormats());
}

void frmPreferences::FillCurrencies()
{
    m_cboCurrency->clear();
    m_cboCurrency->addItems(PreferenceRules::currencies());
}

void frmPreferences::openConnectionForDialog()
{
    // A connection that is already open is used as it is and neither flag is set, so
    // releaseConnection will not close what another part of the program opened. FillStates comes
    // through here on every refill and normally leaves at this point.
    if (Module1::DbConnection && Module1::DbConnection->isOpen())
        return;
    if (!Module1::DbConnection) {
        Module1::DbConnection = std::make_unique<SharedConnection>();
        m_madeConnection = true;
    }
    // A connection object that exists but is closed is reopened on its own path. A new one has no
    // path yet and takes the database path from the options.
    const QString last = !Module1::DbConnection->path().isEmpty() ? Module1::DbConnection->path()
                                                                    : Module1::Options.DatabasePath;
    Module1::DbConnection->open(last);
    // Set after open has returned. If open throws, this stays false, while m_madeConnection still
    // makes releaseConnection drop an object created here.
    m_openedConnection = true;
}

void frmPreferences::releaseConnection()
{
    // Undoes just what openConnectionForDialog did: closes the connection if this dialog opened it
    // and destroys the object if this dialog made it. A failing close is ignored so that the flags
    // are still cleared and the object still goes. With both flags false a second call has no
    // effect.
    ErrorTrap::ignore([&] {
        if (m_openedConnection && Module1::DbConnection)
            Module1::DbConnection->close();
    });
    m_openedConnection = false;
    if (m_madeConnection) {
        Module1::DbConnection.reset();
        m_madeConnection = false;
    }
}

void frmPreferences::FillStates()
{
    ErrorTrap trap(QStringLiteral("fPref.FillStates Line Number:"));
    trap.step(10, [&] { openConnectionForDialog(); });
    qint64 rows = 0;
    // Without a row count there is nothing to decide on, so a failed count ends the refill and the
    // list keeps its entries.
    if (!trap.step(20, [&] { rows = cState::count(Module1::Db()); }))
        return;
    if (rows == 0)
        return; // an empty table leaves the list as it is
    trap.step(30, [&] {
        // The name becomes the entry's text and the ID its data, which selectedStateID reads back.
        Module1::FillComboFromQuery(*m_cmbStates, QStringLiteral("StateName, ID"), QStringLiteral("States"),
                                    QStringLiteral("ORDER BY StateName"), {}, QString(), false, true);
        // Each refill selects the first state, whichever one was selected before. Form_Load moves
        // the selection to the default state afterwards.
        m_cmbStates->setCurrentIndex(m_cmbStates->count() > 0 ? 0 : -1);
    });
}

void frmPreferences::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fPref.Form_Load Line Number:"));
    Settings& o = Module1::Options;
    // LoadOptions has to come before FillStates, because opening the connection may need the
    // stored database path, and before every later step that copies an option into a control.
    trap.step(10, [&] { FillDateFormats(); });
    trap.step(20, [&] { Module1::LoadOptions(); });
    trap.step(30, [&] { FillStates(); });
    trap.step(40, [&] { FillCurrencies(); });
    trap.step(50, [&] {
        QStringList printers{QStringLiteral("NA")};
        printers = Printers::names();
        // The list is never left empty: without printers it gets one line that says so.
        if (printers.isEmpty())
            printers = QStringList{QStringLiteral("No Printers Found")};
        m_cmbPrinters->addItems(printers);
        if (m_cmbPrinters->count() > 0)
            m_cmbPrinters->setCurrentIndex(m_cmbPrinters->count() - 1);
    });
    trap.step(60, [&] {
        // The printer chosen by name stays chosen when printers come and go.
        const int named = o.CurrentPrinterName.isEmpty() ? -1 : m_cmbPrinters->findText(o.CurrentPrinterName);
        if (named >= 0) {
            m_cmbPrinters->setCurrentIndex(named);
        } else if (!o.CurrentPrinterName.isEmpty()) {
            // A named printer that is gone shows as missing, never as the
            // printer now at its old place in the list; Save keeps it unless
            // another one is picked (checks then ask before printing).
            m_cmbPrinters->addItem(QStringLiteral("%1 (not installed)").arg(o.CurrentPrinterName),
                                   o.CurrentPrinterName);
            m_cmbPrinters->setCurrentIndex(m_cmbPrinters->count() - 1);
        } else if (m_cmbPrinters->count() > 0 && m_cmbPrinters->itemText(0) != QStringLiteral("NA")) {
            // -1 is allowed and means no selection. With three entries -1 to 2 pass, while 3
            // raises the error and leaves the last entry selected from the step before.
            if (o.CurrentPrinter < -1 || o.CurrentPrinter >= m_cmbPrinters->count())
                throw RaisedError(InvalidValueError, QStringLiteral("Invalid property value"));
            m_cmbPrinters->setCurrentIndex(o.CurrentPrinter);
        }
    });
    trap.step(70, [&] {
        m_txtDBPath->setText(o.DatabasePath);
        m_txtStatelength->setText(QString::number(o.ZipLength));
    });

    // From the default state on, a stored default state makes later failures
    // of loading go unreported.
    const bool defaultStored = !o.DefaultState.trimmed().isEmpty();
    auto later = [&](int line, auto&& statements) {
        if (defaultStored)
            ErrorTrap::ignore(statements);
        else
            trap.step(line, statements);
    };
    if (defaultStored) {
        trap.step(80, [&] {
            bool isNumber = false;
            const qint64 id = o.DefaultState.trimmed().toLongLong(&isNumber);
            // A stored default that is no whole number stops here, before any lookup, and the list
            // keeps the selection FillStates gave it.
            if (!isNumber)
                throw ErrorTrap::vbError(13);
            const QString name = Module1::GetDefaultState(id, 1);
            const int index = m_cmbStates->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0)
                m_cmbStates->setCurrentIndex(index); // a name not in the list is left alone
        });
    }
    later(90, [&] {
        // An empty setting takes the first entry before step 110 looks the format up; otherwise
        // the empty text would be searched for and raise error 383. The currency in steps 100 and
        // 112 works the same way.
        if (o.DateFormat.isEmpty()) {
            m_cmbFormats->setCurrentIndex(0);
            o.DateFormat = m_cmbFormats->itemText(0);
        }
    });
    later(100, [&] {
        if (o.Currency.isEmpty()) {
            m_cboCurrency->setCurrentIndex(0);
            o.Currency = m_cboCurrency->itemText(0);
        }
    });
    later(110, [&] { setListText(m_cmbFormats, o.DateFormat); });
    later(111, [&] { m_txtZipcode->setText(o.DefaultZipCode); });
    later(112, [&] { setListText(m_cboCurrency, o.Currency); });
    later(120, [&] {
        // Runs before the caption step, which turns this value into the state name to show.
        if (o.DefaultState.isEmpty())
            o.DefaultState = QStringLiteral("1");
    });
    later(130, [&] {
        m_lblDefault->setText(PreferenceRules::defaultStateCaption(
            Module1::GetDefaultState(o.DefaultState.trimmed().toLongLong(), 1)));
    });
    later(140, [&] {
        if (o.BalanceExceed == 0)
            m_opnAllow->setChecked(true);
        else
            m_opnDontAllow->setChecked(true);
    });
    later(150, [&] {
        m_lblFont->setText(o.CheckPrintFont);
        m_lblSize->setText(o.CheckPrintFontSize);
    });
    later(160, [&] { m_chkAlphanumricZipcode->setChecked(o.AlphanumericZipCode); });
    later(170, [&] { m_txtBusinessName->setText(o.BusinessName); });
    later(180, [&] {
        // The fallback path is filled and written to the preference file just when none is stored,
        // so later changes of the database path leave it alone.
        if (o.DbDefaultPath.isEmpty()) {
            o.DbDefaultPath = o.DatabasePath;
            Module1::WriteIniValue(Module1::PreferenceFilePath(),
                                   QString::fromLatin1(Module1::PreferenceSection), QStringLiteral("DbDefaultPath"),
                                   o.DbDefaultPath);
        }
    });
}

// --- buttons -----------------------------------------------------------------------

void frmPreferences::tblClient_ButtonClick(const QString& key)
{
    ErrorTrap trap(QStringLiteral("fPref.tblClient_ButtonClick Line Number:"));
    // Toolbar clicks and the F2 and Esc keys all end here. The key is compared in upper case, and
    // a key other than these two does nothing.
    const QString button = key.toUpper();
    if (button == QStringLiteral("SAVE")) {
        bool valid = false;
        // If the check itself fails, valid is still false and nothing is stored.
        trap.step(10, [&] { valid = Module1::ValidateDatabase(m_txtDBPath->text().trimmed()); });
        if (!valid)
            return; // the user was told why; every value stays as entered
        // A book another running copy works on is refused before anything is
        // stored: a path saved to it would end every later start at "already
        // running". The book this run holds stays held until the new one is.
        InstanceLock::Hold held = InstanceLock::Hold::NoLock;
        // The starting value NoLock makes a failed lock attempt count as a refusal.
        trap.step(15, [&] { held = Module1::LockDatabase(m_txtDBPath->text().trimmed()); });
        if (held != InstanceLock::Hold::Held)
            return; // said who works on it, or why no lock can be kept there
        // The options take over the controls before SaveOptions stores them. accept stays last
        // because it leads to Form_Unload, which releases the connection and reads the
        // m_settingsChanged flag set by UpdateGlbVars.
        trap.step(20, [&] { UpdateGlbVars(); });
        trap.step(30, [&] { Module1::SaveOptions(); });
        trap.step(40, [&] { Module1::WidenStateColumns(); });
        trap.step(50, [&] { accept(); });
    } else if (button == QStringLiteral("CANCEL")) {
        trap.step(60, [&] { reject(); });
    }
}

void frmPreferences::UpdateGlbVars()
{
    ErrorTrap trap(QStringLiteral("fPref.UpdateGlbVars Line Number:"));
    // Copies the controls into the shared options. A changed database path, date format or
    // currency also sets m_settingsChanged, which makes Form_Unload close the workspace window;
    // the other settings do not. Each comparison has to stand before its assignment, or old and
    // new would always be equal.
    Settings& o = Module1::Options;
    trap.step(10, [&] {
        const QString path = m_txtDBPath->text().trimmed();
        // The comparison is exact, so the same path typed in other letter case counts as a change.
        if (path != o.DatabasePath)
            m_settingsChanged = true;
        o.DatabasePath = path;
    });
    trap.step(20, [&] {
        // An unusable length raises the error before the assignment, so the stored ZipLength stays
        // as it was.
        const std::optional<int> length = PreferenceRules::zipLength(m_txtStatelength->text());
        if (!length)
            throw ErrorTrap::vbError(13);
        o.ZipLength = *length;
    });
    trap.step(30, [&] { o.DefaultZipCode = m_txtZipcode->text().trimmed(); });
    trap.step(40, [&] {
        // A list without a selection keeps the stored format.
        if (m_cmbFormats->currentIndex() < 0)
            return;
        if (m_cmbFormats->currentText() != o.DateFormat)
            m_settingsChanged = true;
        o.DateFormat = m_cmbFormats->currentText();
    });
    // Stored as 0 for warning and 1 for refusing, the same values Form_Load reads back in step
    // 140.
    trap.step(50, [&] { o.BalanceExceed = m_opnAllow->isChecked() ? 0 : 1; });
    trap.step(60, [&] {
        o.CheckPrintFont = m_lblFont->text();
        o.CheckPrintFontSize = PreferenceRules::leadingNumber(m_lblSize->text());
    });
    trap.step(70, [&] {
        // The missing printer still shown: the stored choice stays.
        if (m_cmbPrinters->currentData().isValid())
            return;
        if (m_cmbPrinters->count() > 0) {
            // Index and name are stored together. Form_Load prefers the name; it is left empty
            // when the text is no installed printer, such as the "No Printers Found" line, and
            // then the index decides.
            o.CurrentPrinter = m_cmbPrinters->currentIndex();
            o.CurrentPrinterName =
                Printers::isInstalled(m_cmbPrinters->currentText()) ? m_cmbPrinters->currentText() : QString();
        }
    });
    trap.step(80, [&] {
        if (m_cboCurrency->currentIndex() < 0)
            return;
        if (m_cboCurrency->currentText() != o.Currency)
            m_settingsChanged = true;
        o.Currency = m_cboCurrency->currentText();
    });
    trap.step(90, [&] { o.AlphanumericZipCode = m_chkAlphanumricZipcode->isChecked(); });
    trap.step(100, [&] { o.BusinessName = OneLineBox::text(m_txtBusinessName->text()).trimmed(); });
}

void frmPreferences::cmdGetFolder_Click()
{
    ErrorTrap trap(QStringLiteral("fPref.cmdGetFolder_Click Line Number:"));
    FileDialogRequest request;
    trap.step(10, [&] {
        // Starts in the folder of the file now entered. An empty box, a missing file or a path
        // that is itself a folder is no file, so the application folder is used.
        const QFileInfo typed(m_txtDBPath->text());
        request.initDir = typed.isFile() ? typed.absolutePath() : AppFolder::path();
    });
    trap.step(20, [&] {
        request.filter = QStringLiteral("All MDB Files(*.mdb)|*.mdb| All Files(*.*)|*.*|");
        request.noReadOnlyReturn = true;
    });
    FileDialogResult chosen;
    // Preset so that a dialog that fails to open counts as cancelled and the path stays.
    chosen.cancelled = true;
    trap.step(30, [&] { chosen = Prompts::openFile(request); });
    if (chosen.cancelled)
        return;
    // Changes the text box alone; the path is checked, locked and stored at Save.
    trap.step(40, [&] { m_txtDBPath->setText(chosen.fileName); });
}

void frmPreferences::cmdFont_Click()
{
    ErrorTrap trap(QStringLiteral("fPref.cmdFont Line Number:"));
    Settings& o = Module1::Options;
    std::optional<FontChoice> preset;
    trap.step(10, [&] {
        // Without a stored font name the preset stays empty, and the font dialog is told that
        // there is no current font.
        if (!o.CheckPrintFont.trimmed().isEmpty()) {
            FontChoice font;
            font.name = o.CheckPrintFont;
            font.pointSize = PreferenceRules::leadingNumber(o.CheckPrintFontSize).toDouble();
            preset = font;
        }
    });
    std::optional<FontChoice> chosen;
    trap.step(20, [&] { chosen = Prompts::chooseFont(preset); });
    if (!chosen)
        return; // Cancel changes nothing
    trap.step(30, [&] {
        m_lblFont->setText(chosen->name);
        m_lblSize->setText(PreferenceRules::sizeText(chosen->pointSize));
        // Both values go to the shared options at once, so the next press of the button starts
        // from this choice. The labels carry the same values to Save.
        o.CheckPrintFont = m_lblFont->text();
        o.CheckPrintFontSize = m_lblSize->text();
    });
}

qint64 frmPreferences::selectedStateID() const
{
    // 0 stands for no selection. Callers here check the index themselves before they use the
    // result.
    if (m_cmbStates->currentIndex() < 0)
        return 0;
    return m_cmbStates->currentData().toLongLong();
}

void frmPreferences::cmdDefault_Click()
{
    ErrorTrap trap(QStringLiteral("fPref.cmdDefault_Click Line Number:"));
    if (m_cmbStates->currentIndex() < 0)
        return;
    trap.step(10, [&] {
        const qint64 id = selectedStateID();
        // The default is kept as the ID in text form, which Form_Load turns back into a number.
        Module1::Options.DefaultState = QString::number(id);
        m_lblDefault->setText(PreferenceRules::defaultStateCaption(Module1::GetDefaultState(id, 1)));
        m_lblDefault->adjustSize();
        // Changing the text can leave the label the wrong width or in the wrong place, and no
        // Resize event comes if its size stays the same. A made-up one is passed straight to
        // eventFilter to run the placement code; the filter looks at the event's type and not at
        // its sizes.
        QEvent resize(QEvent::Resize);
        eventFilter(m_lblDefault, &resize);
    });
}

void frmPreferences::cmdAdd_Click()
{
    ErrorTrap trap(QStringLiteral("fPref.cmdAdd_Click Line Number:"));
    std::unique_ptr<StatesEditorApi> editor;
    trap.step(10, [&] {
        // The signal is connected before the editor opens, so a state stored while it is still
        // open refills the list here. Nothing else in this method refills it.
        editor = ServiceWindows::createStatesEditor();
        fStates = editor.get();
        connect(editor.get(), &StatesEditorApi::DatabaseUpdated, this, &frmPreferences::fStates_DatabaseUpdated);
    });
    if (editor) {
        // The editor is switched to a new record first, because exec does not return until the
        // editor is closed.
        trap.step(20, [&] { editor->Addnew(); });
        trap.step(30, [&] { ModalRunner::exec(*editor); });
    }
    // fStates borrows the editor that the local pointer owns. It is cleared before that pointer
    // destroys the editor at the end of the method.
    fStates = nullptr;
}

void frmPreferences::cmdEdit_Click()
{
    ErrorTrap trap(QStringLiteral("fPref.cmdEdit_Click Line Number:"));
    std::unique_ptr<StatesEditorApi> editor;
    trap.step(10, [&] {
        editor = ServiceWindows::createStatesEditor();
        fStates = editor.get();
        connect(editor.get(), &StatesEditorApi::DatabaseUpdated, this, &frmPreferences::fStates_DatabaseUpdated);
    });
    // With no state selected the editor is created but not shown, and the list is still refilled
    // below.
    if (editor && m_cmbStates->currentIndex() >= 0) {
        trap.step(20, [&] { editor->setEditMode(long(selectedStateID())); });
        trap.step(30, [&] { ModalRunner::exec(*editor); });
    }
    trap.step(40, [&] { FillStates(); });
    fStates = nullptr;
}

void frmPreferences::cmdDelete_Click()
{
    ErrorTrap trap(QStringLiteral("fPref.cmdDelete_Click Line Number:"));
    if (m_cmbStates->currentIndex() < 0)
        return;
    // Preset to No, so a question that could not be shown deletes nothing. The second button, No,
    // is also the one Enter presses.
    int answer = Vb::No;
    trap.step(10, [&] {
        answer = Prompts::msgBox(Module1::LoadRES(801), Vb::YesNo | Vb::Question | Vb::DefaultButton2,
                                 Prompts::applicationTitle());
    });
    if (answer != Vb::Yes)
        return;
    trap.step(20, [&] {
        cState state;
        // The record goes first: if deleting it throws, the entry stays in the list. The ID is
        // read while the entry is still selected.
        state.DeleteRecord(selectedStateID());
        // Needed although a refill follows, since FillStates leaves the list alone when the table
        // is empty. After the last state is deleted this line is what takes its name off the list.
        m_cmbStates->removeItem(m_cmbStates->currentIndex());
    });
    trap.step(30, [&] { FillStates(); });
}

void frmPreferences::fStates_DatabaseUpdated()
{
    ErrorTrap trap(QStringLiteral("fPref.fStates_DatabaseUpdated Line Number:"));
    // Runs while the editor may still be open. The refill selects the first state again, and the
    // date format list goes back to the stored format, dropping a choice not yet saved.
    trap.step(10, [&] { FillStates(); });
    trap.step(20, [&] { setListText(m_cmbFormats, Module1::Options.DateFormat); });
}

// --- closing -----------------------------------------------------------------------

void frmPreferences::done(int result)
{
    // QDialog sends accept, reject and the close box through done, so the unload work happens for
    // each of them, before the dialog finishes.
    Form_Unload();
    PreferencesApi::done(result);
}

void frmPreferences::Form_Unload()
{
    if (m_unloaded)
        return;
    // Set before the work starts, so another call to done, even one made during the unload,
    // returns at once.
    m_unloaded = true;
    ErrorTrap trap(QStringLiteral("fPref.Form_Unload Line Number:"));
    // Nothing of this dialog keeps the database open.
    trap.step(10, [&] { releaseConnection(); });
    // The workspace goes (its unload saves the settings and closes the
    // connection); the main window opens a new one on the new settings.
    trap.step(20, [&] {
        // The connection has been released by now, so the workspace closes after this dialog has
        // let go of the database. Cancel does not run UpdateGlbVars and so does not ask for this.
        if (m_settingsChanged)
            Module1::CloseWorkspaceWindow();
    });
}

#include "moc_frmPreferences.cpp"
