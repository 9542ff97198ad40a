/*
 * Keeps a report's page geometry and its sections, and checks report data against them. addSection
 * holds the list to one section per kind, in the order of the enum values, and the lookups by kind
 * or name search that list. problemWith uses those lookups to return the first mismatch it meets
 * as a message, or a null text when it finds none, so the order of its checks decides which
 * problem is reported.
 */
#include "pages/ReportLayout.h"

#include "pages/ReportData.h"
#include "pages/ReportFieldKey.h"

#include <algorithm>

ReportLayout::ReportLayout(QString name, int reportWidth)
    : m_name(std::move(name))
    , m_reportWidth(reportWidth)
    , m_defaultFont(standardFont())
{
}

PageFont ReportLayout::standardFont()
{
    PageFont font;
    font.family = QStringLiteral("Arial");
    font.pointSize = 8.25;
    return font;
}

void ReportLayout::setPageSize(int widthTwips, int heightTwips)
{
    m_pageWidth = widthTwips;
    m_pageHeight = heightTwips;
}

void ReportLayout::setMargins(int left, int top, int right, int bottom)
{
    m_left = left;
    m_right = right;
    m_top = top;
    m_bottom = bottom;
}

// Leaves the side margins as they are, so unset ones are still computed from the widths.
void ReportLayout::setTopBottomMargins(int top, int bottom)
{
    m_top = top;
    m_bottom = bottom;
}

// Without a set margin the report is centred: 10800 twips wide on a 12240 page gives (12240 -
// 10800) / 2 = 720. A report wider than the page gets 0, not a negative margin.
int ReportLayout::leftMargin() const
{
    if (m_left)
        return *m_left;
    return qMax(0, (m_pageWidth - m_reportWidth) / 2);
}

// An unset right margin is what the left margin and the report leave over: with those widths and a
// left margin set to 1000, it is 440.
int ReportLayout::rightMargin() const
{
    if (m_right)
        return *m_right;
    return qMax(0, m_pageWidth - m_reportWidth - leftMargin());
}

// Adding a kind that is already there replaces the old section in its place, controls included,
// instead of making a second one.
ReportSection& ReportLayout::addSection(ReportSection::Kind kind, const QString& name, int height)
{
    for (ReportSection& s : m_sections) {
        if (s.kind() == kind) {
            s = ReportSection(kind, name, height);
            return s;
        }
    }
    // The first section of a later kind marks the insertion point, or the end when there is none,
    // which keeps the list sorted.
    auto at = std::find_if(m_sections.begin(), m_sections.end(),
                           [kind](const ReportSection& s) { return int(s.kind()) > int(kind); });
    return *m_sections.insert(at, ReportSection(kind, name, height));
}

const ReportSection* ReportLayout::section(ReportSection::Kind kind) const
{
    for (const ReportSection& s : m_sections) {
        if (s.kind() == kind)
            return &s;
    }
    return nullptr;
}

ReportSection* ReportLayout::section(ReportSection::Kind kind)
{
    // as_const selects the const overload; without it this function would call itself without end.
    return const_cast<ReportSection*>(std::as_const(*this).section(kind));
}

const ReportSection* ReportLayout::section(const QString& name) const
{
    for (const ReportSection& s : m_sections) {
        if (s.name() == name)
            return &s;
    }
    return nullptr;
}

ReportSection* ReportLayout::section(const QString& name)
{
    return const_cast<ReportSection*>(std::as_const(*this).section(name));
}

bool ReportLayout::hasGroup() const
{
    return section(ReportSection::Kind::GroupHeader) || section(ReportSection::Kind::GroupFooter);
}

namespace {

// Describes the first text box whose field is in neither `row` nor, when given, `outer`; a layout
// without the section has nothing to miss.
QString missingField(const ReportSection* section, const ReportRow& row, const ReportRow* outer)
{
    if (!section)
        return QString();
    for (const ReportControl& c : section->controls()) {
        if (c.kind != ReportControl::Kind::TextBox)
            continue;
        if (ReportFieldKey::find(row, c.text).isNull() && !(outer && !ReportFieldKey::find(*outer, c.text).isNull()))
            return QStringLiteral("The field %1 of %2.%3 is not in the report's rows")
                .arg(c.text, section->name(), c.name);
    }
    return QString();
}

} // namespace

QString ReportLayout::problemWith(const ReportData& given) const
{
    // With a row source this is only what has been read so far, so the result says nothing about
    // rows still to come.
    const ReportData& data = given.read();
    for (const QString& kept : data.keptTogether) {
        if (!section(kept))
            return QStringLiteral("The report layout %1 has no section %2").arg(m_name, kept);
    }
    for (const ReportCaption& caption : data.captions) {
        const ReportSection* s = section(caption.section);
        if (!s)
            return QStringLiteral("The report layout %1 has no section %2").arg(m_name, caption.section);
        const ReportControl* c = s->control(caption.control);
        if (!c)
            return QStringLiteral("The report layout %1 has no control %2 in section %3")
                .arg(m_name, caption.control, caption.section);
        if (!c->showsText())
            return QStringLiteral("The control %1.%2 of the report layout %3 shows no text")
                .arg(caption.section, caption.control, m_name);
    }

    if (hasGroup() && !data.rows.isEmpty())
        return QStringLiteral("The report layout %1 prints groups of rows, but the report has rows without a group")
            .arg(m_name);
    if (!hasGroup() && !data.groups.isEmpty())
        return QStringLiteral("The report layout %1 has no group level, but the report has groups").arg(m_name);

    // Only the first row is looked at, which relies on the rows of a report having the same
    // fields.
    if (!data.rows.isEmpty()) {
        const QString missing = missingField(section(ReportSection::Kind::Detail), data.rows.first(), nullptr);
        if (!missing.isEmpty())
            return missing;
    }
    if (!data.groups.isEmpty()) {
        const ReportGroup& group = data.groups.first();
        for (ReportSection::Kind kind : {ReportSection::Kind::GroupHeader, ReportSection::Kind::GroupFooter}) {
            const QString missing = missingField(section(kind), group.fields, nullptr);
            if (!missing.isEmpty())
                return missing;
        }
        // Leading groups may have no detail rows, so the first group that has some is the one
        // tested. Its own fields are passed as `outer`, because a detail text box may show a field
        // of the group.
        for (const ReportGroup& g : data.groups) {
            if (g.rows.isEmpty())
                continue;
            const QString missing = missingField(section(ReportSection::Kind::Detail), g.rows.first(), &g.fields);
            if (!missing.isEmpty())
                return missing;
            break;
        }
    }

    const ReportSection* header = section(ReportSection::Kind::PageHeader);
    const ReportSection* footer = section(ReportSection::Kind::PageFooter);
    const ReportSection* reportHeader = section(ReportSection::Kind::ReportHeader);
    // The height left when the report header shares a page with the page header and footer: 15840
    // less margins of 720 and 720, and headers and footer of 600, 900 and 300, leaves 12600.
    // Exactly 0 is refused too.
    const int room = m_pageHeight - m_top - m_bottom - (header ? header->height() : 0) -
                     (footer ? footer->height() : 0) - (reportHeader ? reportHeader->height() : 0);
    if (room <= 0)
        return QStringLiteral("The headers and footers of the report layout %1 leave no room on the page").arg(m_name);
    return QString();
}
