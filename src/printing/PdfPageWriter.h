#pragma once

#include "pages/Page.h"

#include <QString>

#include <memory>

// Writes pages into a PDF file as they come, each as PagePainter draws it:
// the same lines of text at the same places, as the glyphs the texts were
// shaped into for the screen, with the same lines, boxes, fills and clips.
// There is no paint engine between: a page is one compressed stream of
// text runs and paths, and each font face is embedded once, cut down to the
// glyphs the file uses, with the text its glyphs stand for, so the file's
// text reads back as it was given.
//
//     PdfPageWriter writer(path, title);
//     if (!writer.isOpen()) ... writer.error() ...
//     for (const Page& page : pages)
//         if (!writer.addPage(page)) ... writer.error() ...
//     if (!writer.finish()) ... writer.error() ...
//
// A file not finished is not a PDF file: whoever writes it removes it
// (PageOutput writes under a name of its own and renames a finished file).
class PdfPageWriter {
public:
    PdfPageWriter(const QString& path, const QString& title);
    ~PdfPageWriter();
    PdfPageWriter(const PdfPageWriter&) = delete;
    PdfPageWriter& operator=(const PdfPageWriter&) = delete;

    bool isOpen() const;
    bool addPage(const Page& page);
    // The fonts, the page tree and the file's index; the file is closed.
    bool finish();
    int pageCount() const;
    // Why the file could not be written; empty while all is well.
    QString error() const;

    class Writing;

private:
    std::unique_ptr<Writing> m_writing;
};
