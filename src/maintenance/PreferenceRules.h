#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The fixed lists and the conversions of the preferences dialog, apart from
// its widgets so that tables can test them.
namespace PreferenceRules {

// The date formats offered, in list order: "MM/dd/yyyy", "dd/MM/yyyy",
// "MM/dd/yy", "dd/MM/yy" (the list the settings' load checks a value
// against, Module1::OfferedDateFormats).
QStringList dateFormats();
// The currency symbols offered, in list order: "$", "£", "€", "R"
// (Module1::OfferedCurrencies).
QStringList currencies();

// The zip length typed: a number (blanks around it allowed, "." as the
// decimal point) rounded to a whole number, a half to the even one, within
// the 16-bit range. nullopt for empty text, text that is no number, or a
// number outside the range.
std::optional<int> zipLength(const QString& text);

// The number at the start of `text` as text, as the font size is stored:
// "10.5" gives "10.5", "12 pt" gives "12", "8" gives "8"; text that starts
// with no number gives "0". Blanks at the start are skipped.
QString leadingNumber(const QString& text);

// A font size as the font label shows it: a whole number such as "8", or a
// fraction such as "10.5".
QString sizeText(double pointSize);

// "Default - " followed by the state's name (empty when unknown).
QString defaultStateCaption(const QString& stateName);


} // namespace PreferenceRules
