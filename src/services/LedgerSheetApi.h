#pragma once

#include "services/ServiceFactory.h"

#include <QDialog>

// The master ledger (frmLedgerSheet, caption "Master Ledger"). One object for
// the whole run, held in LedgerForm: the workspace's Ledger command (and the
// Accounts > Master Ledger menu item through it) creates it when the
// reference is empty, raises it and shows it modally through ModalRunner.
//
// Every showing loads it anew (the not-cleared transactions of all clients);
// every activation recomputes the cleared and actual balances. Closing it
// only hides it: the object stays until the program's shutdown releases it.
// It has no members the opener calls.
class LedgerSheetApi : public QDialog {
    Q_OBJECT
protected:
    explicit LedgerSheetApi(QWidget* parent = nullptr) : QDialog(parent) {}
};

QUORVALE_SERVICE_WINDOW(LedgerSheet)
