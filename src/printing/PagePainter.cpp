#include "printing/PagePainter.h"

#include "platform/Twips.h"
#include "printing/TextMeasurer.h"
#include "printing/TextsByFont.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

// Texts shaped once: shaping (finding each letter's glyph and place) is much
// of what drawing a text costs. Each distinct text of a font is shaped the
// first time it is drawn and drawn from its glyphs after (its width, when it
// is aligned, the measurer keeps); positions are from the text's top-left.
using ShapedTexts = TextsByFont<QFont, QList<QGlyphRun>>;

QList<QGlyphRun> shape(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? layout.glyphRuns() : QList<QGlyphRun>();
}

// What the painter holds while it draws one page, so that a run of texts in
// one font and colour, or of lines of one width, sets them once (each
// change of state is written into a PDF).
struct PaintState {
    bool fontSet = false;
    PageFont font;
    double ascent = 0;
    double descent = 0;
    double widestCharacter = 0;
    double lineHeight = 0;
    ShapedTexts::Font* shapes = nullptr;
    // The pen set last: for texts of `color`, or for lines or box borders
    // `penWidth` wide.
    enum class Pen { None, Text, Line, Border } pen = Pen::None;
    QColor color;
    int penWidth = 0;
    bool noBrush = false;
};

// Draws one line of text with its top-left at `topLeft`.
void drawLine(QPainter& painter, PaintState& state, const QPointF& topLeft, const QString& line)
{
    for (const QGlyphRun& run : ShapedTexts::ofThisThread().value(*state.shapes, line, shape))
        painter.drawGlyphRun(topLeft, run);
}

void paintText(QPainter& painter, const PageText& text, PaintState& state)
{
    if (text.text.isEmpty())
        return;
    const TextMeasurer& measurer = TextMeasurer::standard();
    const bool bounded = text.rect.width() > 0;

    QStringList lines;
    if (bounded && text.wrap)
        lines = measurer.wrap(text.font, text.text, text.rect.width());
    else if (text.text.contains(QLatin1Char('\n')))
        lines = QString(text.text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    else
        lines = QStringList{text.text};

    if (!state.fontSet || !(state.font == text.font)) {
        const QFont font = text.font.toQFont();
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        state.ascent = metrics.ascent();
        state.descent = metrics.descent();
        state.widestCharacter = metrics.maxWidth();
        state.lineHeight = TextMeasurer::standard().lineHeight(text.font);
        state.font = text.font;
        state.fontSet = true;
        state.shapes = &ShapedTexts::ofThisThread().font(text.font);
    }
    if (state.pen != PaintState::Pen::Text || state.color != text.color) {
        painter.setPen(text.color);
        state.pen = PaintState::Pen::Text;
        state.color = text.color;
    }

    const double lineHeight = state.lineHeight;
    // What the letters of the lines take from the first line's top to the
    // foot of the last line's descenders: the space under the last line is
    // not printed on, so a box need not hold it.
    const double inked = lineHeight * (lines.size() - 1) + state.ascent + state.descent;
    // One left-aligned line that surely fits its box (even in the font's
    // widest characters) is drawn without measuring it.
    if (lines.size() == 1
        && !(text.alignment & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter))
        && (!bounded
            || (lines.first().size() * state.widestCharacter <= text.rect.width()
                && (text.rect.height() <= 0 || inked <= text.rect.height())))) {
        drawLine(painter, state, QPointF(text.rect.left(), text.rect.top()), lines.first());
        return;
    }
    const double used = lineHeight * lines.size();
    double top = text.rect.top();
    if (bounded && text.rect.height() > 0) {
        if (text.alignment & Qt::AlignBottom)
            top = text.rect.bottom() + 1 - used;
        else if (text.alignment & Qt::AlignVCenter)
            top = text.rect.top() + (text.rect.height() - used) / 2;
    }

    // Widths are needed for alignment and to know whether the text stays
    // inside its box; only text that would cross it is clipped (a clip per
    // text makes PDF output several times slower).
    QList<double> widths;
    bool overflows = false;
    if (bounded) {
        widths.reserve(lines.size());
        for (const QString& line : lines) {
            const double width = measurer.width(text.font, line);
            widths.append(width);
            if (width > text.rect.width())
                overflows = true;
        }
        if (text.rect.height() > 0 && (top < text.rect.top() || top + inked > text.rect.bottom() + 1))
            overflows = true;
    }
    const bool clip = bounded && text.rect.height() > 0 && overflows;
    if (clip) {
        painter.save();
        painter.setClipRect(text.rect, Qt::IntersectClip);
    }
    for (int i = 0; i < lines.size(); ++i) {
        double x = text.rect.left();
        if (bounded) {
            if (text.alignment & Qt::AlignRight)
                x = text.rect.left() + text.rect.width() - widths.at(i);
            else if (text.alignment & Qt::AlignHCenter)
                x = text.rect.left() + (text.rect.width() - widths.at(i)) / 2;
        }
        drawLine(painter, state, QPointF(x, top), lines.at(i));
        top += lineHeight;
    }
    if (clip)
        painter.restore();
}

void paintLine(QPainter& painter, const PageLine& line, PaintState& state)
{
    const int width = qMax(1, line.width);
    if (state.pen != PaintState::Pen::Line || state.penWidth != width) {
        QPen pen(Qt::black);
        pen.setWidthF(width);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        state.pen = PaintState::Pen::Line;
        state.penWidth = width;
    }
    painter.drawLine(line.from, line.to);
}

void paintBox(QPainter& painter, const PageBox& box, PaintState& state)
{
    if (box.fill.isValid())
        painter.fillRect(box.rect, box.fill);
    if (box.penWidth <= 0)
        return;
    if (state.pen != PaintState::Pen::Border || state.penWidth != box.penWidth) {
        QPen pen(Qt::black);
        pen.setWidthF(box.penWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        state.pen = PaintState::Pen::Border;
        state.penWidth = box.penWidth;
    }
    if (!state.noBrush) {
        painter.setBrush(Qt::NoBrush);
        state.noBrush = true;
    }
    painter.drawRect(box.rect);
}

} // namespace

void PagePainter::paint(QPainter& painter, const Page& page)
{
    painter.save();
    PaintState state;
    for (const PageItem& item : page.items()) {
        if (const auto* text = std::get_if<PageText>(&item))
            paintText(painter, *text, state);
        else if (const auto* line = std::get_if<PageLine>(&item))
            paintLine(painter, *line, state);
        else if (const auto* box = std::get_if<PageBox>(&item))
            paintBox(painter, *box, state);
    }
    painter.restore();
}

QImage PagePainter::render(const Page& page, double dotsPerInch)
{
    const double scale = dotsPerInch / Twips::PerInch;
    QImage image(qMax(1, int(std::lround(page.width() * scale))), qMax(1, int(std::lround(page.height() * scale))),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    paint(painter, page);
    painter.end();
    return image;
}

PageOutput::Result PagePainter::print(const QList<Page>& pages, const PageOutput::Target& target)
{
    return PageOutput::print(
        [&pages](QPainter& painter, int pageIndex) {
            if (pageIndex < pages.size())
                paint(painter, pages.at(pageIndex));
            return pageIndex + 1 < pages.size();
        },
        target);
}
