/*
 * Supplies the fixed footer caption and the find-or-append step with which a layout swaps one
 * control of a section.
 */
#include "reports/ReportLayoutParts.h"

QString ReportLayoutParts::webSiteCaption()
{
    return QStringLiteral("Quorvale - www.quorvale.example");
}

ReportControl& ReportLayoutParts::replace(ReportSection& section, ReportControl::Kind kind, const QString& name,
                                          const QString& text, int left, int top, int width, int height)
{
    ReportControl fresh;
    fresh.kind = kind;
    fresh.name = name;
    fresh.text = text;
    fresh.rect = QRect(left, top, width, height);
    // Assigning over the found control keeps its position in the section, while its old font,
    // alignment and other properties give way to the defaults of a new ReportControl.
    if (ReportControl* existing = section.control(name)) {
        *existing = fresh;
        return *existing;
    }
    switch (kind) {
    case ReportControl::Kind::Label:
        return section.label(name, text, left, top, width, height);
    case ReportControl::Kind::TextBox:
        return section.field(name, text, left, top, width, height);
    case ReportControl::Kind::Line:
        return section.line(name, left, top, width, height);
    case ReportControl::Kind::Shape:
        break;
    }
    return section.shape(name, left, top, width, height);
}
