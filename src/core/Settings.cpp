/*
 * Fills the global Options from Preference.ini and writes it back. LoadOptions sets the fixed
 * values, then takes the rest from the file, or from the legacy QSettings store when the file
 * names no database and that store does. Each value is converted in its own ErrorTrap step, so one
 * bad line does not stop the others. Loading and saving share two static slots: a database path
 * that stands in for the configured one during this run, and the reason the file could not be
 * read, which keeps the same failure from being told twice.
 */
#include "core/Settings.h"

#include "core/AppReferences.h"
#include "core/AppVersion.h"
#include "core/ErrorReporter.h"
#include "core/ErrorTrap.h"
#include "core/cLogger.h"
#include "platform/AppFolder.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/IniFile.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <cmath>
#include <optional>

namespace Module1 {

Settings Options;

namespace {

// A backup path equal to this word means the application folder. The whole value is compared, with
// case, so a longer path that merely starts with the word is left as it stands.
const QString kAppPathWord = QStringLiteral("App.Path");
const QString kVersionFileWord = QStringLiteral("App.Path & VerFile.txt");
const QString kVersionFileUrl = QStringLiteral("http://www.quorvale.example/update/VerTest.TXT");

// The path the settings file holds and the path used in its place for this run. An empty `run`
// means that no replacement is in force.
struct RunDatabase {
    QString configured;
    QString run;
};

RunDatabase& runDatabase()
{
    static RunDatabase slot;
    return slot;
}

QString defaultDatabasePath() { return AppFolder::file(QStringLiteral("Quorvale.mdb")); }

// Why the settings file could not be read, once the user was told.
QString& unreadableSettings()
{
    // Empty after a load that succeeded. LoadOptions and SaveOptions compare the text itself, so a
    // different reason is told again while the same one stays silent.
    static QString told;
    return told;
}
QString defaultVersionFilePath() { return AppFolder::file(QStringLiteral("VerFile.txt")); }

QString expandBackupPath(const QString& value)
{
    return value == kAppPathWord ? AppFolder::path() : value;
}

QString expandVersionFilePath(const QString& value)
{
    return value == kVersionFileWord ? defaultVersionFilePath() : value;
}

// A whole number in the 16-bit range from text the way the program has
// always read numbers: blanks around it, an optional sign, digits with an
// optional decimal part (rounded half to even: 5.6 -> 6, 2.5 -> 2).
// Throws 13 (type mismatch) for anything else and 6 (overflow) out of range.
int toInteger16(const QString& text)
{
    // Accepts "5.", ".5" and "1e3", but not "1,000" or a number followed by a unit.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = text.trimmed();
    if (!number.match(t).hasMatch())
        throw ErrorTrap::vbError(13);
    bool ok = false;
    const double d = t.toDouble(&ok);
    // The pattern lets "1e999" through although it does not fit a double, so this check gives it
    // error 13, not the overflow error 6.
    if (!ok || !std::isfinite(d))
        throw ErrorTrap::vbError(13);
    // Rounding comes before the range check, so the limits apply to the rounded number: 32767.4
    // becomes 32767 and passes, 32767.5 becomes 32768 and raises error 6.
    const double r = std::nearbyint(d); // the default rounding mode: half to even
    if (r < -32768.0 || r > 32767.0)
        throw ErrorTrap::vbError(6);
    return int(r);
}

// A yes/no value: empty or blanks are false; "True"/"False" in any case;
// a number is true unless 0. Throws 13 for other text.
bool toBoolean(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(t).hasMatch())
        throw ErrorTrap::vbError(13);
    // The number is not rounded first: "0.4" is true here, though toInteger16 would make 0 of it.
    return t.toDouble() != 0.0;
}

// Numbers: a missing or empty value takes the default silently, anything
// else must read as a number.
int integerOrDefault(const QString& text, int defaultValue)
{
    if (text.trimmed().isEmpty())
        return defaultValue;
    return toInteger16(text);
}

// Blanks count only for the test; a value with any other text is returned with its surrounding
// blanks.
QString textOrDefault(const QString& text, const QString& defaultValue)
{
    return text.trimmed().isEmpty() ? defaultValue : text;
}

// A hand-edited value that is none of the choices offered would make every
// date or amount unreadable: the default is used, and the line is written
// to the log once a run, however often the settings are read.
QString offeredOrDefault(const char* key, const QString& text, const QStringList& offered, const QString& defaultValue)
{
    if (text.trimmed().isEmpty())
        return defaultValue;
    // The match is exact, case included: "mm/dd/yy" is not among the date formats, so it is logged
    // and replaced by the default.
    if (offered.contains(text))
        return text;
    static QSet<QString> logged;
    const QString line = QString::fromLatin1(key) + u'=' + text;
    // The line is marked as logged only when a logger exists, so a bad value met before the logger
    // is set up is still logged by a later read.
    if (ErrorLogger && !logged.contains(line)) {
        logged.insert(line);
        // All five texts go into one arg() call, which fills the places in a single pass; a "%1"
        // inside the hand-edited value is therefore not taken for a place to fill.
        ErrorLogger->LogString(QStringLiteral("Preference.ini: %1=%2 is not one of the choices (%3); %4 is used %5")
                                   .arg(QString::fromLatin1(key), text, offered.join(QStringLiteral(" ")), defaultValue,
                                        ErrorLogTimestamp(Clock::now())));
    }
    return defaultValue;
}

// None of these is read from the settings file. CURRENTVERSION is still written there by
// SaveOptions, so the file shows the version that saved it last.
void setFixedValues(Settings& o)
{
    o.CURRENTVERSION = QString::fromLatin1(AppVersion::CURRENTVERSION);
    o.UpdateDate = DateText::format(QDate(2023, 1, 20), u"mmmm dd, yyyy");
    o.SupportEmail = QStringLiteral("support@quorvale.example");
    o.WebSite = QStringLiteral("www.quorvale.example");
}

QSettings legacyStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvale"),
                     QStringLiteral("Quorvale"));
}

// The caller has already set DatabasePath and saves afterwards. The default is given twice for
// many keys: get() uses it when the key is absent, textOrDefault() when the key is stored but
// blank.
void migrateFromLegacyStore(Settings& o, ErrorTrap& trap)
{
    const QString s = QString::fromLatin1(LegacySection);
    auto get = [&](const char* key, const QString& def) {
        return GetAppSetting(s, QString::fromLatin1(key), def);
    };
    trap.step(70, [&] { o.DefaultState = textOrDefault(get("DefaultState", QStringLiteral("1")), QStringLiteral("1")); });
    trap.step(80, [&] { o.ZipLength = integerOrDefault(get("ZipLength", QStringLiteral("5")), 5); });
    trap.step(90, [&] {
        o.DateFormat = offeredOrDefault("DateFormat", get("DateFormat", QStringLiteral("MM/dd/yy")),
                                        OfferedDateFormats(), QStringLiteral("MM/dd/yy"));
    });
    trap.step(100, [&] { o.BalanceExceed = integerOrDefault(get("BalanceExceed", QStringLiteral("0")), 0); });
    // The zip code stays text, so a leading zero is kept.
    trap.step(110, [&] { o.DefaultZipCode = get("DefaultZipCode", QString()).trimmed(); });
    trap.step(120, [&] { o.LastBackupPath = expandBackupPath(textOrDefault(get("LastBackupPath", AppFolder::path()), AppFolder::path())); });
    trap.step(130, [&] { o.CheckPrintFont = textOrDefault(get("CheckPrintFont", QStringLiteral("verdana")), QStringLiteral("verdana")); });
    trap.step(140, [&] { o.CheckPrintFontSize = textOrDefault(get("CheckPrintFontSize", QStringLiteral("8")), QStringLiteral("8")); });
    trap.step(150, [&] { o.CurrentPrinter = integerOrDefault(get("CurrentPrinter", QStringLiteral("0")), 0); });
    o.CurrentPrinterName.clear(); // the old store chose by the index alone
    trap.step(160, [&] { o.VERSIONFILEPATH = expandVersionFilePath(textOrDefault(get("VERSIONFILEPATH", defaultVersionFilePath()), defaultVersionFilePath())); });
    trap.step(170, [&] { o.VERSIONFILEURL = textOrDefault(get("VERSIONFILEURL", kVersionFileUrl), kVersionFileUrl); });
    trap.step(180, [&] {
        o.Currency = offeredOrDefault("Currency", get("Currency", QStringLiteral("$")), OfferedCurrencies(),
                                      QStringLiteral("$"));
    });
    trap.step(180, [&] { o.BusinessName = get("BusinessName", QString()).trimmed(); });
}

// The field is assigned last in each step, so a conversion that throws leaves its earlier value:
// with ZipLength=abc the trap gets error 13 and ZipLength stays as it was, while a blank ZipLength
// gives 5.
void readFromFile(const IniFile& ini, Settings& o, ErrorTrap& trap)
{
    const QString s = QString::fromLatin1(PreferenceSection);
    auto get = [&](const char* key) { return ini.value(s, QString::fromLatin1(key)); };
    trap.step(240, [&] { o.DefaultState = textOrDefault(get("DefaultState"), QStringLiteral("1")); });
    trap.step(250, [&] { o.ZipLength = integerOrDefault(get("ZipLength"), 5); });
    trap.step(260, [&] {
        o.DateFormat =
            offeredOrDefault("DateFormat", get("DateFormat"), OfferedDateFormats(), QStringLiteral("MM/dd/yy"));
    });
    trap.step(270, [&] { o.BalanceExceed = integerOrDefault(get("BalanceExceed"), 0); });
    trap.step(280, [&] { o.DefaultZipCode = get("DefaultZipCode"); });
    trap.step(290, [&] { o.LastBackupPath = textOrDefault(get("LastBackupPath"), AppFolder::path()); });
    // Runs on what the step before stored, so the word for the application folder becomes a real
    // path before other code sees it.
    trap.step(300, [&] { o.LastBackupPath = expandBackupPath(o.LastBackupPath); });
    trap.step(310, [&] { o.CheckPrintFont = textOrDefault(get("CheckPrintFont"), QStringLiteral("verdana")); });
    trap.step(320, [&] { o.CheckPrintFontSize = textOrDefault(get("CheckPrintFontSize"), QStringLiteral("8")); });
    trap.step(330, [&] { o.CurrentPrinter = integerOrDefault(get("CurrentPrinter"), 0); });
    trap.step(330, [&] { o.CurrentPrinterName = get("CurrentPrinterName"); });
    trap.step(340, [&] { o.VERSIONFILEPATH = textOrDefault(get("VERSIONFILEPATH"), defaultVersionFilePath()); });
    trap.step(350, [&] { o.VERSIONFILEPATH = expandVersionFilePath(o.VERSIONFILEPATH); });
    trap.step(360, [&] { o.VERSIONFILEURL = textOrDefault(get("VERSIONFILEURL"), kVersionFileUrl); });
    trap.step(370, [&] {
        o.Currency = offeredOrDefault("Currency", get("Currency"), OfferedCurrencies(), QStringLiteral("$"));
    });
    trap.step(380, [&] { o.AlphanumericZipCode = toBoolean(get("AlphanumericZipCode")); });
    trap.step(380, [&] { o.BusinessName = get("BusinessName"); });
}

} // namespace

const QStringList& OfferedDateFormats()
{
    static const QStringList formats = {QStringLiteral("MM/dd/yyyy"), QStringLiteral("dd/MM/yyyy"),
                                        QStringLiteral("MM/dd/yy"), QStringLiteral("dd/MM/yy")};
    return formats;
}

const QStringList& OfferedCurrencies()
{
    static const QStringList currencies = {QStringLiteral("$"), QStringLiteral("\u00A3"), QStringLiteral("\u20AC"),
                                           QStringLiteral("R")};
    return currencies;
}

QString UnreadableSettingsMessage(const QString& why, const QString& book)
{
    return why + QStringLiteral("\r\n\r\n")
        + QStringLiteral("The program works with this database and its first settings for this session only:")
        + QStringLiteral("\r\n") + QDir::toNativeSeparators(book) + QStringLiteral("\r\n\r\n")
        + QStringLiteral("The settings file is not changed.");
}

QString PreferenceFilePath()
{
    return AppFolder::file(QStringLiteral("Preference.ini"));
}

// CurrentPrinterName is not in this list; SaveOptions writes it only when it has a value or the
// file already has the key.
QStringList SettingKeys()
{
    return {QStringLiteral("DatabasePath"),    QStringLiteral("DefaultState"),
            QStringLiteral("ZipLength"),       QStringLiteral("DateFormat"),
            QStringLiteral("BalanceExceed"),   QStringLiteral("DefaultZipCode"),
            QStringLiteral("LastBackupPath"),  QStringLiteral("CheckPrintFont"),
            QStringLiteral("CheckPrintFontSize"), QStringLiteral("CurrentPrinter"),
            QStringLiteral("VERSIONFILEPATH"), QStringLiteral("VERSIONFILEURL"),
            QStringLiteral("CURRENTVERSION"),  QStringLiteral("Currency"),
            QStringLiteral("AlphanumericZipCode"), QStringLiteral("BusinessName")};
}

void LoadOptions()
{
    ErrorTrap trap(QStringLiteral("fPref.LoadOptions Error Line:"));
    Settings& o = Options;
    // The values that do not come from the file are set first, so that a
    // save made during the migration already writes the version.
    setFixedValues(o);

    IniFile ini(PreferenceFilePath());
    if (!ini.load()) {
        // Said once a run: every later load and save meets the same file.
        // The settings start from their defaults, the book beside the
        // program among them, and the file is left as it is.
        if (unreadableSettings() != ini.errorString()) {
            // Remembered before the box opens, so a load or save that runs while it is on screen
            // finds the reason already told.
            unreadableSettings() = ini.errorString();
            Prompts::msgBox(UnreadableSettingsMessage(ini.errorString(), defaultDatabasePath()),
                            Vb::OKOnly | Vb::Exclamation, Prompts::applicationTitle());
        }
        o.DatabasePath = defaultDatabasePath();
        readFromFile(ini, o, trap);
        return;
    }
    unreadableSettings().clear();

    QString databasePath;
    trap.step(30, [&] { databasePath = ini.value(QString::fromLatin1(PreferenceSection), QStringLiteral("DatabasePath")); });
    // A file without a path is the sign that the legacy store may still have to be taken over.
    // Once SaveOptions has stored the path, the next load reads the file instead.
    if (databasePath.isEmpty()) {
        QString legacyPath;
        trap.step(50, [&] { legacyPath = GetAppSetting(QString::fromLatin1(LegacySection), QStringLiteral("DatabasePath")); });
        if (!legacyPath.trimmed().isEmpty()) {
            o.DatabasePath = legacyPath;
            migrateFromLegacyStore(o, trap);
            // `o` refers to the global Options that SaveOptions writes, so the values taken over
            // are already in place. If the save fails, the file still has no path and the next
            // load takes them over again.
            SaveOptions(); // reports its own failures
            return;
        }
        databasePath = defaultDatabasePath();
    }
    const RunDatabase& run = runDatabase();
    // The replacement applies only while the file still names the path it was set up for. With A
    // configured and B for this run, A in the file gives B, but a file that now names C gives C.
    o.DatabasePath = !run.run.isEmpty() && databasePath == run.configured ? run.run : databasePath;
    readFromFile(ini, o, trap);
}

void SaveOptions()
{
    ErrorTrap trap(QStringLiteral("fPref.SaveOptions Error Line:"));
    const Settings& o = Options;
    IniFile ini(PreferenceFilePath());
    if (!ini.load() && ini.errorString() == unreadableSettings())
        return; // the load has said so, and that the file is left as it is
    // Reached with a reason the user has not been told, such as a file that became unreadable
    // after the last load. Throwing inside the step lets the trap report it and makes step()
    // return false.
    if (!trap.step(20, [&] {
            if (!ini.errorString().isEmpty())
                throw RaisedError(75, ini.errorString());
        }))
        return; // a file that cannot be read is never overwritten

    const QString section = QString::fromLatin1(PreferenceSection);
    // Each key has its own step, so a value that is refused is reported and the remaining keys are
    // still set. The file is written by the save() at the end.
    auto put = [&](int line, const char* key, const QString& value) {
        trap.step(line, [&] {
            if (!ini.setValue(section, QString::fromLatin1(key), value))
                throw RaisedError(75, ini.errorString());
        });
    };
    const RunDatabase& run = runDatabase();
    // The reverse of the exchange in LoadOptions: while Options holds the run path B, the
    // configured path A is written, so the replacement does not outlive this run. Another path
    // chosen meanwhile is written as it is.
    put(30, "DatabasePath", !run.run.isEmpty() && o.DatabasePath == run.run ? run.configured : o.DatabasePath);
    put(40, "DefaultState", o.DefaultState);
    put(50, "ZipLength", QString::number(o.ZipLength));
    put(60, "DateFormat", o.DateFormat);
    put(70, "BalanceExceed", QString::number(o.BalanceExceed));
    put(80, "DefaultZipCode", o.DefaultZipCode);
    put(90, "LastBackupPath", expandBackupPath(o.LastBackupPath));
    put(100, "CheckPrintFont", o.CheckPrintFont);
    put(110, "CheckPrintFontSize", o.CheckPrintFontSize);
    put(120, "CurrentPrinter", QString::number(o.CurrentPrinter));
    // An emptied name must overwrite a key that is already there, or the next load would bring the
    // old printer back. Without a name and without the key, nothing is added.
    if (!o.CurrentPrinterName.isEmpty() || ini.contains(section, QStringLiteral("CurrentPrinterName")))
        put(120, "CurrentPrinterName", o.CurrentPrinterName);
    put(130, "VERSIONFILEPATH", expandVersionFilePath(o.VERSIONFILEPATH));
    put(140, "VERSIONFILEURL", o.VERSIONFILEURL);
    put(150, "CURRENTVERSION", o.CURRENTVERSION);
    put(160, "Currency", o.Currency);
    // Spelled as toBoolean() reads it back.
    put(170, "AlphanumericZipCode", o.AlphanumericZipCode ? QStringLiteral("True") : QStringLiteral("False"));
    put(170, "BusinessName", o.BusinessName);

    trap.step(180, [&] {
        if (!ini.save())
            throw RaisedError(75, ini.errorString());
    });
}

// Changes the slot alone: Options.DatabasePath takes the run path at the next LoadOptions. An
// empty runPath switches the replacement off.
void UseDatabaseForThisRun(const QString& configuredPath, const QString& runPath)
{
    runDatabase() = RunDatabase{configuredPath, runPath};
}

// Compares the text exactly, so the same file written with other separators or another case does
// not count.
bool IsDatabaseForThisRun(const QString& path)
{
    return !runDatabase().run.isEmpty() && path == runDatabase().run;
}

// Options.DatabasePath is not touched. If it still holds the run path, a SaveOptions after this
// call writes that path to the file as the configured one.
void ForgetDatabaseForThisRun()
{
    runDatabase() = RunDatabase();
}

QString ReadIniValue(const QString& FilePath, const QString& Section, const QString& Key)
{
    return IniFile::readValue(FilePath, Section, Key);
}

bool WriteIniValue(const QString& FilePath, const QString& Section, const QString& Key, const QString& Value)
{
    return IniFile::writeValue(FilePath, Section, Key, Value);
}

QString GetAppSetting(const QString& Section, const QString& Key, const QString& Default)
{
    QSettings store = legacyStore();
    const QVariant v = store.value(Section + u'/' + Key);
    // Default stands in only for a key that is absent; a key stored with an empty text returns the
    // empty text.
    if (!v.isValid())
        return Default;
    // QSettings reads an unquoted value with commas from an INI-style store as a list, and
    // toString() on a list of several items gives an empty text. Joining restores it: "North,
    // South" arrives as two items and leaves as "North, South".
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QStringLiteral(", "));
    return v.toString();
}

void SaveAppSetting(const QString& Section, const QString& Key, const QString& Value)
{
    QSettings store = legacyStore();
    store.setValue(Section + u'/' + Key, Value);
    // Writes the value out at once and picks up changes made by others; GetAppSetting opens a
    // QSettings object of its own.
    store.sync();
}

} // namespace Module1
