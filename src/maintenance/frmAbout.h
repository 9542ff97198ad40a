#pragma once

#include "services/AboutApi.h"

class QLabel;

// "About Quorvale": the picture, the publisher line (the executable's name
// and " Inc."), "Version: " and CURRENTVERSION, "Update Date: " and
// UpdateDate, the maker's web site as a link and the support e-mail line.
// A click on the site opens it with the desktop (a failure says nothing);
// Esc closes the box whatever has the focus. There are no buttons.
class frmAbout : public AboutApi {
    Q_OBJECT
public:
    static QString caption() { return QStringLiteral("About Quorvale"); }
    // The executable's file name without its extension.
    static QString executableName();

    explicit frmAbout(QWidget* parent = nullptr);
    ~frmAbout() override;

    void lblSite_Click();

    QLabel* imgMain() const { return m_imgMain; }
    QLabel* lblPublishing() const { return m_lblPublishing; }
    QLabel* lblVersion() const { return m_lblVersion; }
    QLabel* lblDate() const { return m_lblDate; }
    QLabel* lblSupport() const { return m_lblSupport; }
    QLabel* lblSite() const { return m_lblSite; }
    QLabel* lblSupportEmail() const { return m_lblSupportEmail; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();

    QLabel* m_imgMain = nullptr;
    QLabel* m_lblPublishing = nullptr;
    QLabel* m_lblVersion = nullptr;
    QLabel* m_lblDate = nullptr;
    QLabel* m_lblSupport = nullptr;
    QLabel* m_lblSite = nullptr;
    QLabel* m_lblSupportEmail = nullptr;
};
