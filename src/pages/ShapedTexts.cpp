#include "pages/ShapedTexts.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Whether `text` has a character that ends a line of a text layout; such a
// text is measured as QFontMetricsF measures it, on one line.
bool breaksLines(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\n' || u == u'\r' || u == 0x0b || u == 0x0c || u == 0x85 || u == 0x9c || u == 0x2028
            || u == 0x2029)
            return true;
    }
    return false;
}

// Whether the run's glyphs come from a face: the stand-in has no size of
// its own (nor a family to read).
bool hasFace(const QRawFont& raw)
{
    return raw.isValid() && raw.pixelSize() >= 0;
}

// The characters set from their pairs: printable ASCII but letters.
constexpr char16_t FirstPaired = 0x20;
constexpr char16_t LastPaired = 0x7e;
constexpr int PairedCount = LastPaired - FirstPaired + 1;
// Texts longer than this are shaped whole.
constexpr qsizetype LongestPaired = 64;

bool paired(char16_t u)
{
    return u >= FirstPaired && u <= LastPaired && !((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'));
}

// Positions are kept as Qt keeps them, in 64ths of a twip, so that sums of
// advances are exact.
constexpr double Sixtyfourths = 64.0;

std::optional<qint32> inSixtyfourths(double value)
{
    const double scaled = value * Sixtyfourths;
    const double whole = std::round(scaled);
    if (whole != scaled || std::abs(whole) > 1e9)
        return std::nullopt;
    return qint32(whole);
}

} // namespace

// What setting texts from pairs needs of a face: the run such texts are
// shaped into, each character's glyph and advance alone, and each pair's
// advance (the first character's, kerned to the second), found by shaping
// the character or the pair the first time it comes.
struct ShapedTexts::Pairs {
    enum class State : qint8 { Unknown, Usable, Unusable };
    State face = State::Unknown;
    QGlyphRun run;      // a text's run, without its glyphs
    double baseline = 0;
    QRectF box;         // the run's box, as wide as its text
    std::array<State, PairedCount> state{};
    std::array<quint32, PairedCount> glyph{};
    std::array<qint32, PairedCount> alone{};
    static constexpr qint32 Unknown = INT_MIN;
    static constexpr qint32 Unusable = INT_MIN + 1;
    std::vector<qint32> pair = std::vector<qint32>(size_t(PairedCount) * PairedCount, Unknown);
    // The runs of the text set last: a text is mostly drawn and let go
    // before the next is set, and the next then takes them over instead of
    // making runs and lists of its own.
    QList<QGlyphRun> last;
};

namespace {

using Pairs = ShapedTexts::Pairs;

// The one run that a text shaped whole in `face` gives, when it is one run
// of glyphs of the face, one for each character, on one baseline.
std::optional<QGlyphRun> soleRun(const ShapedTexts::Face& face, const QString& text)
{
    ShapedTexts::Line whole = ShapedTexts::shapeWhole(face, text);
    if (whole.runs.size() != 1 || !whole.missing.isEmpty())
        return std::nullopt;
    const QGlyphRun& run = whole.runs.first();
    if (run.glyphIndexes().size() != text.size() || run.positions().size() != text.size())
        return std::nullopt;
    return run;
}

// Whether each glyph of `text` surely stands for its own character, in the
// order typed: no character from combining marks on, none beyond one face.
bool plainText(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x0300)
            return false;
    }
    return true;
}

// Finds which characters of the laid-out line each glyph of `runs` (the
// line's runs, those without a face too) stands for: each character's
// glyphs, matched by font, glyph and place (glyphs alike at one place are
// matched alike). Characters drawn by the same
// glyphs, and those between them, make one cluster, as do a letter and the
// marks typed after it; a character with no
// glyph of its own (a joiner, say) belongs to the cluster before it. False
// when a glyph could not be matched.
bool findClusters(const QTextLayout& layout, const QString& text, const QList<QGlyphRun>& runs,
                  QList<ShapedTexts::Cluster>& clusters, QList<QList<int>>& glyphClusters)
{
    // Per glyph: the first and last character it stands for.
    QList<QList<QPair<qsizetype, qsizetype>>> spans;
    for (const QGlyphRun& run : runs)
        spans.append(QList<QPair<qsizetype, qsizetype>>(run.glyphIndexes().size(), {-1, -1}));
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        for (const QGlyphRun& part : layout.glyphRuns(int(i), int(length))) {
            const QList<quint32> glyphs = part.glyphIndexes();
            const QList<QPointF> positions = part.positions();
            for (qsizetype g = 0; g < glyphs.size() && g < positions.size(); ++g) {
                bool matched = false;
                for (qsizetype r = 0; r < runs.size() && !matched; ++r) {
                    const QGlyphRun& run = runs.at(r);
                    if (!(run.rawFont() == part.rawFont()))
                        continue;
                    const QList<quint32> ids = run.glyphIndexes();
                    const QList<QPointF> places = run.positions();
                    for (qsizetype k = 0; k < ids.size() && k < places.size(); ++k) {
                        if (ids.at(k) != glyphs.at(g) || std::abs(places.at(k).x() - positions.at(g).x()) > 0.01
                            || std::abs(places.at(k).y() - positions.at(g).y()) > 0.01)
                            continue;
                        // Glyphs alike at one place (the boxes Qt's stand-in
                        // draws for a virama, a joiner and the letter they
                        // join, say) cannot be told apart: each stands for
                        // the character.
                        auto& span = spans[r][k];
                        span.first = span.first < 0 ? i : qMin(span.first, i);
                        span.second = qMax(span.second, i + length - 1);
                        matched = true;
                    }
                }
            }
        }
        i += length;
    }
    // The glyphs' pieces of text, joined where they overlap.
    QList<QPair<qsizetype, qsizetype>> pieces;
    for (const auto& run : spans) {
        for (const auto& span : run) {
            if (span.first < 0)
                return false;
            pieces.append(span);
        }
    }
    std::sort(pieces.begin(), pieces.end());
    QList<QPair<qsizetype, qsizetype>> joined;
    for (const auto& piece : pieces) {
        // A mark typed apart belongs with its letter, wherever it is drawn.
        if (!joined.isEmpty() && (piece.first <= joined.last().second || text.at(piece.first).isMark()))
            joined.last().second = qMax(joined.last().second, piece.second);
        else
            joined.append(piece);
    }
    if (joined.isEmpty())
        return false;
    // Characters no glyph stands for go with the cluster before them.
    joined.first().first = 0;
    for (qsizetype c = 0; c + 1 < joined.size(); ++c)
        joined[c].second = joined.at(c + 1).first - 1;
    joined.last().second = text.size() - 1;
    clusters.clear();
    for (const auto& piece : joined)
        clusters.append(ShapedTexts::Cluster{piece.first, piece.second - piece.first + 1});
    glyphClusters.clear();
    for (const auto& run : spans) {
        QList<int> of;
        of.reserve(run.size());
        for (const auto& span : run) {
            const auto at = std::upper_bound(joined.cbegin(), joined.cend(), span.first,
                                             [](qsizetype value, const auto& piece) { return value < piece.first; });
            of.append(int(at - joined.cbegin()) - 1);
        }
        glyphClusters.append(of);
    }
    return true;
}

bool sameRun(const QGlyphRun& a, const QGlyphRun& b)
{
    return a.rawFont() == b.rawFont() && a.flags() == b.flags();
}

// Character `u` alone: its glyph and advance.
bool learnAlone(const ShapedTexts::Face& face, Pairs& pairs, char16_t u)
{
    const int at = u - FirstPaired;
    if (pairs.state[at] != Pairs::State::Unknown)
        return pairs.state[at] == Pairs::State::Usable;
    pairs.state[at] = Pairs::State::Unusable;
    const QString text(1, QChar(u));
    const std::optional<QGlyphRun> run = soleRun(face, text);
    if (!run || !sameRun(*run, pairs.run) || run->positions().first() != QPointF(0, pairs.baseline))
        return false;
    const std::optional<qint32> advance = inSixtyfourths(ShapedTexts::shapeWhole(face, text).width);
    if (!advance)
        return false;
    pairs.glyph[at] = run->glyphIndexes().first();
    pairs.alone[at] = *advance;
    pairs.state[at] = Pairs::State::Usable;
    return true;
}

// The advance of `a` followed by `b`, or Pairs::Unusable.
qint32 learnPair(const ShapedTexts::Face& face, Pairs& pairs, char16_t a, char16_t b)
{
    qint32& known = pairs.pair[size_t(a - FirstPaired) * PairedCount + size_t(b - FirstPaired)];
    if (known != Pairs::Unknown)
        return known;
    known = Pairs::Unusable;
    const QString text = QString(QChar(a)) + QChar(b);
    const std::optional<QGlyphRun> run = soleRun(face, text);
    if (!run || !sameRun(*run, pairs.run))
        return known;
    const QList<quint32> glyphs = run->glyphIndexes();
    const QList<QPointF> positions = run->positions();
    if (glyphs.at(0) != pairs.glyph[a - FirstPaired] || glyphs.at(1) != pairs.glyph[b - FirstPaired]
        || positions.at(0) != QPointF(0, pairs.baseline) || positions.at(1).y() != pairs.baseline)
        return known;
    if (const std::optional<qint32> advance = inSixtyfourths(positions.at(1).x()))
        known = *advance;
    return known;
}

// Walks `text` set from its pairs: `place(i, glyph, x)` for each character,
// x its pen position in 64ths. The whole advance in 64ths, or nothing when
// one of its characters or pairs cannot be set so.
template <class Place>
std::optional<qint64> walkPairs(const ShapedTexts::Face& face, Pairs& pairs, const QString& text, Place place)
{
    const qsizetype n = text.size();
    const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (!learnAlone(face, pairs, u[i]))
            return std::nullopt;
    }
    qint64 x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const int at = u[i] - FirstPaired;
        place(i, pairs.glyph[at], x);
        if (i + 1 < n) {
            const qint32 advance = learnPair(face, pairs, u[i], u[i + 1]);
            if (advance == Pairs::Unusable)
                return std::nullopt;
            x += advance;
        } else {
            x += pairs.alone[at];
        }
    }
    return x;
}

// The advance of `text` set from its pairs, in 64ths, without its glyphs.
std::optional<qint64> advanceFromPairs(const ShapedTexts::Face& face, Pairs& pairs, const QString& text)
{
    return walkPairs(face, pairs, text, [](qsizetype, quint32, qint64) {});
}

// `text` set from its pairs, or nothing when one of its characters or
// pairs cannot be.
std::optional<ShapedTexts::Line> fromPairs(const ShapedTexts::Face& face, Pairs& pairs, const QString& text)
{
    // The last text's runs when nothing holds them any more (else new
    // ones); their lists are refilled where they are.
    if (!pairs.last.isDetached() || pairs.last.size() != 1)
        pairs.last = QList<QGlyphRun>{pairs.run};
    QGlyphRun& run = pairs.last.first();
    QList<quint32> glyphs = run.glyphIndexes();
    QList<QPointF> positions = run.positions();
    run.setGlyphIndexes({});
    run.setPositions({});
    glyphs.resize(text.size());
    positions.resize(text.size());
    const std::optional<qint64> advance = walkPairs(face, pairs, text, [&](qsizetype i, quint32 glyph, qint64 x) {
        glyphs[i] = glyph;
        positions[i] = QPointF(double(x) / Sixtyfourths, pairs.baseline);
    });
    if (!advance)
        return std::nullopt;
    ShapedTexts::Line line;
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    line.width = double(*advance) / Sixtyfourths;
    run.setBoundingRect(QRectF(pairs.box.left(), pairs.box.top(), line.width, pairs.box.height()));
    line.runs = pairs.last;
    return line;
}

bool sameLine(const ShapedTexts::Line& a, const ShapedTexts::Line& b)
{
    if (a.width != b.width || a.missing != b.missing || a.runs.size() != b.runs.size())
        return false;
    for (qsizetype i = 0; i < a.runs.size(); ++i) {
        const QGlyphRun& x = a.runs.at(i);
        const QGlyphRun& y = b.runs.at(i);
        if (!sameRun(x, y) || x.glyphIndexes() != y.glyphIndexes() || x.positions() != y.positions()
            || x.boundingRect() != y.boundingRect())
            return false;
    }
    return true;
}

// Makes the face's pairs: the run and baseline its texts have, then texts of
// every kind of character shaped both ways, which must agree.
void checkFace(const ShapedTexts::Face& face, Pairs& pairs)
{
    pairs.face = Pairs::State::Unusable;
    const std::optional<QGlyphRun> sample = soleRun(face, QStringLiteral("0"));
    if (!sample)
        return;
    pairs.run = *sample;
    pairs.run.setGlyphIndexes({});
    pairs.run.setPositions({});
    pairs.baseline = sample->positions().first().y();
    pairs.box = sample->boundingRect();
    QString all;
    for (char16_t u = FirstPaired; u <= LastPaired; ++u) {
        if (paired(u))
            all += QChar(u);
    }
    // Amounts, dates and numbers as reports show them, and a run of every
    // character in an order that pairs each with others.
    QStringList texts{QStringLiteral("$1,234,567.89"), QStringLiteral("(12.50)"), QStringLiteral("12/31/2024"),
                      QStringLiteral("-0.07"), QStringLiteral("10 - 11"), QStringLiteral("#1001"),
                      QStringLiteral("  7  "), all};
    quint32 seed = 12345;
    for (int t = 0; t < 24; ++t) {
        QString text;
        const int length = 2 + t % 11;
        for (int i = 0; i < length; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += all.at(int((seed >> 16) % quint32(all.size())));
        }
        texts.append(text);
    }
    pairs.face = Pairs::State::Usable;
    for (const QString& text : texts) {
        const std::optional<ShapedTexts::Line> set = fromPairs(face, pairs, text);
        if (set && !sameLine(*set, ShapedTexts::shapeWhole(face, text))) {
            pairs.face = Pairs::State::Unusable;
            return;
        }
    }
}

} // namespace

ShapedTexts::Face::Face(const QFont& qfont) : font(qfont), pairs(std::make_shared<Pairs>())
{
    const QFontMetricsF metrics(font);
    ascent = metrics.ascent();
    descent = metrics.descent();
    lineSpacing = metrics.lineSpacing();
    widestCharacter = metrics.maxWidth();
}

ShapedTexts::Line ShapedTexts::shapeWhole(const Face& face, const QString& text)
{
    QTextLayout layout(text, face.font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    Line shaped;
    // One line as wide as it needs: its advance is the text's width, as
    // QFontMetricsF::horizontalAdvance() gives it.
    shaped.width =
        breaksLines(text) ? QFontMetricsF(face.font).horizontalAdvance(text) : line.horizontalAdvance();
    // The runs are kept: their glyphs are held in lists of their own, so
    // that a canvas reading them shares them instead of copying them.
    QList<QGlyphRun> runs = layout.glyphRuns();
    QList<QList<int>> glyphClusters;
    if (!plainText(text) && !findClusters(layout, text, runs, shaped.clusters, glyphClusters))
        shaped.clusters.clear();
    shaped.runs.reserve(runs.size());
    for (qsizetype r = 0; r < runs.size(); ++r) {
        QGlyphRun& run = runs[r];
        const QList<int> clustersOfRun = shaped.clusters.isEmpty() ? QList<int>() : glyphClusters.at(r);
        if (!hasFace(run.rawFont())) {
            // A box a little narrower than the font's size and as high as
            // its capitals, on the baseline, for each character.
            const double size = face.font.pixelSize() > 0 ? face.font.pixelSize() : face.ascent;
            const int width = qMax(1, int(std::lround(size * 0.5)));
            const int height = qMax(1, int(std::lround(size * 0.65)));
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < positions.size(); ++g) {
                const QPointF at = positions.at(g);
                shaped.missing.append(
                    QRect(int(std::lround(at.x() + size * 0.1)), int(std::lround(at.y())) - height, width, height));
                if (!clustersOfRun.isEmpty())
                    shaped.missingClusters.append(clustersOfRun.value(g));
            }
            continue;
        }
        run.setGlyphIndexes(run.glyphIndexes());
        run.setPositions(run.positions());
        shaped.runs.append(run);
        if (!clustersOfRun.isEmpty())
            shaped.glyphClusters.append(clustersOfRun);
    }
    return shaped;
}

bool ShapedTexts::setFromPairs(Face& face, const QString& text)
{
    if (text.isEmpty() || text.size() > LongestPaired)
        return false;
    for (const QChar c : text) {
        if (!paired(c.unicode()))
            return false;
    }
    Pairs& pairs = *face.pairs;
    if (pairs.face == Pairs::State::Unknown)
        checkFace(face, pairs);
    return pairs.face == Pairs::State::Usable;
}

ShapedTexts::Line ShapedTexts::line(Font& font, const QString& text)
{
    if (setFromPairs(font.data, text)) {
        if (std::optional<Line> set = fromPairs(font.data, *font.data.pairs, text))
            return std::move(*set);
    }
    return Cache::kept().value(font, text, shapeWhole);
}

double ShapedTexts::width(Font& font, const QString& text)
{
    if (setFromPairs(font.data, text)) {
        if (const std::optional<qint64> advance = advanceFromPairs(font.data, *font.data.pairs, text))
            return double(*advance) / Sixtyfourths;
    }
    return Cache::kept().value(font, text, shapeWhole).width;
}
