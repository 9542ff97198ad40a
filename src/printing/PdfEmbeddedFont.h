#pragma once

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <memory>
#include <vector>

// One face as a PDF file embeds it: a CID-keyed font whose character codes
// are the face's own glyph ids (Identity-H, two bytes a glyph; for a face of
// CID-keyed CFF outlines, the glyph's CID), so that the glyphs a text was
// shaped into are written as they are. The file carries the face's program
// cut down to the glyphs it uses: a TrueType program whose other glyphs are
// left empty (so ids stay as they are), or for CFF outlines an OpenType one
// made by HarfBuzz's subsetter, which numbers the glyphs used anew where
// each is still found by its code (a CID-keyed face keeps its CIDs). With
// it go their widths and what text each glyph
// stands for, so that the file's text can be found, copied and read back.
//
//     PdfEmbeddedFont font(run.rawFont());
//     if (!font.isEmbeddable()) ... draw the glyphs some other way ...
//     font.use(glyph); ... font.code(glyph), font.width(glyph) ...
//     ... at the end: font.program(), font.widths(), font.toUnicode() ...
//
// What is read from a face (its tables, widths, the text of each glyph) is
// worked out once per face and thread and shared by every file after.
class PdfEmbeddedFont {
public:
    explicit PdfEmbeddedFont(const QRawFont& font);
    ~PdfEmbeddedFont();
    PdfEmbeddedFont(const PdfEmbeddedFont&) = delete;
    PdfEmbeddedFont& operator=(const PdfEmbeddedFont&) = delete;

    // The face has outlines a CID font embeds: TrueType ('glyf' and
    // 'loca') or CFF.
    bool isEmbeddable() const;
    // Its outlines are CFF: the program is OpenType (a CIDFontType0 font
    // whose FontFile3 is /OpenType), otherwise TrueType (CIDFontType2).
    bool isCff() const;
    // The face's glyphs are pictures in colour (bitmaps or colour layers),
    // which no outline font holds.
    bool isColour() const;

    // Whether the face itself is bold, or italic (or oblique): where it is
    // not, and a bold or italic text is set in it, the glyphs are made so
    // as they are drawn, as Qt does.
    bool isBold() const;
    bool isItalic() const;

    // The face's entry in a file: the same face at other sizes, or asked
    // for in other styles it lacks, is the same face.
    static QString keyOf(const QRawFont& font);

    // The glyph is drawn somewhere in the file.
    void use(quint32 glyph)
    {
        if (glyph < m_used.size())
            m_used[glyph] = true;
    }
    // The character code the file's text gives `glyph`.
    quint32 code(quint32 glyph) const;
    // The advance of `glyph` in thousandths of the font size, as the file's
    // width array gives it.
    int width(quint32 glyph) const;
    int glyphCount() const { return int(m_used.size()); }
    // The text `glyph` stands for (empty: none known).
    QString textOf(quint32 glyph) const;
    // Whether `glyph` stands for a character of its own (none of a private
    // use area).
    bool hasText(quint32 glyph) const;
    // Gives `glyph` the text it was drawn for where it stands for no
    // character of its own (the picture of an emoji sequence) or only for a
    // compatibility form of it (an Arabic letter in a joined form, a
    // ligature); a glyph that is its own character, or one canonically
    // equivalent, keeps it. The first text given stays. The file's map then
    // reads the glyph as that text, for readers that take a glyph's text
    // from there alone and not from the marked text.
    void giveText(quint32 glyph, const QString& text);
    // The text the file's map gives `glyph`: the one given it, else its own
    // (empty: none).
    QString textInFile(quint32 glyph) const;

    // The face's PostScript-style name, with the tag that marks a subset
    // ("ABCDEF+LiberationSans-Bold").
    QByteArray baseFont() const;
    // The program with the glyphs used (and those they are made of);
    // empty when the face cannot be embedded or could not be cut down.
    // Called before widths() and encoding(), which follow its numbering.
    QByteArray program() const;
    // The CID font's /W array: the widths of the glyphs used, by CID.
    QByteArray widths() const;
    // After program(): where the program numbers the glyphs used anew, the
    // CMap (an /Encoding stream, named encodingName()) from each glyph's
    // code to its CID in the program; empty where the codes are the CIDs
    // (/Identity-H).
    QByteArray encoding() const;
    QByteArray encodingName() const;
    // The entries of the font descriptor after /FontName: flags, box,
    // angle, ascent, descent, cap height, stem.
    QByteArray descriptorEntries() const;
    // The /ToUnicode CMap: each glyph used to the text it stands for.
    QByteArray toUnicode() const;
    // A /ToUnicode CMap of codes `bytes` long to their texts.
    static QByteArray toUnicodeOf(const QList<QPair<quint32, QString>>& texts, int bytes);

    struct Face;

private:
    // The CFF program cut down to the glyphs used, numbered anew or with
    // the ids they have; empty when HarfBuzz could not make it, or (numbered
    // anew) when it would not find each glyph by its code.
    QByteArray subsetCff(bool renumbered) const;
    // The glyph's CID in the program: its code, or its new id.
    quint32 cid(quint32 glyph) const;

    std::shared_ptr<const Face> m_face;
    std::vector<bool> m_used;
    // Per glyph used, its id in a program that numbers them anew; empty
    // when the program keeps the ids.
    mutable std::vector<quint32> m_newIds;
    // The texts given to glyphs (giveText()), by glyph.
    QHash<quint32, QString> m_given;
};
