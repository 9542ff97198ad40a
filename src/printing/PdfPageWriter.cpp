#include "printing/PdfPageWriter.h"

#include "pages/ShapedTexts.h"
#include "platform/Clock.h"
#include "platform/ReplacementFile.h"
#include "printing/PagePainter.h"
#include "printing/PdfEmbeddedFont.h"

#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>

#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// The file is written in pieces of about this size.
constexpr qsizetype FlushAt = 1 << 20;

// Glyphs are placed from their widths; where the shaped position differs
// from that by more than this (in twips, kerning for one), the writer moves
// the glyph to its place.
constexpr double Slack = 0.25;

// A glyph in colour is kept as a picture this many pixels to the em.
constexpr int ColourPixels = 128;

// A font of such pictures has a code a byte: all but the last are glyphs;
// the last is a blank "m" (see writeColourFont()).
constexpr size_t ColourGlyphsAFont = 255;

// A font of texts drawn invisibly over boxes has a code a byte: all but the
// last are texts; the last is a blank "m". Each glyph is this wide, in
// thousandths of the size.
constexpr size_t TextsAFont = 255;
constexpr int TextGlyphWidth = 600;
// A glyph of such a font stands for at most this many UTF-16 units of text:
// mupdf ignores a longer text in a font's map.
constexpr qsizetype TextAGlyph = 8;

// A font as text is set in it: a face and a size (in twips).
struct TextFont {
    int face = -1;
    double size = 0;
    bool operator==(const TextFont&) const = default;
};

// What the content stream has set, as far as the writer relies on it.
struct GraphicsState {
    QRgb fill = qRgb(0, 0, 0);
    // None set yet: PDF starts at one unit of the page's space, a twip
    // here, so the first width is always written.
    double lineWidth = -1;
    TextFont font;
};

} // namespace

class PdfPageWriter::Writing : public PagePainter::Canvas {
public:
    Writing(const QString& path, const QString& title) : m_file(path), m_title(title)
    {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
            m_error = m_file.errorString();
            return;
        }
        m_open = true;
        m_out.reserve(FlushAt + (FlushAt >> 2));
        m_content.reserve(64 * 1024);
        // Fixed objects first: the catalog, the page tree, the resources
        // every page shares (its fonts are known at the end).
        m_catalog = newObject();
        m_tree = newObject();
        m_resources = newObject();
        // 1.6: a CFF face is embedded as the OpenType font it is.
        m_out.append("%PDF-1.6\n%\xe2\xe3\xcf\xd3\n");
        // The fastest level: a long report's pages are hundreds of
        // megabytes of content to pack, and it packs them about as small
        // as zlib's default level does.
        m_compressor = libdeflate_alloc_compressor(1);
        if (!m_compressor)
            fail(QStringLiteral("The compressor could not be started."));
    }

    ~Writing() override
    {
        if (m_compressor)
            libdeflate_free_compressor(m_compressor);
    }

    bool ok() const { return m_open && m_error.isEmpty(); }

    bool addPage(const Page& page)
    {
        if (!ok())
            return false;
        m_content.clear();
        m_state = GraphicsState();
        m_saved.clear();
        m_inText = false;
        // Twips from the top-left, as the page is laid out.
        const double height = page.height() / 20.0;
        m_content += "0.05 0 0 -0.05 0 ";
        number(height, 2);
        m_content += "cm\n";
        PagePainter::draw(*this, page);
        endText();
        while (!m_saved.empty())
            unclip();

        const int content = newObject();
        if (!compress(m_content.data(), m_content.size()))
            return false;
        beginObject(content);
        m_out += "<< /Length " + QByteArray::number(m_packed.size()) + " /Filter /FlateDecode >>\nstream\n";
        m_out.append(reinterpret_cast<const char*>(m_packed.data()), qsizetype(m_packed.size()));
        m_out += "\nendstream\nendobj\n";

        const int pageObject = newObject();
        beginObject(pageObject);
        m_out += "<< /Type /Page /Parent " + QByteArray::number(m_tree) + " 0 R /MediaBox [0 0 "
            + QByteArray::number(page.width() / 20.0) + ' ' + QByteArray::number(height) + "] /Resources "
            + QByteArray::number(m_resources) + " 0 R /Contents " + QByteArray::number(content) + " 0 R >>\nendobj\n";
        m_pages.push_back(pageObject);
        return flushIfFull();
    }

    bool finish()
    {
        if (!ok())
            return false;
        QByteArray fonts;
        for (const auto& face : m_faces) {
            if (face->font.isColour()) {
                for (ColourPart& part : face->colourParts) {
                    if (!writeColourFont(*face, part))
                        return false;
                    fonts += part.resource + ' ' + QByteArray::number(part.object) + " 0 R ";
                }
                continue;
            }
            if (!face->font.isEmbeddable())
                continue;
            const QByteArray file = face->font.program();
            if (file.isEmpty())
                return fail(QStringLiteral("A font could not be embedded."));
            const bool cff = face->font.isCff();
            const QByteArray name = face->font.baseFont();
            face->object = newObject();
            const int cidFont = newObject();
            const int descriptor = newObject();
            const int program = newObject();
            const int toUnicode = newObject();
            const QByteArray codes = face->font.encoding();
            const int encoding = codes.isEmpty() ? 0 : newObject();
            beginObject(face->object);
            m_out += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding "
                + (codes.isEmpty() ? QByteArray("/Identity-H") : QByteArray::number(encoding) + " 0 R")
                + " /DescendantFonts [" + QByteArray::number(cidFont) + " 0 R] /ToUnicode "
                + QByteArray::number(toUnicode) + " 0 R >>\nendobj\n";
            if (!codes.isEmpty()
                && !stream(encoding, codes,
                           " /Type /CMap /CMapName /" + face->font.encodingName()
                               + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"))
                return false;
            beginObject(cidFont);
            m_out += "<< /Type /Font /Subtype " + QByteArray(cff ? "/CIDFontType0" : "/CIDFontType2") + " /BaseFont /"
                + name + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor "
                + QByteArray::number(descriptor) + " 0 R" + QByteArray(cff ? "" : " /CIDToGIDMap /Identity")
                + " /DW 0 /W " + face->font.widths() + " >>\nendobj\n";
            beginObject(descriptor);
            m_out += "<< /Type /FontDescriptor /FontName /" + name + ' ' + face->font.descriptorEntries()
                + (cff ? " /FontFile3 " : " /FontFile2 ") + QByteArray::number(program) + " 0 R >>\nendobj\n";
            if (!stream(program, file,
                        cff ? QByteArray(" /Subtype /OpenType") : " /Length1 " + QByteArray::number(file.size())))
                return false;
            if (!stream(toUnicode, face->font.toUnicode(), QByteArray()))
                return false;
            fonts += face->resource + ' ' + QByteArray::number(face->object) + " 0 R ";
            if (!flushIfFull())
                return false;
        }
        for (const TextPart& part : m_textParts) {
            const int object = newObject();
            if (!writeTextFont(part, object))
                return false;
            fonts += part.resource + ' ' + QByteArray::number(object) + " 0 R ";
        }
        beginObject(m_resources);
        m_out += "<< /ProcSet [/PDF /Text /ImageC] /Font << " + fonts + ">> >>\nendobj\n";

        beginObject(m_tree);
        m_out += "<< /Type /Pages /Count " + QByteArray::number(qsizetype(m_pages.size())) + " /Kids [";
        for (const int page : m_pages) {
            m_out += QByteArray::number(page);
            m_out += " 0 R ";
            if (!flushIfFull())
                return false;
        }
        m_out += "] >>\nendobj\n";

        const int info = newObject();
        beginObject(info);
        m_out += "<< /Title " + textString(m_title) + " /Producer " + textString(QStringLiteral("Quorvale"))
            + " /CreationDate (D:" + Clock::now().toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1()
            + "Z) >>\nendobj\n";
        beginObject(m_catalog);
        m_out += "<< /Type /Catalog /Pages " + QByteArray::number(m_tree) + " 0 R >>\nendobj\n";

        const qint64 xref = m_written + m_out.size();
        m_out += "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size()) + 1) + "\n0000000000 65535 f \n";
        for (const qint64 offset : m_offsets) {
            char entry[32];
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
            m_out.append(entry, 20);
            if (!flushIfFull())
                return false;
        }
        m_out += "trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size()) + 1) + " /Root "
            + QByteArray::number(m_catalog) + " 0 R /Info " + QByteArray::number(info) + " 0 R >>\nstartxref\n"
            + QByteArray::number(xref) + "\n%%EOF\n";
        if (!flush())
            return false;
        m_file.close();
        if (m_file.error() != QFileDevice::NoError)
            return fail(m_file.errorString());
        return true;
    }

    int pageCount() const { return int(m_pages.size()); }
    QString error() const { return m_error; }

    // The canvas: what PagePainter draws.

    void drawGlyphs(const QPointF& origin, const ShapedTexts::Line& shaped, const PageText& text,
                    const QString& line) override
    {
        const QList<QGlyphRun>& runs = shaped.runs;
        // Readers that take a glyph's text from its font's map alone find
        // there what each glyph was drawn for (see giveClusterTexts()).
        giveClusterTexts(shaped, line);
        // Where the line knows which characters each glyph stands for, a
        // glyph that does not read back as its characters through its
        // font's map (a letter and a mark typed apart drawn as one glyph, an
        // Arabic letter in the form it takes in a word, a ligature, a flag)
        // is marked with them, as is each character no face has; each
        // cluster thus reads back as it was typed, in the order typed.
        std::vector<Told> how;
        std::vector<ClusterPlace> places;
        const bool byCluster = clusterSpans(shaped, line, how, places);
        std::vector<bool> told(how.size(), false);
        // Otherwise a line with a glyph that stands for no character of its
        // own (a ligature or conjunct the face maps no character to, an
        // emoji sequence drawn as one picture, a face drawn as outlines) is
        // marked with the text it shows, so that it reads back as that text.
        const bool marked = !byCluster && !readsBack(runs);
        if (marked) {
            endText();
            m_content += "/Span << /ActualText ";
            m_content += textString(line);
            m_content += " >> BDC\n";
        }
        std::vector<MissingRow>& rows = m_rows;
        rows.clear();
        if (byCluster)
            missingRows(shaped, line, how, rows);
        // Glyphs and boxes are drawn from left to right: a reader that takes
        // no marked text reads them in the order drawn, and breaks a line
        // where the next glyph stands back from the last.
        std::vector<Piece>& pieces = m_pieces;
        inDrawingOrder(shaped, rows, pieces);
        QList<QByteArray> marks;
        QByteArray tail;
        for (const Piece& piece : pieces) {
            if (piece.row >= 0) {
                const MissingRow& row = rows[size_t(piece.row)];
                textOverBoxes(origin + row.at, row.width, row.text, text);
                continue;
            }
            const QGlyphRun& run = runs.at(piece.run);
            const QRawFont raw = run.rawFont();
            // A run without a face (Qt's stand-in for characters no face
            // has) is no font to read: PagePainter draws boxes for it.
            if (!raw.isValid() || raw.pixelSize() < 0)
                continue;
            QList<quint32> glyphs = run.glyphIndexes();
            QList<QPointF> positions = run.positions();
            const bool whole = piece.from == 0 && piece.to >= glyphs.size();
            if (!whole) {
                glyphs = glyphs.mid(piece.from, piece.to - piece.from);
                positions = positions.mid(piece.from, piece.to - piece.from);
            }
            if (glyphs.isEmpty())
                continue;
            if (byCluster) {
                const QList<int>& of = shaped.glyphClusters.at(piece.run);
                clusterMarks(whole ? of : of.mid(piece.from, piece.to - piece.from), shaped, line, how, told, marks,
                             tail);
            }
            const QList<QByteArray>* marksOfRun = byCluster ? &marks : nullptr;
            const RawFont& font = rawFont(raw);
            Face& face = *m_faces[size_t(font.face)];
            if (face.font.isEmbeddable()) {
                setGlyphs(face, font, raw.pixelSize(), origin, glyphs, positions, text.color, 0, marksOfRun, tail);
                // Bold made from a face that is not: drawn again a little to
                // the left, as Qt does, and read once. The second pass is
                // the glyphs' outlines, not text: a reader of the fonts'
                // maps would read text twice, marked as nothing or not.
                if (font.madeBold)
                    fillGlyphs(font.outlines, origin + QPointF(-0.5 * font.lineThickness, 0), glyphs, positions,
                               text.color, font.madeItalic);
            } else if (face.font.isColour()) {
                setColourGlyphs(face, raw, origin, glyphs, positions, marksOfRun, tail);
            } else {
                fillGlyphs(raw, origin, glyphs, positions, text.color);
            }
        }
        for (const QGlyphRun& run : runs) {
            if (!(run.flags() & (QGlyphRun::Underline | QGlyphRun::StrikeOut | QGlyphRun::Overline))
                || run.glyphIndexes().isEmpty())
                continue;
            const QRawFont raw = run.rawFont();
            if (raw.isValid() && raw.pixelSize() >= 0)
                decorate(run, raw, origin, run.positions(), text.color);
        }
        if (byCluster)
            tellOffBaseline(origin, shaped, text, line, how, places);
        if (marked) {
            endText();
            m_content += "EMC\n";
        }
    }

    void clip(const QRect& rect) override
    {
        endText();
        m_saved.push_back(m_state);
        m_content += "q ";
        rectangle(rect);
        m_content += "re W n\n";
    }

    void unclip() override
    {
        if (m_saved.empty())
            return;
        endText();
        m_content += "Q\n";
        m_state = m_saved.back();
        m_saved.pop_back();
    }

    void drawLine(const PageLine& line) override
    {
        endText();
        setLineWidth(qMax(1, line.width));
        number(line.from.x(), 0);
        number(line.from.y(), 0);
        m_content += "m ";
        number(line.to.x(), 0);
        number(line.to.y(), 0);
        m_content += "l S\n";
    }

    void drawBox(const PageBox& box) override
    {
        endText();
        if (box.fill.isValid() && box.fill.alpha() > 0) {
            setFill(box.fill.rgb());
            rectangle(box.rect);
            m_content += "re f\n";
        }
        if (box.penWidth <= 0)
            return;
        setLineWidth(box.penWidth);
        rectangle(box.rect);
        m_content += "re S\n";
    }

private:
    // A face the file's texts are set in, and the name its pages know it by.
    // Only a face embedded is an object of the file, numbered as the file's
    // fonts are written at its end.
    // A face in colour is written as fonts of pictures (Type 3), each of
    // up to ColourGlyphsAFont glyphs a byte apiece, made as they are first
    // drawn.
    struct ColourPart {
        int index = 0;
        int object = 0;
        QByteArray resource;
        std::vector<quint32> glyphs; // by code
    };
    // A font of texts drawn invisibly: each code an empty glyph whose entry
    // in the font's map is a piece of text.
    struct TextPart {
        int index = 0;
        QByteArray resource;
        std::vector<QString> texts; // by code
    };
    struct Face {
        explicit Face(const QRawFont& raw) : font(raw), raw(raw) {}
        PdfEmbeddedFont font;
        QRawFont raw;
        int index = 0;
        int object = 0;
        QByteArray resource;
        std::vector<ColourPart> colourParts;
        QHash<quint32, QPair<int, int>> colourCodes; // glyph: part, code
    };

    // A font of glyph runs: a face at a size, and what Qt makes of a face
    // asked for in a style it lacks.
    struct RawFont {
        QRawFont raw;
        int face = 0;
        bool madeBold = false;
        QRawFont outlines; // of a made bold: its glyphs unslanted and as thin as the face's
        bool madeItalic = false;
        double lineThickness = 0;
    };

    // Whether every glyph of the runs reads back through its font's map of
    // glyphs to text.
    bool readsBack(const QList<QGlyphRun>& runs)
    {
        for (const QGlyphRun& run : runs) {
            const QRawFont raw = run.rawFont();
            if (!raw.isValid() || raw.pixelSize() < 0)
                continue;
            const PdfEmbeddedFont& font = m_faces[size_t(rawFont(raw).face)]->font;
            if (!font.isEmbeddable() && !font.isColour())
                return false;
            for (const quint32 glyph : run.glyphIndexes()) {
                if (!font.hasText(glyph))
                    return false;
            }
        }
        return true;
    }

    // How a cluster of a line is given its text.
    enum class Told : char {
        ByMap,     // one glyph, which reads back as the cluster through its font's map
        Marked,    // its glyphs marked with its text
        Invisibly, // its glyphs (not on one baseline) marked with nothing, and its text invisible on the
                   // baseline
    };
    struct ClusterPlace {
        double left = 0;
        double right = 0;
        double baseline = 0;
        double widest = -1; // the advance of the glyph whose baseline is taken
    };
    // A row of boxes of characters no face has, and its text.
    struct MissingRow {
        QPointF at; // the left end of its baseline, from the line's top-left
        double width = 0;
        QString text;  // without blanks at either end
        int first = 0; // its first cluster
    };
    // A piece of a line as it is drawn: glyphs `from` to `to` of a run (to
    // its end: Whole), or a row of boxes.
    static constexpr qsizetype Whole = std::numeric_limits<qsizetype>::max();
    struct Piece {
        qsizetype run = -1;
        qsizetype from = 0;
        qsizetype to = 0;
        int row = -1;
    };

    // How each of the line's clusters is told (`how`, by cluster, and the
    // place of its glyphs, from the line's top-left). False when the line
    // has no clusters, or has glyphs in colour or drawn as outlines: such a
    // line is marked with its text as a whole.
    bool clusterSpans(const ShapedTexts::Line& shaped, const QString& line, std::vector<Told>& how,
                      std::vector<ClusterPlace>& places)
    {
        how.clear();
        places.clear();
        if (shaped.clusters.isEmpty() || shaped.glyphClusters.size() != shaped.runs.size())
            return false;
        const size_t count = size_t(shaped.clusters.size());
        std::vector<int> glyphs(count, 0);
        std::vector<bool> readBack(count, false);
        // A cluster is marked where its glyphs are, on one baseline (they
        // are drawn one after another, of one run or several); any other is
        // told invisibly.
        std::vector<bool> oneBaseline(count, true);
        places.assign(count, ClusterPlace());
        for (qsizetype r = 0; r < shaped.runs.size(); ++r) {
            const QGlyphRun& run = shaped.runs.at(r);
            const QRawFont raw = run.rawFont();
            const QList<quint32> ids = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            const QList<int>& of = shaped.glyphClusters.at(r);
            if (!raw.isValid() || raw.pixelSize() < 0 || of.size() != ids.size() || positions.size() != ids.size())
                return false;
            const PdfEmbeddedFont& font = m_faces[size_t(rawFont(raw).face)]->font;
            if (!font.isEmbeddable())
                return false;
            for (qsizetype g = 0; g < ids.size(); ++g) {
                const int c = of.at(g);
                if (c < 0 || size_t(c) >= count)
                    return false;
                const ShapedTexts::Cluster& cluster = shaped.clusters.at(c);
                const QPointF at = positions.at(g);
                const double advance = font.width(ids.at(g)) * raw.pixelSize() / 1000.0;
                ClusterPlace& place = places[size_t(c)];
                if (glyphs[size_t(c)] == 0) {
                    place.left = at.x();
                    place.right = at.x() + advance;
                } else {
                    place.left = qMin(place.left, at.x());
                    place.right = qMax(place.right, at.x() + advance);
                    oneBaseline[size_t(c)] = oneBaseline[size_t(c)] && std::abs(at.y() - place.baseline) <= 0.01;
                }
                if (advance > place.widest) {
                    place.widest = advance;
                    place.baseline = at.y();
                }
                ++glyphs[size_t(c)];
                readBack[size_t(c)] = font.hasText(ids.at(g))
                    && font.textOf(ids.at(g)) == QStringView(line).mid(cluster.from, cluster.length);
            }
        }
        how.resize(count);
        for (size_t c = 0; c < count; ++c) {
            if (glyphs[c] == 1 && readBack[c])
                how[c] = Told::ByMap;
            else if (oneBaseline[c] && !severalRightToLeft(line, shaped.clusters.at(qsizetype(c))))
                how[c] = Told::Marked;
            else
                how[c] = Told::Invisibly;
        }
        return true;
    }

    // What is written before each glyph of a run (`of`: the glyphs'
    // clusters) to mark the clusters that need it, and after its last
    // glyph (`tail`). A cluster's text is given once (`told`); a second
    // piece of it elsewhere reads as nothing.
    void clusterMarks(const QList<int>& of, const ShapedTexts::Line& shaped, const QString& line,
                      const std::vector<Told>& how, std::vector<bool>& told, QList<QByteArray>& marks, QByteArray& tail)
    {
        marks.clear();
        marks.reserve(of.size());
        int open = -1;
        for (const int c : of) {
            QByteArray mark;
            if (c != open) {
                if (open >= 0)
                    mark += "EMC\n";
                open = -1;
                if (c >= 0 && how[size_t(c)] != Told::ByMap) {
                    const ShapedTexts::Cluster& cluster = shaped.clusters.at(c);
                    const bool given = told[size_t(c)] || how[size_t(c)] == Told::Invisibly;
                    mark += "/Span << /ActualText "
                        + (given ? QByteArray("()") : textString(line.mid(cluster.from, cluster.length))) + " >> BDC\n";
                    told[size_t(c)] = told[size_t(c)] || how[size_t(c)] == Told::Marked;
                    open = c;
                }
            }
            marks.append(mark);
        }
        tail = open >= 0 ? QByteArray("EMC\n") : QByteArray();
    }

    // `text` as invisible text over `width` twips from `at` (the left end of
    // its baseline, from the page's top-left): a space of the face of
    // `font`, stretched to cover them, marked with the text.
    void invisibleText(const QPointF& at, double width, const QString& text, const PageText& font)
    {
        if (text.isEmpty())
            return;
        QRawFont raw = QRawFont::fromFont(ShapedTexts::font(font.font).data.font);
        if (!raw.isValid() || raw.pixelSize() <= 0)
            return;
        const RawFont& made = rawFont(raw);
        Face& face = *m_faces[size_t(made.face)];
        const QList<quint32> space = raw.glyphIndexesForString(QStringLiteral(" "));
        if (!face.font.isEmbeddable() || space.isEmpty() || face.font.width(space.first()) <= 0)
            return;
        const double advance = face.font.width(space.first()) * raw.pixelSize() / 1000.0;
        const QList<QByteArray> mark{"/Span << /ActualText " + textString(text) + " >> BDC\n"};
        beginText();
        m_content += "3 Tr ";
        number(100.0 * qMax(1.0, width) / advance, 2);
        m_content += "Tz\n";
        setGlyphs(face, made, raw.pixelSize(), QPointF(0, 0), space, {at}, font.color, 0, &mark, "EMC\n");
        m_content += "0 Tr 100 Tz\n";
    }

    // The clusters whose glyphs are not on one baseline or not of one run
    // (a letter and its marks, typed apart, the marks perhaps of another
    // face), as invisible text on the baseline of their widest glyph.
    void tellOffBaseline(const QPointF& origin, const ShapedTexts::Line& shaped, const PageText& text,
                         const QString& line, const std::vector<Told>& how, const std::vector<ClusterPlace>& places)
    {
        for (size_t c = 0; c < how.size(); ++c) {
            if (how[c] != Told::Invisibly)
                continue;
            const ShapedTexts::Cluster& cluster = shaped.clusters.at(qsizetype(c));
            const ClusterPlace& place = places[c];
            const QString told = line.mid(cluster.from, cluster.length);
            const double width = place.right - place.left;
            if (!severalRightToLeft(line, cluster)) {
                invisibleText(origin + QPointF(place.left, place.baseline), width, told, text);
                continue;
            }
            // A reader that spreads a marked text's characters over its
            // place from the left, and reads a right-to-left line from its
            // right, would read a letter's marks before it: one character
            // to a piece of the place, the first at its right.
            const qsizetype characters =
                told.size() - std::count_if(told.begin(), told.end(), [](QChar ch) { return ch.isLowSurrogate(); });
            const double piece = width / double(characters);
            double right = place.right;
            for (qsizetype at = 0; at < told.size();) {
                const qsizetype length = told.at(at).isHighSurrogate() && at + 1 < told.size() ? 2 : 1;
                right -= piece;
                invisibleText(origin + QPointF(right, place.baseline), piece, told.mid(at, length), text);
                at += length;
            }
        }
    }

    // Whether `cluster` is of several characters of a right-to-left script.
    static bool severalRightToLeft(const QString& line, const ShapedTexts::Cluster& cluster)
    {
        if (cluster.length < 2)
            return false;
        const QStringView told = QStringView(line).mid(cluster.from, cluster.length);
        return !(told.size() == 2 && told.at(0).isHighSurrogate()) && told.isRightToLeft();
    }

    // The characters no face has, drawn as boxes, as invisible text: over
    // each row of boxes whose clusters follow one another, their
    // characters (without the blanks at either end, which the gaps give).
    // The clusters whose glyphs are marked with their text need no more.
    void missingRows(const ShapedTexts::Line& shaped, const QString& line, const std::vector<Told>& how,
                     std::vector<MissingRow>& rows)
    {
        rows.clear();
        const qsizetype count = qMin(shaped.missing.size(), shaped.missingClusters.size());
        if (count == 0)
            return;
        std::vector<bool> told(how.size(), false);
        for (const QList<int>& of : shaped.glyphClusters) {
            for (const int c : of) {
                if (c >= 0 && size_t(c) < how.size() && how[size_t(c)] == Told::Marked)
                    told[size_t(c)] = true;
            }
        }
        const auto untold = [&](qsizetype i) {
            const int c = shaped.missingClusters.at(i);
            return c >= 0 && size_t(c) < told.size() && !told[size_t(c)];
        };
        for (qsizetype i = 0; i < count;) {
            if (!untold(i)) {
                ++i;
                continue;
            }
            qsizetype end = i + 1;
            int last = shaped.missingClusters.at(i);
            while (end < count && shaped.missing.at(end).bottom() == shaped.missing.at(i).bottom()
                   && (shaped.missingClusters.at(end) == last
                       || (shaped.missingClusters.at(end) == last + 1 && untold(end)))) {
                last = shaped.missingClusters.at(end);
                ++end;
            }
            const int first = shaped.missingClusters.at(i);
            for (int c = first; c <= last; ++c)
                told[size_t(c)] = true;
            const qsizetype from = shaped.clusters.at(first).from;
            const qsizetype to = shaped.clusters.at(last).from + shaped.clusters.at(last).length;
            const QRect boxes = shaped.missing.at(i).united(shaped.missing.at(end - 1));
            i = end;
            MissingRow row;
            row.at = QPointF(boxes.left(), boxes.bottom() + 1);
            row.width = boxes.width() + 1;
            row.text = line.mid(from, to - from).trimmed();
            row.first = first;
            if (!row.text.isEmpty())
                rows.push_back(row);
        }
    }

    // The line's glyphs (of the runs with a face) and rows of boxes in the
    // order they stand from left to right, each run's glyphs in their own
    // order: a piece is a stretch of one run, or a row. Of two at one place,
    // the one of the earlier cluster comes first (a mark of another face
    // before the blank after its letter).
    void inDrawingOrder(const ShapedTexts::Line& shaped, const std::vector<MissingRow>& rows,
                        std::vector<Piece>& pieces)
    {
        pieces.clear();
        const QList<QGlyphRun>& runs = shaped.runs;
        if (rows.empty() && runs.size() <= 1) {
            if (!runs.isEmpty())
                pieces.push_back(Piece{0, 0, Whole, -1});
            return;
        }
        const bool byCluster = shaped.glyphClusters.size() == runs.size();
        std::vector<QList<QPointF>> positions;
        positions.reserve(size_t(runs.size()));
        for (const QGlyphRun& run : runs) {
            const QRawFont raw = run.rawFont();
            const bool drawn = raw.isValid() && raw.pixelSize() >= 0;
            positions.push_back(drawn ? run.positions() : QList<QPointF>());
        }
        std::vector<qsizetype> next(size_t(runs.size()), 0);
        size_t nextRow = 0;
        for (;;) {
            constexpr qsizetype None = -1;
            constexpr qsizetype Row = -2;
            qsizetype best = None;
            double bestX = 0;
            int bestCluster = -1;
            const auto take = [&](qsizetype which, double x, int cluster) {
                const bool better = best == None
                    || (std::abs(x - bestX) > 0.01 ? x < bestX
                                                   : cluster >= 0 && bestCluster >= 0 && cluster < bestCluster);
                if (better) {
                    best = which;
                    bestX = x;
                    bestCluster = cluster;
                }
            };
            for (qsizetype r = 0; r < runs.size(); ++r) {
                const qsizetype g = next[size_t(r)];
                if (g < positions[size_t(r)].size())
                    take(r, positions[size_t(r)].at(g).x(), byCluster ? shaped.glyphClusters.at(r).value(g, -1) : -1);
            }
            if (nextRow < rows.size())
                take(Row, rows[nextRow].at.x(), rows[nextRow].first);
            if (best == None)
                break;
            if (best == Row) {
                pieces.push_back(Piece{-1, 0, 0, int(nextRow++)});
                continue;
            }
            qsizetype& g = next[size_t(best)];
            if (!pieces.empty() && pieces.back().run == best && pieces.back().to == g)
                ++pieces.back().to;
            else
                pieces.push_back(Piece{best, g, g + 1, -1});
            ++g;
        }
    }

    // Readers that take a glyph's text from its font's map alone (and not
    // from the marked text) find there too what a glyph of a cluster stands
    // for where it is no character of its own: each such glyph is given
    // what of the cluster's text its other glyphs do not stand for (an
    // Arabic letter in a joined form, a ligature, the picture of an emoji
    // sequence).
    void giveClusterTexts(const ShapedTexts::Line& shaped, const QString& line)
    {
        if (shaped.clusters.isEmpty() || shaped.glyphClusters.size() != shaped.runs.size())
            return;
        struct Drawn {
            PdfEmbeddedFont* font = nullptr;
            quint32 glyph = 0;
        };
        std::vector<std::vector<Drawn>> drawn(size_t(shaped.clusters.size()));
        for (qsizetype r = 0; r < shaped.runs.size(); ++r) {
            const QGlyphRun& run = shaped.runs.at(r);
            const QRawFont raw = run.rawFont();
            if (!raw.isValid() || raw.pixelSize() < 0)
                continue;
            PdfEmbeddedFont& font = m_faces[size_t(rawFont(raw).face)]->font;
            const QList<quint32> ids = run.glyphIndexes();
            const QList<int>& of = shaped.glyphClusters.at(r);
            for (qsizetype g = 0; g < ids.size() && g < of.size(); ++g) {
                const int c = of.at(g);
                if (c >= 0 && c < shaped.clusters.size())
                    drawn[size_t(c)].push_back({&font, ids.at(g)});
            }
        }
        for (size_t c = 0; c < drawn.size(); ++c) {
            if (drawn[c].empty())
                continue;
            const ShapedTexts::Cluster& cluster = shaped.clusters.at(qsizetype(c));
            QString rest = line.mid(cluster.from, cluster.length);
            if (drawn[c].size() == 1) {
                drawn[c].front().font->giveText(drawn[c].front().glyph, rest);
                continue;
            }
            Drawn* without = nullptr;
            for (Drawn& d : drawn[c]) {
                if (!d.font->hasText(d.glyph)) {
                    if (!without)
                        without = &d;
                    continue;
                }
                // A glyph reached from a compatibility form (an Arabic
                // letter in a joined form, beside its vowel mark) is given
                // the letter itself.
                const QString own = d.font->textOf(d.glyph);
                if (const qsizetype at = rest.indexOf(own); at >= 0) {
                    rest.remove(at, own.size());
                    continue;
                }
                const QString plain = own.normalized(QString::NormalizationForm_KC);
                if (const qsizetype at = plain != own ? rest.indexOf(plain) : -1; at >= 0) {
                    d.font->giveText(d.glyph, plain);
                    rest.remove(at, plain.size());
                }
            }
            if (without && !rest.trimmed().isEmpty())
                without->font->giveText(without->glyph, rest);
        }
    }

    // `text` as invisible text over `width` twips from `at` (the left end of
    // its baseline, from the page's top-left), in glyphs of a font of texts
    // (see writeTextFont()) stretched to cover them, which its map reads as
    // the text, a piece of it to a glyph; marked with the text too.
    void textOverBoxes(const QPointF& at, double width, const QString& text, const PageText& font)
    {
        const QRawFont raw = QRawFont::fromFont(ShapedTexts::font(font.font).data.font);
        const double size = raw.isValid() && raw.pixelSize() > 0 ? raw.pixelSize() : font.font.pointSize * 20.0;
        if (text.isEmpty() || size <= 0)
            return;
        QStringList pieces;
        for (qsizetype from = 0; from < text.size();) {
            qsizetype length = qMin(qsizetype(TextAGlyph), text.size() - from);
            if (from + length < text.size() && text.at(from + length - 1).isHighSurrogate())
                --length;
            pieces.append(text.mid(from, length));
            from += length;
        }
        endText();
        m_content += "/Span << /ActualText " + textString(text) + " >> BDC\n";
        beginText();
        const double each = qMax(1.0, width) / pieces.size();
        m_content += "3 Tr ";
        number(100.0 * each / (TextGlyphWidth * size / 1000.0), 2);
        m_content += "Tz\n";
        for (qsizetype i = 0; i < pieces.size(); ++i)
            textGlyph(pieces.at(i), QPointF(at.x() + i * each, at.y()), size);
        m_content += "0 Tr 100 Tz\n";
        endText();
        m_content += "EMC\n";
    }

    // The glyph of a font of texts that its map reads as `piece`, set at
    // `at` (the left end of its baseline) in a text object.
    void textGlyph(const QString& piece, const QPointF& at, double size)
    {
        const QPair<int, int> code = codeIn(m_textParts, m_textCodes, &TextPart::texts, TextsAFont, piece);
        const TextPart& part = m_textParts[size_t(code.first)];
        showCode(TextFont{-1 - part.index, size}, part.resource, at, char(code.second));
    }

    // The part (a font of a byte's codes) and code of `key` among `parts`,
    // given the next free code (and a new part when the last is full) the
    // first time it is drawn.
    template <typename Part, typename Key>
    QPair<int, int> codeIn(std::vector<Part>& parts, QHash<Key, QPair<int, int>>& codes, std::vector<Key> Part::*keys,
                           size_t codesAFont, const Key& key)
    {
        auto found = codes.constFind(key);
        if (found != codes.constEnd())
            return *found;
        if (parts.empty() || (parts.back().*keys).size() >= codesAFont) {
            Part part;
            part.index = m_fontCount++;
            part.resource = "/F" + QByteArray::number(part.index);
            parts.push_back(part);
        }
        Part& part = parts.back();
        const QPair<int, int> code{int(parts.size()) - 1, int((part.*keys).size())};
        codes.insert(key, code);
        (part.*keys).push_back(key);
        return code;
    }

    // Sets `font` (named `resource` on the page) unless it is the one in use.
    void selectFont(const TextFont& font, const QByteArray& resource)
    {
        if (m_state.font == font)
            return;
        m_content += resource.constData();
        m_content += ' ';
        number(font.size, 2);
        m_content += "Tf\n";
        m_state.font = font;
    }

    // The one-byte `code` of `font`, the left end of its baseline at `at`.
    void showCode(const TextFont& font, const QByteArray& resource, const QPointF& at, char code)
    {
        selectFont(font, resource);
        m_content += "1 0 0 -1 ";
        number(at.x(), 2);
        number(at.y(), 2);
        m_content += "Tm (";
        glyphByte(code);
        m_content += ") Tj\n";
    }

    // A font of texts (see textOverBoxes()): every glyph is empty and as
    // wide as its blank "m", from which a reader takes the size it is set
    // at (see writeColourFont()).
    bool writeTextFont(const TextPart& part, int object)
    {
        const int toUnicode = newObject();
        const int procedure = newObject();
        if (!stream(procedure, QByteArray::number(TextGlyphWidth) + " 0 d0\n", QByteArray()))
            return false;
        const QByteArray ref = ' ' + QByteArray::number(procedure) + " 0 R ";
        QByteArray procedures = "/m" + ref;
        QByteArray names;
        QByteArray widths;
        QList<QPair<quint32, QString>> texts;
        for (size_t code = 0; code < part.texts.size(); ++code) {
            const QByteArray name = "t" + QByteArray::number(qulonglong(code));
            procedures += '/' + name + ref;
            names += '/' + name + ' ';
            widths += QByteArray::number(TextGlyphWidth) + ' ';
            texts.append({quint32(code), part.texts[code]});
        }
        names += "/m ";
        widths += QByteArray::number(TextGlyphWidth) + ' ';
        beginObject(object);
        m_out += "<< /Type /Font /Subtype /Type3 /FontBBox [0 -200 " + QByteArray::number(TextGlyphWidth)
            + " 800] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << " + procedures
            + ">> /Encoding << /Type /Encoding /Differences [0 " + names + "] >> /FirstChar 0 /LastChar "
            + QByteArray::number(qsizetype(part.texts.size())) + " /Widths [" + widths
            + "] /Resources << >> /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>\nendobj\n";
        return stream(toUnicode, PdfEmbeddedFont::toUnicodeOf(texts, 1), QByteArray()) && flushIfFull();
    }

    const RawFont& rawFont(const QRawFont& raw)
    {
        if (m_lastRaw >= 0 && m_raws[size_t(m_lastRaw)].raw == raw)
            return m_raws[size_t(m_lastRaw)];
        for (size_t i = 0; i < m_raws.size(); ++i) {
            if (m_raws[i].raw == raw) {
                m_lastRaw = int(i);
                return m_raws[i];
            }
        }
        // Another size of a face already in the file shares its entry.
        const QString key = PdfEmbeddedFont::keyOf(raw);
        int index = m_faceKeys.indexOf(key);
        if (index < 0) {
            auto face = std::make_unique<Face>(raw);
            face->index = int(m_faces.size());
            face->resource = "/F" + QByteArray::number(m_fontCount++);
            m_faces.push_back(std::move(face));
            m_faceKeys.append(key);
            index = int(m_faces.size()) - 1;
        }
        const PdfEmbeddedFont& face = m_faces[size_t(index)]->font;
        RawFont font;
        font.raw = raw;
        font.face = index;
        font.madeBold = raw.weight() >= QFont::Bold && !face.isBold();
        font.madeItalic = raw.style() != QFont::StyleNormal && !face.isItalic();
        font.lineThickness = raw.lineThickness();
        if (font.madeBold) {
            // The face's own outlines, as its program draws them: Qt's
            // raw font of a made style slants them its own way.
            QFont upright(raw.familyName());
            upright.setStyleName(raw.styleName());
            upright.setPixelSize(qMax(1, qRound(raw.pixelSize())));
            font.outlines = QRawFont::fromFont(upright);
            if (font.outlines.isValid())
                font.outlines.setPixelSize(raw.pixelSize());
            else
                font.outlines = raw;
        }
        m_raws.push_back(font);
        m_lastRaw = int(m_raws.size()) - 1;
        return m_raws.back();
    }

    // The glyphs as text: each run of glyphs on one baseline is one string,
    // its glyphs placed by their widths and moved where shaping put them
    // elsewhere.
    // `marks`, when given: what is written before each glyph (marked
    // content), and `tail` after the last.
    void setGlyphs(Face& face, const RawFont& raw, double size, const QPointF& origin, const QList<quint32>& glyphs,
                   const QList<QPointF>& positions, const QColor& color, double shift,
                   const QList<QByteArray>* marks = nullptr, const QByteArray& tail = QByteArray())
    {
        if (size <= 0)
            return;
        beginText();
        setFill(color.rgb());
        selectFont(TextFont{face.index, size}, face.resource);
        const double toThousandths = 1000.0 / size;
        double penX = 0;
        double baseline = 0;
        bool inString = false;
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const quint32 glyph = glyphs.at(i);
            const QPointF at =
                i < positions.size() ? origin + positions.at(i) + QPointF(shift, 0) : QPointF(penX, baseline);
            if (marks && i < marks->size() && !marks->at(i).isEmpty()) {
                if (inString)
                    m_content += ")] TJ\n";
                inString = false;
                m_content += marks->at(i).constData();
            }
            if (!inString || std::abs(at.y() - baseline) > 0.01) {
                if (inString)
                    m_content += ")] TJ\n";
                // Italic made from an upright face: slanted as Qt slants it.
                m_content += raw.madeItalic ? "1 0 0.3 -1 " : "1 0 0 -1 ";
                penX = std::round(at.x() * 100) / 100;
                baseline = std::round(at.y() * 100) / 100;
                number(penX, 2);
                number(baseline, 2);
                m_content += "Tm [(";
                inString = true;
            } else if (std::abs(at.x() - penX) > Slack) {
                const long move = std::lround((penX - at.x()) * toThousandths);
                if (move != 0) {
                    m_content += ')';
                    integer(move);
                    m_content.back() = '(';
                    penX -= move / toThousandths;
                }
            }
            const quint32 code = face.font.code(glyph);
            glyphByte(char((code >> 8) & 0xff));
            glyphByte(char(code & 0xff));
            face.font.use(glyph);
            penX += face.font.width(glyph) / toThousandths;
        }
        if (inString)
            m_content += ")] TJ\n";
        m_content += tail.constData();
    }

    // Glyphs in colour, as text in fonts of their pictures: they read back
    // as the text they stand for.
    // `marks` and `tail` as for setGlyphs().
    void setColourGlyphs(Face& face, const QRawFont& raw, const QPointF& origin, const QList<quint32>& glyphs,
                         const QList<QPointF>& positions, const QList<QByteArray>* marks = nullptr,
                         const QByteArray& tail = QByteArray())
    {
        const double size = raw.pixelSize();
        if (size <= 0)
            return;
        beginText();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const quint32 glyph = glyphs.at(i);
            if (marks && i < marks->size())
                m_content += marks->at(i).constData();
            const QPair<int, int> code =
                codeIn(face.colourParts, face.colourCodes, &ColourPart::glyphs, ColourGlyphsAFont, glyph);
            const ColourPart& part = face.colourParts[size_t(code.first)];
            const QPointF at = origin + positions.at(i);
            showCode(TextFont{-1 - part.index, size}, part.resource, at, char(code.second));
            // A reader of fonts' maps (mupdf 1.21) cannot read a map's text
            // of several characters beyond U+FFFF: the characters after the
            // first are invisible glyphs of a font of texts, one apiece,
            // where the picture's advance ends and of next to no width, so
            // that they read on as one word. Marked text, where the line has it, is
            // read instead of all of them.
            const QString text = face.font.textInFile(glyph);
            double right = at.x();
            if (text.size() > firstCharacter(text)) {
                const QList<QPointF> advance = raw.advancesForGlyphIndexes({glyph});
                right += advance.isEmpty() ? 0 : advance.first().x();
            }
            // (A glyph much narrower than a tenth of its width mupdf leaves
            // out.)
            const double each = TextGlyphWidth * size / 1000.0 / 10;
            bool invisible = false;
            for (qsizetype from = firstCharacter(text); from < text.size();) {
                const qsizetype length = firstCharacter(QStringView(text).mid(from));
                if (!invisible)
                    m_content += "3 Tr 10 Tz\n";
                invisible = true;
                textGlyph(text.mid(from, length), QPointF(right, at.y()), size);
                right += each;
                from += length;
            }
            if (invisible)
                m_content += "0 Tr 100 Tz\n";
        }
        m_content += tail.constData();
    }

    // The length of the first character of `text` (a pair of surrogates is
    // one).
    static qsizetype firstCharacter(QStringView text)
    {
        return text.size() >= 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate() ? 2
                                                                                               : qMin(text.size(), 1);
    }

    // One font of pictures: each glyph drawn in colour into an image, which
    // its procedure paints in the glyph's box.
    //
    // A reader that finds the words of a page cannot know at what size such
    // a font's glyphs are drawn without drawing them; poppler's (pdftotext,
    // and the search of viewers built on it) guesses it from the width of the font's
    // glyph named "m", taken as 0.6 of the size, or failing one from the
    // width of its first glyph, taken as half of it. A colour emoji is
    // wider than an em: its word was taken as set at two and a half times
    // the size of its line, stood apart from the words beside it, and the
    // words of its line and the next read back out of order. So the font
    // ends in a blank "m" 0.6 of the size wide, never drawn, which tells
    // such a reader the size its glyphs are set at.
    bool writeColourFont(Face& face, ColourPart& part)
    {
        QRawFont big = face.raw;
        big.setPixelSize(ColourPixels);
        const double toThousandths = 1000.0 / ColourPixels;
        part.object = newObject();
        const int toUnicode = newObject();
        QByteArray procedures;
        QByteArray images;
        QByteArray widths;
        QByteArray names;
        QList<QPair<quint32, QString>> texts;
        QRectF bounds;
        for (size_t code = 0; code < part.glyphs.size(); ++code) {
            const quint32 glyph = part.glyphs[code];
            const QByteArray name = "g" + QByteArray::number(qulonglong(code));
            const int width = face.font.width(glyph);
            widths += QByteArray::number(width) + ' ';
            names += '/' + name + ' ';
            // A picture of a sequence (a family, a flag) maps to its first
            // character; the others follow it in a font of texts (see
            // setColourGlyphs()).
            const QString text = face.font.textInFile(glyph);
            if (!text.isEmpty())
                texts.append({quint32(code), text.left(firstCharacter(text))});
            QByteArray procedure = QByteArray::number(width) + " 0 d0\n";
            const QRectF box = big.boundingRect(glyph);
            if (box.width() >= 1 && box.height() >= 1) {
                QImage image(int(std::ceil(box.width())), int(std::ceil(box.height())),
                             QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                {
                    QPainter painter(&image);
                    QGlyphRun run;
                    run.setRawFont(big);
                    run.setGlyphIndexes({glyph});
                    run.setPositions({QPointF(-box.left(), -box.top())});
                    painter.drawGlyphRun(QPointF(0, 0), run);
                }
                const int picture = newObject();
                if (!writeImage(picture, image))
                    return false;
                images += "/I" + QByteArray::number(qulonglong(code)) + ' ' + QByteArray::number(picture) + " 0 R ";
                // Glyph space: thousandths of the size, upwards.
                const QRectF at(box.left() * toThousandths, -box.bottom() * toThousandths,
                                image.width() * toThousandths, image.height() * toThousandths);
                bounds = bounds.united(at);
                procedure += "q " + QByteArray::number(at.width(), 'f', 2) + " 0 0 "
                    + QByteArray::number(at.height(), 'f', 2) + ' ' + QByteArray::number(at.left(), 'f', 2) + ' '
                    + QByteArray::number(at.top(), 'f', 2) + " cm /I" + QByteArray::number(qulonglong(code))
                    + " Do Q\n";
            }
            const int object = newObject();
            if (!stream(object, procedure, QByteArray()))
                return false;
            procedures += '/' + name + ' ' + QByteArray::number(object) + " 0 R ";
            if (!flushIfFull())
                return false;
        }
        const int blank = newObject();
        if (!stream(blank, "600 0 d0\n", QByteArray()))
            return false;
        procedures += "/m " + QByteArray::number(blank) + " 0 R ";
        names += "/m ";
        widths += "600 ";
        beginObject(part.object);
        m_out += "<< /Type /Font /Subtype /Type3 /FontBBox [" + QByteArray::number(std::floor(bounds.left())) + ' '
            + QByteArray::number(std::floor(bounds.top())) + ' ' + QByteArray::number(std::ceil(bounds.right())) + ' '
            + QByteArray::number(std::ceil(bounds.bottom())) + "] /FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << "
            + procedures + ">> /Encoding << /Type /Encoding /Differences [0 " + names + "] >> /FirstChar 0 /LastChar "
            + QByteArray::number(qsizetype(part.glyphs.size())) + " /Widths [" + widths + "] /Resources << /XObject << "
            + images + ">> >> /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>\nendobj\n";
        return stream(toUnicode, PdfEmbeddedFont::toUnicodeOf(texts, 1), QByteArray()) && flushIfFull();
    }

    // An image of colour and coverage: its colours, and its coverage as
    // the soft mask it is painted through.
    bool writeImage(int object, const QImage& picture)
    {
        const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
        QByteArray colours;
        QByteArray alpha;
        colours.reserve(qsizetype(image.width()) * image.height() * 3);
        alpha.reserve(qsizetype(image.width()) * image.height());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                colours.append(char(qRed(line[x])));
                colours.append(char(qGreen(line[x])));
                colours.append(char(qBlue(line[x])));
                alpha.append(char(qAlpha(line[x])));
            }
        }
        const QByteArray size =
            " /Width " + QByteArray::number(image.width()) + " /Height " + QByteArray::number(image.height());
        const int mask = newObject();
        return stream(object, colours,
                      " /Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask "
                          + QByteArray::number(mask) + " 0 R")
            && stream(mask, alpha,
                      " /Type /XObject /Subtype /Image" + size + " /ColorSpace /DeviceGray /BitsPerComponent 8");
    }

    // Glyphs filled as outlines: those of a face that cannot be embedded,
    // and the second pass of a bold made from a regular face.
    void fillGlyphs(const QRawFont& raw, const QPointF& origin, const QList<quint32>& glyphs,
                    const QList<QPointF>& positions, const QColor& color, bool slanted = false)
    {
        endText();
        setFill(color.rgb());
        // Slanted as setGlyphs() slants an italic made from an upright face.
        const QTransform slant = slanted ? QTransform(1, 0, -0.3, 1, 0, 0) : QTransform();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QPainterPath path = slant.map(raw.pathForGlyph(glyphs.at(i))).translated(origin + positions.at(i));
            if (path.isEmpty())
                continue;
            for (int e = 0; e < path.elementCount(); ++e) {
                const QPainterPath::Element element = path.elementAt(e);
                number(element.x, 2);
                number(element.y, 2);
                if (element.isMoveTo())
                    m_content += "m\n";
                else if (element.isLineTo())
                    m_content += "l\n";
                else if (element.isCurveTo() || element.type == QPainterPath::CurveToDataElement)
                    m_content +=
                        (e + 1 < path.elementCount() && path.elementAt(e + 1).type == QPainterPath::CurveToDataElement)
                        ? ""
                        : "c\n";
            }
            m_content += path.fillRule() == Qt::WindingFill ? "f\n" : "f*\n";
        }
    }

    // Underline, strike-out and overline, as QPainter draws them.
    void decorate(const QGlyphRun& run, const QRawFont& raw, const QPointF& origin, const QList<QPointF>& positions,
                  const QColor& color)
    {
        if (positions.isEmpty())
            return;
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(run.glyphIndexes());
        const double left = origin.x() + positions.first().x();
        const double right = origin.x() + positions.last().x() + (advances.isEmpty() ? 0 : advances.last().x());
        const double baseline = origin.y() + positions.first().y();
        const double thickness = qMax(1.0, raw.lineThickness());
        QList<double> tops;
        if (run.underline())
            tops << baseline + raw.underlinePosition();
        if (run.strikeOut())
            tops << baseline - raw.ascent() / 3;
        if (run.overline())
            tops << baseline - raw.ascent();
        endText();
        setFill(color.rgb());
        for (const double top : tops) {
            number(left, 2);
            number(top, 2);
            number(right - left, 2);
            number(thickness, 2);
            m_content += "re f\n";
        }
    }

    void beginText()
    {
        if (!m_inText) {
            m_content += "BT\n";
            m_inText = true;
        }
    }

    void endText()
    {
        if (m_inText) {
            m_content += "ET\n";
            m_inText = false;
        }
    }

    void setFill(QRgb rgb)
    {
        if (m_state.fill == rgb)
            return;
        m_state.fill = rgb;
        if (qRed(rgb) == qGreen(rgb) && qGreen(rgb) == qBlue(rgb)) {
            number(qRed(rgb) / 255.0, 3);
            m_content += "g\n";
        } else {
            number(qRed(rgb) / 255.0, 3);
            number(qGreen(rgb) / 255.0, 3);
            number(qBlue(rgb) / 255.0, 3);
            m_content += "rg\n";
        }
    }

    void setLineWidth(double width)
    {
        if (m_state.lineWidth == width)
            return;
        m_state.lineWidth = width;
        number(width, 2);
        m_content += "w\n";
    }

    void rectangle(const QRect& rect)
    {
        number(rect.x(), 0);
        number(rect.y(), 0);
        number(rect.width(), 0);
        number(rect.height(), 0);
    }

    // One byte of a glyph id in a literal string.
    void glyphByte(char byte)
    {
        switch (byte) {
        case '(':
        case ')':
        case '\\':
            m_content += '\\';
            m_content += byte;
            break;
        case '\r':
            m_content += "\\r";
            break;
        case '\n':
            m_content += "\\n";
            break;
        default:
            m_content += byte;
        }
    }

    // `value` with at most `decimals` places, without trailing zeros, and
    // a space after it.
    void number(double value, int decimals)
    {
        static constexpr double scales[] = {1, 10, 100, 1000};
        const double scale = scales[decimals];
        long long scaled = std::llround(value * scale);
        if (scaled < 0) {
            m_content += '-';
            scaled = -scaled;
        }
        char buffer[32];
        if (decimals == 0 || scaled % (long long)scale == 0) {
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, scaled / (long long)scale).ptr;
            m_content.append(buffer, size_t(end - buffer));
        } else {
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, scaled / (long long)scale).ptr;
            m_content.append(buffer, size_t(end - buffer));
            m_content += '.';
            long long fraction = scaled % (long long)scale;
            int places = decimals;
            while (fraction % 10 == 0) {
                fraction /= 10;
                --places;
            }
            char digits[8];
            for (int i = places - 1; i >= 0; --i) {
                digits[i] = char('0' + fraction % 10);
                fraction /= 10;
            }
            m_content.append(digits, size_t(places));
        }
        m_content += ' ';
    }

    void integer(long value)
    {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        m_content.append(buffer, size_t(end - buffer));
        m_content += ' ';
    }

    // A string of the file's information in UTF-16 (big-endian, marked).
    static QByteArray textString(const QString& text)
    {
        QByteArray out = "<FEFF";
        for (const QChar c : text)
            out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
        out += '>';
        return out;
    }

    bool compress(const char* data, size_t size)
    {
        if (!m_compressor)
            return fail(QStringLiteral("The compressor could not be started."));
        m_packed.resize(libdeflate_zlib_compress_bound(m_compressor, size));
        const size_t packed = libdeflate_zlib_compress(m_compressor, data, size, m_packed.data(), m_packed.size());
        if (packed == 0)
            return fail(QStringLiteral("The page could not be compressed."));
        m_packed.resize(packed);
        return true;
    }

    bool stream(int object, const QByteArray& data, const QByteArray& entries)
    {
        if (!compress(data.constData(), size_t(data.size())))
            return false;
        beginObject(object);
        m_out += "<< /Length " + QByteArray::number(qsizetype(m_packed.size())) + " /Filter /FlateDecode" + entries
            + " >>\nstream\n";
        m_out.append(reinterpret_cast<const char*>(m_packed.data()), qsizetype(m_packed.size()));
        m_out += "\nendstream\nendobj\n";
        return true;
    }

    int newObject()
    {
        m_offsets.push_back(-1);
        return int(m_offsets.size());
    }

    void beginObject(int object)
    {
        m_offsets[size_t(object - 1)] = m_written + m_out.size();
        m_out += QByteArray::number(object);
        m_out += " 0 obj\n";
    }

    bool flushIfFull() { return m_out.size() < FlushAt || flush(); }

    bool flush()
    {
        if (m_out.isEmpty())
            return true;
        // Every byte, or the system's reason why not (a write cut short is
        // a full disk).
        QString why;
        if (!ReplacementFile::writeAll(m_file.handle(), m_out.constData(), m_out.size(), m_file.fileName(), &why))
            return fail(why);
        m_written += m_out.size();
        m_out.resize(0);
        return true;
    }

    bool fail(const QString& error)
    {
        if (m_error.isEmpty())
            m_error = error.isEmpty() ? QStringLiteral("The file could not be written.") : error;
        return false;
    }

    QFile m_file;
    QString m_title;
    bool m_open = false;
    QString m_error;

    QByteArray m_out;     // written to the file when it is full enough
    qint64 m_written = 0; // bytes in the file before m_out
    std::vector<qint64> m_offsets;
    std::vector<int> m_pages;
    int m_catalog = 0;
    int m_tree = 0;
    int m_resources = 0;

    std::vector<std::unique_ptr<Face>> m_faces;
    int m_fontCount = 0; // the fonts the pages name, /F0 on
    // The line being drawn: its rows of boxes, and its pieces in the
    // order they are drawn (kept from line to line).
    std::vector<MissingRow> m_rows;
    std::vector<Piece> m_pieces;
    std::vector<TextPart> m_textParts;
    QHash<QString, QPair<int, int>> m_textCodes; // text: part, code
    QStringList m_faceKeys;
    std::vector<RawFont> m_raws;
    int m_lastRaw = -1;

    std::string m_content; // the page being written
    std::vector<unsigned char> m_packed;
    libdeflate_compressor* m_compressor = nullptr;
    GraphicsState m_state;
    std::vector<GraphicsState> m_saved;
    bool m_inText = false;
};

PdfPageWriter::PdfPageWriter(const QString& path, const QString& title)
    : m_writing(std::make_unique<Writing>(path, title))
{
}

PdfPageWriter::~PdfPageWriter() = default;

bool PdfPageWriter::isOpen() const
{
    return m_writing->ok();
}

bool PdfPageWriter::addPage(const Page& page)
{
    return m_writing->addPage(page);
}

bool PdfPageWriter::finish()
{
    return m_writing->finish();
}

int PdfPageWriter::pageCount() const
{
    return m_writing->pageCount();
}

QString PdfPageWriter::error() const
{
    return m_writing->error();
}
