#pragma once

#include "pages/ReportData.h"

#include <QString>

// Fields of a report's rows are found by name without regard to letter case
// (a layout's "CName" takes a row's "cname").
namespace ReportFieldKey {

// The key of `row` that names `field`: `field` itself when the row holds it
// exactly, else the first key equal to it without regard to case; a null
// text when the row has no such field.
QString find(const ReportRow& row, const QString& field);

} // namespace ReportFieldKey
