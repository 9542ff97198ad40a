/*
 * Builds a small dialog that keeps the memo phrases in tblDetails, with one text box serving both
 * new and existing entries. A click on a list entry copies its row ID and text into the members
 * that a later save or delete works from. The save button's caption doubles as the mode flag, so
 * saving picks INSERT or UPDATE by it. After a successful save or delete the code goes through
 * cmdNew_Click, which resets the entry, reads the list again and unlocks it. Each write runs
 * inside a trapped step with its own transaction, and a failure leaves the entry on screen.
 */
#include "transactions/addMemo.h"

#include "core/AppReferences.h"
#include "core/DataHelpers.h"
#include "core/ErrorTrap.h"
#include "core/FormHelpers.h"
#include "platform/Database.h"
#include "platform/DbTransaction.h"
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"
#include "platform/Recordset.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These two captions also carry the dialog's state: isEditing() compares the button text with
// UpdateCaption. Setting any other text on the button in edit mode would turn an update into an
// insert.
const QString SaveCaption = QStringLiteral("&Save");
const QString UpdateCaption = QStringLiteral("&Update");
const QString Source = QStringLiteral("AddMemo line No:");

} // namespace

addMemo::addMemo(QWidget* parent) : MemoEditorApi(parent)
{
    setObjectName(QStringLiteral("addMemo"));
    setWindowTitle(QStringLiteral("Add New Memo"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    m_fraClient = new QGroupBox(this);
    m_fraClient->setObjectName(QStringLiteral("fraClient"));

    m_lblPrintDate = new QLabel(QStringLiteral("Memo :"), m_fraClient);
    m_lblPrintDate->setObjectName(QStringLiteral("lblPrintDate"));
    m_txtMemo = new QLineEdit(m_fraClient);
    m_txtMemo->setObjectName(QStringLiteral("txtMemo"));
    m_txtMemo->setMaxLength(MemoMaxLength);
    m_txtMemo->installEventFilter(this);
    m_lblPrintDate->setBuddy(m_txtMemo);

    m_cmdSave = new QPushButton(SaveCaption, m_fraClient);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdNew = new QPushButton(QStringLiteral("&New"), m_fraClient);
    m_cmdNew->setObjectName(QStringLiteral("cmdNew"));
    m_cmdDelete = new QPushButton(QStringLiteral("&Delete"), m_fraClient);
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    // Qt makes push buttons in a QDialog auto-default, so without this Enter in the memo box could
    // press one of them.
    for (QPushButton* b : {m_cmdSave, m_cmdNew, m_cmdDelete})
        b->setAutoDefault(false);

    m_lstMemo = new QListWidget(m_fraClient);
    m_lstMemo->setObjectName(QStringLiteral("lstMemo"));
    m_lstMemo->setToolTip(QStringLiteral("Click to Edit Or Delete Memo"));

    connect(m_cmdSave, &QPushButton::clicked, this, &addMemo::cmdSave_Click);
    connect(m_cmdNew, &QPushButton::clicked, this, &addMemo::cmdNew_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &addMemo::cmdDelete_Click);
    connect(m_lstMemo, &QListWidget::itemClicked, this, &addMemo::lstMemo_Click);

    auto* grid = new QGridLayout(m_fraClient);
    grid->addWidget(m_lblPrintDate, 0, 0);
    grid->addWidget(m_txtMemo, 0, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdNew);
    buttons->addWidget(m_cmdDelete);
    grid->addLayout(buttons, 1, 0, 1, 4);
    grid->addWidget(m_lstMemo, 2, 0, 1, 4);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fraClient);

    // The memo box is first in the tab order.
    setTabOrder(m_txtMemo, m_cmdSave);
    setTabOrder(m_cmdSave, m_cmdNew);
    setTabOrder(m_cmdNew, m_cmdDelete);
    setTabOrder(m_cmdDelete, m_lstMemo);

    // The larger of the layout's need and the design size wins in each direction. At 96 dpi, 4560
    // by 3420 twips is 304 by 228 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(Twips::toPixels(4560), Twips::toPixels(3420))));
    // Runs only after the widgets exist, since loading fills the list and resets the box and the
    // save button.
    Form_Load();
    OneLineBox::keepAll(this);
}

addMemo::~addMemo() = default;

void addMemo::Form_Load()
{
    LoadLabelItems();
    cmdNew_Click();
}

// The rows are fetched in full before the list is cleared, so a failed query returns false and
// leaves the old entries in place. Equal phrases are ordered by ID.
bool addMemo::LoadLabelItems()
{
    ErrorTrap trap(Source);
    std::vector<QVariantList> rows;
    if (!trap.step(10, [&] {
            rows = Module1::Db().query(QStringLiteral("SELECT ID, memo FROM tblDetails ORDER BY memo, ID")).fetchAll();
        }))
        return false;
    m_lstMemo->clear();
    for (const QVariantList& row : rows) {
        auto* item = new QListWidgetItem(Module1::NullToText(row.value(1)), m_lstMemo);
        // The row ID travels with the entry; lstMemo_Click reads it back from the same role, so
        // updates and deletes never depend on the text or position.
        item->setData(Qt::UserRole, row.value(0).toLongLong());
    }
    return true;
}

bool addMemo::isEditing() const
{
    return m_cmdSave->text() == UpdateCaption;
}

// Clearing the chosen ID and caption together matters: cmdDelete_Click needs both to agree before
// it deletes. Reloading destroys the list items, which is harmless because only copies of the ID
// and text are kept.
void addMemo::cmdNew_Click()
{
    m_txtMemo->clear();
    m_cmdSave->setText(SaveCaption);
    m_cmdSave->setEnabled(true);
    m_chosenId = 0;
    m_chosenText.clear();
    LoadLabelItems();
    m_lstMemo->setEnabled(true);
    // During construction the dialog is not yet visible, so no focus is requested then.
    if (m_txtMemo->isVisible())
        m_txtMemo->setFocus();
}

void addMemo::lstMemo_Click(QListWidgetItem* item)
{
    if (!item)
        return;
    m_chosenId = item->data(Qt::UserRole).toLongLong();
    m_chosenText = item->text();
    m_lstMemo->setCurrentItem(item);
    m_txtMemo->setText(m_chosenText);
    m_cmdSave->setText(UpdateCaption);
    m_cmdSave->setEnabled(true);
    m_cmdDelete->setEnabled(true);
    // A disabled list takes no clicks, so the chosen ID cannot change under a half-finished edit;
    // cmdNew_Click enables it again.
    m_lstMemo->setEnabled(false); // locked until the entry is finished
    m_txtMemo->setFocus();
}

// Looks for a row with this phrase and another ID, with "0" as the answer for none. Editing row 5
// passes 5, so the row does not clash with itself; a new entry passes 0.
bool addMemo::phraseExists(const QString& phrase, qint64 exceptId) const
{
    // The column compares without regard to case. A look-up that fails
    // counts as no duplicate; the statement that follows then reports.
    const QString id = Module1::LookupValue(QStringLiteral("ID"), QStringLiteral("tblDetails"),
                                            QStringLiteral("WHERE [memo] = ? AND ID <> ?"), {phrase, exceptId},
                                            QStringLiteral("0"));
    return id.toLongLong() != 0;
}

void addMemo::cmdSave_Click()
{
    ErrorTrap trap(Source);
    // Outer spaces are dropped before the checks and the write: "  Retainer " is stored as
    // "Retainer", and a box of spaces counts as blank.
    const QString phrase = m_txtMemo->text().trimmed();
    if (phrase.isEmpty()) {
        Prompts::msgBox(QStringLiteral("Memo field should not be left blank!"), Vb::OKOnly | Vb::Exclamation);
        m_txtMemo->setFocus();
        return;
    }

    const bool editing = isEditing();
    // A rename that changes only the case of letters is no duplicate.
    const bool lookUp = !editing || phrase.compare(m_chosenText, Qt::CaseInsensitive) != 0;
    if (lookUp && phraseExists(phrase, editing ? m_chosenId : 0)) {
        Prompts::msgBox(QStringLiteral("Current Memo is already Exist!"), Vb::OKOnly | Vb::Exclamation);
        m_txtMemo->setFocus();
        return;
    }

    // An exception skips commit() and makes the step return false, so the reset below is not
    // reached and the typed phrase stays for another try.
    if (!trap.step(10, [&] {
            Database& db = Module1::Db();
            DbTransaction tx(db);
            if (editing) {
                db.execute(QStringLiteral("UPDATE tblDetails SET [memo] = ? WHERE ID = ?"), {phrase, m_chosenId});
            } else {
                db.execute(QStringLiteral("INSERT INTO tblDetails ([memo]) VALUES (?)"), {phrase});
            }
            tx.commit();
        }))
        return;
    cmdNew_Click();
}

void addMemo::cmdDelete_Click()
{
    ErrorTrap trap(Source);
    // Delete stays enabled in the new-entry state, so this guard is what stops it running without
    // a chosen row.
    if (!isEditing() || m_chosenId == 0) {
        Prompts::msgBox(QStringLiteral("Please select any record from the below list to delete any record!"),
                        Vb::OKOnly | Vb::Exclamation);
        m_lstMemo->setFocus();
        return;
    }
    // The chosen phrase as stored, whatever the box holds by now.
    const int answer =
        Prompts::msgBox(QStringLiteral("Are you sure, you want to delete the current record:") + QStringLiteral("\r\n")
                            + m_chosenText,
                        Vb::YesNo | Vb::Question | Vb::DefaultButton2);
    if (answer == Vb::No)
        return;
    if (!trap.step(10, [&] {
            Database& db = Module1::Db();
            DbTransaction tx(db);
            // Deleting by ID removes one row even if another holds the same phrase.
            db.execute(QStringLiteral("DELETE FROM tblDetails WHERE ID = ?"), {m_chosenId});
            tx.commit();
        }))
        return;
    cmdNew_Click();
}

bool addMemo::eventFilter(QObject* watched, QEvent* event)
{
    // Selects the text on focus so typing replaces it; the event still goes on to the base class,
    // and a failure here is ignored.
    if (watched == m_txtMemo && event->type() == QEvent::FocusIn)
        ErrorTrap::ignore([&] { Module1::SelectAllText(m_txtMemo); });
    return MemoEditorApi::eventFilter(watched, event);
}

#include "moc_addMemo.cpp"
