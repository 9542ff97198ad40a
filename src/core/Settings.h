#pragma once

#include <QString>

// The program's settings, named after their keys in Preference.ini. One
// instance lives for the whole run, Module1::Options; every window reads it
// directly (Module1::Options.DateFormat, Module1::Options.Currency) and the
// preferences dialog writes it and calls Module1::SaveOptions.
//
// Module1::LoadOptions replaces every value with the file's at each call, so
// a value changed only in memory is lost at the next load.
//
// The members start at the values a first start uses when a key is missing
// (DatabasePath, LastBackupPath and VERSIONFILEPATH, which depend on the
// application folder, are filled by the load).
struct Settings {
    // The sixteen keys of section "Preference", in file order.
    QString DatabasePath;                       // full path of the database file
    QString DefaultState = QStringLiteral("1"); // States.ID of the default state, as text
    int ZipLength = 5;                          // maximum length of a zip code (16-bit range)
    QString DateFormat = QStringLiteral("MM/dd/yy"); // pattern of every shown date
    int BalanceExceed = 0;                      // 0: warn on a check above the balance; else refuse
    QString DefaultZipCode;                     // text, leading zeros kept
    QString LastBackupPath;                     // folder of the last backup or restore
    QString CheckPrintFont = QStringLiteral("verdana");
    QString CheckPrintFontSize = QStringLiteral("8");
    int CurrentPrinter = 0;                     // index of the printer chosen in the preferences
    // The chosen printer's name, kept beside the index (key
    // "CurrentPrinterName"): checks go to the printer of this name. Empty in
    // files of older versions, which choose by the index alone.
    QString CurrentPrinterName;
    QString VERSIONFILEPATH;                    // local path of the downloaded version file
    QString VERSIONFILEURL;                     // web address of the version file
    QString CURRENTVERSION;                     // the program's version (set by every load)
    QString Currency = QStringLiteral("$");     // currency symbol before amounts
    bool AlphanumericZipCode = false;           // zip codes may hold letters
    QString BusinessName;                       // the firm's name on the reports

    // Written to the same section by the preferences dialog; read by nothing.
    QString DbDefaultPath;

    // Set by every load, never read from the file.
    QString UpdateDate;   // release date, "January 20, 2023"
    QString SupportEmail; // the maker's support e-mail address
    QString WebSite;      // the maker's web address
};

namespace Module1 {
extern Settings Options;
}

#include <QStringList>

// Loading and saving the settings, and single values of INI files and of
// the legacy per-user store.
//
// Preference.ini lives in the application folder; its section "Preference"
// holds the sixteen keys in the order of the Settings members. Keys the
// program does not know (DbDefaultPath, anything added by hand) are kept
// by every save.
//
// The legacy store is the per-user settings store of older installations
// (QSettings' native store, organisation and application "Quorvale"),
// section "Preferences". A load that finds no database path in the file
// takes every setting from it once, with defaults, and writes the file.
namespace Module1 {

// Replaces every setting with the file's value (or, while the file holds no
// database path and the legacy store holds one, with the store's). A missing
// or empty key takes its default without a word; a value that cannot be
// read (letters in a number, a number out of range, a yes/no that is
// neither) is reported ("fPref.LoadOptions Error Line:" and the key's step)
// and leaves that setting as it was. A file that cannot be read (no right to
// read it, a folder of that name, a loop of links) is said once a run
// (UnreadableSettingsMessage), and every setting takes its default, the
// database beside the program among them. Never throws.
void LoadOptions();
// Writes the sixteen keys in one save of the file, and CurrentPrinterName
// once a printer was chosen by name (or the file has the key); a file that
// cannot be written is reported once ("fPref.SaveOptions Error Line:180").
// A file that cannot be read is never overwritten, and says nothing more
// once the load has said why. Never throws.
void SaveOptions();
// The settings file cannot be read (`why` names it and the system's
// reason): the database `book` is used, with the first settings, for this
// session only, and the file is not changed.
QString UnreadableSettingsMessage(const QString& why, const QString& book);

// Application folder + "Preference.ini".
QString PreferenceFilePath();
inline constexpr const char* PreferenceSection = "Preference";
inline constexpr const char* LegacySection = "Preferences";

// The sixteen keys, in file order.
QStringList SettingKeys();

// The date patterns ("MM/dd/yyyy", "dd/MM/yyyy", "MM/dd/yy", "dd/MM/yy") and
// currency symbols ("$", "£", "€", "R") the preferences offer, in list
// order. A loaded DateFormat or Currency that is none of them would make
// every date or amount unreadable: the load uses the default instead, and
// writes the line to the log.
const QStringList& OfferedDateFormats();
const QStringList& OfferedCurrencies();

// The value of `Key` (blanks around it removed), or empty text when the key
// or the file is missing. No length limit. Does not report.
QString ReadIniValue(const QString& FilePath, const QString& Section, const QString& Key);
// Writes one key (replacing its line, or adding it to the section); true
// when the file was written. Does not report.
bool WriteIniValue(const QString& FilePath, const QString& Section, const QString& Key,
                   const QString& Value);

// A database used for this run only, in place of a configured file that is
// missing: while it is set, a load that reads `configuredPath` from the file
// gives `runPath`, and a save writes `configuredPath` where DatabasePath is
// `runPath`, so Preference.ini keeps naming the configured file.
void UseDatabaseForThisRun(const QString& configuredPath, const QString& runPath);
bool IsDatabaseForThisRun(const QString& path);
void ForgetDatabaseForThisRun();

// The legacy store's value, or `Default` when it holds none.
QString GetAppSetting(const QString& Section, const QString& Key, const QString& Default = QString());
void SaveAppSetting(const QString& Section, const QString& Key, const QString& Value);

} // namespace Module1
