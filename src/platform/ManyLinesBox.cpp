/*
 * Strips control characters from a plain string or from a live edit box. keep() hooks the
 * document's change signal and then cleans the present content, so later insertions are rescanned
 * only over the range they touched.
 */
#include "platform/ManyLinesBox.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>

namespace {

constexpr char KeptProperty[] = "manyLinesBoxKept";

bool isLeftOut(QChar c)
{
    // Paragraph ends read back from a document as U+2029, which is not in this category and so
    // survives.
    return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r';
}

// Leaves out the control characters among the `added` characters from
// `position` on.
void mend(QTextDocument* document, int position, int added)
{
    // characterCount() includes the closing paragraph separator, which stays out of the range.
    const int end = qMin(position + added, document->characterCount() - 1);
    // Backwards, so a removal does not shift positions still to be checked.
    for (int at = end - 1; at >= position; --at) {
        if (!isLeftOut(document->characterAt(at)))
            continue;
        QTextCursor cursor(document);
        cursor.setPosition(at);
        cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
}

} // namespace

QString ManyLinesBox::text(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (!isLeftOut(c))
            out += c;
    }
    return out;
}

void ManyLinesBox::keep(QPlainTextEdit* box)
{
    if (!box || box->property(KeptProperty).toBool())
        return;
    // The mark lives on the box, so a second call cannot connect twice.
    box->setProperty(KeptProperty, true);
    QTextDocument* document = box->document();
    QObject::connect(document, &QTextDocument::contentsChange, box, [document](int position, int, int added) {
        if (added > 0)
            mend(document, position, added);
    });
    mend(document, 0, document->characterCount());
}
