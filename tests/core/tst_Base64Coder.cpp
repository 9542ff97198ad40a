/*
 * Checks Base64Coder in both directions, with text as Latin-1 and with raw bytes, and pins down
 * which malformed input is refused and with which error. Encoding is compared with fixed pairs and
 * with Qt's own toBase64, then decoded again. For decoding, a table gives each input either its
 * bytes or the text of the RaisedError it must cause.
 */
#include <QtTest>
#include "core/Base64Coder.h"
#include "platform/RaisedError.h"

class tst_Base64Coder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encodeString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("a") << "a" << "YQ==";
        QTest::newRow("ab") << "ab" << "YWI=";
        QTest::newRow("abc") << "abc" << "YWJj";
        QTest::newRow("abcd") << "abcd" << "YWJjZA==";
        QTest::newRow("rfc foobar") << "foobar" << "Zm9vYmFy";
        // The pound sign is the single byte A3 (163): 163 >> 2 is 40, "o", and the two low bits
        // shifted up give 48, "w". UTF-8 would yield two bytes and a different result.
        QTest::newRow("latin-1 pound") << QString(QChar(0xA3)) << "ow==";
        // Latin-1 has no euro sign, so it becomes "?" (byte 63), which encodes as Pw==.
        QTest::newRow("euro as ?") << QString(QChar(0x20AC)) << "Pw==";
        QTest::newRow("all 6-bit values")
            << QString::fromLatin1("\x00\x10\x83\x10\x51\x87\x20\x92\x8b\x30\xd3\x8f\x41\x14\x93"
                                   "\x51\x55\x97\x61\x96\x9b\x71\xd7\x9f\x82\x18\xa3\x92\x59\xa7"
                                   "\xa2\x9a\xab\xb2\xdb\xaf\xc3\x1c\xb3\xd3\x5d\xb7\xe3\x9e\xbb"
                                   "\xf3\xdf\xbf", 48)
            << "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    }

    void encodeString()
    {
        QFETCH(QString, text);
        QFETCH(QString, encoded);
        QCOMPARE(Base64Coder::EncodeString(text), encoded);
        // The euro row cannot come back, since its "?" decodes as a plain question mark.
        if (!text.contains(QChar(0x20AC)))
            QCOMPARE(Base64Coder::DecodeString(encoded), text);
    }

    void longInputStaysOnOneLine()
    {
        const QString text(57, QLatin1Char('x'));
        const QString encoded = Base64Coder::EncodeString(text);
        // 57 bytes give 57 / 3 * 4 = 76 characters, the line length at which MIME encoders break;
        // the 1000 characters below go well past it.
        QCOMPARE(encoded.size(), 76);
        QVERIFY(!encoded.contains(QLatin1Char('\n')) && !encoded.contains(QLatin1Char('\r')));
        const QString longer(1000, QLatin1Char('y'));
        QCOMPARE(Base64Coder::DecodeString(Base64Coder::EncodeString(longer)), longer);
    }

    void bytesRoundTrip()
    {
        // Lengths 0 to 299 meet each remainder modulo 3, and so each amount of padding, many times
        // over.
        for (int len = 0; len < 300; ++len) {
            QByteArray bytes(len, Qt::Uninitialized);
            // The length is mixed in so that the contents differ from one length to the next: byte
            // 7 of 10 is (259 + 10) & 255 = 13.
            for (int i = 0; i < len; ++i)
                bytes[i] = static_cast<char>((i * 37 + len) & 0xFF);
            const QString encoded = Base64Coder::EncodeBytes(bytes);
            QCOMPARE(encoded, QString::fromLatin1(bytes.toBase64()));
            QCOMPARE(Base64Coder::DecodeCore(encoded), bytes);
        }
        // The second argument limits how many bytes are encoded. A count beyond the data, 10 for 3
        // bytes, is cut to what is there, and 0 gives empty text.
        QCOMPARE(Base64Coder::EncodeCore(QByteArray("abcdef"), 3), QStringLiteral("YWJj"));
        QCOMPARE(Base64Coder::EncodeCore(QByteArray("abc"), 10), QStringLiteral("YWJj"));
        QCOMPARE(Base64Coder::EncodeCore(QByteArray("abc"), 0), QString());
    }

    void decode_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QByteArray>("decoded");
        QTest::addColumn<QString>("error"); // empty when the input is accepted

        const QString length = QString::fromLatin1(Base64Coder::LengthErrorText);
        const QString illegal = QString::fromLatin1(Base64Coder::IllegalCharacterText);

        QTest::newRow("YQ==") << "YQ==" << QByteArray("a") << QString();
        // R is 17, binary 010001; one byte needs just its top two bits, so 24 * 4 + 1 = 97 is
        // still "a" and the rest is dropped.
        QTest::newRow("YR== low bits ignored") << "YR==" << QByteArray("a") << QString();
        QTest::newRow("YWI=") << "YWI=" << QByteArray("ab") << QString();
        QTest::newRow("YWJj") << "YWJj" << QByteArray("abc") << QString();
        // Trailing "=" signs are removed however many there are, so long as the total length is a
        // multiple of 4.
        QTest::newRow("only padding") << "====" << QByteArray() << QString();
        QTest::newRow("extra padding group") << "YWJj====" << QByteArray("abc") << QString();
        QTest::newRow("length 5") << "YWJjZ" << QByteArray() << length;
        QTest::newRow("length 3") << "YWJ" << QByteArray() << length;
        // The length is tested before the characters. Five characters with a blank fail on length,
        // while the four in the next row fail on the blank itself.
        QTest::newRow("blank inside") << "YW Jj" << QByteArray() << length;
        QTest::newRow("blank, length 4") << "YW J" << QByteArray() << illegal;
        QTest::newRow("line break") << "YWJj\r\nYWJj" << QByteArray() << length;
        QTest::newRow("line break, length 8") << "YWJ\nYWJj" << QByteArray() << illegal;
        QTest::newRow("= in the middle") << "YQ=AYWJj" << QByteArray() << illegal;
        QTest::newRow("Y===") << "Y===" << QByteArray() << illegal;
        // Eight characters pass the length test, but without the padding five remain, and the lone
        // last one carries 6 bits, too few for a byte.
        QTest::newRow("one char then padding") << "YWJjY===" << QByteArray() << illegal;
        QTest::newRow("minus sign") << "YW-j" << QByteArray() << illegal;
        QTest::newRow("code above 127") << QString::fromLatin1("YW\xe9j") << QByteArray() << illegal;
        QTest::newRow("code above 255") << QString::fromUtf16(u"YW\u20ACj") << QByteArray() << illegal;
        // The explicit length keeps the NUL inside the string, so the decoder really sees four
        // characters.
        QTest::newRow("NUL") << QString::fromLatin1("YW\0j", 4) << QByteArray() << illegal;
    }

    void decode()
    {
        QFETCH(QString, input);
        QFETCH(QByteArray, decoded);
        QFETCH(QString, error);
        try {
            const QByteArray out = Base64Coder::DecodeCore(input);
            QVERIFY2(error.isEmpty(), "bad input was accepted");
            QCOMPARE(out, decoded);
            QCOMPARE(Base64Coder::DecodeString(input), QString::fromLatin1(decoded));
        } catch (const RaisedError& e) {
            // Reached by an accepted row only if decoding failed unexpectedly; the description is
            // then printed as the reason.
            QVERIFY2(!error.isEmpty(), qPrintable(e.description()));
            QCOMPARE(e.number(), RaisedError::ObjectErrorBase);
            QCOMPARE(e.number(), -2147221504);
            QCOMPARE(e.description(), error);
        }
    }

    void decodeStringOfEmptyIsEmpty()
    {
        QCOMPARE(Base64Coder::DecodeString(QString()), QString());
        QCOMPARE(Base64Coder::DecodeCore(QString()), QByteArray());
    }
};

QTEST_MAIN(tst_Base64Coder)
#include "tst_Base64Coder.moc"
