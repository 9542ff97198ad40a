#pragma once

#include "pages/Page.h"
#include "pages/PageFont.h"
#include "pages/ReportSection.h"

#include <QList>
#include <QString>

#include <optional>

struct ReportData;

// A banded report layout: a name, a report width, page margins, a default
// font and its sections (report header, page header, an optional group
// header and footer, detail, page footer, report footer), each at most
// once. Layouts are plain data, declared once and kept for the program's
// life; ReportPaginator turns one and a report's rows into pages.
//
//     ReportLayout layout("rptTransCredit", 10980);
//     layout.setMargins(200, 1440, 200, 1440);
//     ReportSection& header = layout.addSection(ReportSection::Kind::PageHeader, "PageHeader", 1590);
//     header.shape("Shape1", 2880, 144, 4146, 348).filledGrey();
//     header.label("Label9", "%p", 9504, 720, 432, 240).alignRight().font("Verdana", 8.25);
//     ReportSection& detail = layout.addSection(ReportSection::Kind::Detail, "translistcredit_Detail", 288);
//     detail.field("txtCName", "CName", 144, 0, 3060, 240).font("Verdana", 8.25);
//
// A layout without side margins centres its report width on the page.
class ReportLayout {
public:
    explicit ReportLayout(QString name = QString(), int reportWidth = 0);

    const QString& name() const { return m_name; }
    int reportWidth() const { return m_reportWidth; }

    int pageWidth() const { return m_pageWidth; }
    int pageHeight() const { return m_pageHeight; }
    void setPageSize(int widthTwips, int heightTwips);

    // Top and bottom margins, and the side margins where the layout sets them.
    void setMargins(int left, int top, int right, int bottom);
    void setTopBottomMargins(int top, int bottom);
    int leftMargin() const;
    int rightMargin() const;
    int topMargin() const { return m_top; }
    int bottomMargin() const { return m_bottom; }

    const PageFont& defaultFont() const { return m_defaultFont; }
    void setDefaultFont(const PageFont& font) { m_defaultFont = font; }

    // Adds the section of `kind` (replacing one of that kind already there).
    ReportSection& addSection(ReportSection::Kind kind, const QString& name, int height);
    const ReportSection* section(ReportSection::Kind kind) const;
    ReportSection* section(ReportSection::Kind kind);
    // By name, exactly as captions name it.
    const ReportSection* section(const QString& name) const;
    ReportSection* section(const QString& name);
    // In printing order.
    const QList<ReportSection>& sections() const { return m_sections; }
    bool hasGroup() const;

    // Why `data` cannot be printed with this layout, or an empty text: a
    // caption naming a section or control the layout does not have (or a
    // line or shape), a section kept together that it does not have, rows where the layout has a group level or groups
    // where it has none, a bound field the first row does not hold, or
    // headers and footers that leave no room on the page.
    QString problemWith(const ReportData& data) const;

    // The default font of every layout: Arial 8.25 point.
    static PageFont standardFont();

private:
    QString m_name;
    int m_reportWidth;
    int m_pageWidth = Page::LetterWidth;
    int m_pageHeight = Page::LetterHeight;
    std::optional<int> m_left;
    std::optional<int> m_right;
    int m_top = 1440;
    int m_bottom = 1440;
    PageFont m_defaultFont;
    QList<ReportSection> m_sections;
};
