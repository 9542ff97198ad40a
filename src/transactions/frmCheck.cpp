#include "transactions/frmCheck.h"

#include "core/AppReferences.h"
#include "core/BalanceRule.h"
#include "core/CheckData.h"
#include "core/DataHelpers.h"
#include "core/ErrorTrap.h"
#include "core/FormHelpers.h"
#include "core/MessageCatalogue.h"
#include "core/RowGone.h"
#include "core/Settings.h"
#include "core/TransStatements.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/DatePicker.h"
#include "platform/KeyPreview.h"
#include "platform/LeaveCheck.h"
#include "platform/ModalRunner.h"
#include "platform/OneLineBox.h"
#include "platform/ProgramEnded.h"
#include "platform/Prompts.h"
#include "platform/Recordset.h"
#include "platform/StandardIcon.h"
#include "platform/Twips.h"
#include "services/ServiceWindows.h"
#include "core/BalanceRule.h"
#include "transactions/CloseQuestion.h"
#include "transactions/EntryKeys.h"
#include "transactions/EntryToolbar.h"
#include "transactions/SelectOnFocus.h"
#include "transactions/TransOwner.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel* caption(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QComboBox* editableList(const char* name, QWidget* parent)
{
    auto* cbo = new QComboBox(parent);
    cbo->setObjectName(QString::fromLatin1(name));
    cbo->setEditable(true);
    // A drop-down list the user types into: nothing typed is added to the
    // list, and nothing typed is completed to another entry behind the
    // user's back.
    cbo->setInsertPolicy(QComboBox::NoInsert);
    cbo->setCompleter(nullptr);
    cbo->lineEdit()->setMaxLength(255); // the size of the PayTo and Details columns
    return cbo;
}

} // namespace

frmCheck::frmCheck(QWidget* parent) : CheckApi(parent)
{
    buildWindow();
    OneLineBox::keepAll(this);
    Form_Load();
}

frmCheck::~frmCheck() = default;

void frmCheck::buildWindow()
{
    setObjectName(QStringLiteral("frmCheck"));
    setWindowTitle(QStringLiteral("Write Check"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    m_toolbar = new EntryToolbar(this, [this](const QString& key) { tblClient_ButtonClick(key); });
    m_toolbar->addButton(QStringLiteral("Save"), QStringLiteral("&Save Only"), QStyle::SP_DialogSaveButton, Qt::Key_S);
    m_toolbar->addButton(QStringLiteral("Print"), QStringLiteral("&Save && Print"), QStyle::SP_FileDialogDetailedView,
                         Qt::Key_P);
    m_toolbar->addButton(QStringLiteral("Close"), QStringLiteral("&Close"), QStyle::SP_DialogCloseButton, Qt::Key_C);

    m_lblClientName = new QLabel(this);
    m_lblClientName->setObjectName(QStringLiteral("lblClientName"));
    m_lblClientName->setFrameShape(QFrame::Panel);
    m_lblClientName->setFrameShadow(QFrame::Sunken);
    QFont bold = m_lblClientName->font();
    bold.setBold(true);
    m_lblClientName->setFont(bold);

    m_dtDate = new DatePicker(this);
    m_dtDate->setObjectName(QStringLiteral("dtDate"));

    m_txtCheckNo = new QLineEdit(this);
    m_txtCheckNo->setObjectName(QStringLiteral("txtCheckNo"));
    m_txtCheckNo->setMaxLength(CheckNoMaxLength);

    m_txtAmount = new AmountBox(AmountMaxLength, this);

    m_cmbPayTo = editableList("cmbPayTo", this);
    m_cmbDetails = editableList("cmbDetails", this);

    m_cmdAdd = new QToolButton(this);
    m_cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    m_cmdAdd->setIcon(StandardIcon::get(QStyle::SP_FileDialogNewFolder));
    m_cmdAdd->setToolTip(QStringLiteral("Add New Memo"));
    m_cmdAdd->setAccessibleName(m_cmdAdd->toolTip());
    m_cmdAdd->setFocusPolicy(Qt::StrongFocus);
    connect(m_cmdAdd, &QToolButton::clicked, this, &frmCheck::cmdAdd_Click);

    auto* grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("Name"), "lblName", this), 0, 0);
    grid->addWidget(m_lblClientName, 0, 1, 1, 4);
    grid->addWidget(caption(QStringLiteral("Date"), "lblDate", this), 1, 0);
    grid->addWidget(m_dtDate, 1, 1);
    grid->addWidget(caption(QStringLiteral("Check No"), "lblCheckNo", this), 1, 2, Qt::AlignRight);
    grid->addWidget(m_txtCheckNo, 1, 3, 1, 2);
    grid->addWidget(caption(QStringLiteral("Debit Amount"), "lblAmount", this), 2, 2, Qt::AlignRight);
    grid->addWidget(m_txtAmount, 2, 3, 1, 2);
    grid->addWidget(caption(QStringLiteral("Pay to"), "lblPayTo", this), 3, 0);
    grid->addWidget(m_cmbPayTo, 3, 1, 1, 4);
    grid->addWidget(caption(QStringLiteral("Memo"), "lblMemo", this), 4, 0);
    grid->addWidget(m_cmbDetails, 4, 1, 1, 3);
    grid->addWidget(m_cmdAdd, 4, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("fraCheck"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->addLayout(grid);
    bodyLayout->addStretch(1);
    layout->addWidget(body, 1);

    setTabOrder(m_dtDate, m_txtCheckNo);
    setTabOrder(m_txtCheckNo, m_txtAmount);
    setTabOrder(m_txtAmount, m_cmbPayTo);
    setTabOrder(m_cmbPayTo, m_cmbDetails);
    setTabOrder(m_cmbDetails, m_cmdAdd);

    // Entry boxes select their whole text when they get the focus.
    auto* select = new SelectOnFocus(this);
    for (QWidget* box : {static_cast<QWidget*>(m_txtAmount), static_cast<QWidget*>(m_txtCheckNo),
                         static_cast<QWidget*>(m_cmbPayTo->lineEdit()),
                         static_cast<QWidget*>(m_cmbDetails->lineEdit())})
        select->watch(box);

    connect(m_txtAmount, &QLineEdit::textChanged, this, &frmCheck::txtAmount_Change);
    m_leave = new LeaveCheck(this);
    m_leave->watch(m_txtAmount, [this] { return txtAmount_Validate(); });
    // A typed date that is not a date lets the focus go, kept in red,
    // until Save says why: what is typed next is never lost in the box.

    // The window sees the keys first: Alt+S, Alt+P and Alt+C press the
    // buttons; Esc closes, F2 saves, F5 saves and prints, also with Shift or
    // Ctrl held (not with Alt alone).
    m_keys = new KeyPreview(this);
    m_toolbar->addAltKeys(*m_keys);
    m_commandKeys = new EntryKeys(this);
    m_commandKeys->addKey(Qt::Key_Escape, [this] { tblClient_ButtonClick(QStringLiteral("Close")); });
    m_commandKeys->addKey(Qt::Key_F2, [this] { tblClient_ButtonClick(QStringLiteral("Save")); });
    m_commandKeys->addKey(Qt::Key_F5, [this] { tblClient_ButtonClick(QStringLiteral("Print")); });

    // A fixed-size dialog of at least its design size.
    setFixedSize(sizeHint().expandedTo(QSize(Twips::toPixels(7995), Twips::toPixels(3045))));
}

QAction* frmCheck::button(const QString& Key) const
{
    return m_toolbar->button(Key);
}

void frmCheck::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fCheck.Form_Load line No:"));
    trap.step(10, [&] { m_dtDate->setCustomFormat(Module1::Options.DateFormat); });
}

void frmCheck::fillMemoList(const QString& orderClause)
{
    Module1::FillComboFromQuery(*m_cmbDetails, QStringLiteral("memo"), QStringLiteral("tblDetails"), orderClause);
}

void frmCheck::AddNew(long ClientID, const QString& ClientName, const QString& FileNo)
{
    ErrorTrap trap(QStringLiteral("fCheck.AddNew line No:"), QStringLiteral("ClientName=") + ClientName);
    if (!trap.step(10, [&] {
            startNew(ClientID, ClientName, FileNo, ModeNew);
        }))
        return;
    if (!trap.step(20, [&] { m_lblClientName->setText(ClientName); }))
        return;
    if (!trap.step(30, [&] { m_dtDate->setValue(Clock::today()); }))
        return;
    if (!trap.step(40, [&] { m_txtAmount->setText(QStringLiteral("0.00")); }))
        return;
    if (!trap.step(50, [&] { m_txtCheckNo->clear(); }))
        return;
    // Every memo phrase, alphabetically.
    if (!trap.step(60, [&] { fillMemoList(QStringLiteral("order by memo")); }))
        return;
    // Every payee ever written, for all clients, then the firm's own name;
    // the payee box itself starts empty.
    if (!trap.step(70, [&] {
            Module1::FillComboFromQuery(*m_cmbPayTo, QStringLiteral("distinct(PayTo)"), QStringLiteral("Trans"),
                                        QStringLiteral(" "));
            if (!Module1::Options.BusinessName.isEmpty())
                m_cmbPayTo->addItem(Module1::Options.BusinessName);
            m_cmbPayTo->setCurrentIndex(-1);
            m_cmbPayTo->clearEditText();
        }))
        return;
    // The memo box shows the alphabetically first phrase.
    trap.step(80, [&] {
        if (m_cmbDetails->count() > 0)
            m_cmbDetails->setCurrentIndex(0);
        else
            m_cmbDetails->clearEditText();
    });
}

void frmCheck::EditRecord(long TransID, long ClientID)
{
    ErrorTrap trap(QStringLiteral("fCheck.EditRecord line No:"),
                   QStringLiteral("TransID=") + QString::number(TransID) + QStringLiteral(", ClientID=")
                       + QString::number(ClientID));
    if (!trap.step(10, [&] {
            m_transId = TransID;
            m_owner.clientId = ClientID;
            m_editMode = ModeEdit;
        }))
        return;
    // The phrases in the order they were made; the payee list stays empty.
    if (!trap.step(20, [&] { fillMemoList(QStringLiteral("Order by ID")); }))
        return;
    Recordset rs;
    if (!trap.step(30, [&] {
            rs = Module1::Db().query(QStringLiteral("SELECT * FROM Trans WHERE TransID = ?"),
                                     {qint64(TransID)});
        }))
        return;
    if (rs.eof())
        return; // nothing to load: a later save finds no row and says so
    if (!trap.step(40, [&] { m_dtDate->setValue(rs.date("TransDate")); }))
        return;
    if (!trap.step(50, [&] { m_lblClientName->setText(rs.text("CName")); }))
        return;
    if (!trap.step(60, [&] {
            m_txtAmount->showStored(rs.currency("Debit"));
        }))
        return;
    if (!trap.step(70, [&] { m_cmbPayTo->setEditText(rs.text("PayTo")); }))
        return;
    if (!trap.step(80, [&] { m_cmbDetails->setEditText(rs.text("Details")); }))
        return;
    trap.step(90, [&] {
        const QString chkNo = rs.text("ChkNo");
        // A longer number stored by an older version is shown whole, so that
        // saving never cuts it.
        if (chkNo.size() > m_txtCheckNo->maxLength())
            m_txtCheckNo->setMaxLength(int(chkNo.size()));
        m_txtCheckNo->setText(chkNo);
    });
}

bool frmCheck::ValidateControls()
{
    ErrorTrap trap(QStringLiteral("fCheck.ValidateControls line No:"));
    bool valid = false;
    trap.step(10, [&] {
        const std::optional<Currency> amount = m_txtAmount->amount();
        if (!amount) {
            Module1::SetTextForeColor(m_txtAmount, Module1::ColorRed);
            Prompts::msgBox(Module1::LoadRES(106), Vb::OKOnly | Vb::Information);
            return;
        }
        if (m_txtCheckNo->text().trimmed().isEmpty()) {
            Prompts::msgBox(QStringLiteral("Please, enter Check Number!"), Vb::OKOnly | Vb::Exclamation);
            m_txtCheckNo->setFocus();
            return;
        }
        if (amount->isZero()) {
            // The box as typed, always with the dollar sign.
            const int answer = Prompts::msgBox(QStringLiteral("You are trying to print a check with $")
                                                   + m_txtAmount->text() + QStringLiteral(" Amount. Continue?"),
                                               Vb::YesNo | Vb::Question | Vb::DefaultButton2);
            if (answer != Vb::Yes) {
                m_txtAmount->setFocus();
                return;
            }
        }
        if (*amount < Currency()) {
            // A check moves money out of the account: a check of less than
            // nothing (money coming in) is never written. A $0.00 check the
            // user confirmed above moves no money and is written.
            Prompts::msgBox(Module1::LoadRES(103), Vb::OKOnly | Vb::Information);
            m_txtAmount->setFocus();
            return;
        }
        if (m_cmbDetails->currentText().trimmed().isEmpty()) {
            Prompts::msgBox(Module1::LoadRES(104), Vb::OKOnly | Vb::Information);
            m_cmbDetails->setFocus();
            return;
        }
        if (m_cmbPayTo->currentText().trimmed().isEmpty()) {
            Prompts::msgBox(QStringLiteral("You must enter 'Pay To' Information for this transaction."),
                            Vb::OKOnly | Vb::Exclamation);
            m_cmbPayTo->setFocus();
            return;
        }
        valid = true;
    });
    return valid;
}

bool frmCheck::SaveData()
{
    ErrorTrap trap(QStringLiteral("fCheck.SaveData line No:"));
    // The date typed into the date box, if any, is taken first; a typed
    // text that is not a date refuses the save, saying why.
    if (!m_dtDate->confirmEntry(QStringLiteral("Date")))
        return false;
    if (!ValidateControls())
        return false;

    Currency amount;
    Database* db = nullptr;
    if (!trap.step(10, [&] {
            amount = m_txtAmount->amount().value();
            db = &Module1::Db();
        }))
        return false;

    // The balance rule is measured inside the write transaction that saves
    // the check, so no other copy of the program can take money out of the
    // client in between. An existing check: its row as it stands then gives
    // the client, the file number and name, and the amount it already takes
    // out of the balance. The row lands whole or not at all.
    // A client (or an edited check) deleted since the window opened is
    // found there too, before any balance is read: nothing is stored.
    TransOwner owner = m_owner;
    qint64 transId = m_transId;
    const QDate date = m_dtDate->value();
    const QString chkNo = m_txtCheckNo->text();
    const QString details = m_cmbDetails->currentText().trimmed();
    const QString payTo = m_cmbPayTo->currentText();
    int line = 20;
    bool written = false;
    try {
        written = BalanceRule::SaveMeasured(
            *db,
            [&](Database& d) {
                line = 20;
                Currency stored;
                if (m_editMode != ModeNew) {
                    owner = TransOwner::read(d, m_transId, QStringLiteral("Debit"));
                    stored = owner.amount;
                } else {
                    RowGone::requireClient(d, owner.clientId);
                }
                return BalanceRule::Lowering{owner.clientId, amount - stored};
            },
            [&](Database& d) {
                line = 30;
                TransStatements::Fields entry;
                entry.clientId = owner.clientId;
                entry.date = date;
                entry.fileNo = owner.fileNo;
                entry.clientName = owner.clientName;
                entry.chkNo = chkNo;
                entry.details = details;
                entry.payTo = payTo;
                entry.amount = amount;
                if (m_editMode == ModeNew)
                    transId = TransStatements::insertCheck(d, entry);
                else if (TransStatements::updateCheck(d, m_transId, entry) != 1)
                    TransOwner::rowGone();
            });
    } catch (const ProgramEnded&) {
        throw;
    } catch (const RowGone& gone) {
        rowIsGone(gone);
        return false;
    } catch (...) {
        const auto [number, description] = ErrorTrap::describe(std::current_exception());
        trap.report(line, number, description);
        return false;
    }
    if (!written)
        return false;

    saved(owner, transId, ModeEdit);
    m_savedAmount = amount;
    return true;
}

void frmCheck::tblClient_ButtonClick(const QString& Key)
{
    const QString key = Key.toUpper();
    ErrorTrap trap(QStringLiteral("tblClient_ButtonClick line No:"), QStringLiteral("Button=") + key);

    if (key == QLatin1String("SAVE")) {
        if (!SaveData()) {
            closeIfRowGone();
            return;
        }
        m_saved = true;
        Q_EMIT DataIsSaved(ClientID());
        accept();
    } else if (key == QLatin1String("PRINT")) {
        if (!SaveData()) {
            closeIfRowGone();
            return;
        }
        m_saved = true;
        Q_EMIT DataIsSaved(ClientID());
        bool handed = false;
        trap.step(10, [&] {
            handed = Module1::StoreCheckData(m_txtCheckNo->text(), m_dtDate->value(), m_cmbPayTo->currentText(),
                                             m_savedAmount, QString());
        });
        accept();
        if (!handed) {
            // The check is saved, but no words could be made for its amount:
            // it is not printed with a wrong text.
            trap.report(20, ErrorTrap::GenericError,
                        QStringLiteral("The amount in words could not be made; the check was saved but not printed"));
            return;
        }
        std::unique_ptr<TemplateListApi> list;
        if (!trap.step(30, [&] {
                list = ServiceWindows::createTemplateList();
                if (!list)
                    throw RaisedError(429, QStringLiteral("The template list is not available; the check was saved "
                                                          "but not printed"));
            }))
            return;
        list->setClientID(ClientID());
        list->setTransID(m_transId);
        ModalRunner::exec(*list);
        list.reset();
    } else if (key == QLatin1String("CLOSE")) {
        if (!m_saved
            && Prompts::msgBox(Module1::LoadRES(102), Vb::YesNo | Vb::Question) == Vb::No)
            return;
        reject();
    }
}

void frmCheck::rowIsGone(const RowGone& gone)
{
    Prompts::msgBox(gone.message(), Vb::OKOnly | Vb::Exclamation);
    m_rowGone = true;
    Q_EMIT DataIsGone(ClientID());
}

void frmCheck::closeIfRowGone()
{
    if (!m_rowGone)
        return;
    // Nothing can be saved for it any more: the window closes.
    reject();
}

void frmCheck::closeEvent(QCloseEvent* event)
{
    if (m_saved || !isVisible()
        || CloseQuestion::ask(*this, event, [this] { tblClient_ButtonClick(QStringLiteral("Save")); }))
        CheckApi::closeEvent(event);
}

void frmCheck::txtAmount_Change()
{
    ErrorTrap::ignore([&] { Module1::SetTextForeColor(m_txtAmount, Module1::ColorBlack); });
}

bool frmCheck::txtAmount_Validate()
{
    if (m_txtAmount->acceptOnLeaving())
        return true;
    Prompts::msgBox(Module1::LoadRES(106), Vb::OKOnly | Vb::Information);
    return false;
}

void frmCheck::cmdAdd_Click()
{
    ErrorTrap::ignore([&] {
        std::unique_ptr<MemoEditorApi> editor = ServiceWindows::createMemoEditor();
        if (!editor)
            return; // not installed: nothing to show
        editor->setParent(this, editor->windowFlags()); // owned by this dialog while shown
        ModalRunner::exec(*editor);
    });
    // The list comes back in creation order, with nothing chosen.
    ErrorTrap::ignore([&] {
        m_cmbDetails->clear();
        fillMemoList(QStringLiteral("Order by ID"));
        m_cmbDetails->setCurrentIndex(-1);
        m_cmbDetails->clearEditText();
    });
}

#include "moc_frmCheck.cpp"
