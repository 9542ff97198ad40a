#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>

// The about box (frmAbout, caption "About Quorvale"): created by the Help
// menu, shown modally through ModalRunner, released. It writes no setting.
class AboutApi : public QDialog {
    Q_OBJECT
protected:
    explicit AboutApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(About)
