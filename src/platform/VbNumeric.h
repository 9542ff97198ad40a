#pragma once

#include <QString>
#include <QStringView>

// The two classic ways of reading a number out of typed text, as the entry
// windows have always used them. Both are fixed to the United States number
// forms (period as decimal point, comma as thousands separator, "$" as
// currency symbol) whatever the system locale.
//
// Neither is for money: an amount that is stored is read with
// Currency::parse. These answer only "is this a number at all" and "which
// number does the text start with".
class VbNumeric {
public:
    // True when the whole text reads as a number. Accepted, with blanks
    // (spaces, tabs) around the whole text:
    //   an optional sign, "+" or "-", in front or at the end ("-5", "5-"),
    //   or the number between parentheses ("(5)", negative);
    //   an optional "$" before or after a leading sign;
    //   digits, with "," anywhere after the first digit of the whole part;
    //   an optional "." with digits after it (".5" and "5." are numbers);
    //   an optional exponent, "E" or "D" with an optional sign and digits;
    //   or a hexadecimal "&H1F" or octal "&O17" number.
    // At least one digit is needed: "", blanks only, "-", ".", "$" and
    // "12abc" are not numbers.
    static bool IsNumeric(QStringView text);

    // The number the text starts with: spaces, tabs, line feeds and
    // carriage returns are left out wherever they are ("1 2" reads 12);
    // an optional sign, digits, one ".", and an exponent ("E" or "D", an
    // optional sign, digits) are read, and reading stops at the first
    // character that cannot continue the number; "&H" and "&O" start a
    // hexadecimal or octal whole number. Text that does not start with a
    // number reads as 0 ("abc", "$5", "").
    static double Val(QStringView text);

    // The part of the text that Val() reads, without the blanks it leaves
    // out: "  12.50abc" -> "12.50", "abc" -> "". Lets a caller see what was
    // read without going through a double.
    static QString ValText(QStringView text);
};
