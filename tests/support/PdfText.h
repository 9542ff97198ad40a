#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Reads a PDF back the way poppler's command-line tools see it: every word
// with its box in points from the page's top-left (pdftotext -bbox), and the
// page count and page size (pdfinfo). Tests of printed pages use it to find
// a text and where it stands.
//
//     const PdfText pdf = PdfText::read(path);
//     QCOMPARE(pdf.pageCount(), 1);
//     const auto payee = pdf.find("O'Brien");       // first match, any page
//     QVERIFY(payee);
//     QVERIFY(qAbs(payee->box.left() - 72.0) <= 1.0);
class PdfText {
public:
    struct Word {
        int page = 0;        // from 0
        QString text;
        QRectF box;          // points, from the page's top-left
    };

    // An empty result (pageCount() == 0, error() says why) when the tools
    // fail or the file is not a PDF.
    static PdfText read(const QString& path);
    // What is wrong with the file as `qpdf --check` finds it (an error or
    // a warning); empty when it is a sound PDF file.
    //     QVERIFY2(PdfText::damage(path).isEmpty(), qPrintable(PdfText::damage(path)));
    static QString damage(const QString& path);
    // The file's text as pdftotext gives it by default (UTF-8, in reading
    // order: right-to-left script in the order it was typed, without the
    // embedding marks pdftotext puts around such a line), each line's end a
    // "\n" and blanks around the whole trimmed; empty text when it fails.
    static QString plainText(const QString& path);
    // The file's text as mupdf gives it (`mutool draw -F txt`), which takes
    // each glyph's text from its font's map alone and reads no marked text
    // (/ActualText), in the order the glyphs are drawn; each line's end a
    // "\n" and blanks around the whole trimmed. Empty text when mutool fails
    // or is missing (package mupdf-tools, which tools/setup.sh installs),
    // and `error` says why.
    static QString glyphMapText(const QString& path, QString* error = nullptr);

    int pageCount() const { return m_pageCount; }
    QSizeF pageSize() const { return m_pageSize; }   // points, of the first page
    const QList<Word>& words() const { return m_words; }
    QString error() const { return m_error; }

    // The words of one page in reading order, joined by spaces.
    QString pageText(int page) const;
    // The words equal to `text` (pass -1 for any page).
    QList<Word> findAll(const QString& text, int page = -1) const;
    // The first word equal to `text`, or nullptr.
    const Word* find(const QString& text, int page = -1) const;

private:
    int m_pageCount = 0;
    QSizeF m_pageSize;
    QList<Word> m_words;
    QString m_error;
};
