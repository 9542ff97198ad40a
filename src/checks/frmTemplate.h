#pragma once

#include "services/TemplateListApi.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class KeyPreview;
class QButtonGroup;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class frmCheckEditor;

// The template list ("Template to use"), between saving a check and printing
// it: the stored check layouts with a tick on the default one, the memo
// option of the current layout (stored at once when chosen), and New, Edit,
// Delete, Print and Close.
//
// Print prints the check (ClientID, TransID, Module1::CheckData) with the
// current layout and memo option through a hidden check editor and closes;
// a check that was not printed leaves the list open. The current layout is
// always the one shown selected, with its memo option; without a current
// layout no memo option shows as chosen.
// Close (and Esc) makes the ticked layout the default and closes; the close
// box writes nothing. Ticks are apart from the current item: a tick the
// user sets leaves exactly that item ticked, and reloading the list keeps
// the ticks and the current item. Print, Edit and Delete need a current item.
class frmTemplate : public TemplateListApi {
    Q_OBJECT
public:
    static constexpr int MemoOptions = 4;

    explicit frmTemplate(QWidget* parent = nullptr);
    ~frmTemplate() override;

    long ClientID() const override { return m_clientId; }
    void setClientID(long ClientID) override { m_clientId = ClientID; }
    long TransID() const override { return m_transId; }
    void setTransID(long TransID) override { m_transId = TransID; }

    int MemoOption() const { return m_memoOption; }

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdClose_Click();
    void opnMemoData_Click(int Index);

    // The controls, by their design names.
    QListWidget* lstTemplates() const { return m_lstTemplates; }
    QRadioButton* opnMemoData(int index) const { return m_opnMemoData.at(index); }
    QPushButton* cmdNew() const { return m_cmdNew; }
    QPushButton* cmdEdit() const { return m_cmdEdit; }
    QPushButton* cmdDelete() const { return m_cmdDelete; }
    QPushButton* cmdPrint() const { return m_cmdPrint; }
    QPushButton* cmdClose() const { return m_cmdClose; }

private:
    void LoadTemplates();
    void getMemoOptions();
    void SetMemoOptions();
    void SetDefaultTemplate(std::optional<qint64> ID);
    void EnableButtons();
    // True when PrintIt printed the check.
    bool LoadEditor(qint64 TemplateID, const QString& TemplateName, bool PrintIt, int MemoData, bool ShowIt);
    // The current row shown selected; without one, no memo option chosen.
    void showCurrent();
    void lstTemplates_ItemCheck(QListWidgetItem* item);
    std::optional<qint64> currentId() const;
    void showMemoOption(int option);

    long m_clientId = 0;
    long m_transId = 0;
    int m_memoOption = 0;
    bool m_templatesLoaded = false;
    bool m_settingTicks = false;

    QListWidget* m_lstTemplates = nullptr;
    std::array<QRadioButton*, MemoOptions> m_opnMemoData{};
    QButtonGroup* m_memoGroup = nullptr;
    QPushButton* m_cmdNew = nullptr;
    QPushButton* m_cmdEdit = nullptr;
    QPushButton* m_cmdDelete = nullptr;
    QPushButton* m_cmdPrint = nullptr;
    QPushButton* m_cmdClose = nullptr;
    KeyPreview* m_keys = nullptr;
};
