/*
 * Shows the stored check layouts and runs print, edit, new and delete on them. Two marks on a row
 * are independent: the current row is the one the commands act on, the ticked row is the default
 * layout that cmdClose_Click stores. A memo option is written to the current layout as soon as it
 * is clicked. m_settingTicks silences the list's handlers while code changes the list, and
 * m_templatesLoaded tells the first fill from later reloads. Edit and New open the editor modally
 * and then reload the list, while Print drives a hidden editor.
 */
#include "checks/frmTemplate.h"

#include "checks/CheckEditor.h"
#include "checks/TemplateStore.h"
#include "checks/frmCheckEditor.h"
#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "platform/KeyPreview.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "platform/StandardIcon.h"
#include "platform/WaitCursor.h"
#include "services/StatusText.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Each row carries its layout id under this role, so ticks and the current row are matched by id
// and not by position or name.
constexpr int IdRole = Qt::UserRole;

} // namespace

frmTemplate::frmTemplate(QWidget* parent) : TemplateListApi(parent)
{
    setObjectName(QStringLiteral("frmTemplate"));
    setWindowTitle(QStringLiteral("Template to use"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    auto* frame1 = new QGroupBox(QStringLiteral("Templates"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    m_lstTemplates = new QListWidget(frame1);
    m_lstTemplates->setObjectName(QStringLiteral("lstTemplates"));
    m_lstTemplates->setMinimumSize(260, 160);
    (new QVBoxLayout(frame1))->addWidget(m_lstTemplates);

    auto* label1 = new QLabel(QStringLiteral("Select one of the options below to use in MEMO Field to print on Check"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setWordWrap(true);
    // The position of a caption is the option number kept in the store, so reordering them would
    // change the meaning of stored layouts. The doubled ampersand shows as a single one instead of
    // marking a shortcut key.
    const char* captions[MemoOptions] = {"Blank Memo", "Name && Address", "Name && File #", "Check Memo"};
    auto* group = new QButtonGroup(this);
    m_memoGroup = group;
    auto* options = new QVBoxLayout;
    options->addWidget(label1);
    for (int i = 0; i < MemoOptions; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(captions[i]), this);
        option->setObjectName(QStringLiteral("opnMemoData_%1").arg(i));
        group->addButton(option, i);
        // clicked comes from the user's action and not from setChecked(), so showing a stored
        // option does not write it back.
        connect(option, &QRadioButton::clicked, this, [this, i] { opnMemoData_Click(i); });
        options->addWidget(option);
        m_opnMemoData[i] = option;
    }
    options->addStretch(1);

    m_cmdNew = new QPushButton(StandardIcon::themed(QStringLiteral("document-new"), QStyle::SP_FileIcon),
                               QStringLiteral("&New"), this);
    m_cmdNew->setObjectName(QStringLiteral("cmdNew"));
    m_cmdEdit =
        new QPushButton(StandardIcon::themed(QStringLiteral("document-edit"), QStyle::SP_FileDialogContentsView),
                        QStringLiteral("&Edit"), this);
    m_cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    m_cmdDelete = new QPushButton(StandardIcon::themed(QStringLiteral("edit-delete"), QStyle::SP_TrashIcon),
                                  QStringLiteral("Delete"), this);
    m_cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    m_cmdPrint =
        new QPushButton(StandardIcon::themed(QStringLiteral("document-print"), QStyle::SP_FileDialogDetailedView),
                        QStringLiteral("&Print"), this);
    m_cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    m_cmdClose = new QPushButton(StandardIcon::themed(QStringLiteral("window-close"), QStyle::SP_DialogCloseButton),
                                 QStringLiteral("&Close"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // With no default button, Enter pressed in the list does not start a command.
    for (QPushButton* b : {m_cmdNew, m_cmdEdit, m_cmdDelete, m_cmdPrint, m_cmdClose})
        b->setAutoDefault(false);
    connect(m_cmdNew, &QPushButton::clicked, this, &frmTemplate::cmdNew_Click);
    connect(m_cmdEdit, &QPushButton::clicked, this, &frmTemplate::cmdEdit_Click);
    connect(m_cmdDelete, &QPushButton::clicked, this, &frmTemplate::cmdDelete_Click);
    connect(m_cmdPrint, &QPushButton::clicked, this, &frmTemplate::cmdPrint_Click);
    connect(m_cmdClose, &QPushButton::clicked, this, &frmTemplate::cmdClose_Click);

    // itemChanged also fires for check states set in code; without the flag, the loop in
    // lstTemplates_ItemCheck would call itself again for each box it changes.
    connect(m_lstTemplates, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_settingTicks)
            lstTemplates_ItemCheck(item);
    });
    // Selection can move without the current row moving; showCurrent() puts it back on the current
    // row.
    connect(m_lstTemplates, &QListWidget::itemSelectionChanged, this, [this] { showCurrent(); });
    connect(m_lstTemplates, &QListWidget::currentRowChanged, this, [this] {
        // The row Print, Edit and Delete act on is the one shown selected,
        // however it became current (a click, the keys, the list taking the
        // focus), and its memo option is the one shown.
        showCurrent();
        // LoadTemplates moves the current row while it rebuilds the list. Stopping here avoids
        // store reads for those passing states, and LoadTemplates calls EnableButtons() itself at
        // the end.
        if (m_settingTicks || !m_templatesLoaded)
            return;
        ErrorTrap trap(QStringLiteral("lstTemplates_Click line No:"));
        trap.step(10, [&] { getMemoOptions(); });
        EnableButtons();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdNew);
    buttons->addWidget(m_cmdEdit);
    buttons->addWidget(m_cmdDelete);
    buttons->addStretch(1);
    buttons->addWidget(m_cmdPrint);
    buttons->addWidget(m_cmdClose);
    auto* middle = new QHBoxLayout;
    middle->addWidget(frame1, 3);
    middle->addLayout(options, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    m_keys = new KeyPreview(this);
    // Esc takes the same way out as the Close button, so the ticked default is stored then too.
    m_keys->addKey(Qt::Key_Escape, [this] { ErrorTrap::ignore([&] { cmdClose_Click(); }); });

    ErrorTrap trap(QStringLiteral("fTemplate.Form_Load line No:"));
    LoadTemplates();
    // The first fill sets the current row with the handlers silenced, so the memo option of the
    // default layout has to be fetched here.
    trap.step(20, [&] { getMemoOptions(); });
}

frmTemplate::~frmTemplate() = default;

// Gives the id of the row the commands act on, or nothing when no row is current; callers treat
// the empty result as nothing to do.
std::optional<qint64> frmTemplate::currentId() const
{
    const QListWidgetItem* item = m_lstTemplates->currentItem();
    if (!item || m_lstTemplates->currentRow() < 0)
        return std::nullopt;
    return item->data(IdRole).toLongLong();
}

// Rebuilds the list from the store, carrying ticks and current row over by id. With ids 3, 5 and 9
// and layout 5 both ticked and current, a reload after 5 is deleted finds no match: no row is
// ticked, currentRow stays -1 and the row commands are disabled.
void frmTemplate::LoadTemplates()
{
    ErrorTrap trap(QStringLiteral("fTemplate.LoadTemplates line No:"));
    QSet<qint64> ticked;
    const std::optional<qint64> current = currentId();
    // The ticks must be collected before clear(), which destroys the items that hold them.
    for (int row = 0; row < m_lstTemplates->count(); ++row) {
        if (m_lstTemplates->item(row)->checkState() == Qt::Checked)
            ticked.insert(m_lstTemplates->item(row)->data(IdRole).toLongLong());
    }

    QList<TemplateStore::Entry> entries;
    trap.step(10, [&] { entries = TemplateStore::list(Module1::Db()); });

    m_settingTicks = true;
    m_lstTemplates->clear();
    int currentRow = -1;
    for (const TemplateStore::Entry& e : entries) {
        auto* item = new QListWidgetItem(e.name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setData(IdRole, e.id);
        // The first fill ticks the stored default; a reload keeps the ticks.
        const bool tick = m_templatesLoaded ? ticked.contains(e.id) : e.isDefault;
        item->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
        m_lstTemplates->addItem(item);
        // On the first fill the default layout also becomes the current row; with no default, no
        // row is current.
        if (!m_templatesLoaded && tick)
            currentRow = m_lstTemplates->count() - 1;
        if (m_templatesLoaded && current && *current == e.id)
            currentRow = m_lstTemplates->count() - 1;
    }
    m_lstTemplates->setCurrentRow(currentRow);
    // Called directly because setCurrentRow() sends no signal when the row does not change, as
    // with -1 after clear().
    showCurrent();
    m_settingTicks = false;
    m_templatesLoaded = true;
    EnableButtons();
}

// Makes the selection match the current row. Only rows that differ are touched: each change raises
// itemSelectionChanged, which calls this method again, and the calls end once everything matches.
void frmTemplate::showCurrent()
{
    const int row = m_lstTemplates->currentRow();
    for (int r = 0; r < m_lstTemplates->count(); ++r) {
        QListWidgetItem* item = m_lstTemplates->item(r);
        if (item->isSelected() != (r == row))
            item->setSelected(r == row);
    }
    if (row < 0) {
        // No layout to print with: no memo option shows as chosen.
        m_memoGroup->setExclusive(false);
        // An exclusive group keeps its checked button checked, so the options can be cleared only
        // while exclusivity is off.
        for (QRadioButton* option : m_opnMemoData)
            option->setChecked(false);
        m_memoGroup->setExclusive(true);
    }
}

// New and Close are left out because they need no current row.
void frmTemplate::EnableButtons()
{
    const bool current = currentId().has_value();
    ErrorTrap::ignore([&] {
        m_cmdDelete->setEnabled(current);
        m_cmdPrint->setEnabled(current);
        m_cmdEdit->setEnabled(current);
    });
}

// Takes over a stored option for display and for the next print. A number outside the captions
// falls back to 0, so 7 shows "Blank Memo"; the store is not corrected.
void frmTemplate::showMemoOption(int option)
{
    if (option < 0 || option >= MemoOptions)
        option = 0;
    m_memoOption = option;
    m_opnMemoData[option]->setChecked(true);
}

void frmTemplate::getMemoOptions()
{
    const std::optional<qint64> id = currentId();
    if (!id)
        return;
    // When the store returns no value, m_memoOption stays as it was.
    if (const std::optional<int> stored = TemplateStore::memoData(Module1::Db(), *id))
        showMemoOption(*stored); // a Null counts as 0
}

void frmTemplate::opnMemoData_Click(int Index)
{
    ErrorTrap::ignore([&] {
        // Set first, because SetMemoOptions() stores the member and takes no argument. With no
        // current row, the choice stays in the member and is not stored.
        m_memoOption = Index;
        SetMemoOptions();
    });
}

void frmTemplate::SetMemoOptions()
{
    ErrorTrap trap(QStringLiteral("fTemplate.SetMemoOptions line No:"));
    const std::optional<qint64> id = currentId();
    if (!id)
        return;
    trap.step(10, [&] { TemplateStore::setMemoData(Module1::Db(), *id, m_memoOption); });
}

// Makes the check boxes act like radio buttons. If row 1 is ticked and the user ticks row 2, the
// loop clears 1 and keeps 2; if the user unticks row 1, the loop ticks it again.
void frmTemplate::lstTemplates_ItemCheck(QListWidgetItem* item)
{
    if (!item || !m_templatesLoaded || m_lstTemplates->count() == 0)
        return;
    // Whatever the user did to the box, exactly this item is ticked and it
    // becomes the current item.
    const int row = m_lstTemplates->row(item);
    m_settingTicks = true;
    for (int r = 0; r < m_lstTemplates->count(); ++r)
        m_lstTemplates->item(r)->setCheckState(r == row ? Qt::Checked : Qt::Unchecked);
    m_settingTicks = false;
    // Done after the flag is cleared, so that the row handler runs and fetches this layout's memo
    // option.
    m_lstTemplates->setCurrentRow(row);
}

void frmTemplate::SetDefaultTemplate(std::optional<qint64> ID)
{
    ErrorTrap trap(QStringLiteral("fTemplate.SetDefaultTemplate line No:"));
    trap.step(10, [&] { TemplateStore::setDefault(Module1::Db(), ID); });
}

// Runs one editor for one layout, to print it, to show it, or both. The editor lives only for this
// call. The result is true only when PrintCheck reported success, so a call that only shows the
// editor returns false.
bool frmTemplate::LoadEditor(qint64 TemplateID, const QString& TemplateName, bool PrintIt, int MemoData, bool ShowIt)
{
    ErrorTrap trap(QStringLiteral("fTemplate.LoadEditor line No:"),
                   QStringLiteral("TempID=%1, TempName=%2").arg(TemplateID).arg(TemplateName));
    std::unique_ptr<frmCheckEditor> editor;
    if (!trap.step(10, [&] { editor = std::make_unique<frmCheckEditor>(this); }))
        return false;
    // The ids and the memo option go in before EditRecord, the order the editor's header gives for
    // printing a check.
    editor->setClientID(m_clientId);
    editor->setTransID(m_transId);
    editor->setMemoData(MemoData);
    editor->EditRecord(long(TemplateID), TemplateName);
    bool printed = false;
    if (PrintIt)
        trap.step(40, [&] { printed = editor->PrintCheck(false); });
    if (ShowIt)
        trap.step(50, [&] { ModalRunner::exec(*editor); });
    return printed;
}

void frmTemplate::cmdPrint_Click()
{
    ErrorTrap trap(QStringLiteral("fTemplate.cmdPrint line No:"));
    const std::optional<qint64> id = currentId();
    if (!id)
        return;
    bool printed = false;
    {
        // The block ends the wait cursor's life before accept() closes the dialog.
        WaitCursor wait;
        Module1::ShowStatusText(QStringLiteral("Printing Check..."));
        printed = LoadEditor(*id, m_lstTemplates->currentItem()->text(), true, m_memoOption, false);
        Module1::ShowStatusText(QStringLiteral("Ready"));
    }
    // A check that was not printed (the user was told why) leaves the list
    // open, to choose another layout or printer, or to close it.
    if (printed)
        accept();
}

void frmTemplate::cmdEdit_Click()
{
    const std::optional<qint64> id = currentId();
    if (!id)
        return;
    LoadEditor(*id, m_lstTemplates->currentItem()->text(), false, m_memoOption, true);
    // The editor's outcome is not reported back, so the list is reloaded whether or not anything
    // was saved.
    LoadTemplates();
}

void frmTemplate::cmdNew_Click()
{
    ErrorTrap trap(QStringLiteral("fTemplate.cmdNew_Click line No:"));
    trap.step(10, [&] {
        frmCheckEditor editor(this);
        editor.AddNew();
        ModalRunner::exec(editor);
    });
    // A new layout appears unticked and does not become current, since a reload restores only the
    // earlier tick and row.
    LoadTemplates();
}

void frmTemplate::cmdDelete_Click()
{
    ErrorTrap trap(QStringLiteral("fTemplate.cmdDelete_Click line No:"));
    const std::optional<qint64> id = currentId();
    if (!id)
        return;
    // The second button, No, is the default, so a stray Enter does not delete the layout.
    if (Prompts::msgBox(Module1::LoadRES(401), Vb::YesNo | Vb::Question | Vb::DefaultButton2) != Vb::Yes)
        return;
    trap.step(20, [&] { TemplateStore::deleteLayout(Module1::Db(), *id); });
    LoadTemplates();
}

// Stores the ticked layout as the default and closes. With nothing ticked, the empty id is passed
// on to the store. The dialog ends as accepted here just as after a successful print, so its
// result does not tell the two apart.
void frmTemplate::cmdClose_Click()
{
    std::optional<qint64> ticked;
    for (int row = 0; row < m_lstTemplates->count() && !ticked; ++row) {
        if (m_lstTemplates->item(row)->checkState() == Qt::Checked)
            ticked = m_lstTemplates->item(row)->data(IdRole).toLongLong();
    }
    SetDefaultTemplate(ticked);
    accept();
}

#include "moc_frmTemplate.cpp"
