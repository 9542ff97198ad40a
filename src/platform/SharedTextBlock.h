#pragma once

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

// Short texts made together in one allocation: the cells of a list row.
// Each text is a QString like any other (copied, kept, changed and dropped
// as usual) that shares the block's memory; the memory is freed when the
// block and the last of its texts are gone. A row of cells then costs one
// allocation instead of one per cell.
//
// Each text lies in the block followed by a terminating zero, as every
// QString's does. Once a text is the last one holding the block it may
// grow in place into the room after it, which nothing else reads any more.
class SharedTextBlock {
public:
    // Room for texts of `units` UTF-16 code units in all, counting one
    // more for each text (its terminator).
    explicit SharedTextBlock(qsizetype units);
    ~SharedTextBlock();
    SharedTextBlock(const SharedTextBlock&) = delete;
    SharedTextBlock& operator=(const SharedTextBlock&) = delete;

    // As QString::fromUtf8(bytes). Plain ASCII that fits is made in the
    // block; anything else is made on its own.
    QString utf8(QByteArrayView bytes);
    // As QString(text), made in the block when it fits.
    QString latin1(QLatin1StringView text);

    // Code units still free in the block.
    qsizetype room() const { return m_end - m_next; }

private:
    // The n units written at m_next as a text sharing the block.
    QString take(qsizetype n);

    QTypedArrayData<char16_t>* m_header = nullptr;
    char16_t* m_next = nullptr;
    char16_t* m_end = nullptr;
};
