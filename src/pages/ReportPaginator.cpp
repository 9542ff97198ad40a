#include "pages/ReportPaginator.h"

#include "pages/ReportData.h"
#include "pages/ReportFieldKey.h"
#include "pages/ReportLayout.h"
#include "pages/ReportRowSource.h"

#include <QHash>

#include <cmath>
#include <optional>

namespace {

const QColor LightGrey(224, 224, 224);
// Lines and shapes that reach this close to the bottom of their section
// stretch with it when a growing field makes it taller.
constexpr int StretchTolerance = 15;

struct ControlPlan {
    const ReportControl* control = nullptr;
    PageFont font;
    QString text;         // a label's caption (with the report's caption applied)
    QString key;          // a text box's field, as the first row spells it
    bool pageNumber = false;
    double lineHeight = 0;
};

struct SectionPlan {
    const ReportSection* section = nullptr;
    QList<ControlPlan> controls;
    int height = 0;
    bool keepTogether = false;

    explicit operator bool() const { return section != nullptr; }
};

// One occurrence of a section, laid out: items at page x and at y from the
// band's top. `units` holds, per item, the height of one text line of a
// growing text; for a text that does not grow, minus the height of its first
// line (it is never split: it goes whole with that line); 0 for lines and
// shapes.
struct Band {
    QList<PageItem> items;
    QList<double> units;
    int height = 0;
    bool keepTogether = false;
    bool grown = false;
};

void translate(PageItem& item, int dy)
{
    if (auto* text = std::get_if<PageText>(&item))
        text->rect.translate(0, dy);
    else if (auto* line = std::get_if<PageLine>(&item)) {
        line->from.ry() += dy;
        line->to.ry() += dy;
    } else if (auto* box = std::get_if<PageBox>(&item))
        box->rect.translate(0, dy);
}

// Top and bottom (exclusive) of an item.
std::pair<int, int> extent(const PageItem& item)
{
    if (const auto* text = std::get_if<PageText>(&item))
        return {text->rect.top(), text->rect.top() + text->rect.height()};
    if (const auto* line = std::get_if<PageLine>(&item))
        return {qMin(line->from.y(), line->to.y()), qMax(line->from.y(), line->to.y())};
    const auto& box = std::get<PageBox>(item);
    return {box.rect.top(), box.rect.top() + box.rect.height()};
}

// Where to cut `band` at most `room` twips down so that no text line is cut
// through.
int cutPoint(const Band& band, int room)
{
    int cut = room;
    bool moved = true;
    while (moved && cut > 0) {
        moved = false;
        for (qsizetype i = 0; i < band.items.size(); ++i) {
            if (!std::holds_alternative<PageText>(band.items.at(i)))
                continue;
            const auto [top, bottom] = extent(band.items.at(i));
            const double unit = std::abs(band.units.at(i));
            if (top >= cut || bottom <= cut || unit <= 0)
                continue;
            // Line ends lie on whole twips, rounded down: one twip more
            // counts a line that ends at the cut.
            const int lines = int(std::floor((cut - top + 1) / unit));
            const int boundary = top + int(std::floor(lines * unit));
            if (boundary < cut) {
                cut = boundary;
                moved = true;
            }
        }
    }
    return cut;
}

// Cuts `band` at `cut`: what lies above stays in `band`, the rest comes back
// as a band of its own, starting at 0.
Band split(Band& band, int cut)
{
    Band top;
    Band rest;
    top.height = cut;
    rest.height = band.height - cut;
    rest.grown = true;
    for (qsizetype i = 0; i < band.items.size(); ++i) {
        PageItem item = band.items.at(i);
        const double unit = band.units.at(i);
        const auto [y1, y2] = extent(item);
        if (y2 <= cut) {
            top.items.append(item);
            top.units.append(unit);
            continue;
        }
        if (y1 >= cut) {
            translate(item, -cut);
            rest.items.append(item);
            rest.units.append(unit);
            continue;
        }
        if (auto* text = std::get_if<PageText>(&item); text && unit < 0) {
            if (cut - y1 >= -unit - 1e-6) {
                text->rect.setHeight(cut - y1);
                top.items.append(*text);
                top.units.append(unit);
            } else {
                translate(item, -cut);
                rest.items.append(item);
                rest.units.append(unit);
            }
        } else if (auto* text = std::get_if<PageText>(&item)) {
            const QStringList lines = text->text.split(QLatin1Char('\n'));
            const int keep = qBound(0, int(std::floor((cut - y1 + 1) / unit)), int(lines.size()));
            if (keep > 0) {
                PageText upper = *text;
                upper.text = lines.mid(0, keep).join(QLatin1Char('\n'));
                upper.rect.setHeight(qMin(cut - y1, int(std::ceil(keep * unit))));
                top.items.append(upper);
                top.units.append(unit);
            }
            if (keep < lines.size()) {
                PageText lower = *text;
                lower.text = lines.mid(keep).join(QLatin1Char('\n'));
                const int lowerTop = qMax(0, y1 + int(std::floor(keep * unit)) - cut);
                lower.rect.setTop(lowerTop);
                lower.rect.setHeight(qMax(1, y2 - cut - lowerTop));
                rest.items.append(lower);
                rest.units.append(unit);
            }
        } else if (auto* line = std::get_if<PageLine>(&item)) {
            PageLine upper = *line;
            PageLine lower = *line;
            upper.from.setY(y1);
            upper.to.setY(cut);
            lower.from.setY(0);
            lower.to.setY(y2 - cut);
            top.items.append(upper);
            top.units.append(0);
            rest.items.append(lower);
            rest.units.append(0);
        } else if (auto* box = std::get_if<PageBox>(&item)) {
            PageBox upper = *box;
            PageBox lower = *box;
            upper.rect.setBottom(cut - 1);
            lower.rect = QRect(box->rect.left(), 0, box->rect.width(), y2 - cut);
            top.items.append(upper);
            top.units.append(0);
            rest.items.append(lower);
            rest.units.append(0);
        }
    }
    band = top;
    return rest;
}

} // namespace

struct ReportPaginator::Impl {
    enum class Step { ReportHeader, GroupHeader, Detail, GroupFooter, ReportFooter, End };

    const ReportLayout& layout;
    const ReportData& given;
    const ReportData& data; // what has been read so far (given.read())
    ReportRowSource* const source;
    const TextMeasurer& measurer;
    QString error;
    // The first row and group, whose fields' spelling the plans follow.
    ReportRow firstRow;
    ReportRow firstOuter;
    bool haveFirstRow = false;
    bool haveFirstOuter = false;
    // Whether the plans have seen the captions set after the last row.
    bool endSeen = false;

    SectionPlan reportHeader, pageHeader, groupHeader, detail, groupFooter, pageFooter, reportFooter;
    bool grouped = false;
    int left = 0;
    int bodyTop = 0;       // below the page header
    int bodyBottom = 0;    // above the page footer
    int footerTop = 0;

    // Where the paginator stands; all a mark needs to lay a page out again.
    struct Position {
        Step step = Step::ReportHeader;
        qsizetype group = 0;
        qsizetype row = 0;
        qsizetype brokeBeforeGroup = -1;
        std::optional<Band> pending; // the rest of an occurrence cut at the last page's end
        int pagesMade = 0;
    };
    Position at;
    // The items of the page laid out last: room for the next one's.
    qsizetype itemsBefore = 0;
    Step& step = at.step;
    qsizetype& group = at.group;
    qsizetype& row = at.row;
    qsizetype& brokeBeforeGroup = at.brokeBeforeGroup;
    std::optional<Band>& pending = at.pending;
    int& pagesMade = at.pagesMade;

    Impl(const ReportLayout& l, const ReportData& d, const TextMeasurer& m)
        : layout(l), given(d), data(d.read()), source(d.source.get()), measurer(m)
    {
        grouped = layout.hasGroup();
        // The plans follow the first row's and group's fields: read until
        // there is a row (or there are none).
        if (source) {
            while (!source->atEnd() && data.rows.isEmpty() && !anyGroupRow())
                source->readMore(1);
        }
        endSeen = !source || source->atEnd();
        error = layout.problemWith(data);
        if (!error.isEmpty()) {
            step = Step::End;
            return;
        }
        left = layout.leftMargin();
        if (!data.rows.isEmpty()) {
            firstRow = data.rows.first();
            haveFirstRow = true;
        }
        if (!data.groups.isEmpty()) {
            firstOuter = data.groups.first().fields;
            haveFirstOuter = true;
            for (const ReportGroup& g : data.groups) {
                if (!g.rows.isEmpty()) {
                    firstRow = g.rows.first();
                    haveFirstRow = true;
                    break;
                }
            }
        }
        const QHash<QString, QString> captions = captionTexts();
        using Kind = ReportSection::Kind;
        reportHeader = plan(Kind::ReportHeader, captions, nullptr);
        pageHeader = plan(Kind::PageHeader, captions, nullptr);
        groupHeader = plan(Kind::GroupHeader, captions, haveFirstOuter ? &firstOuter : nullptr);
        detail = plan(Kind::Detail, captions, haveFirstRow ? &firstRow : nullptr);
        groupFooter = plan(Kind::GroupFooter, captions, haveFirstOuter ? &firstOuter : nullptr);
        pageFooter = plan(Kind::PageFooter, captions, nullptr);
        reportFooter = plan(Kind::ReportFooter, captions, nullptr);

        footerTop = layout.pageHeight() - layout.bottomMargin() - pageFooter.height;
        bodyBottom = footerTop;
        bodyTop = layout.topMargin() + pageHeader.height;
        settle();
    }

    bool anyGroupRow() const
    {
        for (const ReportGroup& g : data.groups) {
            if (!g.rows.isEmpty())
                return true;
        }
        return false;
    }

    QHash<QString, QString> captionTexts() const
    {
        QHash<QString, QString> captions; // "section\ncontrol" -> text
        for (const ReportCaption& c : data.captions)
            captions.insert(c.section + QLatin1Char('\n') + c.control, c.text);
        return captions;
    }

    // Once the source has read its last row: the footers take up the
    // captions set with the totals, and those are checked like the others.
    void refresh()
    {
        if (endSeen || !source || !source->atEnd())
            return;
        endSeen = true;
        if (!error.isEmpty())
            return;
        error = layout.problemWith(given);
        if (!error.isEmpty()) {
            step = Step::End;
            pending.reset();
            return;
        }
        const QHash<QString, QString> captions = captionTexts();
        groupFooter = plan(ReportSection::Kind::GroupFooter, captions, haveFirstOuter ? &firstOuter : nullptr);
        reportFooter = plan(ReportSection::Kind::ReportFooter, captions, nullptr);
    }

    // Whether the source may still add rows to group `g` (ungrouped: to the
    // rows).
    bool growing(qsizetype g) const
    {
        if (!source || source->atEnd())
            return false;
        return !grouped || g >= data.groups.size() - 1;
    }

    // Asks the source for more rows.
    void pull()
    {
        source->readMore(ReportRowSource::ReadAhead);
        refresh();
    }

    SectionPlan plan(ReportSection::Kind kind, const QHash<QString, QString>& captions, const ReportRow* firstRow)
    {
        SectionPlan result;
        result.section = layout.section(kind);
        if (!result.section)
            return result;
        result.height = result.section->height();
        result.keepTogether = result.section->keepTogether() || data.keptTogether.contains(result.section->name());
        for (const ReportControl& c : result.section->controls()) {
            ControlPlan p;
            p.control = &c;
            p.font = c.pageFont.value_or(layout.defaultFont());
            if (c.kind == ReportControl::Kind::Label) {
                p.text = captions.value(result.section->name() + QLatin1Char('\n') + c.name, c.text);
                p.pageNumber = p.text.contains(QLatin1String("%p"));
            } else if (c.kind == ReportControl::Kind::TextBox) {
                const auto caption = captions.constFind(result.section->name() + QLatin1Char('\n') + c.name);
                if (caption != captions.constEnd()) {
                    p.text = *caption;
                } else {
                    p.key = c.text;
                    if (firstRow) {
                        const QString found = ReportFieldKey::find(*firstRow, c.text);
                        if (!found.isNull())
                            p.key = found;
                    }
                }
            }
            if (c.showsText())
                p.lineHeight = measurer.lineHeight(p.font);
            result.controls.append(p);
        }
        return result;
    }

    static QString value(const ReportRow* row, const ControlPlan& p)
    {
        if (!row)
            return QString();
        const auto it = row->constFind(p.key);
        if (it != row->constEnd())
            return *it;
        const QString key = ReportFieldKey::find(*row, p.control->text);
        return key.isNull() ? QString() : row->value(key);
    }

    QString textOf(const ControlPlan& p, const ReportRow* row, const ReportRow* outer) const
    {
        if (p.control->kind == ReportControl::Kind::Label || p.key.isNull()) {
            if (!p.pageNumber)
                return p.text;
            return QString(p.text).replace(QLatin1String("%p"), QString::number(pagesMade));
        }
        if (row) {
            const auto it = row->constFind(p.key);
            if (it != row->constEnd())
                return *it;
            const QString key = ReportFieldKey::find(*row, p.control->text);
            if (!key.isNull())
                return row->value(key);
        }
        return value(outer, p);
    }

    Band layOut(const SectionPlan& s, const ReportRow* row, const ReportRow* outer) const
    {
        Band band;
        band.height = s.height;
        band.keepTogether = s.keepTogether;
        band.items.reserve(s.controls.size());
        band.units.reserve(s.controls.size());
        int grownHeight = s.height;
        for (const ControlPlan& p : s.controls) {
            const ReportControl& c = *p.control;
            const QRect rect = c.rect.translated(left, 0);
            switch (c.kind) {
            case ReportControl::Kind::Label:
            case ReportControl::Kind::TextBox: {
                PageText text;
                text.text = textOf(p, row, outer);
                if (text.text.isEmpty())
                    break;
                text.rect = rect;
                text.font = p.font;
                text.alignment = c.alignment | Qt::AlignTop;
                double unit = -qMin(double(rect.height()), p.lineHeight);
                if (c.keptWhole) {
                    keepWhole(text, p);
                    unit = -qMin(double(rect.height()), measurer.lineHeight(text.font));
                } else if (c.grows) {
                    const QStringList lines = measurer.wrap(p.font, text.text, rect.width());
                    const int needed = int(std::ceil(lines.size() * p.lineHeight));
                    unit = p.lineHeight;
                    if (lines.size() > 1)
                        text.text = lines.join(QLatin1Char('\n'));
                    if (needed > rect.height()) {
                        text.rect.setHeight(needed);
                        const int below = qMax(0, s.height - (c.rect.top() + c.rect.height()));
                        grownHeight = qMax(grownHeight, c.rect.top() + needed + below);
                    }
                }
                band.items.append(text);
                band.units.append(unit);
                break;
            }
            case ReportControl::Kind::Line: {
                PageLine line;
                line.from = rect.topLeft();
                line.to = QPoint(rect.left() + rect.width(), rect.top() + rect.height());
                band.items.append(line);
                band.units.append(0);
                break;
            }
            case ReportControl::Kind::Shape: {
                PageBox box;
                box.rect = rect;
                if (c.filled)
                    box.fill = LightGrey;
                band.items.append(box);
                band.units.append(0);
                break;
            }
            }
        }
        if (grownHeight > s.height) {
            const int growth = grownHeight - s.height;
            for (PageItem& item : band.items) {
                if (auto* line = std::get_if<PageLine>(&item)) {
                    if (qMax(line->from.y(), line->to.y()) >= s.height - StretchTolerance && line->from.y() != line->to.y()) {
                        (line->from.y() > line->to.y() ? line->from : line->to).ry() += growth;
                    }
                } else if (auto* box = std::get_if<PageBox>(&item)) {
                    if (box->rect.top() + box->rect.height() >= s.height - StretchTolerance)
                        box->rect.setHeight(box->rect.height() + growth);
                }
            }
            band.height = grownHeight;
            band.grown = true;
        }
        return band;
    }

    // Fits a text kept whole to its box: smaller when it needs more than its
    // box less the margin, on the baseline it would have had; reaching out
    // of the box when even the smallest size needs more.
    void keepWhole(PageText& text, const ControlPlan& p) const
    {
        const int room = text.rect.width() - ReportControl::WholeTextMargin;
        double width = measurer.width(text.font, text.text);
        if (width <= room)
            return;
        PageFont font = text.font;
        // Quarter points: the size that the widths say, then down until it fits.
        double size = std::floor(font.pointSize * room / width * 4) / 4;
        for (;;) {
            font.pointSize = qMax(ReportControl::MinimumPoints, qMin(size, text.font.pointSize));
            width = measurer.width(font, text.text);
            if (width <= room || font.pointSize <= ReportControl::MinimumPoints)
                break;
            size = font.pointSize - 0.25;
        }
        // A line's ascent is about four fifths of its height in every face
        // the layouts use: the smaller text stands on the same baseline.
        text.rect.translate(0, int(std::lround((p.lineHeight - measurer.lineHeight(font)) * 0.79)));
        text.font = font;
        if (width <= room)
            return;
        const int extra = int(std::ceil(width)) - room;
        if (text.alignment & Qt::AlignRight)
            text.rect.setLeft(text.rect.left() - extra);
        else if (text.alignment & Qt::AlignHCenter)
            text.rect.adjust(-extra / 2, 0, extra - extra / 2, 0);
        else
            text.rect.setRight(text.rect.right() + extra);
    }

    // Puts the band's items on the page, `y` down: moved there, as the
    // band goes with them.
    void place(Page& page, Band&& band, int y) const
    {
        for (PageItem& item : band.items) {
            translate(item, y);
            page.add(std::move(item));
        }
        band.items.clear();
    }

    const QList<ReportRow>& currentRows() const
    {
        return grouped ? data.groups.at(group).rows : data.rows;
    }

    // Moves to the next step that has something to print.
    void settle()
    {
        for (;;) {
            switch (step) {
            case Step::ReportHeader:
                if (reportHeader && pagesMade == 0)
                    return;
                step = grouped ? Step::GroupHeader : Step::Detail;
                group = 0;
                row = 0;
                continue;
            case Step::GroupHeader:
                while (group >= data.groups.size() && growing(group))
                    pull();
                if (group >= data.groups.size()) {
                    step = Step::ReportFooter;
                    continue;
                }
                if (groupHeader) {
                    // What the group prints first decides where its
                    // heading goes (followingHeight).
                    while (data.groups.at(group).rows.isEmpty() && growing(group))
                        pull();
                    return;
                }
                step = Step::Detail;
                row = 0;
                continue;
            case Step::Detail:
                while (detail && row >= currentRows().size() && growing(group))
                    pull();
                if (detail && row < currentRows().size())
                    return;
                step = grouped ? Step::GroupFooter : Step::ReportFooter;
                continue;
            case Step::GroupFooter:
                if (groupFooter)
                    return;
                ++group;
                step = Step::GroupHeader;
                continue;
            case Step::ReportFooter:
                if (reportFooter)
                    return;
                step = Step::End;
                continue;
            case Step::End:
                return;
            }
        }
    }

    void advance()
    {
        switch (step) {
        case Step::ReportHeader:
            step = grouped ? Step::GroupHeader : Step::Detail;
            group = 0;
            row = 0;
            break;
        case Step::GroupHeader:
            step = Step::Detail;
            row = 0;
            break;
        case Step::Detail:
            ++row;
            break;
        case Step::GroupFooter:
            ++group;
            step = Step::GroupHeader;
            break;
        case Step::ReportFooter:
            step = Step::End;
            break;
        case Step::End:
            break;
        }
        settle();
    }

    Band current() const
    {
        switch (step) {
        case Step::ReportHeader:
            return layOut(reportHeader, nullptr, nullptr);
        case Step::GroupHeader:
            return layOut(groupHeader, &data.groups.at(group).fields, nullptr);
        case Step::Detail:
            return layOut(detail, &currentRows().at(row), grouped ? &data.groups.at(group).fields : nullptr);
        case Step::GroupFooter:
            return layOut(groupFooter, &data.groups.at(group).fields, nullptr);
        case Step::ReportFooter:
            return layOut(reportFooter, nullptr, nullptr);
        case Step::End:
            break;
        }
        return Band();
    }

    bool atEnd() const { return !error.isEmpty() || (step == Step::End && !pending); }

    bool readFailed() const { return source && source->failed(); }

    // At a group header: the height of what its group prints first (its
    // first row, or its footer when it has none).
    int followingHeight() const
    {
        const ReportGroup& g = data.groups.at(group);
        if (detail && !g.rows.isEmpty())
            return layOut(detail, &g.rows.first(), &g.fields).height;
        if (groupFooter)
            return layOut(groupFooter, &g.fields, nullptr).height;
        return 0;
    }

    Page nextPage()
    {
        Page page(layout.pageWidth(), layout.pageHeight());
        // Pages of a report hold about as many items as the one before.
        page.reserve(itemsBefore + itemsBefore / 4);
        refresh();
        if (atEnd())
            return page;
        ++pagesMade;
        int y = layout.topMargin();
        bool content = false;
        if (step == Step::ReportHeader) {
            Band band = current();
            const int height = band.height;
            place(page, std::move(band), y);
            y += height;
            content = height > 0;
            advance();
        }
        if (pageHeader) {
            place(page, layOut(pageHeader, nullptr, nullptr), y);
            y += pageHeader.height;
        }
        const int fullRoom = bodyBottom - bodyTop;

        while (!atEnd()) {
            const bool fromPending = pending.has_value();
            if (!fromPending && step == Step::GroupHeader && group > 0 && groupHeader.section->newPageBefore() &&
                brokeBeforeGroup != group && content) {
                brokeBeforeGroup = group;
                break;
            }
            Band band = fromPending ? *pending : current();
            const int room = bodyBottom - y;
            // A group heading kept together goes with what follows it, so
            // a page never ends with a heading over nothing.
            if (!fromPending && content && step == Step::GroupHeader && band.keepTogether && band.height <= room) {
                const int together = band.height + followingHeight();
                if (together > room && together <= fullRoom)
                    break;
            }
            if (band.height <= room) {
                const int height = band.height;
                place(page, std::move(band), y);
                y += height;
                content = content || height > 0;
                if (fromPending)
                    pending.reset();
                else
                    advance();
                continue;
            }
            if (content && (band.keepTogether || !band.grown) && band.height <= fullRoom)
                break;
            int cut = cutPoint(band, room);
            if (cut <= 0) {
                if (content)
                    break;
                cut = room;   // not one line fits on an empty page: cut through
            }
            Band rest = split(band, cut);
            place(page, std::move(band), y);
            pending = std::move(rest);
            if (!fromPending)
                advance();
            break;
        }

        if (pageFooter)
            place(page, layOut(pageFooter, nullptr, nullptr), footerTop);
        itemsBefore = page.items().size();
        return page;
    }
};

ReportPaginator::ReportPaginator(const ReportLayout& layout, const ReportData& data, const TextMeasurer& measurer)
    : d(std::make_unique<Impl>(layout, data, measurer))
{
}

ReportPaginator::~ReportPaginator() = default;

const QString& ReportPaginator::error() const
{
    return d->error;
}

bool ReportPaginator::atEnd() const
{
    return d->atEnd();
}

Page ReportPaginator::nextPage()
{
    return d->nextPage();
}

int ReportPaginator::pagesMade() const
{
    return d->pagesMade;
}

ReportPaginator::Mark ReportPaginator::mark() const
{
    Mark result;
    result.m_state = std::make_shared<const Impl::Position>(d->at);
    return result;
}

void ReportPaginator::resumeAt(const Mark& mark)
{
    if (mark.m_state && d->error.isEmpty())
        d->at = *static_cast<const Impl::Position*>(mark.m_state.get());
}

ReportPaginator::Result ReportPaginator::paginate(const ReportLayout& layout, const ReportData& data,
                                                  const TextMeasurer& measurer)
{
    Result result;
    ReportPaginator paginator(layout, data, measurer);
    result.error = paginator.error();
    while (!paginator.atEnd())
        result.pages.append(paginator.nextPage());
    return result;
}
