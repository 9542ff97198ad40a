#pragma once

#include <QString>
#include <optional>

// A decimal number as the version file writes it ("6.2", " 6.10"), compared
// exactly, digit by digit (6.10 equals 6.1; 6.2 is greater than 6.13).
//
// The running program's version has three numbers (6.1.3); it compares as
// the decimal number made of its major and minor numbers (6.1), so a
// version section is newer when its number is greater than major.minor:
// for 6.1.3, [VERSION 6.2] and [VERSION 6.11] are newer, [VERSION 6.1]
// and [VERSION 6.10] are not.
class VersionNumber {
public:
    // Blanks around the number, a sign, digits and at most one decimal
    // point with digits on at least one side; nullopt for anything else.
    static std::optional<VersionNumber> parse(const QString& text);
    // "6.1.3" -> 6.1; "6" -> 6; nullopt when its first two parts are not
    // whole numbers.
    static std::optional<VersionNumber> running(const QString& currentVersion);

    // The number of a version section: its name from the eighth character
    // on ("VERSION 6.2" -> 6.2); nullopt when that is not a number.
    static std::optional<VersionNumber> ofSection(const QString& sectionName);

    // -1, 0 or 1.
    int compare(const VersionNumber& other) const;
    bool operator>(const VersionNumber& other) const { return compare(other) > 0; }
    bool operator==(const VersionNumber& other) const { return compare(other) == 0; }

    QString toString() const;

private:
    bool m_negative = false;
    QString m_whole;      // digits, no leading zeros ("" for zero)
    QString m_fraction;   // digits, no trailing zeros
};
