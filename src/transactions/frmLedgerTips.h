#pragma once

#include <QDialog>
#include <QString>

class QFrame;
class QPlainTextEdit;
class QPushButton;

// "Tips for Master Ledger Screen": shows, read-only, the text of
// MasterLedgerTips.txt in the application folder. The text lives outside
// the program and can be changed without changing it. The file is read as
// UTF-8, or as Latin-1 when it is not valid UTF-8.
//
//     frmLedgerTips tips(ledger);   // reads the file
//     ModalRunner::exec(tips);
//
// The ledger opens it only when the file exists. When it cannot be read
// after all, the failure is reported and the window opens without the text.
// Esc (with any shift state) and "&Close" close it.
class frmLedgerTips : public QDialog {
    Q_OBJECT
public:
    // Design size of the client area, twips.
    static constexpr int DesignWidth = 7575;
    static constexpr int DesignHeight = 4815;

    explicit frmLedgerTips(QWidget* parent = nullptr);
    ~frmLedgerTips() override;

    // The whole file as text: UTF-8 (a leading byte-order mark dropped), or
    // Latin-1 when the bytes are not valid UTF-8.
    static QString decodeTips(const QByteArray& bytes);

    void cmdClose_Click();

    QPlainTextEdit* txtData = nullptr;
    QFrame* Picture1 = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
};
