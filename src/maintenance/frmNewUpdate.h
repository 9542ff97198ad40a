#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Download Notification": one announced item of the update check, its
// notice and its link. A click on the link opens it with the desktop (the
// folder "Download" in the application folder is made first when missing);
// the window stays open until "&Close" or its close box. Neither button
// nor Enter nor Esc closes it otherwise.
//
// Only http and https addresses are links: any other text from the version
// file (a program path, a file: address, a script) is shown as plain text
// and a click on it opens nothing.
class frmNewUpdate : public QDialog {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("Download Notification"); }
    // True for an absolute http or https address with a host.
    static bool isWebLink(const QString& text);

    explicit frmNewUpdate(QWidget* parent = nullptr);
    ~frmNewUpdate() override;

    // The notice (line breaks as carriage returns) and the link.
    void setMessage(const QString& notice);
    void setLink(const QString& link);
    QString link() const { return m_link; }
    bool linkIsOpenable() const { return isWebLink(m_link); }

    void cmdSave_Click();
    void lblLink_Click();

    QLabel* lblMessage() const { return m_lblMessage; }
    QLabel* lblLink() const { return m_lblLink; }
    QPushButton* cmdSave() const { return m_cmdSave; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_lblMessage = nullptr;
    QLabel* m_lblLink = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QString m_link;
};
