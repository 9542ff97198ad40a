#pragma once

#include "checks/CheckLayout.h"
#include "checks/LayoutEditing.h"
#include "pages/PageFont.h"

#include <QString>
#include <QStringList>

#include <functional>

class CheckSheet;
class TextMeasurer;

// What the check editor does, without its window: the layout of the three
// copies (CheckLayout), the state the window shows (the layout's name, the
// item list, the four coordinate boxes, the memo box) and the operations
// that load a layout, put the check on it and print it.
//
// Printing a check (the template list does this with a hidden editor):
//
//     CheckEditor editor;
//     editor.setClientID(clientId);
//     editor.setTransID(transId);
//     editor.setMemoData(memoOption);
//     editor.EditRecord(templateId, templateName); // layout + Module1::CheckData + memo
//     editor.PrintCheck(false);                    // on Module1::CheckPrintEngine()
//
// A new layout: editor.AddNew() gives the built-in positions and captions.
// The editor window owns one of these and mirrors it: a label control per
// layout().label(copy, element), txtTemplate, lstItems, txtInputs and
// txtAddress from the members of the same names; it writes the memo box
// back to txtAddress before pressing cmdSet_Click().
//
// Failures are reported through Module1::ReportError with the editor's
// source texts ("fChkEditor.EditRecord line No:" ...) and end the
// operation, leaving what was done so far.
class CheckEditor {
public:
    enum Mode : int { NoLayout = 0, NewLayout = 1, StoredLayout = 2 };

    // `measurer` measures text in the editor window's font (the hyphens and
    // the memo's line pitch) and in the print font.
    explicit CheckEditor(const TextMeasurer& measurer);
    CheckEditor();
    CheckEditor(const CheckEditor&) = delete;
    CheckEditor& operator=(const CheckEditor&) = delete;

    // Set by the opener before EditRecord.
    long MemoData() const { return m_memoData; }
    void setMemoData(long MemoData) { m_memoData = MemoData; }
    long ClientID() const { return m_clientId; }
    void setClientID(long ClientID) { m_clientId = ClientID; }
    long TransID() const { return m_transId; }
    void setTransID(long TransID) { m_transId = TransID; }

    int EditMode() const { return m_editMode; }
    long TemplateID() const { return m_templateId; }
    QString TemplateName() const { return m_templateName; }
    void setTemplateName(const QString& name) { m_templateName = name; }

    CheckLayout& layout() { return m_layout; }
    const CheckLayout& layout() const { return m_layout; }
    // Placing the items by drag and drop and by the coordinate boxes.
    LayoutEditing& editing() { return m_editing; }
    const LayoutEditing& editing() const { return m_editing; }

    // The window's boxes and lists, as the editor fills them.
    QString txtTemplate;                                  // "Current Template"
    QStringList lstItems;                                 // the item list
    QStringList txtInputs{"0", "0", "0", "0"};            // Left, Top, Height, width
    QString txtAddress;                                   // the memo box

    // A new layout on the built-in positions and captions (no check data).
    void AddNew();
    // A stored layout: its three copies, the check of Module1::CheckData,
    // and the memo of the memo option (which replaces CheckData's memo).
    void EditRecord(long TemplateID, const QString& TemplateName);
    // Loads copy CopyIndex + 1 (0-2) of a stored layout from TemplateFields.
    // Rows are read in ItemID order and placed by their ItemID; a row with a
    // Null position or caption is logged and skipped, the others still
    // load. No row: the labels stay. False when nothing was read.
    bool SetCoordinates(long TemplateID, int CopyIndex);
    void LoadLabelItems();
    void CreateItemLabels(int Count);
    void SetDefaultCoordinates();

    // A layout chosen in the editor's template list (its item data: 0 for
    // "Default Template", else the Template ID): its positions and captions
    // replace the labels', the check's data goes on them again, and the memo
    // box shows that layout's memo option (MemoData takes it); for "Default
    // Template" the memo box is emptied and MemoData kept. The name, ID and
    // edit mode of the layout being edited do not change.
    void lstTemplates_Click(long ItemData);
    // "&Get Client Address": the memo box := the client's name and address.
    void cmdGetAddress_Click();

    // Writes Module1::CheckData into the labels of the three copies.
    void UpdateLabels();
    // "Set &Memo": the memo box becomes CheckData's memo and the labels show it.
    void cmdSet_Click();

    // Composes the page on the print engine from the labels as they stand
    // and prints it. A check whose amount could not be written in words, and
    // a page that is not printable (a text too long for its place, off the
    // page or running into another, a label without a place: CheckSheet),
    // are refused with a message naming the layout and nothing is printed.
    // False when nothing was sent to the printer.
    bool PrintCheck(bool Preview);
    // The page the labels as they stand would print.
    CheckSheet sheet() const;
    // The editor's "&Print": PrintCheck(false) between the status texts
    // "Printing Check..." and "Ready", under the hourglass.
    void cmdPrint_Click();

    // "&Save": stores the layout under the name in txtTemplate, or for a
    // new layout with a blank box under the name `askName` gives (the
    // template-name dialog; an empty name is a cancel). A new layout's name
    // that is taken (any letter case) or "Default Template" is refused with
    // 4002 and asked again; an existing layout with a blank box is refused
    // with 4004, with a name of another layout or the built-in one with
    // 4002. The Template row and its fifteen TemplateFields rows land in one
    // transaction; a failure is reported. True when the layout was stored
    // (the editor then closes); false leaves everything as arranged.
    using NameAsker = std::function<QString()>;
    bool cmdSave_Click(const NameAsker& askName);

    // The font the editor measures in (its window's).
    static PageFont measureFont();
    // The font checks print in, from the settings (size already checked).
    static PageFont printFont();

private:
    const TextMeasurer& m_measurer;
    CheckLayout m_layout;
    LayoutEditing m_editing{m_layout, txtInputs};
    long m_memoData = 0;
    long m_clientId = 0;
    long m_transId = 0;
    int m_editMode = NoLayout;
    long m_templateId = 0;
    QString m_templateName;
};
