#include "printing/PdfEmbeddedFont.h"

#include <QCryptographicHash>
#include <QHash>

#include <algorithm>
#include <cmath>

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

bool isControl(char16_t code)
{
    return code < 0x20 || (code >= 0x7f && code < 0xa0);
}

} // namespace

struct PdfEmbeddedFont::Face {
    QByteArray name;
    bool embeddable = false;
    int unitsPerEm = 1000;
    int glyphCount = 0;
    bool longOffsets = false;
    // The tables the program is made of, by tag; glyf and loca apart.
    QList<QPair<QByteArray, QByteArray>> tables;
    QByteArray glyf;
    QByteArray loca;
    std::vector<int> widths;    // thousandths of the font size
    std::vector<char16_t> text; // per glyph: the lowest character drawn with it (0: none)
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
    face->embeddable = head.size() >= 54 && hhea.size() >= 36 && maxp.size() >= 6 && !hmtx.isEmpty()
        && !face->glyf.isEmpty()
        && face->loca.size() >= (qsizetype(face->glyphCount) + 1) * (face->longOffsets ? 4 : 2);
    if (!face->embeddable)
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
    // it, a printable one before a control character.
    face->text.resize(size_t(face->glyphCount), 0);
    if (face->glyphCount > 0) {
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
                const char16_t code = characters.at(i).unicode();
                if (glyph == 0 || glyph >= face->text.size())
                    continue;
                char16_t& known = face->text[glyph];
                if (known == 0 || (isControl(known) && !isControl(code)))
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
    if (face->embeddable) {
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
    thread_local QHash<QString, std::shared_ptr<const PdfEmbeddedFont::Face>> faces;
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
    std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    QByteArray out;
    const quint32 count = quint32(tables.size());
    quint32 power = 1;
    quint32 log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    put32(out, 0x00010000);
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

QByteArray PdfEmbeddedFont::widths() const
{
    // Runs of glyph ids in a row share one entry: first [w1 w2 ...].
    QByteArray out = "[";
    size_t glyph = 0;
    while (glyph < m_used.size()) {
        if (!m_used[glyph]) {
            ++glyph;
            continue;
        }
        out += QByteArray::number(qulonglong(glyph)) + " [";
        bool first = true;
        while (glyph < m_used.size() && m_used[glyph]) {
            if (!first)
                out += ' ';
            out += QByteArray::number(m_face->widths[glyph]);
            first = false;
            ++glyph;
        }
        out += "] ";
    }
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
        if (m_used[glyph] && m_face->text[glyph] != 0)
            mapped.append({quint32(glyph), ligatureText(m_face->text[glyph])});
    }
    QByteArray out = "/CIDInit /ProcSet findresource begin\n"
                     "12 dict begin\n"
                     "begincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n"
                     "/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most a hundred entries to a block.
    for (qsizetype block = 0; block < mapped.size(); block += 100) {
        const qsizetype end = qMin(mapped.size(), block + 100);
        out += QByteArray::number(end - block) + " beginbfchar\n";
        for (qsizetype i = block; i < end; ++i) {
            out += '<';
            appendHex16(out, mapped.at(i).first);
            out += "> <";
            for (const QChar c : mapped.at(i).second)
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
