#include "transactions/frmDeposit.h"

#include "core/AppReferences.h"
#include "core/BalanceRule.h"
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
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"
#include "platform/Recordset.h"
#include "platform/Twips.h"
#include "platform/VbNumeric.h"
#include "transactions/CloseQuestion.h"
#include "transactions/EntryKeys.h"
#include "transactions/SelectOnFocus.h"
#include "transactions/TransOwner.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

frmDeposit::frmDeposit(QWidget* parent) : DepositApi(parent)
{
    buildWindow();
    OneLineBox::keepAll(this);
    Form_Load();
}

frmDeposit::~frmDeposit() = default;

void frmDeposit::buildWindow()
{
    setObjectName(QStringLiteral("frmDeposit"));
    setWindowTitle(QStringLiteral("Deposit"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    m_toolbar = new EntryToolbar(this, [this](const QString& key) { tblClient_ButtonClick(key); });
    m_toolbar->addButton(QStringLiteral("Save"), QStringLiteral("&Save"), QStyle::SP_DialogSaveButton, Qt::Key_S);
    m_toolbar->addButton(QStringLiteral("Cancel"), QStringLiteral("&Cancel"), QStyle::SP_DialogCancelButton, Qt::Key_C);

    m_lblClientName = new QLabel(this);
    m_lblClientName->setObjectName(QStringLiteral("lblClientName"));
    QFont bold = m_lblClientName->font();
    bold.setBold(true);
    m_lblClientName->setFont(bold);

    m_dtDate = new DatePicker(this);
    m_dtDate->setObjectName(QStringLiteral("dtDate"));

    m_txtAmount = new AmountBox(AmountMaxLength, this);

    m_txtDetails = new QLineEdit(this);
    m_txtDetails->setObjectName(QStringLiteral("txtDetails"));
    m_txtDetails->setMaxLength(DetailsMaxLength);

    auto* grid = new QGridLayout;
    grid->addWidget(m_lblClientName, 0, 0, 1, 4);
    auto* lblDate = new QLabel(QStringLiteral("Date"), this);
    lblDate->setObjectName(QStringLiteral("lblDate"));
    grid->addWidget(lblDate, 1, 0);
    grid->addWidget(m_dtDate, 1, 1);
    auto* lblAmount = new QLabel(QStringLiteral("Deposit Amount"), this);
    lblAmount->setObjectName(QStringLiteral("lblAmount"));
    grid->addWidget(lblAmount, 1, 2, Qt::AlignRight);
    grid->addWidget(m_txtAmount, 1, 3);
    auto* lblDetails = new QLabel(QStringLiteral("Details"), this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    grid->addWidget(lblDetails, 2, 0);
    grid->addWidget(m_txtDetails, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("fraDeposit"));
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->addLayout(grid);
    bodyLayout->addStretch(1);
    layout->addWidget(body, 1);

    setTabOrder(m_dtDate, m_txtAmount);
    setTabOrder(m_txtAmount, m_txtDetails);

    auto* select = new SelectOnFocus(this);
    select->watch(m_txtAmount);
    select->watch(m_txtDetails);
    m_leave = new LeaveCheck(this);
    m_leave->watch(m_txtAmount, [this] { return m_txtAmount->acceptOnLeaving(); });
    // A typed date that is not a date lets the focus go, kept in red,
    // until Save says why: what is typed next is never lost in the box.

    // Alt+S and Alt+C press the buttons; Esc cancels, F2 saves, also with
    // Shift or Ctrl held (not with Alt alone).
    m_keys = new KeyPreview(this);
    m_toolbar->addAltKeys(*m_keys);
    m_commandKeys = new EntryKeys(this);
    m_commandKeys->addKey(Qt::Key_Escape, [this] { tblClient_ButtonClick(QStringLiteral("Cancel")); });
    m_commandKeys->addKey(Qt::Key_F2, [this] { tblClient_ButtonClick(QStringLiteral("Save")); });

    setFixedSize(sizeHint().expandedTo(QSize(Twips::toPixels(5685), Twips::toPixels(2670))));
}

QAction* frmDeposit::button(const QString& Key) const
{
    return m_toolbar->button(Key);
}

void frmDeposit::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fDeposit.Form_Load Line Number:"));
    trap.step(10, [&] { m_closing = false; });
    trap.step(20, [&] { m_dtDate->setCustomFormat(Module1::Options.DateFormat); });
}

void frmDeposit::AddNew(long ClientID, const QString& ClientName, const QString& FileNo)
{
    ErrorTrap trap(QStringLiteral("fDeposit.AddNew Line No:"), QStringLiteral("ClientName=") + ClientName);
    trap.step(10, [&] {
        startNew(ClientID, ClientName, FileNo, ModeNew);
    });
    trap.step(20, [&] { m_lblClientName->setText(ClientName); });
    trap.step(30, [&] { m_dtDate->setCustomFormat(Module1::Options.DateFormat); });
    trap.step(40, [&] { m_dtDate->setValue(Clock::today()); });
    trap.step(50, [&] { m_txtAmount->setText(QStringLiteral("0.00")); });
}

void frmDeposit::EditRecord(long TransID, long ClientID)
{
    ErrorTrap trap(QStringLiteral("fDeposit.EditRecord Line Number:"),
                   QStringLiteral("TransID=") + QString::number(TransID) + QStringLiteral(", ClientID=")
                       + QString::number(ClientID));
    trap.step(10, [&] {
        m_transId = TransID;
        m_owner.clientId = ClientID;
    });
    Recordset rs;
    if (!trap.step(20, [&] {
            rs = Module1::Db().query(QStringLiteral("SELECT * FROM Trans WHERE TransID = ?"), {qint64(TransID)});
        }))
        return;
    if (rs.eof())
        return; // nothing to load: a later save finds no row and says so
    trap.step(30, [&] { m_dtDate->setValue(rs.date("TransDate")); });
    trap.step(40, [&] { m_lblClientName->setText(rs.text("CName")); });
    trap.step(50, [&] {
        m_txtAmount->showStored(rs.currency("Deposit"));
    });
    trap.step(60, [&] {
        const QString details = rs.text("Details");
        m_txtDetails->setText(details.isEmpty() ? QStringLiteral(" ") : details);
    });
}

bool frmDeposit::ValidateControls()
{
    ErrorTrap trap(QStringLiteral("fDeposit.ValidateControls Line No:"));
    bool valid = false;
    trap.step(10, [&] {
        const QString text = m_txtAmount->text();
        const std::optional<Currency> amount = m_txtAmount->amount();
        const bool noAmount = amount ? amount->isZero() : VbNumeric::Val(text) == 0.0;
        if (noAmount) {
            Prompts::msgBox(Module1::LoadRES(201), Vb::OKOnly | Vb::Information);
            m_txtAmount->setFocus();
            return;
        }
        if (!amount) {
            // A number followed by other text is refused whole, never read in part.
            Module1::SetTextForeColor(m_txtAmount, Module1::ColorRed);
            Prompts::msgBox(Module1::LoadRES(106), Vb::OKOnly | Vb::Information);
            m_txtAmount->setFocus();
            return;
        }
        if (m_txtDetails->text().trimmed().isEmpty()) {
            Prompts::msgBox(Module1::LoadRES(104), Vb::OKOnly | Vb::Information);
            m_txtDetails->setFocus();
            return;
        }
        valid = true;
    });
    return valid;
}

bool frmDeposit::SaveData()
{
    ErrorTrap trap(QStringLiteral("fDeposit.SaveData Line No:"));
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

    QString details = m_txtDetails->text().trimmed();
    if (details.isEmpty())
        details = QStringLiteral(" ");
    const QDate date = m_dtDate->value();

    // A deposit may be negative (a correction). One that lowers the
    // client's balance (a negative deposit, a deposit edited down) is
    // measured by the balance rule as a check of that amount, inside the
    // write transaction that saves it; its boxes speak of the deposit. A
    // deposit whose sums could not be added up any more is refused there
    // before it is stored. The row lands whole or not at all.
    // A client (or an edited row) deleted since the window opened is found
    // inside that transaction, before any balance is read: nothing is stored.
    TransOwner owner = m_owner;
    qint64 transId = m_transId;
    bool written = false;
    std::optional<RowGone> gone;
    if (!trap.step(20, [&] {
            try {
                written = BalanceRule::SaveMeasured(
                    *db,
                    [&](Database& d) {
                        if (m_editMode == ModeNew) {
                            RowGone::requireClient(d, owner.clientId);
                            return BalanceRule::Lowering{owner.clientId, -amount, BalanceRule::Entry::Deposit};
                        }
                        // The client, file number and name come from the row itself.
                        owner = TransOwner::read(d, m_transId, QStringLiteral("Deposit"));
                        return BalanceRule::Lowering{owner.clientId, owner.amount - amount,
                                                     BalanceRule::Entry::Deposit};
                    },
                    [&](Database& d) {
                        TransStatements::Fields entry;
                        entry.clientId = owner.clientId;
                        entry.date = date;
                        entry.fileNo = owner.fileNo;
                        entry.clientName = owner.clientName;
                        entry.details = details;
                        entry.amount = amount;
                        if (m_editMode == ModeNew)
                            transId = TransStatements::insertDeposit(d, entry);
                        else if (TransStatements::updateDeposit(d, m_transId, entry) != 1)
                            TransOwner::rowGone();
                    });
            } catch (const RowGone& e) {
                gone = e;
            }
        }))
        return false;
    if (gone) {
        rowIsGone(*gone);
        return false;
    }
    if (!written)
        return false;

    saved(owner, transId, ModeEdit);
    return true;
}

void frmDeposit::tblClient_ButtonClick(const QString& Key)
{
    ErrorTrap trap(QStringLiteral("fDeposit.tblClient_ButtonClick Line Number:"), QStringLiteral("Button=") + Key);
    const QString key = Key.toUpper();
    if (key == QLatin1String("SAVE")) {
        if (!SaveData()) {
            closeIfRowGone();
            return;
        }
        Q_EMIT DataIsSaved(ClientID());
        m_closing = true;
        accept();
    } else if (key == QLatin1String("CANCEL")) {
        if (Prompts::msgBox(Module1::LoadRES(102), Vb::YesNo | Vb::Question) == Vb::No)
            return;
        m_closing = true;
        reject();
    }
}

void frmDeposit::rowIsGone(const RowGone& gone)
{
    Prompts::msgBox(gone.message(), Vb::OKOnly | Vb::Exclamation);
    m_rowGone = true;
    Q_EMIT DataIsGone(ClientID());
}

void frmDeposit::closeIfRowGone()
{
    if (!m_rowGone)
        return;
    // Nothing can be saved for it any more: the window closes.
    m_closing = true;
    reject();
}

void frmDeposit::closeEvent(QCloseEvent* event)
{
    if (m_closing || !isVisible()
        || CloseQuestion::ask(*this, event, [this] { tblClient_ButtonClick(QStringLiteral("Save")); }))
        DepositApi::closeEvent(event);
}

#include "moc_frmDeposit.cpp"
