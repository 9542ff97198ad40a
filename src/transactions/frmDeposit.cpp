#include "transactions/frmDeposit.h"

#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/FormHelpers.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/Database.h"
#include "platform/DatePicker.h"
#include "platform/DbTransaction.h"
#include "platform/KeyPreview.h"
#include "platform/LeaveCheck.h"
#include "platform/Prompts.h"
#include "platform/Recordset.h"
#include "platform/Twips.h"
#include "platform/VbNumeric.h"
#include "transactions/AmountText.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString NoCurrentRecordText = QStringLiteral(
    "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record.");

} // namespace

frmDeposit::frmDeposit(QWidget* parent) : DepositApi(parent)
{
    buildWindow();
    Form_Load();
}

frmDeposit::~frmDeposit() = default;

void frmDeposit::buildWindow()
{
    setObjectName(QStringLiteral("frmDeposit"));
    setWindowTitle(QStringLiteral("Deposit"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("tblClient"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    struct Spec {
        const char* key;
        const char* caption;
        QStyle::StandardPixmap icon;
    };
    const Spec specs[] = {
        {"Save", "&Save", QStyle::SP_DialogSaveButton},
        {"Cancel", "&Cancel", QStyle::SP_DialogCancelButton},
    };
    for (const Spec& spec : specs) {
        QAction* action =
            m_toolbar->addAction(QApplication::style()->standardIcon(spec.icon), QString::fromLatin1(spec.caption));
        const QString key = QString::fromLatin1(spec.key);
        action->setObjectName(key);
        action->setData(key);
        m_buttons.insert(key.toUpper(), action);
        connect(action, &QAction::triggered, this, [this, key] { tblClient_ButtonClick(key); });
    }

    m_lblClientName = new QLabel(this);
    m_lblClientName->setObjectName(QStringLiteral("lblClientName"));
    QFont bold = m_lblClientName->font();
    bold.setBold(true);
    m_lblClientName->setFont(bold);

    m_dtDate = new DatePicker(this);
    m_dtDate->setObjectName(QStringLiteral("dtDate"));

    m_txtAmount = new QLineEdit(this);
    m_txtAmount->setObjectName(QStringLiteral("txtAmount"));
    m_txtAmount->setMaxLength(AmountMaxLength);
    m_txtAmount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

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

    m_txtAmount->installEventFilter(this);
    m_txtDetails->installEventFilter(this);
    m_leave = new LeaveCheck(this);
    m_leave->watch(m_txtAmount, [this] { return txtAmount_Validate(); });

    // Alt+S and Alt+C press the buttons; Esc cancels, F2 saves.
    m_keys = new KeyPreview(this);
    m_keys->addAltKey(Qt::Key_S, m_buttons.value(QStringLiteral("SAVE")));
    m_keys->addAltKey(Qt::Key_C, m_buttons.value(QStringLiteral("CANCEL")));
    m_keys->addKey(Qt::Key_Escape, [this] { tblClient_ButtonClick(QStringLiteral("Cancel")); });
    m_keys->addKey(Qt::Key_F2, [this] { tblClient_ButtonClick(QStringLiteral("Save")); });

    setFixedSize(sizeHint().expandedTo(QSize(Twips::toPixels(5685), Twips::toPixels(2670))));
}

QAction* frmDeposit::button(const QString& Key) const
{
    return m_buttons.value(Key.toUpper());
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
        m_clientId = ClientID;
        m_clientName = ClientName;
        m_fileNo = FileNo;
        m_editMode = ModeNew;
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
    trap.step(10, [&] { m_transId = TransID; });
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
        const Currency deposit = rs.currency("Deposit");
        showAmount(deposit, deposit.format(u"0.00"));
    });
    trap.step(60, [&] {
        const QString details = rs.text("Details");
        m_txtDetails->setText(details.isEmpty() ? QStringLiteral(" ") : details);
    });
}

void frmDeposit::showAmount(const Currency& amount, const QString& typed)
{
    const QString text = AmountText::shown(amount, AmountMaxLength, typed);
    if (text.size() > m_txtAmount->maxLength())
        m_txtAmount->setMaxLength(int(text.size()));
    m_txtAmount->setText(text);
}

bool frmDeposit::ValidateControls()
{
    ErrorTrap trap(QStringLiteral("fDeposit.ValidateControls Line No:"));
    bool valid = false;
    trap.step(10, [&] {
        const QString text = m_txtAmount->text();
        const std::optional<Currency> amount = AmountText::read(text);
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
    if (!ValidateControls())
        return false;

    Currency amount;
    Database* db = nullptr;
    if (!trap.step(10, [&] {
            amount = AmountText::read(m_txtAmount->text()).value();
            db = &Module1::Db();
        }))
        return false;

    QString details = m_txtDetails->text().trimmed();
    if (details.isEmpty())
        details = QStringLiteral(" ");
    const QDate date = m_dtDate->value();

    qint64 clientId = m_clientId;
    QString fileNo = m_fileNo;
    QString clientName = m_clientName;
    qint64 transId = m_transId;
    if (!trap.step(20, [&] {
            DbTransaction tx(*db);
            if (m_editMode == ModeNew) {
                db->execute(QStringLiteral("INSERT INTO Trans (ClientID, TransDate, FileNo, CName, Details, Deposit, "
                                           "Status) VALUES (?, ?, ?, ?, ?, ?, 'NC')"),
                            {clientId, date, fileNo, clientName, details, QVariant::fromValue(amount)});
                transId = db->lastInsertId();
            } else {
                // The client, file number and name come from the row itself.
                Recordset rs = db->query(QStringLiteral("SELECT ClientID, FileNo, CName FROM Trans WHERE TransID = ?"),
                                         {qint64(m_transId)});
                if (rs.eof())
                    throw DbError(DbError::NoCurrentRecord, NoCurrentRecordText);
                clientId = rs.integer("ClientID");
                fileNo = rs.text("FileNo");
                clientName = rs.text("CName");
                rs = Recordset();
                const int changed = db->execute(
                    QStringLiteral("UPDATE Trans SET ClientID = ?, TransDate = ?, FileNo = ?, CName = ?, Details = ?, "
                                   "Deposit = ? WHERE TransID = ?"),
                    {clientId, date, fileNo, clientName, details, QVariant::fromValue(amount), qint64(m_transId)});
                if (changed != 1)
                    throw DbError(DbError::NoCurrentRecord, NoCurrentRecordText);
            }
            tx.commit();
        }))
        return false;

    m_clientId = long(clientId);
    m_fileNo = fileNo;
    m_clientName = clientName;
    m_transId = long(transId);
    m_editMode = ModeEdit;
    return true;
}

void frmDeposit::tblClient_ButtonClick(const QString& Key)
{
    ErrorTrap trap(QStringLiteral("fDeposit.tblClient_ButtonClick Line Number:"), QStringLiteral("Button=") + Key);
    const QString key = Key.toUpper();
    if (key == QLatin1String("SAVE")) {
        if (!SaveData())
            return;
        Q_EMIT DataIsSaved(m_clientId);
        m_closing = true;
        accept();
    } else if (key == QLatin1String("CANCEL")) {
        if (Prompts::msgBox(Module1::LoadRES(102), Vb::YesNo | Vb::Question) == Vb::No)
            return;
        m_closing = true;
        reject();
    }
}

void frmDeposit::closeEvent(QCloseEvent* event)
{
    if (m_closing || !isVisible()) {
        DepositApi::closeEvent(event);
        return;
    }
    const int answer = Prompts::msgBox(Module1::LoadRES(101), Vb::YesNoCancel | Vb::Exclamation);
    if (answer == Vb::Yes) {
        tblClient_ButtonClick(QStringLiteral("Save"));
        if (isVisible())
            event->ignore(); // the save did not succeed: the dialog stays
        else
            event->accept();
        return;
    }
    if (answer == Vb::No) {
        DepositApi::closeEvent(event);
        return;
    }
    event->ignore();
}

bool frmDeposit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched->isWidgetType())
        ErrorTrap::ignore([&] { Module1::SelectAllText(static_cast<QWidget*>(watched)); });
    return DepositApi::eventFilter(watched, event);
}

bool frmDeposit::txtAmount_Validate()
{
    const std::optional<Currency> amount = AmountText::read(m_txtAmount->text());
    if (amount) {
        Module1::SetTextForeColor(m_txtAmount, Module1::ColorBlack);
        showAmount(*amount, m_txtAmount->text()); // rounded to cents, as it will be saved
        return true;
    }
    Module1::SetTextForeColor(m_txtAmount, Module1::ColorRed);
    return false;
}
