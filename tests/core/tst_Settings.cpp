/*
 * Checks how the settings in Module1::Options travel between memory, Preference.ini and the older
 * per-user store kept by QSettings. initTestCase() first points that store at a temporary folder;
 * after that each test builds a World, which resets the shared options, error log and store. A
 * test then writes an ini file or store entries, calls LoadOptions or SaveOptions, and compares
 * the options, the bytes of the file and the boxes shown. Loading prefers the file, and turns to
 * the older store when the file gives no database path. If the store has one, its settings are
 * taken over and written to the file.
 */
#include "core/AppReferences.h"
#include "core/Settings.h"
#include "core/cLogger.h"
#include "platform/AppFolder.h"
#include "platform/IniFile.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedPrompts.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns the bytes untranslated, so line ends can be compared. An unreadable file gives the same
// empty result as an empty one, so callers compare with content that is not empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Builds a new object on each call. QSettings cannot be copied, so the function must return it
// directly as it is created here.
QSettings legacyStore()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quorvale"),
                     QStringLiteral("Quorvale"));
}

// One test's world: its own application folder, clock, error log, empty
// legacy store and settings at their starting values.
struct World {
    // Declared as a member so that it is built before the constructor body runs and destroyed
    // after the destructor body. The logger is therefore created and released while the
    // application folder is in place.
    TestApp app;
    World()
    {
        Module1::ErrorLogger = std::make_unique<cLogger>();
        // Options is shared by the whole program and would otherwise carry values from the test
        // before.
        Module1::Options = Settings();
        QSettings store = legacyStore();
        store.clear();
        // Writes the emptied store out now, so entries from an earlier test cannot turn up as
        // settings to migrate.
        store.sync();
    }
    ~World() { Module1::ErrorLogger.reset(); }
    QString ini() const { return app.file("Preference.ini"); }
};

// Adds "Key=Value" entries to the older store without clearing it, so keys not named keep their
// values. Each entry must contain an equals sign.
void setLegacy(const QStringList& entries)
{
    QSettings store = legacyStore();
    for (const QString& e : entries) {
        // Splits at the first equals sign and does not trim: "DefaultZipCode= " stores a value of
        // one blank.
        const qsizetype eq = e.indexOf(u'=');
        store.setValue(QStringLiteral("Preferences/") + e.left(eq), e.mid(eq + 1));
    }
    store.sync();
}

// Gives a setting as the text the ini file holds for it, with numbers in decimal and the flag as
// True or False. One expected string can therefore be compared with both the options and the file.
QString settingValue(const Settings& o, const QString& key)
{
    if (key == "DatabasePath") return o.DatabasePath;
    if (key == "DefaultState") return o.DefaultState;
    if (key == "ZipLength") return QString::number(o.ZipLength);
    if (key == "DateFormat") return o.DateFormat;
    if (key == "BalanceExceed") return QString::number(o.BalanceExceed);
    if (key == "DefaultZipCode") return o.DefaultZipCode;
    if (key == "LastBackupPath") return o.LastBackupPath;
    if (key == "CheckPrintFont") return o.CheckPrintFont;
    if (key == "CheckPrintFontSize") return o.CheckPrintFontSize;
    if (key == "CurrentPrinter") return QString::number(o.CurrentPrinter);
    if (key == "VERSIONFILEPATH") return o.VERSIONFILEPATH;
    if (key == "VERSIONFILEURL") return o.VERSIONFILEURL;
    if (key == "CURRENTVERSION") return o.CURRENTVERSION;
    if (key == "Currency") return o.Currency;
    if (key == "AlphanumericZipCode") return o.AlphanumericZipCode ? "True" : "False";
    if (key == "BusinessName") return o.BusinessName;
    // Matches no expected value, so a mistyped key in a data row fails instead of passing
    // unnoticed.
    return "?";
}

// "<folder>" in an expected value stands for the test's application folder.
QString expand(QString text, const TestApp& app)
{
    // The data functions run before a World exists and cannot know its folder, so they write the
    // mark and it is filled in here. The text is a copy, and the test's own string stays as it
    // was.
    return text.replace("<folder>", app.folder());
}

} // namespace

class tst_Settings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void firstStartShowsNothingAndWritesNothing();
    void saveWritesSectionAndSixteenKeysInOrder();
    void loadSaveLoadLeavesFileByteForByte();
    void valuesSurviveRoundTrip();
    void unknownKeysAndSectionsSurviveSave();
    void numericValues_data();
    void numericValues();
    void choicesPreferencesDoesNotOffer_data();
    void choicesPreferencesDoesNotOffer();
    void alphanumericZipCode_data();
    void alphanumericZipCode();
    void appPathPlaceholders();
    void longValueIsNotCut();
    void emptyDatabasePathAsksLegacyStore();
    void legacyMigration_data();
    void legacyMigration();
    void saveThatCannotWriteIsReportedOnce();
    void saveOnAFullDiskKeepsTheOldFile();
    void singleValueHelpers();

private:
    // A member of the test object, so the folder outlives every World and stays in place for all
    // tests.
    QTemporaryDir m_storeDir;
};

// Runs once, before the other tests. The paths have to be set before the first QSettings object is
// made, because objects that already exist keep their old location.
void tst_Settings::initTestCase()
{
    QVERIFY(m_storeDir.isValid());
    // The legacy per-user store of these tests lives in a temporary folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_storeDir.path());
    // The other format and the system-wide scope are moved too, so a lookup that falls back to
    // them cannot pick up settings of the machine.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_storeDir.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, m_storeDir.filePath("system"));
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, m_storeDir.filePath("system"));
    // Guards the user's own settings: World clears the store, and Qt Test runs no test function
    // when initTestCase() fails.
    QVERIFY(legacyStore().fileName().startsWith(m_storeDir.path()));
}

void tst_Settings::firstStartShowsNothingAndWritesNothing()
{
    World w;
    ScriptedPrompts prompts; // any box fails the test
    // Repeated loads must stay as quiet as the first, with no box, no file and no log entry.
    Module1::LoadOptions();
    Module1::LoadOptions();
    Module1::LoadOptions();

    const Settings& o = Module1::Options;
    // With neither a file nor stored entries the defaults apply, and those that are paths lie in
    // the test's application folder.
    QCOMPARE(o.DatabasePath, w.app.file("Quorvale.mdb"));
    QCOMPARE(o.DefaultState, QString("1"));
    QCOMPARE(o.ZipLength, 5);
    QCOMPARE(o.DateFormat, QString("MM/dd/yy"));
    QCOMPARE(o.BalanceExceed, 0);
    QCOMPARE(o.DefaultZipCode, QString());
    QCOMPARE(o.LastBackupPath, w.app.folder());
    QCOMPARE(o.CheckPrintFont, QString("verdana"));
    QCOMPARE(o.CheckPrintFontSize, QString("8"));
    QCOMPARE(o.CurrentPrinter, 0);
    QCOMPARE(o.VERSIONFILEPATH, w.app.file("VerFile.txt"));
    // Only the end of the address is compared, so the host may change without breaking the test.
    QVERIFY(o.VERSIONFILEURL.endsWith("/update/VerTest.TXT"));
    QCOMPARE(o.CURRENTVERSION, QString("6.1.3"));
    QCOMPARE(o.Currency, QString("$"));
    QCOMPARE(o.AlphanumericZipCode, false);
    QCOMPARE(o.BusinessName, QString());
    QCOMPARE(o.UpdateDate, QString("January 20, 2023"));
    QVERIFY(!o.SupportEmail.isEmpty());
    QVERIFY(!o.WebSite.isEmpty());

    QCOMPARE(prompts.records().size(), 0);
    // Loading alone does not create the file. It appears with SaveOptions, or when older settings
    // are taken over.
    QVERIFY(!QFile::exists(w.ini()));
    QVERIFY(!QFile::exists(Module1::ErrorLogger->filePath())); // nothing was reported
}

void tst_Settings::saveWritesSectionAndSixteenKeysInOrder()
{
    World w;
    ScriptedPrompts prompts;
    Module1::LoadOptions();
    Module1::Options.BusinessName = "Smith & Co";
    Module1::SaveOptions();

    const QString f = w.app.folder();
    // The exact bytes of a new file: CR LF line ends, no blanks around the equals sign, no quotes,
    // and empty settings written with nothing after the sign. The version address is taken from
    // the options, so it is not fixed here.
    const QByteArray expected = QString(
        "[Preference]\r\n"
        "DatabasePath=" + f + "/Quorvale.mdb\r\n"
        "DefaultState=1\r\n"
        "ZipLength=5\r\n"
        "DateFormat=MM/dd/yy\r\n"
        "BalanceExceed=0\r\n"
        "DefaultZipCode=\r\n"
        "LastBackupPath=" + f + "\r\n"
        "CheckPrintFont=verdana\r\n"
        "CheckPrintFontSize=8\r\n"
        "CurrentPrinter=0\r\n"
        "VERSIONFILEPATH=" + f + "/VerFile.txt\r\n"
        "VERSIONFILEURL=" + Module1::Options.VERSIONFILEURL + "\r\n"
        "CURRENTVERSION=6.1.3\r\n"
        "Currency=$\r\n"
        "AlphanumericZipCode=False\r\n"
        "BusinessName=Smith & Co\r\n").toUtf8();
    QCOMPARE(readAll(w.ini()), expected);
    IniFile check(w.ini());
    QVERIFY(check.load());
    // SettingKeys() gives the order of the keys, so adding a setting means changing both that list
    // and the text above.
    QCOMPARE(check.keys("Preference"), Module1::SettingKeys());
    QCOMPARE(prompts.records().size(), 0);
}

void tst_Settings::loadSaveLoadLeavesFileByteForByte()
{
    World w;
    ScriptedPrompts prompts;
    // A hand-made file: other order, LF line ends, a comment, odd spacing.
    const QByteArray original =
        "; kept by hand\n"
        "[preference]\n"
        "ZipLength = 9\n"
        "DatabasePath=C:\\Data\\x.mdb\n"
        "Currency=\xC2\xA3\n"
        "AlphanumericZipCode=true\n";
    QVERIFY(w.app.writeFile("Preference.ini", original));
    // The first save may append settings the file lacks, such as BusinessName, so it is not
    // compared with the original as a whole.
    Module1::LoadOptions();
    Module1::SaveOptions();
    const QByteArray first = readAll(w.ini());
    // The lines that were there keep their comment, spacing, LF ends and lower-case section name.
    // The section is found although the program writes it as "Preference".
    QVERIFY(first.startsWith("; kept by hand\n[preference]\nZipLength = 9\nDatabasePath=C:\\Data\\x.mdb\n"));
    Module1::LoadOptions();
    Module1::SaveOptions();
    // Now that the file holds every setting, loading and saving again must change nothing.
    QCOMPARE(readAll(w.ini()), first);
    Module1::LoadOptions();
    QCOMPARE(Module1::Options.ZipLength, 9);
    QCOMPARE(Module1::Options.Currency, QString::fromUtf8("\xC2\xA3"));
    QCOMPARE(Module1::Options.AlphanumericZipCode, true);
    QCOMPARE(prompts.records().size(), 0);
}

void tst_Settings::valuesSurviveRoundTrip()
{
    World w;
    ScriptedPrompts prompts;
    QVERIFY(w.app.writeFile("Preference.ini",
                            "[Preference]\r\n"
                            "DatabasePath=C:\\Data\\x.mdb\r\n"
                            "BusinessName=Smith, Jones & Co\r\n"
                            "DefaultZipCode=02134\r\n"
                            "Currency=\xE2\x82\xAC\r\n"));
    Module1::LoadOptions();
    QCOMPARE(Module1::Options.DatabasePath, QString("C:\\Data\\x.mdb"));
    QCOMPARE(Module1::Options.BusinessName, QString("Smith, Jones & Co"));
    QCOMPARE(Module1::Options.DefaultZipCode, QString("02134"));
    QCOMPARE(Module1::Options.Currency, QString::fromUtf8("\xE2\x82\xAC"));
    Module1::SaveOptions();
    // The searches below start and end with CR LF, so each matches a whole line and would miss a
    // value that gained quotes, escapes or blanks.
    const QByteArray saved = readAll(w.ini());
    QVERIFY(saved.contains("\r\nDatabasePath=C:\\Data\\x.mdb\r\n"));
    QVERIFY(saved.contains("\r\nBusinessName=Smith, Jones & Co\r\n"));
    QVERIFY(saved.contains("\r\nDefaultZipCode=02134\r\n"));
    QVERIFY(saved.contains("\r\nCurrency=\xE2\x82\xAC\r\n"));
    // Clears the options first, so the values compared next must come from the saved file and not
    // from memory.
    Module1::Options = Settings();
    Module1::LoadOptions();
    QCOMPARE(Module1::Options.DatabasePath, QString("C:\\Data\\x.mdb"));
    QCOMPARE(Module1::Options.BusinessName, QString("Smith, Jones & Co"));
}

void tst_Settings::unknownKeysAndSectionsSurviveSave()
{
    World w;
    ScriptedPrompts prompts;
    QVERIFY(w.app.writeFile("Preference.ini",
                            "[Preference]\r\nDatabasePath=/data/q.mdb\r\nDbDefaultPath=/data/q.mdb\r\n"
                            "[Other]\r\nKeep=me\r\n"));
    // Load and save know neither DbDefaultPath nor the section Other. Saving has to merge into the
    // file, as writing it anew would lose both.
    Module1::LoadOptions();
    Module1::SaveOptions();
    IniFile ini(w.ini());
    QVERIFY(ini.load());
    QCOMPARE(ini.value("Preference", "DbDefaultPath"), QString("/data/q.mdb"));
    QCOMPARE(ini.value("Other", "Keep"), QString("me"));
    // The sixteen known settings plus DbDefaultPath.
    QCOMPARE(ini.keys("Preference").size(), 17);
}

void tst_Settings::numericValues_data()
{
    QTest::addColumn<QString>("line"); // the ZipLength line, or none
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("box");  // empty: no box

    QTest::newRow("whole number") << "ZipLength=7" << 7 << "";
    QTest::newRow("blanks around") << "ZipLength=  8  " << 8 << "";
    QTest::newRow("decimal rounds") << "ZipLength=5.6" << 6 << "";
    // A half goes to the even neighbour, so 2.5 gives 2; ordinary rounding up would give 3.
    QTest::newRow("half rounds to even") << "ZipLength=2.5" << 2 << "";
    QTest::newRow("negative") << "ZipLength=-3" << -3 << "";
    // A missing key and an empty value both give the default 5, not the 11 held before the load.
    // Only a value that cannot be used leaves the old number in place.
    QTest::newRow("missing key takes default") << "" << 5 << "";
    QTest::newRow("empty value takes default") << "ZipLength=" << 5 << "";
    QTest::newRow("letters are reported, value kept")
        << "ZipLength=abc" << 11 << "Error : 13 - Type mismatch Module - <fPref.LoadOptions Error Line:250>";
    // A well-formed number that is too large for this setting. It is refused with another error
    // than text is, and not cut to fit.
    QTest::newRow("out of range is reported, value kept")
        << "ZipLength=40000" << 11 << "Error : 6 - Overflow Module - <fPref.LoadOptions Error Line:250>";
}

void tst_Settings::numericValues()
{
    QFETCH(QString, line);
    QFETCH(int, expected);
    QFETCH(QString, box);
    World w;
    ScriptedPrompts prompts;
    if (!box.isEmpty())
        prompts.expectMsgBox(box, Vb::OKOnly | Vb::Critical, Vb::OK);
    // The database path must not be empty here, or the load would turn to the older store and
    // might not take ZipLength from the file.
    QVERIFY(w.app.writeFile("Preference.ini", ("[Preference]\r\nDatabasePath=/d.mdb\r\n" + line + "\r\n").toUtf8()));
    // 11 differs from the default and from every result read out of a file, so it can appear only
    // if the load left the value alone.
    Module1::Options.ZipLength = 11; // the value held before the load
    Module1::LoadOptions();
    QCOMPARE(Module1::Options.ZipLength, expected);
    QVERIFY(prompts.verifyDone());
}

void tst_Settings::choicesPreferencesDoesNotOffer_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("logged");
    // Each row gives the line in the file, the setting to look at, the value expected, and whether
    // the line should be logged. A choice that is offered is used as it stands and leaves no
    // entry.
    QTest::newRow("date pattern of signs") << "DateFormat=Q%!z"
                                           << "DateFormat"
                                           << "MM/dd/yy" << true;
    QTest::newRow("date pattern with a time") << "DateFormat=hh:mm"
                                              << "DateFormat"
                                              << "MM/dd/yy" << true;
    QTest::newRow("date pattern in Chinese") << QStringLiteral("DateFormat=\u5e74\u6708\u65e5") << "DateFormat"
                                             << "MM/dd/yy" << true;
    QTest::newRow("offered date pattern") << "DateFormat=dd/MM/yyyy"
                                          << "DateFormat"
                                          << "dd/MM/yyyy" << false;
    QTest::newRow("minus for a currency") << "Currency=-"
                                          << "Currency"
                                          << "$" << true;
    QTest::newRow("emoji for a currency") << QStringLiteral("Currency=\U0001F4B0") << "Currency"
                                          << "$" << true;
    QTest::newRow("offered currency") << QStringLiteral("Currency=\u00A3") << "Currency" << QStringLiteral("\u00A3")
                                      << false;
    // An empty value counts as not set: the default is used, and there is nothing to log.
    QTest::newRow("empty currency") << "Currency="
                                    << "Currency"
                                    << "$" << false;
}

// A hand-edited date pattern or currency symbol that Preferences does not
// offer is not used: the default is, and the line is written to the log,
// once however often the settings are read.
void tst_Settings::choicesPreferencesDoesNotOffer()
{
    QFETCH(QString, line);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, logged);
    World w;
    ScriptedPrompts prompts;
    QVERIFY(w.app.writeFile("Preference.ini", ("[Preference]\r\nDatabasePath=/d.mdb\r\n" + line + "\r\n").toUtf8()));
    // A start reads the settings three times (the start, the main window,
    // the workspace): the line is logged once.
    for (int load = 0; load < 3; ++load) {
        Module1::LoadOptions();
        // Only these two settings occur in the data. A row for a third one would be compared with
        // Currency until this line is extended.
        QCOMPARE(key == QLatin1String("DateFormat") ? Module1::Options.DateFormat : Module1::Options.Currency,
                 expected);
    }
    QVERIFY(prompts.verifyDone());
    QFile log(Module1::ErrorLogger->filePath());
    // When nothing was logged the file may not exist. The text is then empty and the count 0,
    // which is what the rows without logging expect.
    const QString written = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    QCOMPARE(written.count(QStringLiteral("Preference.ini: ") + line), logged ? 1 : 0);
}

void tst_Settings::alphanumericZipCode_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("expected");
    QTest::addColumn<bool>("reported");
    // In every row but the last the value before the load is the opposite of the expected one, so
    // the load must have set it. "yes" is not accepted: it is reported and the earlier true stays.
    QTest::newRow("true lower case") << "true" << false << true << false;
    QTest::newRow("True") << "True" << false << true << false;
    QTest::newRow("1") << "1" << false << true << false;
    QTest::newRow("-1") << "-1" << false << true << false;
    QTest::newRow("empty") << "" << true << false << false;
    QTest::newRow("blanks") << "   " << true << false << false;
    QTest::newRow("FALSE") << "FALSE" << true << false << false;
    QTest::newRow("0") << "0" << true << false << false;
    QTest::newRow("yes is reported") << "yes" << true << true << true;
}

void tst_Settings::alphanumericZipCode()
{
    QFETCH(QString, value);
    QFETCH(bool, before);
    QFETCH(bool, expected);
    QFETCH(bool, reported);
    World w;
    ScriptedPrompts prompts;
    // The error label differs from the one for ZipLength, so the report shows which setting was
    // bad.
    if (reported)
        prompts.expectMsgBox("Error : 13 - Type mismatch Module - <fPref.LoadOptions Error Line:380>", Vb::OK);
    QVERIFY(w.app.writeFile("Preference.ini",
                            ("[Preference]\r\nDatabasePath=/d.mdb\r\nAlphanumericZipCode=" + value + "\r\n").toUtf8()));
    Module1::Options.AlphanumericZipCode = before;
    Module1::LoadOptions();
    QCOMPARE(Module1::Options.AlphanumericZipCode, expected);
    QVERIFY(prompts.verifyDone());
}

void tst_Settings::appPathPlaceholders()
{
    World w;
    ScriptedPrompts prompts;
    // Covers both forms of the placeholder: alone it gives the folder, and with "& VerFile.txt" it
    // gives that file in the folder.
    QVERIFY(w.app.writeFile("Preference.ini",
                            "[Preference]\r\nDatabasePath=/d.mdb\r\nLastBackupPath=App.Path\r\n"
                            "VERSIONFILEPATH=App.Path & VerFile.txt\r\n"));
    Module1::LoadOptions();
    QCOMPARE(Module1::Options.LastBackupPath, w.app.folder());
    QCOMPARE(Module1::Options.VERSIONFILEPATH, w.app.file("VerFile.txt"));
    Module1::SaveOptions();
    // Saving writes the resolved paths, so the placeholders are gone from the file after the first
    // save.
    QCOMPARE(Module1::ReadIniValue(w.ini(), "Preference", "LastBackupPath"), w.app.folder());
    QCOMPARE(Module1::ReadIniValue(w.ini(), "Preference", "VERSIONFILEPATH"), w.app.file("VerFile.txt"));

    // Compared exactly: other letter case is a folder name like any other.
    QVERIFY(Module1::WriteIniValue(w.ini(), "Preference", "LastBackupPath", "app.path"));
    Module1::LoadOptions();
    QCOMPARE(Module1::Options.LastBackupPath, QString("app.path"));
}

void tst_Settings::longValueIsNotCut()
{
    World w;
    ScriptedPrompts prompts;
    // 300 characters would not fit a buffer of 255, so a cut value fails both comparisons, the one
    // after the load and the one read straight from the file.
    const QString name = QString(300, u'N');
    QVERIFY(w.app.writeFile("Preference.ini", ("[Preference]\r\nDatabasePath=/d.mdb\r\nBusinessName=" + name + "\r\n").toUtf8()));
    Module1::LoadOptions();
    QCOMPARE(Module1::Options.BusinessName, name);
    QCOMPARE(Module1::ReadIniValue(w.ini(), "Preference", "BusinessName"), name);
}

void tst_Settings::emptyDatabasePathAsksLegacyStore()
{
    {
        // The store is empty in this case. The database path falls back to its default, and the
        // file is not rewritten.
        World w;
        ScriptedPrompts prompts;
        QVERIFY(w.app.writeFile("Preference.ini", "[Preference]\r\nDatabasePath=\r\nZipLength=9\r\n"));
        Module1::LoadOptions();
        QCOMPARE(Module1::Options.DatabasePath, w.app.file("Quorvale.mdb"));
        QCOMPARE(Module1::Options.ZipLength, 9); // the other keys come from the file
        QCOMPARE(readAll(w.ini()), QByteArray("[Preference]\r\nDatabasePath=\r\nZipLength=9\r\n"));
    }
    {
        // The first World ends with its block. Two alive at once would share the global options
        // and log, and the destructor of one would remove the logger of the other.
        World w;
        ScriptedPrompts prompts;
        QVERIFY(w.app.writeFile("Preference.ini", "[Preference]\r\nDatabasePath=\r\nZipLength=9\r\n"));
        setLegacy({"DatabasePath=/old/Trust.mdb", "ZipLength=6"});
        Module1::LoadOptions();
        QCOMPARE(Module1::Options.DatabasePath, QString("/old/Trust.mdb"));
        // Once the store supplies a database path, the other settings come from it as well: its 6
        // replaces the 9 in the file, both in memory and on disk.
        QCOMPARE(Module1::Options.ZipLength, 6);
        QCOMPARE(Module1::ReadIniValue(w.ini(), "Preference", "DatabasePath"), QString("/old/Trust.mdb"));
        QCOMPARE(Module1::ReadIniValue(w.ini(), "Preference", "ZipLength"), QString("6"));
    }
}

void tst_Settings::legacyMigration_data()
{
    QTest::addColumn<QStringList>("store");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("box");

    // Every row needs this entry, because the older store is used only when it holds a database
    // path.
    const QStringList base{"DatabasePath=C:\\Trust\\Trust.mdb"};
    QTest::newRow("database path") << base << "DatabasePath" << "C:\\Trust\\Trust.mdb" << "";
    QTest::newRow("default state default") << base << "DefaultState" << "1" << "";
    QTest::newRow("default state stored") << base + QStringList{"DefaultState=12"} << "DefaultState" << "12" << "";
    QTest::newRow("zip length default") << base << "ZipLength" << "5" << "";
    QTest::newRow("zip length stored") << base + QStringList{"ZipLength=9"} << "ZipLength" << "9" << "";
    // A stored number that cannot be read is reported, the setting comes out at its default, and
    // the rest of the migration goes on: the test still expects a complete file.
    QTest::newRow("zip length letters")
        << base + QStringList{"ZipLength=nine"} << "ZipLength" << "5"
        << "Error : 13 - Type mismatch Module - <fPref.LoadOptions Error Line:80>";
    QTest::newRow("date format default") << base << "DateFormat" << "MM/dd/yy" << "";
    QTest::newRow("balance exceed stored") << base + QStringList{"BalanceExceed=1"} << "BalanceExceed" << "1" << "";
    QTest::newRow("balance exceed out of range")
        << base + QStringList{"BalanceExceed=99999"} << "BalanceExceed" << "0"
        << "Error : 6 - Overflow Module - <fPref.LoadOptions Error Line:100>";
    QTest::newRow("zip code keeps its zero") << base + QStringList{"DefaultZipCode=02134"} << "DefaultZipCode" << "02134" << "";
    // One blank counts as no zip code, so the setting ends up empty.
    QTest::newRow("zip code of one blank") << base + QStringList{"DefaultZipCode= "} << "DefaultZipCode" << "" << "";
    QTest::newRow("backup folder default") << base << "LastBackupPath" << "<folder>" << "";
    QTest::newRow("check font default") << base << "CheckPrintFont" << "verdana" << "";
    QTest::newRow("check font size default") << base << "CheckPrintFontSize" << "8" << "";
    QTest::newRow("printer stored") << base + QStringList{"CurrentPrinter=2"} << "CurrentPrinter" << "2" << "";
    QTest::newRow("printer letters")
        << base + QStringList{"CurrentPrinter=x"} << "CurrentPrinter" << "0"
        << "Error : 13 - Type mismatch Module - <fPref.LoadOptions Error Line:150>";
    QTest::newRow("version file default") << base << "VERSIONFILEPATH" << "<folder>/VerFile.txt" << "";
    QTest::newRow("currency stored") << base + QStringList{"Currency=R"} << "Currency" << "R" << "";
    QTest::newRow("currency default") << base << "Currency" << "$" << "";
    QTest::newRow("business name stored") << base + QStringList{"BusinessName=Smith, Jones & Co"} << "BusinessName" << "Smith, Jones & Co" << "";
    QTest::newRow("business name default") << base << "BusinessName" << "" << "";
    // This setting is not taken from the store: the stored True has no effect and the file gets
    // False.
    QTest::newRow("alphanumeric zip code not migrated") << base + QStringList{"AlphanumericZipCode=True"} << "AlphanumericZipCode" << "False" << "";
    QTest::newRow("version is written") << base << "CURRENTVERSION" << "6.1.3" << "";
}

void tst_Settings::legacyMigration()
{
    QFETCH(QStringList, store);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(QString, box);
    World w;
    ScriptedPrompts prompts;
    // Rows without a box text queue nothing, so a box that appears in them fails the test.
    if (!box.isEmpty())
        prompts.expectMsgBox(box, Vb::OK);
    setLegacy(store);

    Module1::LoadOptions();
    QVERIFY(prompts.verifyDone());
    // Checked in memory first and then in the file, to show that what was written is what the
    // program uses.
    QCOMPARE(settingValue(Module1::Options, key), expand(expected, w.app));

    // The file is written at once with all sixteen keys, and read from then on.
    IniFile ini(w.ini());
    QVERIFY(ini.load());
    QCOMPARE(ini.keys("Preference"), Module1::SettingKeys());
    QCOMPARE(ini.value("Preference", key), expand(expected, w.app));
    // Changes the store after the migration. The file now has a database path of its own, so the
    // next load must not look at this entry.
    setLegacy({"DatabasePath=/elsewhere.mdb"});
    Module1::LoadOptions();
    QCOMPARE(Module1::Options.DatabasePath, QString("C:\\Trust\\Trust.mdb"));
    QCOMPARE(settingValue(Module1::Options, key), expand(expected, w.app));
}

void tst_Settings::saveThatCannotWriteIsReportedOnce()
{
    World w;
    // The application folder lies below a plain file: nothing can be made there.
    QVERIFY(w.app.writeFile("blocker", "x"));
    {
        // Holds only inside this block, so the normal application folder is back before the World
        // is taken down. A folder cannot be created below a plain file, which makes the save fail
        // on every run.
        const AppFolder::ScopedOverride blocked(w.app.file("blocker/app"));
        ScriptedPrompts prompts;
        Module1::LoadOptions(); // a missing file is no failure
        QCOMPARE(prompts.records().size(), 0);
        // Queued after the load, so the check just above proves that the load showed nothing and
        // that this box belongs to the save.
        prompts.expectMsgBoxContaining("Module - <fPref.SaveOptions Error Line:180>", Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);
        Module1::SaveOptions();
        QVERIFY(prompts.verifyDone());
        // Only the number at the start is fixed; the wording that follows it is left open.
        QVERIFY(prompts.msgBoxTexts().at(0).startsWith("Error : 75 - "));
    }
}

void tst_Settings::saveOnAFullDiskKeepsTheOldFile()
{
    World w;
    Module1::LoadOptions();
    Module1::Options.DatabasePath = QStringLiteral("/data/trust/Trust.mdb");
    Module1::Options.BusinessName = QStringLiteral("Brown & Partners");
    // Makes the good file that the failed save below must leave alone. It is written before the
    // limit is in force.
    Module1::SaveOptions();
    const QByteArray before = readAll(w.ini());
    QVERIFY(before.contains("Trust.mdb"));

    Module1::Options.BusinessName = QStringLiteral("Brown, Green & Partners");
    {
        ScriptedPrompts prompts;
        prompts.expectMsgBoxContaining("Module - <fPref.SaveOptions Error Line:180>", Vb::OK)
            .withStyle(Vb::OKOnly | Vb::Critical);
        // Ends with this block, so the comparisons and the load afterwards run without the limit.
        // It is declared after prompts and is therefore lifted first.
        FileSizeLimit full(64); // far less than the file needs
        // Without a working limit the save would succeed and the test would show nothing about a
        // full disk.
        QVERIFY(full.isActive());
        Module1::SaveOptions();
        QVERIFY(prompts.verifyDone());
    }
    // Every setting is still there, byte for byte, and no temporary file is left.
    QCOMPARE(readAll(w.ini()), before);
    // The pattern also catches a leftover whose name merely starts with Preference, so a partly
    // written copy beside the file would be listed.
    QCOMPARE(QDir(w.app.folder()).entryList({"Preference*"}, QDir::Files), QStringList{"Preference.ini"});
    Module1::LoadOptions();
    QCOMPARE(Module1::Options.DatabasePath, QStringLiteral("/data/trust/Trust.mdb"));
    // The unsaved name is still in memory until the load replaces it with the one from the intact
    // file.
    QCOMPARE(Module1::Options.BusinessName, QStringLiteral("Brown & Partners"));
}

void tst_Settings::singleValueHelpers()
{
    World w;
    const QString path = w.app.file("Other.ini");
    QCOMPARE(Module1::ReadIniValue(path, "S", "K"), QString()); // no file
    QVERIFY(Module1::WriteIniValue(path, "S", "K", "  a, b\\c  "));
    // The outer blanks are gone while the comma and the backslash are kept as they are. Section
    // and key are found in lower case although they were written in capitals.
    QCOMPARE(Module1::ReadIniValue(path, "s", "k"), QString("a, b\\c"));
    QVERIFY(!QFile::exists(w.app.file("Missing.ini")));

    // The third argument is what comes back when the entry is missing, as it is here because World
    // emptied the store.
    QCOMPARE(Module1::GetAppSetting("Preferences", "DatabasePath", "none"), QString("none"));
    Module1::SaveAppSetting("Preferences", "DatabasePath", "C:\\Data\\a, b.mdb");
    // A comma can mark a list in a QSettings file, so this makes sure the path comes back as one
    // string with its backslashes.
    QCOMPARE(Module1::GetAppSetting("Preferences", "DatabasePath"), QString("C:\\Data\\a, b.mdb"));
    QVERIFY(legacyStore().fileName().startsWith(m_storeDir.path()));
}

// Supplies main(). The include after it brings in the meta-object code, which is needed here
// because the class is defined in a source file and not in a header.
QTEST_MAIN(tst_Settings)
#include "tst_Settings.moc"
