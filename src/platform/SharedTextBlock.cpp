#include "platform/SharedTextBlock.h"

SharedTextBlock::SharedTextBlock(qsizetype units)
{
    if (units <= 0)
        return;
    const auto [header, data] = QTypedArrayData<char16_t>::allocate(units);
    m_header = header;
    m_next = data;
    m_end = data ? data + units : nullptr;
}

SharedTextBlock::~SharedTextBlock()
{
    // The block's own hold; the texts made in it hold it too.
    if (m_header && !m_header->deref())
        QTypedArrayData<char16_t>::deallocate(m_header);
}

QString SharedTextBlock::take(qsizetype n)
{
    char16_t* start = m_next;
    start[n] = u'\0';
    m_next += n + 1;
    m_header->ref();
    return QString(QString::DataPointer(m_header, start, n));
}

QString SharedTextBlock::utf8(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    if (n == 0 || n >= room())
        return QString::fromUtf8(bytes);   // a null text stays null, an empty one empty
    const char* p = bytes.data();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        if (c >= 0x80)
            return QString::fromUtf8(bytes);   // (what was written is room still free)
        m_next[i] = c;
    }
    return take(n);
}

QString SharedTextBlock::latin1(QLatin1StringView text)
{
    const qsizetype n = text.size();
    if (n == 0 || n >= room())
        return QString(text);
    const char* p = text.data();
    for (qsizetype i = 0; i < n; ++i)
        m_next[i] = static_cast<unsigned char>(p[i]);
    return take(n);
}
