#include "printing/PdfEmbeddedFont.h"

#include <QCryptographicHash>
#include <QHash>

#include <hb-subset.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

quint16 u16(const QByteArray& data, qsizetype at)
{
    if (at < 0 || at + 2 > data.size())
        return 0;
    const auto* p = reinterpret_cast<const uchar*>(data.constData() + at);
    return quint16((p[0] << 8) | p[1]);
}

qint16 s16(const QByteArray& data, qsizetype at)
{
    return qint16(u16(data, at));
}

quint32 u32(const QByteArray& data, qsizetype at)
{
    return (quint32(u16(data, at)) << 16) | u16(data, at + 2);
}

void put16(QByteArray& out, quint32 value)
{
    out.append(char((value >> 8) & 0xff));
    out.append(char(value & 0xff));
}

void put32(QByteArray& out, quint32 value)
{
    put16(out, value >> 16);
    put16(out, value & 0xffff);
}

void set32(QByteArray& data, qsizetype at, quint32 value)
{
    data[at] = char((value >> 24) & 0xff);
    data[at + 1] = char((value >> 16) & 0xff);
    data[at + 2] = char((value >> 8) & 0xff);
    data[at + 3] = char(value & 0xff);
}

quint32 checksum(const QByteArray& table)
{
    quint32 sum = 0;
    for (qsizetype at = 0; at < table.size(); at += 4) {
        quint32 word = 0;
        for (int i = 0; i < 4; ++i)
            word = (word << 8) | (at + i < table.size() ? uchar(table.at(at + i)) : 0);
        sum += word;
    }
    return sum;
}

void appendHex16(QByteArray& out, quint32 value)
{
    static const char digits[] = "0123456789ABCDEF";
    out.append(digits[(value >> 12) & 0xf]);
    out.append(digits[(value >> 8) & 0xf]);
    out.append(digits[(value >> 4) & 0xf]);
    out.append(digits[value & 0xf]);
}

// The text of a ligature's presentation form, as the letters it joins.
QString ligatureText(char16_t code)
{
    switch (code) {
    case 0xFB00:
        return QStringLiteral("ff");
    case 0xFB01:
        return QStringLiteral("fi");
    case 0xFB02:
        return QStringLiteral("fl");
    case 0xFB03:
        return QStringLiteral("ffi");
    case 0xFB04:
        return QStringLiteral("ffl");
    case 0xFB05:
        return QStringLiteral("\u017Ft");
    case 0xFB06:
        return QStringLiteral("st");
    default:
        return QString(QChar(code));
    }
}

bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7f && code < 0xa0);
}

// A character a glyph is drawn for second: a control character, or a
// radical or compatibility form that the face draws as the ideograph it
// stands for.
bool isSecondary(char32_t code)
{
    return isControl(code) || (code >= 0x2E80 && code <= 0x2FDF) || (code >= 0xF900 && code <= 0xFAFF)
        || (code >= 0x2F800 && code <= 0x2FA1F);
}

quint8 u8(const QByteArray& data, qsizetype at)
{
    return at >= 0 && at < data.size() ? quint8(data.at(at)) : 0;
}

// An sfnt file of `tables` (sorted here by tag), `version` its first word.
QByteArray sfntOf(QList<QPair<QByteArray, QByteArray>> tables, quint32 version)
{
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray out;
    const quint32 count = quint32(tables.size());
    quint32 power = 1;
    quint32 log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    put32(out, version);
    put16(out, count);
    put16(out, power * 16);
    put16(out, log);
    put16(out, count * 16 - power * 16);
    quint32 offset = 12 + 16 * count;
    for (const auto& [tag, table] : tables) {
        out.append(tag.leftJustified(4, ' ', true));
        put32(out, checksum(table));
        put32(out, offset);
        put32(out, quint32(table.size()));
        offset += (quint32(table.size()) + 3) & ~3u;
    }
    for (const auto& table : tables) {
        out.append(table.second);
        while (out.size() % 4)
            out.append('\0');
    }
    return out;
}

// What each glyph stands for, from the face's character map: the lowest
// character drawn with it, a printable one before a control character.
// False where the face has no map of Unicode this reads.
bool readCharacterMap(const QByteArray& cmap, std::vector<char32_t>& text)
{
    const auto take = [&text](char32_t code, quint32 glyph) {
        if (glyph == 0 || glyph >= text.size())
            return;
        char32_t& known = text[glyph];
        if (known == 0 || (isSecondary(known) && !isSecondary(code)))
            known = code;
    };
    // The fullest subtable: of all of Unicode (format 12), or of its first
    // plane (format 4).
    qsizetype full = -1;
    qsizetype basic = -1;
    const int tables = u16(cmap, 2);
    for (int i = 0; i < tables; ++i) {
        const quint16 platform = u16(cmap, 4 + i * 8);
        const quint16 encoding = u16(cmap, 6 + i * 8);
        const qsizetype at = qsizetype(u32(cmap, 8 + i * 8));
        const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode || at <= 0 || at >= cmap.size())
            continue;
        if (u16(cmap, at) == 12 && full < 0)
            full = at;
        else if (u16(cmap, at) == 4 && basic < 0)
            basic = at;
    }
    if (full >= 0) {
        const quint32 groups = u32(cmap, full + 12);
        for (quint32 g = 0; g < groups && full + 16 + qsizetype(g + 1) * 12 <= cmap.size(); ++g) {
            const qsizetype at = full + 16 + qsizetype(g) * 12;
            const quint32 first = u32(cmap, at);
            const quint32 last = qMin(u32(cmap, at + 4), quint32(0x10FFFF));
            const quint32 glyph = u32(cmap, at + 8);
            for (quint32 code = first; code <= last && code >= first; ++code)
                take(char32_t(code), glyph + (code - first));
        }
        return true;
    }
    if (basic < 0)
        return false;
    const int segments = u16(cmap, basic + 6) / 2;
    const qsizetype ends = basic + 14;
    const qsizetype starts = ends + segments * 2 + 2;
    const qsizetype deltas = starts + segments * 2;
    const qsizetype ranges = deltas + segments * 2;
    for (int i = 0; i < segments; ++i) {
        const quint32 end = u16(cmap, ends + i * 2);
        const quint32 start = u16(cmap, starts + i * 2);
        const quint16 delta = u16(cmap, deltas + i * 2);
        const quint16 range = u16(cmap, ranges + i * 2);
        for (quint32 code = start; code <= end && code < 0xFFFF; ++code) {
            quint32 glyph = 0;
            if (range == 0) {
                glyph = (code + delta) & 0xFFFF;
            } else {
                const qsizetype at = ranges + i * 2 + range + qsizetype(code - start) * 2;
                glyph = u16(cmap, at);
                if (glyph != 0)
                    glyph = (glyph + delta) & 0xFFFF;
            }
            if (code < 0xD800 || code > 0xDFFF)
                take(char32_t(code), glyph);
        }
    }
    return true;
}

// Skips a CFF INDEX at `at`; the offset of its data and the offsets of its
// entries in `entries` (count + 1 of them, from the data's start).
qsizetype cffIndex(const QByteArray& cff, qsizetype at, std::vector<quint32>* entries = nullptr)
{
    const quint16 count = u16(cff, at);
    if (count == 0)
        return at + 2;
    const int size = u8(cff, at + 2);
    if (size < 1 || size > 4)
        return cff.size();
    const auto offset = [&](int i) {
        quint32 value = 0;
        for (int b = 0; b < size; ++b)
            value = (value << 8) | u8(cff, at + 3 + qsizetype(i) * size + b);
        return value;
    };
    const qsizetype data = at + 3 + qsizetype(count + 1) * size - 1;
    if (entries) {
        entries->clear();
        for (int i = 0; i <= count; ++i)
            entries->push_back(offset(i));
    }
    return data + offset(count);
}

// The CID of each glyph of a CID-keyed CFF table (of `glyphCount` glyphs);
// nothing where the font is not CID-keyed. `charsetAt` and `charsetEnd`,
// when given, get where its charset starts and ends.
std::optional<std::vector<quint16>> charsetOf(const QByteArray& cff, int glyphCount, qsizetype* charsetAt = nullptr,
                                              qsizetype* charsetEnd = nullptr)
{
    if (cff.size() < 4 || glyphCount < 1)
        return std::nullopt;
    const qsizetype names = u8(cff, 2);
    const qsizetype topIndex = cffIndex(cff, names);
    std::vector<quint32> entries;
    cffIndex(cff, topIndex, &entries);
    if (entries.size() < 2)
        return std::nullopt;
    const quint16 count = u16(cff, topIndex);
    const int size = u8(cff, topIndex + 2);
    const qsizetype data = topIndex + 3 + qsizetype(count + 1) * size - 1;
    qsizetype at = data + entries[0];
    const qsizetype end = qMin(qsizetype(data + entries[1]), cff.size());
    // The Top DICT: operands, then their operator.
    bool cidKeyed = false;
    qint64 charset = 0;
    std::vector<qint64> operands;
    while (at < end) {
        const int b0 = u8(cff, at);
        if (b0 <= 21) {
            const int op = b0 == 12 ? 1200 + u8(cff, at + 1) : b0;
            at += b0 == 12 ? 2 : 1;
            if (op == 1230)
                cidKeyed = true;
            else if (op == 15 && !operands.empty())
                charset = operands.back();
            operands.clear();
        } else if (b0 == 28) {
            operands.push_back(s16(cff, at + 1));
            at += 3;
        } else if (b0 == 29) {
            operands.push_back(qint32(u32(cff, at + 1)));
            at += 5;
        } else if (b0 == 30) {
            ++at;
            while (at < end && (u8(cff, at) & 0x0f) != 0x0f && (u8(cff, at) & 0xf0) != 0xf0)
                ++at;
            ++at;
            operands.push_back(0);
        } else if (b0 >= 32 && b0 <= 246) {
            operands.push_back(b0 - 139);
            ++at;
        } else if (b0 >= 247 && b0 <= 250) {
            operands.push_back((b0 - 247) * 256 + u8(cff, at + 1) + 108);
            at += 2;
        } else if (b0 >= 251 && b0 <= 254) {
            operands.push_back(-(b0 - 251) * 256 - u8(cff, at + 1) - 108);
            at += 2;
        } else {
            ++at;
        }
    }
    if (!cidKeyed || charset <= 2 || charset >= cff.size())
        return std::nullopt;
    std::vector<quint16> cids(size_t(glyphCount), 0);
    qsizetype p = qsizetype(charset);
    if (charsetAt)
        *charsetAt = p;
    const int format = u8(cff, p++);
    int glyph = 1;
    while (glyph < glyphCount && p < cff.size()) {
        if (format == 0) {
            cids[size_t(glyph++)] = u16(cff, p);
            p += 2;
        } else if (format == 1 || format == 2) {
            const quint16 first = u16(cff, p);
            const int left = format == 1 ? u8(cff, p + 2) : u16(cff, p + 2);
            p += format == 1 ? 3 : 4;
            for (int i = 0; i <= left && glyph < glyphCount; ++i)
                cids[size_t(glyph++)] = quint16(first + i);
        } else {
            return std::nullopt;
        }
    }
    if (charsetEnd)
        *charsetEnd = qMin(p, cff.size());
    return cids;
}

// Makes the charset of a CID-keyed CFF table (from `at` to `end`, of
// `glyphCount` glyphs) give each glyph its id as its CID, in its place;
// false when that does not fit there.
bool identityCharset(QByteArray& cff, qsizetype at, qsizetype end, int glyphCount)
{
    QByteArray charset;
    const int format = u8(cff, at);
    if (format == 0) {
        charset.append(char(0));
        for (int glyph = 1; glyph < glyphCount; ++glyph)
            put16(charset, quint32(glyph));
    } else if (glyphCount > 1) {
        // One range of them all, or ranges of up to 256 glyphs.
        charset.append(char(2));
        put16(charset, 1);
        put16(charset, quint32(glyphCount - 2));
        if (charset.size() > end - at) {
            charset = QByteArray(1, char(1));
            for (int first = 1; first < glyphCount; first += 256) {
                put16(charset, quint32(first));
                charset.append(char(qMin(255, glyphCount - 1 - first)));
            }
        }
    }
    if (charset.size() > end - at)
        return false;
    cff.replace(at, charset.size(), charset);
    return true;
}

// The CID of each glyph of a CID-keyed CFF table; empty where the CIDs are
// the glyph ids themselves (or the font is not CID-keyed).
std::vector<quint16> cidsOf(const QByteArray& cff, int glyphCount)
{
    if (glyphCount <= 1)
        return {};
    std::optional<std::vector<quint16>> cids = charsetOf(cff, glyphCount);
    if (!cids)
        return {};
    for (int g = 0; g < glyphCount; ++g) {
        if ((*cids)[size_t(g)] != g)
            return std::move(*cids);
    }
    return {};
}

} // namespace

struct PdfEmbeddedFont::Face {
    QByteArray name;
    bool embeddable = false;
    bool colour = false;
    // CFF outlines: the face as an OpenType file of its outlines and
    // metrics, for the subsetter, and the CID of each glyph where those
    // are not the glyph ids.
    QByteArray cffFont;
    std::vector<quint16> cids;
    int unitsPerEm = 1000;
    int glyphCount = 0;
    bool longOffsets = false;
    // The tables the program is made of, by tag; glyf and loca apart.
    QList<QPair<QByteArray, QByteArray>> tables;
    QByteArray glyf;
    QByteArray loca;
    std::vector<int> widths;    // thousandths of the font size
    std::vector<char32_t> text; // per glyph: the lowest character drawn with it (0: none)
    QByteArray descriptor;
    bool bold = false;
    bool italic = false;

    quint32 glyphOffset(quint32 glyph) const
    {
        return longOffsets ? u32(loca, qsizetype(glyph) * 4) : quint32(u16(loca, qsizetype(glyph) * 2)) * 2;
    }
};

namespace {

std::shared_ptr<const PdfEmbeddedFont::Face> readFace(const QRawFont& font)
{
    auto face = std::make_shared<PdfEmbeddedFont::Face>();
    QByteArray name = (font.familyName() + QLatin1Char('-') + font.styleName()).toLatin1();
    name.removeIf([](char c) {
        return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
    });
    face->name = name.isEmpty() ? QByteArray("Font") : name;

    const QByteArray head = font.fontTable("head");
    const QByteArray hhea = font.fontTable("hhea");
    const QByteArray maxp = font.fontTable("maxp");
    const QByteArray hmtx = font.fontTable("hmtx");
    face->glyf = font.fontTable("glyf");
    face->loca = font.fontTable("loca");
    face->unitsPerEm = qMax(16, int(u16(head, 18)));
    face->glyphCount = u16(maxp, 4);
    face->longOffsets = s16(head, 50) == 1;
    const bool hasMetrics = head.size() >= 54 && hhea.size() >= 36 && maxp.size() >= 6 && !hmtx.isEmpty();
    face->colour =
        !font.fontTable("CBDT").isEmpty() || !font.fontTable("sbix").isEmpty() || !font.fontTable("COLR").isEmpty();
    face->embeddable = hasMetrics && !face->colour && !face->glyf.isEmpty()
        && face->loca.size() >= (qsizetype(face->glyphCount) + 1) * (face->longOffsets ? 4 : 2);
    if (hasMetrics && !face->colour && !face->embeddable) {
        const QByteArray cff = font.fontTable("CFF ");
        if (!cff.isEmpty()) {
            face->cids = cidsOf(cff, face->glyphCount);
            QList<QPair<QByteArray, QByteArray>> tables{{"CFF ", cff}, {"hhea", hhea}, {"hmtx", hmtx}, {"maxp", maxp}};
            QByteArray header = head;
            set32(header, 8, 0);
            tables.append({"head", header});
            const QByteArray os2 = font.fontTable("OS/2");
            if (!os2.isEmpty())
                tables.append({"OS/2", os2});
            face->glyf.clear();
            face->loca.clear();
            face->cffFont = sfntOf(tables, 0x4F54544F); // 'OTTO'
            face->embeddable = true;
        }
    }
    if (!face->embeddable && !face->colour)
        face->glyphCount = 0;

    // Widths from the horizontal metrics: the glyphs after the last one
    // listed take its advance.
    const int metrics = u16(hhea, 34);
    face->widths.resize(size_t(face->glyphCount), 0);
    int advance = 0;
    for (int glyph = 0; glyph < face->glyphCount; ++glyph) {
        if (glyph < metrics)
            advance = u16(hmtx, qsizetype(glyph) * 4);
        face->widths[size_t(glyph)] = int(std::lround(advance * 1000.0 / face->unitsPerEm));
    }

    // What each glyph stands for: the lowest character the face draws with
    // it, a printable one before a control character. From the face's map;
    // a face of another map (symbols) is asked character by character.
    face->text.resize(size_t(face->glyphCount), 0);
    if (face->glyphCount > 0 && !readCharacterMap(font.fontTable("cmap"), face->text)) {
        QList<QChar> characters;
        characters.reserve(0x10000 - 0x800);
        for (int code = 0; code < 0x10000; ++code) {
            if (code < 0xD800 || code > 0xDFFF)
                characters.append(QChar(char16_t(code)));
        }
        std::vector<quint32> glyphs(size_t(characters.size()), 0);
        int count = int(glyphs.size());
        if (font.glyphIndexesForChars(characters.constData(), int(characters.size()), glyphs.data(), &count)) {
            for (int i = 0; i < count && i < characters.size(); ++i) {
                const quint32 glyph = glyphs[size_t(i)];
                const char32_t code = characters.at(i).unicode();
                if (glyph == 0 || glyph >= face->text.size())
                    continue;
                char32_t& known = face->text[glyph];
                if (known == 0 || (isSecondary(known) && !isSecondary(code)))
                    known = code;
            }
        }
    }

    // The descriptor, in thousandths of the font size.
    const auto scaled = [&face](int units) {
        return QByteArray::number(int(std::lround(units * 1000.0 / face->unitsPerEm)));
    };
    const QByteArray os2 = font.fontTable("OS/2");
    const QByteArray post = font.fontTable("post");
    const int ascent = s16(hhea, 4);
    const int descent = s16(hhea, 6);
    const int capHeight = (u16(os2, 0) >= 2 && os2.size() >= 90) ? s16(os2, 88) : ascent;
    const double italicAngle = post.size() >= 16 ? qint32(u32(post, 4)) / 65536.0 : 0.0;
    const bool fixedPitch = post.size() >= 16 && u32(post, 12) != 0;
    // The face's style as FreeType (and so Qt) reads it: from OS/2, or from
    // the header where there is none.
    if (os2.size() >= 64) {
        const quint16 selection = u16(os2, 62);
        face->bold = selection & 0x0020;
        face->italic = selection & 0x0201;
    } else {
        const quint16 macStyle = u16(head, 44);
        face->bold = macStyle & 0x0001;
        face->italic = macStyle & 0x0002;
    }
    const bool italic = italicAngle != 0 || face->italic;
    const int flags = 32 | (fixedPitch ? 1 : 0) | (italic ? 64 : 0);
    face->descriptor = "/Flags " + QByteArray::number(flags) + " /FontBBox [" + scaled(s16(head, 36)) + ' '
        + scaled(s16(head, 38)) + ' ' + scaled(s16(head, 40)) + ' ' + scaled(s16(head, 42)) + "] /ItalicAngle "
        + QByteArray::number(italicAngle, 'f', 2) + " /Ascent " + scaled(ascent) + " /Descent " + scaled(descent)
        + " /CapHeight " + scaled(capHeight) + " /StemV 80";

    // The tables a CID font's program needs, beside the outlines; the
    // names of the glyphs are left out of 'post'.
    if (face->embeddable && face->cffFont.isEmpty()) {
        for (const char* tag : {"cvt ", "fpgm", "head", "hhea", "hmtx", "maxp", "OS/2", "post", "prep"}) {
            QByteArray table = font.fontTable(tag);
            if (table.isEmpty())
                continue;
            if (qstrcmp(tag, "post") == 0) {
                if (table.size() < 32)
                    continue;
                table.truncate(32);
                set32(table, 0, 0x00030000);
            } else if (qstrcmp(tag, "head") == 0) {
                set32(table, 8, 0); // the whole file's checksum adjustment, not worked out
                table[50] = 0;      // long offsets in 'loca'
                table[51] = 1;
            }
            face->tables.append({QByteArray(tag), table});
        }
    }
    return face;
}

std::shared_ptr<const PdfEmbeddedFont::Face> faceOf(const QRawFont& font)
{
    // A plain static: PDF files are written on the main thread only.
    static QHash<QString, std::shared_ptr<const PdfEmbeddedFont::Face>> faces;
    auto& face = faces[PdfEmbeddedFont::keyOf(font)];
    if (!face)
        face = readFace(font);
    return face;
}

} // namespace

PdfEmbeddedFont::PdfEmbeddedFont(const QRawFont& font) : m_face(faceOf(font)), m_used(size_t(m_face->glyphCount), false)
{
    if (!m_used.empty())
        m_used[0] = true; // .notdef, which every TrueType program has
}

PdfEmbeddedFont::~PdfEmbeddedFont() = default;

QString PdfEmbeddedFont::keyOf(const QRawFont& font)
{
    // The face's names, and its header (its version and dates) for two
    // files of one name.
    return font.familyName() + QLatin1Char('\n') + font.styleName() + QLatin1Char('\n')
        + QString::fromLatin1(font.fontTable("head").left(36).toHex());
}

bool PdfEmbeddedFont::isBold() const
{
    return m_face->bold;
}

bool PdfEmbeddedFont::isItalic() const
{
    return m_face->italic;
}

bool PdfEmbeddedFont::isEmbeddable() const
{
    return m_face->embeddable;
}

bool PdfEmbeddedFont::isCff() const
{
    return !m_face->cffFont.isEmpty();
}

bool PdfEmbeddedFont::isColour() const
{
    return m_face->colour;
}

quint32 PdfEmbeddedFont::code(quint32 glyph) const
{
    return glyph < m_face->cids.size() ? m_face->cids[glyph] : glyph;
}

bool PdfEmbeddedFont::hasText(quint32 glyph) const
{
    if (glyph >= m_face->text.size())
        return false;
    // A face may reach a glyph made for a sequence (a flag, say) through a
    // character of a private use area too: that is not the text it shows.
    const char32_t code = m_face->text[glyph];
    const bool privateUse = (code >= 0xE000 && code <= 0xF8FF) || code >= 0xF0000;
    return code != 0 && !privateUse;
}

QString PdfEmbeddedFont::textOf(quint32 glyph) const
{
    if (glyph >= m_face->text.size() || m_face->text[glyph] == 0)
        return {};
    const char32_t code = m_face->text[glyph];
    if (code >= 0xFB00 && code <= 0xFB06)
        return ligatureText(char16_t(code));
    return QString::fromUcs4(&code, 1);
}

void PdfEmbeddedFont::giveText(quint32 glyph, const QString& text)
{
    if (text.isEmpty() || glyph == 0 || glyph >= m_used.size() || m_given.contains(glyph))
        return;
    if (hasText(glyph)) {
        const QString own = textOf(glyph);
        if (own.normalized(QString::NormalizationForm_C) == text.normalized(QString::NormalizationForm_C)
            || own.normalized(QString::NormalizationForm_KC) != text.normalized(QString::NormalizationForm_KC))
            return;
    }
    m_given.insert(glyph, text);
}

QString PdfEmbeddedFont::textInFile(quint32 glyph) const
{
    const auto given = m_given.constFind(glyph);
    return given != m_given.constEnd() ? *given : textOf(glyph);
}

int PdfEmbeddedFont::width(quint32 glyph) const
{
    return glyph < m_face->widths.size() ? m_face->widths[glyph] : 0;
}

QByteArray PdfEmbeddedFont::baseFont() const
{
    // A tag of six capitals made from the glyphs used: files with other
    // subsets of the face name them apart.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (size_t glyph = 0; glyph < m_used.size(); ++glyph) {
        if (m_used[glyph]) {
            const quint32 id = quint32(glyph);
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&id), sizeof id));
        }
    }
    const QByteArray digest = hash.result();
    QByteArray tag;
    for (int i = 0; i < 6; ++i)
        tag.append(char('A' + uchar(digest.at(i)) % 26));
    return tag + '+' + m_face->name;
}

QByteArray PdfEmbeddedFont::program() const
{
    const Face& face = *m_face;
    if (!face.embeddable)
        return {};
    if (!face.cffFont.isEmpty()) {
        // HarfBuzz cuts the CFF outlines down to the glyphs used (and the
        // subroutines they call) and numbers them anew, so that a face of
        // tens of thousands of glyphs costs a file only those it draws. A
        // CID-keyed face keeps each glyph's CID, the code the file's text
        // gives it; where the new program would not find every glyph by
        // its code (outlines that are not CID-keyed), the glyphs keep
        // their ids instead.
        QByteArray out = subsetCff(true);
        return out.isEmpty() ? subsetCff(false) : out;
    }
    // The glyphs used and the glyphs the composite ones among them are
    // made of.
    std::vector<bool> kept = m_used;
    std::vector<quint32> pending;
    for (size_t glyph = 0; glyph < kept.size(); ++glyph) {
        if (kept[glyph])
            pending.push_back(quint32(glyph));
    }
    while (!pending.empty()) {
        const quint32 glyph = pending.back();
        pending.pop_back();
        const quint32 start = face.glyphOffset(glyph);
        const quint32 end = face.glyphOffset(glyph + 1);
        if (end <= start + 10 || end > quint32(face.glyf.size()) || s16(face.glyf, start) >= 0)
            continue;
        // A composite: flags and a glyph id per component, then its
        // placement in 2 to 12 bytes.
        qsizetype at = qsizetype(start) + 10;
        for (;;) {
            if (at + 4 > qsizetype(end))
                break;
            const quint16 flags = u16(face.glyf, at);
            const quint16 component = u16(face.glyf, at + 2);
            if (component < kept.size() && !kept[component]) {
                kept[component] = true;
                pending.push_back(component);
            }
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            if (flags & 0x0008)
                at += 2;
            else if (flags & 0x0040)
                at += 4;
            else if (flags & 0x0080)
                at += 8;
            if (!(flags & 0x0020))
                break;
        }
    }

    QByteArray glyf;
    QByteArray loca;
    loca.reserve((qsizetype(face.glyphCount) + 1) * 4);
    for (quint32 glyph = 0; glyph < quint32(face.glyphCount); ++glyph) {
        put32(loca, quint32(glyf.size()));
        if (!kept[glyph])
            continue;
        const quint32 start = face.glyphOffset(glyph);
        const quint32 end = qMin(face.glyphOffset(glyph + 1), quint32(face.glyf.size()));
        if (end > start) {
            glyf.append(face.glyf.constData() + start, end - start);
            while (glyf.size() % 4)
                glyf.append('\0');
        }
    }
    put32(loca, quint32(glyf.size()));

    QList<QPair<QByteArray, QByteArray>> tables = face.tables;
    tables.append({QByteArray("glyf"), glyf});
    tables.append({QByteArray("loca"), loca});
    return sfntOf(tables, 0x00010000);
}

QByteArray PdfEmbeddedFont::subsetCff(bool renumbered) const
{
    const Face& face = *m_face;
    m_newIds.clear();
    hb_blob_t* blob = hb_blob_create(face.cffFont.constData(), unsigned(face.cffFont.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* source = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    QByteArray out;
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    hb_subset_plan_t* plan = nullptr;
    if (input) {
        hb_set_t* glyphs = hb_subset_input_glyph_set(input);
        for (size_t glyph = 0; glyph < m_used.size(); ++glyph) {
            if (m_used[glyph])
                hb_set_add(glyphs, hb_codepoint_t(glyph));
        }
        hb_subset_input_set_flags(input,
                                  HB_SUBSET_FLAGS_NOTDEF_OUTLINE
                                      | (renumbered ? HB_SUBSET_FLAGS_DEFAULT : HB_SUBSET_FLAGS_RETAIN_GIDS));
        plan = hb_subset_plan_create_or_fail(source, input);
    }
    if (hb_face_t* subset = plan ? hb_subset_plan_execute_or_fail(plan) : nullptr) {
        hb_blob_t* result = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* data = hb_blob_get_data(result, &length);
        out = QByteArray(data, qsizetype(length));
        hb_blob_destroy(result);
        const int count = int(hb_face_get_glyph_count(subset));
        hb_face_destroy(subset);
        if (renumbered) {
            // The new program's glyph ids are the CIDs the file's fonts
            // select glyphs by: a CID-keyed program's charset is made to say
            // so (HarfBuzz keeps the old CIDs in it), and the file maps each
            // glyph's code to its new id (encoding()).
            const hb_map_t* newIds = hb_subset_plan_old_to_new_glyph_mapping(plan);
            m_newIds.assign(m_used.size(), 0);
            bool whole = true;
            for (size_t glyph = 0; glyph < m_used.size() && whole; ++glyph) {
                if (!m_used[glyph])
                    continue;
                const hb_codepoint_t id = hb_map_get(newIds, hb_codepoint_t(glyph));
                whole = id != HB_MAP_VALUE_INVALID && int(id) < count;
                m_newIds[glyph] = quint32(id);
            }
            const int tables = u16(out, 4);
            for (int i = 0; i < tables && whole; ++i) {
                const qsizetype record = 12 + qsizetype(i) * 16;
                if (out.mid(record, 4) != "CFF ")
                    continue;
                const qsizetype at = qsizetype(u32(out, record + 8));
                const qsizetype size = qsizetype(u32(out, record + 12));
                QByteArray cff = out.mid(at, size);
                qsizetype charsetAt = 0;
                qsizetype charsetEnd = 0;
                if (charsetOf(cff, count, &charsetAt, &charsetEnd)) {
                    whole = identityCharset(cff, charsetAt, charsetEnd, count);
                    if (whole) {
                        out.replace(at, size, cff);
                        set32(out, record + 4, checksum(cff));
                    }
                }
            }
            if (!whole) {
                m_newIds.clear();
                out.clear();
            }
        }
    }
    if (plan)
        hb_subset_plan_destroy(plan);
    if (input)
        hb_subset_input_destroy(input);
    hb_face_destroy(source);
    return out;
}

quint32 PdfEmbeddedFont::cid(quint32 glyph) const
{
    return glyph < m_newIds.size() ? m_newIds[glyph] : code(glyph);
}

QByteArray PdfEmbeddedFont::encoding() const
{
    if (m_newIds.empty())
        return {};
    QList<QPair<quint32, quint32>> codes;
    for (size_t glyph = 0; glyph < m_used.size(); ++glyph) {
        if (m_used[glyph])
            codes.append({code(quint32(glyph)), m_newIds[glyph]});
    }
    std::sort(codes.begin(), codes.end());
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def\n"
                     "/CMapName /"
        + encodingName()
        + " def\n"
          "/CMapType 1 def\n"
          "1 begincodespacerange\n"
          "<0000> <FFFF>\n"
          "endcodespacerange\n";
    for (qsizetype block = 0; block < codes.size(); block += 100) {
        const qsizetype end = qMin(codes.size(), block + 100);
        out += QByteArray::number(end - block) + " begincidchar\n";
        for (qsizetype i = block; i < end; ++i) {
            out += '<';
            appendHex16(out, codes.at(i).first);
            out += "> " + QByteArray::number(codes.at(i).second) + '\n';
        }
        out += "endcidchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

QByteArray PdfEmbeddedFont::encodingName() const
{
    return baseFont().left(6) + "-Codes";
}

QByteArray PdfEmbeddedFont::widths() const
{
    // The codes used in order; codes in a row share one entry:
    // first [w1 w2 ...].
    std::vector<QPair<quint32, int>> used;
    for (size_t glyph = 0; glyph < m_used.size(); ++glyph) {
        if (m_used[glyph])
            used.push_back({cid(quint32(glyph)), m_face->widths[glyph]});
    }
    if (!m_face->cids.empty() || !m_newIds.empty())
        std::sort(used.begin(), used.end());
    QByteArray out = "[";
    for (size_t i = 0; i < used.size(); ++i) {
        if (i == 0 || used[i].first != used[i - 1].first + 1) {
            if (i > 0)
                out += "] ";
            out += QByteArray::number(used[i].first) + " [";
        } else {
            out += ' ';
        }
        out += QByteArray::number(used[i].second);
    }
    if (!used.empty())
        out += "] ";
    out += ']';
    return out;
}

QByteArray PdfEmbeddedFont::descriptorEntries() const
{
    return m_face->descriptor;
}

QByteArray PdfEmbeddedFont::toUnicode() const
{
    QList<QPair<quint32, QString>> mapped;
    for (size_t glyph = 0; glyph < m_used.size(); ++glyph) {
        if (!m_used[glyph])
            continue;
        if (const QString text = textInFile(quint32(glyph)); !text.isEmpty())
            mapped.append({code(quint32(glyph)), text});
    }
    if (!m_face->cids.empty())
        std::sort(mapped.begin(), mapped.end());
    return toUnicodeOf(mapped, 2);
}

QByteArray PdfEmbeddedFont::toUnicodeOf(const QList<QPair<quint32, QString>>& texts, int bytes)
{
    const auto code = [bytes](QByteArray& out, quint32 value) {
        if (bytes == 1) {
            static const char digits[] = "0123456789ABCDEF";
            out.append(digits[(value >> 4) & 0xf]);
            out.append(digits[value & 0xf]);
        } else {
            appendHex16(out, value);
        }
    };
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n";
    out += bytes == 1 ? "<00> <FF>\n" : "<0000> <FFFF>\n";
    out += "endcodespacerange\n";
    // At most a hundred entries to a block; the text in UTF-16, a
    // character beyond U+FFFF as its two surrogates.
    for (qsizetype block = 0; block < texts.size(); block += 100) {
        const qsizetype end = qMin(texts.size(), block + 100);
        out += QByteArray::number(end - block) + " beginbfchar\n";
        for (qsizetype i = block; i < end; ++i) {
            out += '<';
            code(out, texts.at(i).first);
            out += "> <";
            for (const QChar c : texts.at(i).second)
                appendHex16(out, c.unicode());
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}
