#include "printing/PagePainter.h"

#include "platform/Twips.h"
#include "pages/ShapedTexts.h"
#include "pages/TextMeasurer.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QVarLengthArray>

#include <cmath>

namespace {

// The font the texts of a page are in, while they are in one font.
struct DrawState {
    ShapedTexts::Font* shapes = nullptr;
    double lineHeight = 0;
};

// Draws one line of text, shaped, with its top-left at `topLeft`.
void drawLine(PagePainter::Canvas& canvas, const DrawState& state, const QPointF& topLeft, const QString& line,
              const ShapedTexts::Line& shaped, const PageText& text)
{
    if (!shaped.runs.isEmpty() || !shaped.missing.isEmpty())
        canvas.drawGlyphs(topLeft, shaped, text, line);
    if (shaped.missing.isEmpty())
        return;
    const ShapedTexts::Face& font = state.shapes->data;
    PageBox box;
    box.penWidth = qMax(1, int(std::lround(font.font.pixelSize() / 16.0)));
    const QPoint offset(int(std::lround(topLeft.x())), int(std::lround(topLeft.y())));
    for (const QRect& missing : shaped.missing) {
        box.rect = missing.translated(offset);
        canvas.drawBox(box);
    }
}

void drawText(PagePainter::Canvas& canvas, const PageText& text, DrawState& state)
{
    if (text.text.isEmpty())
        return;
    const TextMeasurer& measurer = TextMeasurer::standard();
    const bool bounded = text.rect.width() > 0;

    // Most texts are one line, kept without a list.
    QVarLengthArray<QString, 1> lines;
    if (bounded && text.wrap) {
        const QStringList wrapped = measurer.wrap(text.font, text.text, text.rect.width());
        lines.append(wrapped.constData(), wrapped.size());
    } else if (text.text.contains(QLatin1Char('\n'))) {
        const QStringList split =
            QString(text.text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
        lines.append(split.constData(), split.size());
    } else {
        lines.append(text.text);
    }

    if (!state.shapes || !(state.shapes->font == text.font)) {
        state.shapes = &ShapedTexts::font(text.font);
        state.lineHeight = measurer.lineHeight(text.font);
    }
    const ShapedTexts::Face& font = state.shapes->data;

    const double lineHeight = state.lineHeight;
    // What the letters of the lines take from the first line's top to the
    // foot of the last line's descenders: the space under the last line is
    // not printed on, so a box need not hold it.
    const double inked = lineHeight * (lines.size() - 1) + font.ascent + font.descent;
    // One left-aligned line that surely fits its box (even in the font's
    // widest characters) is drawn without measuring it.
    if (lines.size() == 1
        && !(text.alignment & (Qt::AlignRight | Qt::AlignHCenter | Qt::AlignBottom | Qt::AlignVCenter))
        && (!bounded
            || (lines.first().size() * font.widestCharacter <= text.rect.width()
                && (text.rect.height() <= 0 || inked <= text.rect.height())))) {
        drawLine(canvas, state, QPointF(text.rect.left(), text.rect.top()), lines.first(),
                 ShapedTexts::line(*state.shapes, lines.first()), text);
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
    // text makes PDF output several times slower). A line's width is the
    // one it was shaped with.
    QVarLengthArray<ShapedTexts::Line, 1> shaped;
    bool overflows = false;
    for (const QString& line : lines) {
        shaped.append(ShapedTexts::line(*state.shapes, line));
        if (bounded && shaped.back().width > text.rect.width())
            overflows = true;
    }
    if (bounded && text.rect.height() > 0 && (top < text.rect.top() || top + inked > text.rect.bottom() + 1))
        overflows = true;
    const bool clip = bounded && text.rect.height() > 0 && overflows;
    if (clip)
        canvas.clip(text.rect);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        double x = text.rect.left();
        if (bounded) {
            if (text.alignment & Qt::AlignRight)
                x = text.rect.left() + text.rect.width() - shaped.at(i).width;
            else if (text.alignment & Qt::AlignHCenter)
                x = text.rect.left() + (text.rect.width() - shaped.at(i).width) / 2;
        }
        drawLine(canvas, state, QPointF(x, top), lines.at(i), shaped.at(i), text);
        top += lineHeight;
    }
    if (clip)
        canvas.unclip();
}

// Whether a face draws its glyphs as pictures in colour (bitmaps or layers
// of colour): a painter scaled from twips draws those as nothing, so the
// canvas paints them as images. Known once per face (a plain static: pages
// are painted on the main thread only).
bool isColourFace(const QRawFont& raw)
{
    static QHash<QString, bool> faces;
    const QString key = raw.familyName() + QLatin1Char('\n') + raw.styleName();
    const auto found = faces.constFind(key);
    if (found != faces.constEnd())
        return *found;
    const bool colour =
        !raw.fontTable("CBDT").isEmpty() || !raw.fontTable("sbix").isEmpty() || !raw.fontTable("COLR").isEmpty();
    faces.insert(key, colour);
    return colour;
}

// A canvas on a painter whose unit is the twip. It holds what the painter
// was set to last, so that a run of texts in one font and colour, or of
// lines of one width, sets them once (each change of state is written into
// a PDF or a print job).
class PainterCanvas : public PagePainter::Canvas {
public:
    explicit PainterCanvas(QPainter& painter) : m_painter(painter) {}

    void drawGlyphs(const QPointF& origin, const ShapedTexts::Line& shaped, const PageText& text,
                    const QString&) override
    {
        if (shaped.runs.isEmpty())
            return;
        if (!m_fontSet || !(m_font == text.font)) {
            m_painter.setFont(text.font.toQFont());
            m_font = text.font;
            m_fontSet = true;
        }
        if (m_pen != Pen::Text || m_color != text.color) {
            m_painter.setPen(text.color);
            m_pen = Pen::Text;
            m_color = text.color;
        }
        for (const QGlyphRun& run : shaped.runs) {
            if (isColourFace(run.rawFont()))
                drawColourGlyphs(origin, run);
            else
                m_painter.drawGlyphRun(origin, run);
        }
    }

    // Each glyph drawn into an image at the device's resolution, and the
    // image put in the glyph's place.
    void drawColourGlyphs(const QPointF& origin, const QGlyphRun& run)
    {
        const QTransform& transform = m_painter.deviceTransform();
        const double scale = std::hypot(transform.m11(), transform.m12());
        QRawFont raw = run.rawFont();
        if (scale <= 0 || raw.pixelSize() <= 0)
            return;
        raw.setPixelSize(qMax(1.0, raw.pixelSize() * scale));
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QRectF box = raw.boundingRect(glyphs.at(i));
            if (box.width() < 1 || box.height() < 1)
                continue;
            QImage image(int(std::ceil(box.width())), int(std::ceil(box.height())),
                         QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                QGlyphRun one;
                one.setRawFont(raw);
                one.setGlyphIndexes({glyphs.at(i)});
                one.setPositions({QPointF(-box.left(), -box.top())});
                painter.drawGlyphRun(QPointF(0, 0), one);
            }
            const QPointF at = origin + positions.at(i) + box.topLeft() / scale;
            m_painter.drawImage(QRectF(at, image.size() / scale), image);
        }
    }

    void clip(const QRect& rect) override
    {
        m_painter.save();
        m_painter.setClipRect(rect, Qt::IntersectClip);
    }

    void unclip() override { m_painter.restore(); }

    void drawLine(const PageLine& line) override
    {
        const int width = qMax(1, line.width);
        if (m_pen != Pen::Line || m_penWidth != width) {
            QPen pen(Qt::black);
            pen.setWidthF(width);
            pen.setCapStyle(Qt::FlatCap);
            m_painter.setPen(pen);
            m_pen = Pen::Line;
            m_penWidth = width;
        }
        m_painter.drawLine(line.from, line.to);
    }

    void drawBox(const PageBox& box) override
    {
        if (box.fill.isValid())
            m_painter.fillRect(box.rect, box.fill);
        if (box.penWidth <= 0)
            return;
        if (m_pen != Pen::Border || m_penWidth != box.penWidth) {
            QPen pen(Qt::black);
            pen.setWidthF(box.penWidth);
            pen.setJoinStyle(Qt::MiterJoin);
            m_painter.setPen(pen);
            m_pen = Pen::Border;
            m_penWidth = box.penWidth;
        }
        if (!m_noBrush) {
            m_painter.setBrush(Qt::NoBrush);
            m_noBrush = true;
        }
        m_painter.drawRect(box.rect);
    }

private:
    QPainter& m_painter;
    bool m_fontSet = false;
    PageFont m_font;
    // The pen set last: for texts of `m_color`, or for lines or box borders
    // `m_penWidth` wide.
    enum class Pen { None, Text, Line, Border } m_pen = Pen::None;
    QColor m_color;
    int m_penWidth = 0;
    bool m_noBrush = false;
};

} // namespace

void PagePainter::draw(Canvas& canvas, const Page& page)
{
    DrawState state;
    for (const PageItem& item : page.items()) {
        if (const auto* text = std::get_if<PageText>(&item))
            drawText(canvas, *text, state);
        else if (const auto* line = std::get_if<PageLine>(&item))
            canvas.drawLine(*line);
        else if (const auto* box = std::get_if<PageBox>(&item))
            canvas.drawBox(*box);
    }
}

void PagePainter::paint(QPainter& painter, const Page& page)
{
    painter.save();
    PainterCanvas canvas(painter);
    draw(canvas, page);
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
