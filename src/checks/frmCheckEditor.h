#pragma once

#include "checks/CheckEditor.h"

#include <QDialog>
#include <QString>

#include <array>

class KeyPreview;
class LeaveCheck;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class SpinnerButtons;
class TextMeasurer;

// The check editor ("Check Editor"): a picture of one sheet of check stock
// (the check in the top third, two stubs below) with the five items of each
// copy over it, the list of layouts, the item list, the four coordinate
// boxes with the spinner, the memo box, and Print, Save and Close.
//
// The template list uses it three ways: hidden, to print a check
// (set the ids and the memo option, EditRecord, PrintCheck(false)); shown
// modally after EditRecord to edit a stored layout; shown modally after
// AddNew for a new one.
//
// The window is a mirror of its CheckEditor: every command runs on the
// model and the controls are then set from it. The page picture is 500 x
// 648 pixels at a fixed 15 twips a pixel, so stored positions never depend
// on the screen. The check's labels (copy 1) are dragged with the mouse:
// a press chooses the item, the release over the picture or over a check
// label drops it there, anywhere else moves nothing.
class frmCheckEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int TwipsPerPixel = 15;
    static constexpr int PictureWidth = 500;
    static constexpr int PictureHeight = 648;
    // The viewport on the picture: about one third of the sheet.
    static constexpr int FrameHeightTwips = 3255;

    explicit frmCheckEditor(QWidget* parent = nullptr);
    frmCheckEditor(const TextMeasurer& measurer, QWidget* parent = nullptr);
    ~frmCheckEditor() override;

    void setMemoData(long MemoData) { m_editor.setMemoData(MemoData); }
    void setClientID(long ClientID) { m_editor.setClientID(ClientID); }
    void setTransID(long TransID) { m_editor.setTransID(TransID); }

    void AddNew();
    void EditRecord(long TemplateID, const QString& TemplateName);
    bool PrintCheck(bool Preview);

    CheckEditor& editor() { return m_editor; }
    const CheckEditor& editor() const { return m_editor; }

    // The commands, as the buttons run them.
    void cmdPrint_Click();
    // True when the layout was stored (the window has then closed).
    bool cmdSave_Click();
    void cmdClose_Click();
    void cmdGetAddress_Click();
    void cmdSet_Click();
    void lstTemplates_Click(int row);
    void lstItems_Click(int row);

    // The controls, by their design names.
    QLineEdit* txtTemplate() const { return m_txtTemplate; }
    QListWidget* lstTemplates() const { return m_lstTemplates; }
    QListWidget* lstItems() const { return m_lstItems; }
    QLineEdit* txtInputs(int index) const { return m_txtInputs.at(index); }
    SpinnerButtons* ud1() const { return m_ud1; }
    QPlainTextEdit* txtAddress() const { return m_txtAddress; }
    QPushButton* cmdGetAddress() const { return m_cmdGetAddress; }
    QPushButton* cmdSet() const { return m_cmdSet; }
    QFrame* fraPicture() const { return m_fraPicture; }
    QLabel* picCheck() const { return m_picCheck; }
    QScrollBar* VScroll1() const { return m_vscroll; }
    QPushButton* cmdPrint() const { return m_cmdPrint; }
    QPushButton* cmdSave() const { return m_cmdSave; }
    QPushButton* cmdClose() const { return m_cmdClose; }
    // Element `element` (1-5) of copy `copy` (1-3): lblItem1..3.
    QLabel* lblItem(int copy, int element) const;

    // Twips on the picture <-> pixels.
    static int pixels(float twips);
    static float twips(double pixels) { return float(pixels * TwipsPerPixel); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void Form_Load();
    // The controls from the model.
    void showLayout();
    void showBoxes();
    void showModel();
    bool txtInputs_Validate(int index);
    void txtInputs_GotFocus(int index);
    void spin(bool up);
    // Label press, drag and drop.
    bool labelMouse(QLabel* label, int copy, int element, QEvent* event);
    void endDrag(const QPoint& globalPos);

    CheckEditor m_editor;

    QLineEdit* m_txtTemplate = nullptr;
    QListWidget* m_lstTemplates = nullptr;
    QListWidget* m_lstItems = nullptr;
    std::array<QLineEdit*, LayoutEditing::Boxes> m_txtInputs{};
    SpinnerButtons* m_ud1 = nullptr;
    QPlainTextEdit* m_txtAddress = nullptr;
    QPushButton* m_cmdGetAddress = nullptr;
    QPushButton* m_cmdSet = nullptr;
    QFrame* m_fraPicture = nullptr;
    QLabel* m_picCheck = nullptr;
    QFrame* m_dragOutline = nullptr;
    QScrollBar* m_vscroll = nullptr;
    QPushButton* m_cmdPrint = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdClose = nullptr;
    std::array<std::array<QLabel*, CheckLayout::ItemLabels + 1>, CheckLayout::Copies> m_labels{};
    KeyPreview* m_keys = nullptr;
    LeaveCheck* m_leave = nullptr;
    bool m_showing = false;          // controls being set from the model
    bool m_skipListFocusChange = false;
};
