#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>

// The template list (frmTemplate, caption "Template to use"), opened by the
// check dialog after Save & Print: set ClientID and TransID, show modally
// through ModalRunner, release. Nothing is read back.
class TemplateListApi : public QDialog {
    Q_OBJECT
public:
    virtual long ClientID() const = 0;
    virtual void setClientID(long ClientID) = 0;
    virtual long TransID() const = 0;
    virtual void setTransID(long TransID) = 0;

protected:
    explicit TemplateListApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(TemplateList)
