#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The template-name dialog ("Template Name"): asks the check editor's Save
// for the name of a new layout. OK with a name raises UpdateName with the
// text exactly as typed and closes; OK with a blank name shows message 501
// and stays; Cancel, Esc and the close box raise Canceled and close.
class frmName : public QDialog {
    Q_OBJECT
public:
    explicit frmName(QWidget* parent = nullptr);

    // The longest layout name: the check editor's name box holds no more, so
    // a longer name would be cut short the next time the layout is saved.
    static constexpr int NameLength = 250;

    QLineEdit* txtName() const { return m_txtName; }
    QPushButton* cmdOk() const { return m_cmdOk; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

    void cmdOk_Click();
    void cmdCancel_Click();
    void reject() override;

Q_SIGNALS:
    // Name is the typed text; a change the receiver makes is not read back.
    void UpdateName(QString& Name);
    void Canceled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_txtName = nullptr;
    QPushButton* m_cmdOk = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    bool m_answered = false;
};
