#pragma once

#include <QByteArray>
#include <QString>

// Base64 (standard alphabet, "=" padding) on one unbroken line.
//
// Texts are taken one byte per character: characters 0 to 255 map to the
// byte of the same value (ISO 8859-1), any other character to "?". Decoding
// throws RaisedError (number RaisedError::ObjectErrorBase) when the input's
// length is not a multiple of 4 or when it holds a character outside the
// alphabet (a blank, a line break, an "=" before the end).
namespace Base64Coder {

inline constexpr const char* LengthErrorText =
    "Length of Base64 encoded input string is not a multiple of 4.";
inline constexpr const char* IllegalCharacterText = "Illegal character in Base64 encoded data.";

QString EncodeString(const QString& text);
QString EncodeBytes(const QByteArray& bytes);
// Empty text for empty input; otherwise the decoded bytes as text.
QString DecodeString(const QString& text);
// The decoded bytes; input of "=" characters only decodes to no bytes.
QByteArray DecodeCore(const QString& text);

// Inner steps, public so that they can be used on their own.
QString EncodeCore(const QByteArray& bytes, qsizetype count);
void BuildTables();
QByteArray StringToBytes(const QString& text);
QString BytesToString(const QByteArray& bytes);

} // namespace Base64Coder
