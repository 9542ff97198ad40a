/*
 * Converts between bytes and Base64 text through two lookup tables that are built on first use and
 * then shared by the whole process. Encoding turns three bytes into four characters; decoding
 * trims the padding and rebuilds bytes from groups of four six-bit values. The string forms wrap
 * the core routines with a conversion of one byte per character. Both core routines call
 * BuildTables before they touch the tables.
 */
#include "core/Base64Coder.h"

#include "platform/RaisedError.h"

#include <array>

namespace {

struct Tables {
    std::array<char, 64> encode{};
    std::array<quint8, 128> decode{};
    bool built = false;
};

Tables& tables()
{
    static Tables t;
    return t;
}

[[noreturn]] void raise(const char* description)
{
    throw RaisedError(RaisedError::ObjectErrorBase, QString::fromLatin1(description),
                      QStringLiteral("Base64Coder"));
}

} // namespace

void Base64Coder::BuildTables()
{
    Tables& t = tables();
    if (t.built)
        return;
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i)
        t.encode[static_cast<std::size_t>(i)] = alphabet[i];
    // 255 marks a code outside the alphabet. Real values stop at 63, so the decoder's test for
    // more than 63 catches it.
    t.decode.fill(255);
    for (int i = 0; i < 64; ++i)
        t.decode[static_cast<std::size_t>(static_cast<unsigned char>(alphabet[i]))] =
            static_cast<quint8>(i);
    t.built = true;
}

QByteArray Base64Coder::StringToBytes(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // The "?" is outside the Base64 alphabet, so when decoding, a character above 255 ends in
        // the illegal character error; when encoding, it is silently replaced.
        bytes[i] = c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return bytes;
}

QString Base64Coder::BytesToString(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes);
}

QString Base64Coder::EncodeCore(const QByteArray& bytes, qsizetype count)
{
    BuildTables();
    // A negative count encodes nothing, and one that is too large stops at the end of the array.
    const qsizetype n = qBound<qsizetype>(0, count, bytes.size());
    if (n == 0)
        return QString();
    const auto& enc = tables().encode;
    // outLen counts whole groups, dataChars the characters that carry bits. Four bytes give 8 and
    // 6, so the last two characters become "=".
    const qsizetype outLen = 4 * ((n + 2) / 3);
    const qsizetype dataChars = (4 * n + 2) / 3;
    QString out(outLen, Qt::Uninitialized);
    auto byteAt = [&](qsizetype i) -> unsigned {
        // Zeros past the end fill the unused low bits of the last data character: the single byte
        // 65 becomes "QQ==".
        return i < n ? static_cast<unsigned char>(bytes.at(i)) : 0u;
    };
    qsizetype o = 0;
    for (qsizetype i = 0; i < n; i += 3) {
        const unsigned b1 = byteAt(i), b2 = byteAt(i + 1), b3 = byteAt(i + 2);
        out[o] = QLatin1Char(enc[b1 >> 2]);
        out[o + 1] = QLatin1Char(enc[((b1 & 0x03) << 4) | (b2 >> 4)]);
        out[o + 2] = o + 2 < dataChars ? QLatin1Char(enc[((b2 & 0x0F) << 2) | (b3 >> 6)])
                                       : QLatin1Char('=');
        out[o + 3] = o + 3 < dataChars ? QLatin1Char(enc[b3 & 0x3F]) : QLatin1Char('=');
        o += 4;
    }
    return out;
}

QString Base64Coder::EncodeBytes(const QByteArray& bytes)
{
    return EncodeCore(bytes, bytes.size());
}

QString Base64Coder::EncodeString(const QString& text)
{
    const QByteArray bytes = StringToBytes(text);
    return EncodeCore(bytes, bytes.size());
}

QByteArray Base64Coder::DecodeCore(const QString& text)
{
    BuildTables();
    const QByteArray in = StringToBytes(text);
    // Tested before the padding is trimmed, so "QQ==" is accepted and "QQ" is refused.
    if (in.size() % 4 != 0)
        raise(LengthErrorText);

    qsizetype n = in.size();
    while (n > 0 && in.at(n - 1) == '=')
        --n;
    // Two data characters left in the last group yield one byte, three yield two.
    const qsizetype outLen = n * 3 / 4;
    QByteArray out(outLen, Qt::Uninitialized);

    const auto& dec = tables().decode;
    auto sixBits = [&](char ch) -> unsigned {
        const auto code = static_cast<unsigned char>(ch);
        // The range test must come first, because the table has only 128 entries.
        if (code > 127 || dec[code] > 63)
            raise(IllegalCharacterText);
        return dec[code];
    };

    qsizetype o = 0;
    for (qsizetype i = 0; i < n; i += 4) {
        // The first two characters of a group always come from the input
        // (so a lone character before the padding is refused); the last two
        // count as zero bits when they lie in the padding.
        const unsigned a = sixBits(in.at(i));
        const unsigned b = sixBits(in.at(i + 1));
        const unsigned c = sixBits(i + 2 < n ? in.at(i + 2) : 'A');
        const unsigned d = sixBits(i + 3 < n ? in.at(i + 3) : 'A');
        const unsigned o1 = (a << 2) | (b >> 4);
        const unsigned o2 = ((b & 0x0F) << 4) | (c >> 2);
        const unsigned o3 = ((c & 0x03) << 6) | d;
        // A group always computes three bytes; these guards drop the ones made from padding.
        // "QQ==" keeps only the first.
        if (o < outLen)
            out[o++] = static_cast<char>(o1);
        if (o < outLen)
            out[o++] = static_cast<char>(o2);
        if (o < outLen)
            out[o++] = static_cast<char>(o3);
    }
    return out;
}

QString Base64Coder::DecodeString(const QString& text)
{
    if (text.isEmpty())
        return QString();
    return BytesToString(DecodeCore(text));
}
