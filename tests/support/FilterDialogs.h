#pragma once

#include <QDialog>
#include <QString>
#include <memory>

// A report filter dialog made as the Reports menu and the workspace make it:
// `which` is its design name ("frmFilter", "frmFilterTrans",
// "frmFilterAccRec", "frmFilterCheck") and `type` its report type
// (frmFilterTrans: 0 credit list, otherwise debit list). The account
// reports' type 3 gets the sort list, the complete-report tick box and the
// taller frame of the checks-and-deposits menu item.
std::unique_ptr<QDialog> openFilterDialog(const QString& which, long type);
