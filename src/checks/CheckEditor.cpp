/*
 * Opens a check layout, fills its labels with the current check and memo, prints the page and
 * saves the layout. AddNew or EditRecord comes first, because the labels must exist before they
 * can be placed or captioned. UpdateLabels then copies Module1::CheckData into the captions, and
 * PrintCheck prints what a CheckSheet composes from those captions. Memo text is held in
 * txtAddress and goes into CheckData through cmdSet_Click, which EditRecord also uses. m_editMode
 * decides whether cmdSave_Click inserts a layout or updates one. Numbered ErrorTrap steps wrap the
 * work, and a method that must stop on failure tests the step's result.
 */
#include "checks/CheckEditor.h"

#include "checks/CheckComposition.h"
#include "checks/CheckSheet.h"
#include "checks/TemplateStore.h"
#include "core/cMoney.h"
#include "core/AppReferences.h"
#include "core/CheckData.h"
#include "core/ErrorReporter.h"
#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "platform/Database.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "platform/WaitCursor.h"
#include "pages/TextMeasurer.h"
#include "services/CheckPrint.h"
#include "services/PrintEngineApi.h"
#include "services/StatusText.h"

#include <QGuiApplication>
#include <QSet>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The print font size settings already reported this run: a bad setting is
// reported once, and every check prints in the fallback size.
QSet<QString>& reportedFontSizes()
{
    // A function-local static is built on first use and shared by every editor, so the report is
    // once per run and not once per editor or per check.
    static QSet<QString> reported;
    return reported;
}

} // namespace

// Only a reference is kept, so the measurer must outlive the editor.
CheckEditor::CheckEditor(const TextMeasurer& measurer) : m_measurer(measurer) {}

CheckEditor::CheckEditor() : CheckEditor(TextMeasurer::standard()) {}

PageFont CheckEditor::measureFont()
{
    PageFont font;
    font.family = QGuiApplication::font().family();
    // The hyphen count and the memo's line pitch are both worked out in this font, so changing its
    // family or size changes what is printed as well as what is measured.
    font.pointSize = 8.25;
    return font;
}

PageFont CheckEditor::printFont()
{
    PageFont font;
    const QString name = Module1::Options.CheckPrintFont;
    font.family = name.trimmed().isEmpty() ? QStringLiteral("Verdana") : name;
    // A setting of "abc" gives no size and becomes 8. PrintCheck applies the same fallback to the
    // engine, so the size measured here and the size printed agree.
    font.pointSize = CheckComposition::PrintFontSize(Module1::Options.CheckPrintFontSize)
                         .value_or(CheckComposition::FallbackFontSize);
    return font;
}

// Leaves the built-in captions on the labels: UpdateLabels is not called, so no check data
// appears. The template name is cleared so that cmdSave_Click asks for one.
void CheckEditor::AddNew()
{
    ErrorTrap trap(QStringLiteral("fChkEditor.AddNew line No:"));
    if (!trap.step(10, [&] {
            m_editMode = NewLayout;
            txtTemplate.clear();
        }))
        return;
    LoadLabelItems();
    // The count comes from the item list, so LoadLabelItems has to run first; with an empty list
    // no label would exist and SetDefaultCoordinates would fail on the first one.
    if (!trap.step(20, [&] { m_layout.CreateItemLabels(int(lstItems.size())); }))
        return;
    SetDefaultCoordinates();
}

// Puts a stored layout and the current check together, ready for PrintCheck. The client,
// transaction and memo option must be set beforehand, because the memo is fetched with them near
// the end.
void CheckEditor::EditRecord(long TemplateID, const QString& TemplateName)
{
    ErrorTrap trap(QStringLiteral("fChkEditor.EditRecord line No:"), QStringLiteral("TemplateID=") + QString::number(TemplateID));
    m_editMode = StoredLayout;
    m_templateId = TemplateID;
    m_templateName = TemplateName;
    txtTemplate = TemplateName;
    LoadLabelItems();
    if (!trap.step(20, [&] { m_layout.CreateItemLabels(int(lstItems.size())); }))
        return;
    // The results are not tested: a copy without rows keeps its labels unplaced, and the
    // CheckSheet reports that when the check is to be printed.
    for (int copyIndex = 0; copyIndex < CheckLayout::Copies; ++copyIndex)
        SetCoordinates(TemplateID, copyIndex);
    // Runs before the memo is fetched, so the date, payee and amounts are on the labels even when
    // the fetch fails. cmdSet_Click repeats it once the memo is known.
    UpdateLabels();
    if (!trap.step(50, [&] { Module1::CheckData.Memo = Module1::GetClientData(m_clientId, m_transId, int(m_memoData)); }))
        return;
    txtAddress = Module1::CheckData.Memo.trimmed();
    cmdSet_Click();
}

// Returns true as soon as the copy has rows, even if some of them were skipped. Labels without a
// row keep their position and caption.
bool CheckEditor::SetCoordinates(long TemplateID, int CopyIndex)
{
    ErrorTrap trap(QStringLiteral("fChkEditor.SetCoordinates line No:"), QStringLiteral("TemplateID=") + QString::number(TemplateID));
    if (CopyIndex < 0 || CopyIndex >= CheckLayout::Copies)
        return false;
    // Callers count copies from 0 while labels and item ids count from 1, so index 2 loads copy 3,
    // items 32 to 36.
    const int copy = CopyIndex + 1;
    QList<TemplateStore::Field> fields;
    if (!trap.step(20, [&] { fields = TemplateStore::copyFields(Module1::Db(), TemplateID, copy); }))
        return false;
    if (fields.isEmpty())
        return false;

    for (const TemplateStore::Field& f : fields) {
        // Each row goes to the label its ItemID names, whatever order the
        // rows were written in; a row with a missing value is logged (as an
        // invalid use of Null, which shows no box) and the others still load.
        trap.step(40, [&] {
            // Each row runs in its own step, so a throw ends that row and the loop goes on. An id
            // that is no item of this copy, such as 21 while loading copy 2, is passed over
            // without a report.
            int rowCopy = 0;
            int element = 0;
            if (!CheckLayout::fromItemID(f.itemId, rowCopy, element) || rowCopy != copy)
                return;
            // Tested before the label is touched, so a row with a missing value leaves its label
            // wholly as it was.
            if (!f.nullColumn.isEmpty())
                throw RaisedError(94,
                                  QStringLiteral("Invalid use of Null: ItemID %1, %2").arg(f.itemId).arg(f.nullColumn));
            // The order is left, top, height, width, as the boxes expect. Each copy with a date
            // row overwrites the last, so after loading all three the values come from the last
            // such copy.
            if (element == CheckLayout::DateLabel)
                txtInputs = QStringList{QString::number(f.left), QString::number(f.top), QString::number(f.height),
                                        QString::number(f.width)};
            CheckLayout::SetItemCoordinate(m_layout.label(copy, element), f.left, f.top, f.height, f.width, f.caption);
        });
    }
    return true;
}

void CheckEditor::LoadLabelItems()
{
    // Appends to the list, so it is meant to run once per editor: a second run would make 10
    // items, and CreateItemLabels throws above 5.
    lstItems += CheckLayout::ItemNames();
}

void CheckEditor::CreateItemLabels(int Count)
{
    ErrorTrap trap(QStringLiteral("fChkEditor.LoadLabelItems line No:"));
    trap.step(10, [&] { m_layout.CreateItemLabels(Count); });
}

void CheckEditor::SetDefaultCoordinates()
{
    ErrorTrap trap(QStringLiteral("fChkEditor.SetDefaultCoordinates line No:"));
    trap.step(10, [&] { m_layout.SetDefaultCoordinates(); });
}

// Replaces positions and captions on labels that already exist, then refreshes them from the
// check. m_editMode and m_templateId stay, so a later save still writes to the layout being
// edited, now with the chosen layout's positions.
void CheckEditor::lstTemplates_Click(long ItemData)
{
    ErrorTrap trap(QStringLiteral("fChkEditor.lstTemplates line No:"));
    if (ItemData != 0) {
        for (int copyIndex = 0; copyIndex < CheckLayout::Copies; ++copyIndex)
            SetCoordinates(ItemData, copyIndex);
    } else {
        SetDefaultCoordinates();
    }
    UpdateLabels();
    std::optional<TemplateStore::Entry> stored;
    if (!trap.step(30, [&] { stored = TemplateStore::entry(Module1::Db(), ItemData); }))
        return;
    // Choosing 0 has no stored entry to take a memo option from, so the box is emptied and
    // m_memoData keeps its earlier value.
    if (!stored) {
        txtAddress.clear();
        return;
    }
    if (!trap.step(40, [&] {
            // Throwing here keeps both m_memoData and the memo box unchanged, since the assignment
            // and the next step are skipped.
            if (stored->memoDataNull)
                throw RaisedError(94, QStringLiteral("Invalid use of Null"));
            m_memoData = long(stored->memoData);
        }))
        return;
    // Only the memo box changes; the labels and CheckData keep the old memo until cmdSet_Click
    // runs.
    trap.step(50, [&] { txtAddress = Module1::GetClientData(m_clientId, m_transId, int(m_memoData)); });
}

void CheckEditor::cmdGetAddress_Click()
{
    ErrorTrap trap(QStringLiteral("fChkEditor.cmdGetAddress_Click line No:"));
    // Uses the fixed name-and-address option and leaves m_memoData alone. The text reaches the
    // labels only through cmdSet_Click.
    trap.step(10, [&] { txtAddress = Module1::GetClientData(m_clientId, m_transId, Module1::MemoNameAddress); });
}

void CheckEditor::UpdateLabels()
{
    ErrorTrap trap(QStringLiteral("frmCheckEditor.UpdateLabels line No:"));
    trap.step(10, [&] { CheckComposition::UpdateLabels(m_layout, Module1::CheckData, m_measurer, measureFont()); });
}

// CheckData must take the memo before UpdateLabels runs, because the captions are written from
// CheckData and not from the box.
void CheckEditor::cmdSet_Click()
{
    ErrorTrap trap(QStringLiteral("cmdSet_Click line No:"));
    if (!trap.step(10, [&] { Module1::CheckData.Memo = txtAddress; }))
        return;
    UpdateLabels();
}

// Makes every refusal before the first call that changes the engine, so a refused check leaves no
// half-built page. After that the step results are not tested, and the outcome rests on the last
// step alone.
bool CheckEditor::PrintCheck(bool Preview)
{
    ErrorTrap trap(QStringLiteral("fCheckEditor.PrintCheck line No:"));
    PrintEngineApi* engine = Module1::CheckPrintEngine();
    if (!engine) {
        trap.report(10, 91, QStringLiteral("Object variable or With block variable not set"));
        return false;
    }

    // Words the amount could not be written in never reach a check.
    const QString invalid = QString::fromLatin1(cMoney::InvalidText);
    // The label count is tested first because label() throws for an element not created. CheckData
    // is tested as well as the captions, since the captions show only what the last UpdateLabels
    // wrote.
    bool wordsValid = true;
    for (int copy = 1; copy <= CheckLayout::Copies && m_layout.labelCount() >= CheckLayout::WordsLabel; ++copy)
        wordsValid = wordsValid && !m_layout.label(copy, CheckLayout::WordsLabel).Caption.contains(invalid);
    if (!wordsValid || Module1::CheckData.AmountInWords.contains(invalid)) {
        Prompts::msgBox(QStringLiteral("The amount of this check cannot be written in words, so the check was not "
                                       "printed. Correct the amount and print it again."),
                        Vb::OKOnly | Vb::Exclamation);
        return false;
    }

    // Only a page on which every text fits its place is printed.
    const CheckSheet sheet = this->sheet();
    if (!sheet.printable()) {
        Prompts::msgBox(sheet.refusal(m_templateName), Vb::OKOnly | Vb::Exclamation);
        return false;
    }

    // CheckSheet::compose rounds the same two measures, inner height and outer width, so its fit
    // test matches the printed scale. The default picture gives 9720 -> 6.75 and 7530 -> 5.23
    // inches. Change them in both places or in neither.
    const float layoutHeight = CheckComposition::LayoutInches(m_layout.pictureInnerHeight());
    const float layoutWidth = CheckComposition::LayoutInches(m_layout.pictureOuterWidth());
    trap.step(10, [&] { engine->setPageHeightInINCHES(CheckComposition::PaperHeightInches); });
    trap.step(20, [&] { engine->setPageWidthInINCHES(CheckComposition::PaperWidthInches); });
    trap.step(30, [&] { engine->setActualpageHeightInINCHES(layoutHeight); });
    trap.step(40, [&] { engine->setActualpageWidthInINCHES(layoutWidth); });
    trap.step(50, [&] { engine->SetProportion(); });
    trap.step(60, [&] { engine->setFontName(Module1::Options.CheckPrintFont); });
    int fontSize = 0;
    trap.step(70, [&] {
        const QString setting = Module1::Options.CheckPrintFontSize;
        const std::optional<int> size = CheckComposition::PrintFontSize(setting);
        fontSize = size.value_or(CheckComposition::FallbackFontSize);
        engine->setFontSize(fontSize);
        // The setting's text is the key, so a different bad value is reported again while the same
        // one stays quiet. The size has already been set, so the check prints either way.
        if (!size && !reportedFontSizes().contains(setting)) {
            reportedFontSizes().insert(setting);
            Module1::ReportError(13,
                                 QStringLiteral("Type mismatch: the check print font size \"%1\" is not a number; "
                                                "checks print in %2 points")
                                     .arg(setting)
                                     .arg(CheckComposition::FallbackFontSize),
                                 QStringLiteral("fCheckEditor.PrintCheck line No:70"));
        }
    });
    trap.step(80, [&] { engine->ClearPage(); });

    for (const CheckSheet::Text& text : sheet.texts()) {
        // The step number in a report tells a memo line (100) from any other item (90).
        trap.step(text.element == CheckLayout::MemoLabel ? 100 : 90, [&] {
            // A text shrunk to fit its place, in its own size.
            if (text.pointSize != fontSize) {
                // fontSize follows the engine's current size, so this also restores the larger
                // one: for texts of 8, 8, 7 and 8 points it runs at the third and at the fourth.
                engine->setFontSize(text.pointSize);
                fontSize = text.pointSize;
            }
            // These are layout twips, which the engine scales to paper itself. Passing the already
            // scaled text.paper would enlarge the position twice.
            engine->setCurrentX(text.left);
            engine->setCurrentY(text.top);
            engine->PrintValue(text.text);
        });
    }
    // Stays false when ShowPage throws, because PagePrinted is then not asked.
    bool printed = false;
    trap.step(110, [&] {
        engine->ShowPage(Preview);
        printed = engine->PagePrinted();
    });
    return printed;
}

void CheckEditor::cmdPrint_Click()
{
    ErrorTrap trap(QStringLiteral("fCheckEditor.cmdPrint_Click line No:"));
    WaitCursor wait;
    trap.step(20, [&] { Module1::ShowStatusText(QStringLiteral("Printing Check...")); });
    trap.step(30, [&] { PrintCheck(false); });
    // Runs whatever PrintCheck gave, so the status text does not stay at "Printing Check..." after
    // a refusal or an error.
    trap.step(40, [&] { Module1::ShowStatusText(QStringLiteral("Ready")); });
}

CheckSheet CheckEditor::sheet() const
{
    return CheckSheet::compose(m_layout, m_measurer, measureFont(), printFont());
}

// Inserts in NewLayout mode and updates in StoredLayout mode; with no layout open it returns
// false. The editor's name, id and mode change only after the store has succeeded, so a failed
// save can be tried again.
bool CheckEditor::cmdSave_Click(const NameAsker& askName)
{
    ErrorTrap trap(QStringLiteral("fChkEditor.cmdSave_Click line No:"));
    const QString nameTaken = Module1::LoadRES(4002) + CrLf + Module1::LoadRES(4003);
    Database& db = Module1::Db();

    if (m_editMode == NewLayout) {
        for (;;) {
            QString name;
            if (txtTemplate.trimmed().isEmpty()) {
                // Without an asker the name is empty, which counts as a cancel and ends the loop.
                name = askName ? askName() : QString();
                if (name.isEmpty())
                    return false;
            } else {
                name = txtTemplate.trimmed();
            }
            bool taken = true;
            if (!trap.step(20, [&] { taken = TemplateStore::isReserved(name) || TemplateStore::findName(db, name); }))
                return false;
            if (!taken) {
                qint64 id = 0;
                if (!trap.step(30, [&] { id = TemplateStore::insertLayout(db, name, m_layout); }))
                    return false;
                // From here the layout counts as stored, so saving again updates this row instead
                // of inserting a second one under a name that is now taken.
                m_templateName = name;
                m_templateId = id;
                m_editMode = StoredLayout;
                txtTemplate = name;
                return true;
            }
            Prompts::msgBox(nameTaken, Vb::OKOnly | Vb::Exclamation);
            // Emptying the name makes the next round ask for another; otherwise the loop would
            // test the same taken name again.
            txtTemplate.clear();
        }
    }

    if (m_editMode != StoredLayout)
        return false;
    const QString name = txtTemplate.trimmed();
    if (name.isEmpty()) {
        Prompts::msgBox(Module1::LoadRES(4004), Vb::OKOnly | Vb::Information);
        return false;
    }
    bool taken = true;
    // The layout's own id is passed so that its own row does not count as a clash and it can be
    // saved under its present name.
    if (!trap.step(50, [&] { taken = TemplateStore::isReserved(name) || TemplateStore::findName(db, name, m_templateId); }))
        return false;
    if (taken) {
        Prompts::msgBox(nameTaken, Vb::OKOnly | Vb::Exclamation);
        return false;
    }
    bool stored = false;
    if (!trap.step(60, [&] { stored = TemplateStore::updateLayout(db, m_templateId, name, m_layout); }))
        return false;
    // No error was raised but no layout was updated, so this is reported apart from a database
    // failure. The message uses m_templateName, the name it was opened under, not the new one
    // typed.
    if (!stored) {
        trap.report(60, 3021,
                    QStringLiteral("The layout \"%1\" is no longer stored (it was deleted while it was open here), so "
                                   "it cannot be saved. Close the Check Editor, then make the layout again with New "
                                   "in the template list.")
                        .arg(m_templateName));
        return false;
    }
    m_templateName = name;
    return true;
}
