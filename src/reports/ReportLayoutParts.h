#pragma once

#include "pages/ReportControl.h"
#include "pages/ReportSection.h"

#include <QString>

// What the compiled-in report layouts share: the fonts they name, the fixed
// web-site caption of their page footers, and the in-place replacement that
// lets a layout be written as a near copy of another.
namespace ReportLayoutParts {

inline const QString Arial = QStringLiteral("Arial");
inline const QString Verdana = QStringLiteral("Verdana");
constexpr bool Bold = true;

// The fixed page-footer caption: the program's name and its maker's web
// address.
QString webSiteCaption();

// Puts a new control of `kind` in the place of the control named `name` in
// `section` (keeping its place in the drawing order), or at the end when
// the section has none of that name. The control starts with no font,
// alignment, growth or fill of its own.
ReportControl& replace(ReportSection& section, ReportControl::Kind kind, const QString& name, const QString& text,
                       int left, int top, int width, int height);

} // namespace ReportLayoutParts
