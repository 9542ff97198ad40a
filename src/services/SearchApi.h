#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>
#include <QPointer>

// The search window (frmSearch, caption "Search Record" until SetupSearchBy
// sets "Search Client Information" or "Search into Transactions").
//
// Opening order used by the workspace:
//   client search:       create; SetupSearchBy(0); PressShowAll();
//                        setParentForm(workspace); show modally; release
//   transaction search:  create; SetupSearchBy(1); PressShowAll();
//                        show modally; release (no parent form)
class SearchApi : public QDialog {
    Q_OBJECT
public:
    // 0: client search over Client; any other value: transaction search over
    // Trans (the active/archived choice hidden). Called once, before
    // PressShowAll.
    virtual void SetupSearchBy(long Owner) = 0;

    // Presses the "&Show All" button (cmdShowAll) while the window is still
    // hidden: every client of the active/archived choice, or every
    // transaction, is listed in the result grid.
    virtual void PressShowAll() = 0;

    // m_ParentForm: the workspace window, set for the client search only.
    // A double-click on a result asks it to make that client current through
    // ClientSelection (workspace/ClientSelection.h), reached by dynamic_cast;
    // when it does, the search window closes, otherwise it stays open. A
    // parent form without that interface (or none) makes the double-click do
    // nothing. The search never touches the workspace's grids.
    virtual void setParentForm(QWidget* ParentForm) = 0;
    virtual QWidget* parentForm() const = 0;

protected:
    explicit SearchApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(Search)
