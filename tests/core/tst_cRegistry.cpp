/*
 * Exercises cRegistry against a store that KeyStore keeps as ini files, one per root, in a
 * temporary folder. Before each test and each data row, init() empties that folder and points the
 * static KeyStore folder setting at it, so no row sees what another wrote. The tests build a
 * configured instance with at(), read single values through read() and turn what a call raises
 * into a number and text with raised(). Some go beneath the class, planting values through
 * KeyStore or writing the ini text by hand, to fix how stored forms are understood.
 */
#include <QtTest>
#include "core/cRegistry.h"
#include "platform/IniFile.h"
#include "platform/KeyStore.h"
#include "platform/RaisedError.h"

#include <functional>

namespace {

// Three levels deep, so writing here also brings two parent keys into being. The expected error
// texts in writeRefusals_data() are built from it and follow a change.
const QString kApp = QStringLiteral("Software\\Quorvale\\Test");

// Runs `f`; the number and description of what it raised (0 when nothing).
std::pair<qint32, QString> raised(const std::function<void()>& f)
{
    // RaisedError is the one type caught here; another exception passes through and fails the
    // running test.
    try {
        f();
    } catch (const RaisedError& e) {
        // QCOMPARE can't be used in a function that returns a pair, since it leaves with a plain
        // return on failure. The unexpected source is handed back as the description instead,
        // where the caller's comparison shows it.
        if (!e.source().endsWith(QLatin1String(".cRegistry")))
            return {1, QStringLiteral("wrong source: ") + e.source()};
        return {e.number(), e.description()};
    }
    // additionalAssociations() compares with this 0 to show that a call went through.
    return {0, QString()};
}

// Returned by value, so at(...).KeyExists() can work on a temporary. The type may stay 0 for
// reading, because a successful Value() sets ValueType() to the stored type; a write needs a real
// type.
cRegistry at(qint32 root, const QString& section, const QString& value = QString(), qint32 type = 0)
{
    cRegistry reg;
    reg.setClassKey(root);
    reg.setSectionKey(section);
    reg.setValueKey(value);
    reg.setValueType(type);
    return reg;
}

// The marker default separates a missing value from a stored empty text. LoadReg takes section and
// value before the root, unlike at().
QVariant read(qint32 root, const QString& section, const QString& value)
{
    return cRegistry::LoadReg(section, value, root, 0, QStringLiteral("<default>"));
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the one without
// the suffix. Q_OBJECT inside a .cpp file is why the .moc file is included at the end.
class tst_cRegistry : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void init()
    {
        // One folder serves the whole run. When a check in init() fails, Qt Test doesn't run the
        // test body.
        QVERIFY(m_dir.isValid());
        // Every test starts from an empty store.
        const QStringList files = QDir(m_dir.path()).entryList(QDir::Files);
        // The listing holds plain files and no folders, so a test that makes a folder in here has
        // to remove it itself.
        for (const QString& f : files)
            QVERIFY(QFile::remove(m_dir.filePath(f)));
        // Set anew each time because storeFailures() points the store elsewhere for a while.
        KeyStore::setFolder(m_dir.path());
        // The two variables the reference rows rely on: one with a known value, and one removed in
        // case the surrounding environment has it.
        qputenv("QV_REG_TEST", "expanded");
        qunsetenv("QV_REG_UNSET");
    }

    // The setting is static and outlives this object, so it is moved off m_dir before the folder
    // is deleted along with the object.
    void cleanupTestCase() { KeyStore::setFolder(QString()); }

    // The type asked for and the type stored can differ. Between 1 and 2 the text decides: with a
    // %name% reference it is stored as 2, without one as 1, whichever of the two was requested.
    void roundTrip_data()
    {
        QTest::addColumn<qint32>("type");
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<qint32>("storedType");
        QTest::addColumn<QVariant>("readBack");

        const auto s = [](const char* t) { return QVariant(QString::fromUtf8(t)); };
        QTest::newRow("text path") << 1 << s("C:\\Data\\x.mdb") << 1 << s("C:\\Data\\x.mdb");
        QTest::newRow("text commas") << 1 << s("Smith, Jones & Co") << 1 << s("Smith, Jones & Co");
        // An empty text counts as a stored value, so the default must not appear in its place.
        QTest::newRow("empty text") << 1 << s("") << 1 << s("");
        // An unquoted ini value loses the blanks at its ends, as handEditedValuesReadAsText()
        // shows, so these must be protected when written.
        QTest::newRow("blanks kept") << 1 << s("  padded  ") << 1 << s("  padded  ");
        QTest::newRow("line breaks") << 1 << s("one\r\ntwo") << 1 << s("one\r\ntwo");
        QTest::newRow("layout characters") << 1 << s("[x]=;#@\"") << 1 << s("[x]=;#@\"");
        QTest::newRow("utf-8") << 1 << s("\xE2\x82\xAC \xC2\xA3") << 1 << s("\xE2\x82\xAC \xC2\xA3");
        // One percent sign, or two with nothing between them, makes no reference, and the type
        // stays 1.
        QTest::newRow("one percent") << 1 << s("100%") << 1 << s("100%");
        QTest::newRow("adjacent percents") << 1 << s("a%%b") << 1 << s("a%%b");
        QTest::newRow("reference") << 1 << s("%QV_REG_TEST%\\x") << 2 << s("expanded\\x");
        // The variable is set in capitals; the lookup must ignore case even where the platform's
        // environment names don't.
        QTest::newRow("reference any case") << 1 << s("<%qv_reg_test%>") << 2 << s("<expanded>");
        // The form of the text decides the type, not whether the variable exists: one character
        // between the signs is enough for 2. The row expects the environment to have no variable
        // called a.
        QTest::newRow("one char between") << 1 << s("%a%") << 2 << s("%a%");
        // An unknown name stays as typed, percent signs included, while the known one after it is
        // still replaced.
        QTest::newRow("unset reference") << 2 << s("%QV_REG_UNSET%;%QV_REG_TEST%") << 2 << s("%QV_REG_UNSET%;expanded");
        QTest::newRow("type 2 without reference") << 2 << s("plain") << 1 << s("plain");
        // The number comes back as the text 42, which the typeId comparison in roundTrip() tells
        // from an int.
        QTest::newRow("number as text") << 1 << QVariant(42) << 1 << s("42");
        QTest::newRow("one byte") << 3 << QVariant(QByteArray("\x07", 1)) << 3 << QVariant(QByteArray("\x07", 1));
        QTest::newRow("no bytes") << 3 << QVariant(QByteArray()) << 3 << QVariant(QByteArray());
        // The explicit length matters: the first byte is zero, so without the 4 the array would
        // end before it began.
        QTest::newRow("bytes") << 3 << QVariant(QByteArray("\x00\xff\x10\x00", 4)) << 3 << QVariant(QByteArray("\x00\xff\x10\x00", 4));
        QTest::newRow("dword") << 4 << QVariant(42) << 4 << QVariant(qint32(42));
        QTest::newRow("dword negative") << 4 << QVariant(-1) << 4 << QVariant(qint32(-1));
        QTest::newRow("dword 16-bit") << 4 << QVariant::fromValue<short>(-7) << 4 << QVariant(qint32(-7));
        // A dword is read back signed. 4294967295 has all 32 bits set, which as a qint32 is -1.
        QTest::newRow("dword unsigned") << 4 << QVariant(4294967295u) << 4 << QVariant(qint32(-1));
        // A write with type 5 is stored as 4 with the same number. A type 5 value that is already
        // in the store stays 5, as storedForms() shows.
        QTest::newRow("dword big-endian kept as 4") << 5 << QVariant(0x01020304) << 4 << QVariant(qint32(0x01020304));
    }

    void roundTrip()
    {
        QFETCH(qint32, type);
        QFETCH(QVariant, written);
        QFETCH(qint32, storedType);
        QFETCH(QVariant, readBack);

        // Written as "Setting" and read as "setting", so names must match without regard to case.
        // The reader is a second instance, so the value has to come from the store and not from
        // anything the writer holds.
        cRegistry w = at(cRegistry::HKEY_CURRENT_USER, kApp, QStringLiteral("Setting"), type);
        w.setValue(written);
        cRegistry r = at(cRegistry::HKEY_CURRENT_USER, kApp, QStringLiteral("setting"));
        // Value() has to come before the ValueType() check below: the reader starts with type 0
        // and learns the stored type by reading.
        const QVariant v = r.Value();
        // QVariant can call two different numeric types equal, so the types are compared before
        // the values.
        QCOMPARE(v.typeId(), readBack.typeId());
        QCOMPARE(v, readBack);
        QCOMPARE(r.ValueType(), storedType);

        // The same through the shortcuts, under another root and name.
        cRegistry::SaveReg(kApp, QStringLiteral("Other"), type, written, cRegistry::HKEY_LOCAL_MACHINE);
        QCOMPARE(read(cRegistry::HKEY_LOCAL_MACHINE, kApp, QStringLiteral("Other")), readBack);
        // Roots are separate.
        QCOMPARE(read(cRegistry::HKEY_CURRENT_USER, kApp, QStringLiteral("Other")), QVariant("<default>"));
    }

    // keyMade records how far the write got. A refused type or value is noticed after the key has
    // been created, so the key exists afterwards; with root 0 there is nowhere to create it.
    void writeRefusals_data()
    {
        QTest::addColumn<qint32>("root");
        QTest::addColumn<qint32>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint32>("number");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("keyMade");

        // The root is printed as a signed 32-bit number: 0x80000001 gives -2147483647. The %1
        // stays open for each row to fill with its value.
        const QString msg = QStringLiteral("Failed to set registry value Key: '-2147483647',Section: '")
            + kApp + QStringLiteral("',Key: 'V' to value: '%1'");
        const qint32 hkcu = cRegistry::HKEY_CURRENT_USER;
        // Types 0, 6 and 7 can be read, as storedForms_data() lists, but not written.
        QTest::newRow("type 0") << hkcu << 0 << QVariant("x") << cRegistry::ErrSetValue << msg.arg("x") << true;
        QTest::newRow("type 6") << hkcu << 6 << QVariant("x") << cRegistry::ErrSetValue << msg.arg("x") << true;
        QTest::newRow("type 7") << hkcu << 7 << QVariant("x") << cRegistry::ErrSetValue << msg.arg("x") << true;
        // This refusal has a different number and a general text that names neither key nor value.
        QTest::newRow("binary from text") << hkcu << 3 << QVariant("x") << cRegistry::ErrKeyOperation
                                          << "Application-defined or object-defined error" << true;
        // Digits in a text are not converted to a number for a dword, and a double is not rounded
        // to fit.
        QTest::newRow("dword from text") << hkcu << 4 << QVariant("12") << cRegistry::ErrSetValue << msg.arg("12") << true;
        QTest::newRow("dword from double") << hkcu << 4 << QVariant(1.5) << cRegistry::ErrSetValue << msg.arg("1.5") << true;
        // 2 to the power 40 fits neither a signed nor an unsigned 32-bit number. The text must
        // show it in full, not cut down to 32 bits.
        QTest::newRow("dword too big") << hkcu << 5 << QVariant(qint64(1) << 40) << cRegistry::ErrSetValue
                                       << msg.arg("1099511627776") << true;
        // The wording matches msg, but the number is that of a key operation, since the write
        // fails before it gets to the value.
        QTest::newRow("no root") << 0 << 1 << QVariant("x") << cRegistry::ErrKeyOperation
                                 << QStringLiteral("Failed to set registry value Key: '0',Section: '")
                                        + kApp + QStringLiteral("',Key: 'V' to value: 'x'")
                                 << false;
    }

    void writeRefusals()
    {
        QFETCH(qint32, root);
        QFETCH(qint32, type);
        QFETCH(QVariant, value);
        QFETCH(qint32, number);
        QFETCH(QString, description);
        QFETCH(bool, keyMade);

        cRegistry reg = at(root, kApp, QStringLiteral("V"), type);
        const auto [n, d] = raised([&] { reg.setValue(value); });
        QCOMPARE(n, number);
        QCOMPARE(d, description);
        QCOMPARE(reg.KeyExists(), keyMade);
        // A refused write leaves no value behind. Reading what is missing raises nothing and gives
        // Default(), which is an invalid QVariant until it is set.
        QCOMPARE(reg.Value(), QVariant());
        reg.setDefault(QStringLiteral("fallback"));
        QCOMPARE(reg.Value(), QVariant(QStringLiteral("fallback")));
        QCOMPARE(reg.ValueType(), type); // a failed read leaves the type alone
    }

    // With no root set, asking and enumerating are harmless and come back false or empty, whereas
    // creating a key raises.
    void freshInstance()
    {
        cRegistry reg;
        QCOMPARE(reg.ClassKey(), 0);
        QCOMPARE(reg.SectionKey(), QString());
        QCOMPARE(reg.ValueKey(), QString());
        QCOMPARE(reg.ValueType(), 0);
        QVERIFY(!reg.Default().isValid());
        QVERIFY(!reg.KeyExists());
        // Stale contents show that the call overwrites both output arguments, even when there is
        // nothing to list.
        QStringList names{"stale"};
        qint32 count = 9;
        QVERIFY(reg.EnumerateValues(names, count));
        QCOMPARE(count, 0);
        QVERIFY(names.isEmpty());
        QCOMPARE(raised([&] { reg.CreateKey(); }).first, cRegistry::ErrKeyOperation);
    }

    void storedForms_data()
    {
        // Values planted in the store directly, as another program would.
        QTest::addColumn<qint32>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QVariant>("expected");
        // The same four bytes in both orders: type 5 takes the first as the highest, 0x01020304,
        // and type 4 takes it as the lowest, 0x04030201.
        QTest::newRow("big-endian 1,2,3,4") << 5 << QByteArray("\x01\x02\x03\x04", 4) << QVariant(qint32(0x01020304));
        QTest::newRow("dword 1,2,3,4") << 4 << QByteArray("\x01\x02\x03\x04", 4) << QVariant(qint32(0x04030201));
        // Bytes missing from a short dword count as zero, so the single byte 5 is read as 5.
        QTest::newRow("short dword") << 4 << QByteArray("\x05", 1) << QVariant(qint32(5));
        // One closing zero is dropped and the others stay as characters: six bytes become the five
        // characters a, zero, b, c, zero.
        QTest::newRow("list of texts") << 7 << QByteArray("a\0bc\0\0", 6) << QVariant(QString::fromLatin1("a\0bc\0", 5));
        QTest::newRow("text of no bytes") << 1 << QByteArray() << QVariant(QString());
        // The closing zero is optional. Three bytes give three characters, and no bytes at all
        // give an empty text.
        QTest::newRow("text without zero") << 1 << QByteArray("abc") << QVariant(QStringLiteral("abc"));
        QTest::newRow("expand of no bytes") << 2 << QByteArray() << QVariant(QString());
        // Types with no reading of their own, such as 0, 6 and 99, come back as raw bytes, with a
        // closing zero kept.
        QTest::newRow("type 0") << 0 << QByteArray("\x01\x02", 2) << QVariant(QByteArray("\x01\x02", 2));
        QTest::newRow("link") << 6 << QByteArray("l\0", 2) << QVariant(QByteArray("l\0", 2));
        QTest::newRow("type 99") << 99 << QByteArray() << QVariant(QByteArray());
    }

    void storedForms()
    {
        QFETCH(qint32, type);
        QFETCH(QByteArray, data);
        QFETCH(QVariant, expected);
        // The value is planted through KeyStore because cRegistry would refuse some of these
        // types. Each status is checked so that a failed plant isn't mistaken for a wrong reading.
        KeyStore store(KeyStore::CurrentUser);
        QCOMPARE(store.createKey(kApp), KeyStore::Status::Ok);
        QCOMPARE(store.writeValue(kApp, "P", {type, data}), KeyStore::Status::Ok);
        cRegistry reg = at(cRegistry::HKEY_CURRENT_USER, kApp, QStringLiteral("P"));
        const QVariant v = reg.Value();
        QCOMPARE(v.typeId(), expected.typeId());
        QCOMPARE(v, expected);
        QCOMPARE(reg.ValueType(), type);
        // The file form reads back to the same type and bytes.
        KeyStore::Value back;
        // Asked after reg.Value(), so it also shows that reading left the stored type and bytes
        // alone.
        QCOMPARE(store.readValue(kApp, "p", &back), KeyStore::Status::Ok);
        QCOMPARE(back.type, type);
        QCOMPARE(back.data, data);
    }

    // One long sequence in which later steps use the keys and values of earlier ones, so the order
    // of the blocks matters.
    void keysAndValues()
    {
        const qint32 hkcu = cRegistry::HKEY_CURRENT_USER;
        cRegistry reg = at(hkcu, QStringLiteral("Software\\Quorvale\\Deep\\Er"));
        QVERIFY(!reg.KeyExists());
        // Creating the deepest key creates its missing parents too, which the check on
        // SOFTWARE\quorvale confirms in another case.
        QVERIFY(reg.CreateKey());
        QVERIFY(reg.KeyExists());
        QVERIFY(at(hkcu, QStringLiteral("SOFTWARE\\quorvale")).KeyExists());
        // An empty section means the root itself, which exists.
        QVERIFY(at(hkcu, QString()).KeyExists());
        // The start of a key's name is not a key: whole parts between backslashes must match.
        QVERIFY(!at(hkcu, QStringLiteral("Software\\Quor")).KeyExists());
        QVERIFY(reg.CreateKey()); // again: no change, no error

        // B is saved before A on purpose. The listing below expects them in the order written, not
        // sorted.
        cRegistry::SaveReg(QStringLiteral("Software\\Quorvale"), QStringLiteral("B"), 1, "b", hkcu);
        cRegistry::SaveReg(QStringLiteral("Software\\Quorvale"), QStringLiteral("A"), 4, 1, hkcu);
        cRegistry::SaveReg(QStringLiteral("Software\\Quorvale\\Sibling"), QString(), 1, "d", hkcu);

        QStringList names;
        qint32 count = -1;
        cRegistry parent = at(hkcu, QStringLiteral("Software\\Quorvale"));
        QVERIFY(parent.EnumerateSections(names, count));
        // Direct children only: Er lies below Deep and is not listed.
        QCOMPARE(names, (QStringList{"Deep", "Sibling"}));
        QCOMPARE(count, 2);
        QVERIFY(parent.EnumerateValues(names, count));
        QCOMPARE(names, (QStringList{"B", "A"}));
        QCOMPARE(count, 2);
        QVERIFY(at(hkcu, QString()).EnumerateSections(names, count));
        QCOMPARE(names, QStringList{"Software"});
        // names and count still hold the previous result here, so an empty key has to clear both.
        QVERIFY(reg.EnumerateValues(names, count));
        QCOMPARE(count, 0);
        QVERIFY(names.isEmpty());
        // A missing key, or a root of 0, enumerates as empty with a true result instead of
        // raising.
        QVERIFY(at(hkcu, QStringLiteral("No\\Such")).EnumerateValues(names, count));
        QCOMPARE(count, 0);
        QVERIFY(at(hkcu, QStringLiteral("No\\Such")).EnumerateSections(names, count));
        QCOMPARE(count, 0);
        QVERIFY(at(0, QString()).EnumerateSections(names, count));
        QCOMPARE(count, 0);

        // A key with keys below it is refused; a leaf goes.
        cRegistry deep = at(hkcu, QStringLiteral("Software\\Quorvale\\Deep"));
        auto [n, d] = raised([&] { deep.DeleteKey(); });
        QCOMPARE(n, cRegistry::ErrKeyOperation);
        QCOMPARE(d, QStringLiteral("Failed to delete registry Key: '-2147483647',Section: 'Software\\Quorvale\\Deep"));
        // Er has to go before Deep, which can be deleted once nothing lies below it. A key already
        // gone, and the root itself, raise.
        QVERIFY(reg.DeleteKey());
        QVERIFY(!reg.KeyExists());
        QVERIFY(deep.DeleteKey());
        QCOMPARE(raised([&] { deep.DeleteKey(); }).first, cRegistry::ErrKeyOperation);
        QCOMPARE(raised([&] { at(hkcu, QString()).DeleteKey(); }).first, cRegistry::ErrKeyOperation);

        // Deleting values.
        cRegistry b = at(hkcu, QStringLiteral("Software\\Quorvale"), QStringLiteral("b"));
        // The value was saved as B and is deleted as b. Deleting it a second time raises, so
        // DeleteValue() is not silent about a missing value.
        QVERIFY(b.DeleteValue());
        QCOMPARE(read(hkcu, QStringLiteral("Software\\Quorvale"), QStringLiteral("B")), QVariant("<default>"));
        std::tie(n, d) = raised([&] { b.DeleteValue(); });
        QCOMPARE(n, cRegistry::ErrKeyOperation);
        QCOMPARE(d, QStringLiteral("Failed to delete registry Key: '-2147483647',Section: 'Software\\Quorvale',Key: 'b"));
        // With the key itself missing, the failure comes at opening it and has its own text.
        cRegistry gone = at(hkcu, QStringLiteral("Software\\Gone"), QStringLiteral("x"));
        std::tie(n, d) = raised([&] { gone.DeleteValue(); });
        QCOMPARE(n, cRegistry::ErrKeyOperation);
        QCOMPARE(d, QStringLiteral("Failed to open key '-2147483647',Section: 'Software\\Gone' for delete access"));
        // The neighbouring value A has survived the deletion of B.
        QCOMPARE(read(hkcu, QStringLiteral("Software\\Quorvale"), QStringLiteral("A")), QVariant(qint32(1)));
    }

    // Names that could be confused with the ini layout or with an escaped form, each of which must
    // come back exactly. An empty name is a key's default value.
    void rootDefaultValueAndOddNames_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::newRow("root default value") << QString() << QString();
        QTest::newRow("root named value") << QString() << "Top";
        QTest::newRow("key default value") << kApp << QString();
        QTest::newRow("at sign") << kApp << "@";
        // In percent encoding %41 stands for A, so this name must be kept from turning into A on
        // the way back.
        QTest::newRow("escape look-alike") << kApp << "%41";
        QTest::newRow("layout characters") << kApp << "[a]=b;c#d\"e";
        QTest::newRow("blanks at ends") << kApp << " lead and trail ";
        QTest::newRow("backslash") << kApp << "a\\b";
        QTest::newRow("line break") << kApp << "a\nb";
        QTest::newRow("odd key names") << "Software\\[x]=y;\\ end " << "v";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Software\\Caf\xC3\xA9") << QString::fromUtf8("\xE2\x82\xAC");
    }

    void rootDefaultValueAndOddNames()
    {
        QFETCH(QString, section);
        QFETCH(QString, name);
        // The value repeats the name, so a value filed under a wrong name would show.
        cRegistry::SaveReg(section, name, 1, QStringLiteral("value of ") + name, cRegistry::HKEY_USERS);
        QCOMPARE(read(cRegistry::HKEY_USERS, section, name), QVariant(QStringLiteral("value of ") + name));
        QStringList names;
        qint32 count = 0;
        QVERIFY(at(cRegistry::HKEY_USERS, section).EnumerateValues(names, count));
        // Exactly one name, spelled as it was saved.
        QCOMPARE(names, QStringList{name});
        if (!section.isEmpty()) {
            const QString last = section.split(QLatin1Char('\\'), Qt::SkipEmptyParts).last();
            // Cuts off the last part: Software\Quorvale\Test gives Software\Quorvale. A section
            // needs a backslash here; without one lastIndexOf() gives -1 and left() returns the
            // whole string.
            const QString parent = section.left(section.lastIndexOf(QLatin1Char('\\')));
            QVERIFY(at(cRegistry::HKEY_USERS, parent).EnumerateSections(names, count));
            QCOMPARE(names, QStringList{last});
        }
    }

    void storeFileIsReadable()
    {
        cRegistry::SaveReg(QStringLiteral("Software\\Quorvale"), QStringLiteral("DatabasePath"), 1,
                           QStringLiteral("C:\\Data\\x.mdb"), cRegistry::HKEY_CURRENT_USER);
        cRegistry::SaveReg(QStringLiteral("Software\\Quorvale"), QStringLiteral("Count"), 4, 42,
                           cRegistry::HKEY_CURRENT_USER);
        const QString path = m_dir.filePath(QStringLiteral("Registry_HKEY_CURRENT_USER.ini"));
        QCOMPARE(KeyStore(KeyStore::CurrentUser).filePath(), path);
        // A text is stored in double quotes with its backslashes single, not doubled.
        QCOMPARE(IniFile::readValue(path, "Software\\Quorvale", "DatabasePath"),
                 QStringLiteral("\"C:\\Data\\x.mdb\""));
        // 42 is 2a in hex, padded to eight digits. Section and name are found in any case here
        // too.
        QCOMPARE(IniFile::readValue(path, "software\\quorvale", "count"), QStringLiteral("dword:0000002a"));
        QVERIFY(IniFile::readValue(path, "Software", "x", "none") == QStringLiteral("none"));
        QVERIFY(IniFile(path).load());
    }

    void handEditedValuesReadAsText()
    {
        const QString path = m_dir.filePath(QStringLiteral("Registry_HKEY_CURRENT_USER.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Written before cRegistry is used in this test. The three lines cover an unquoted text, a
        // hex form with bad digits and a dword with a capital prefix and just two digits.
        f.write("[Software\\Quorvale]\r\nPlain=  typed by hand  \r\nBadHex=hex(3):zz\r\n"
                "Dword=DWORD:FF\r\n");
        f.close();
        const QString key = QStringLiteral("Software\\Quorvale");
        QCOMPARE(read(cRegistry::HKEY_CURRENT_USER, key, "Plain"), QVariant("typed by hand"));
        // A form that can't be decoded is returned whole as text, so nothing typed is lost.
        QCOMPARE(read(cRegistry::HKEY_CURRENT_USER, key, "BadHex"), QVariant("hex(3):zz"));
        QCOMPARE(read(cRegistry::HKEY_CURRENT_USER, key, "Dword"), QVariant(qint32(255)));
    }

    void storeFailures()
    {
        // A store folder that cannot hold files.
        const QString blocker = m_dir.filePath("blocker");
        {
            // The inner scope closes the file. A plain file can't contain others, so every store
            // path below it fails.
            QFile f(blocker);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        KeyStore::setFolder(blocker);
        cRegistry reg = at(cRegistry::HKEY_CURRENT_USER, kApp, QStringLiteral("V"), 1);
        auto [n, d] = raised([&] { reg.CreateKey(); });
        QCOMPARE(n, cRegistry::ErrKeyOperation);
        QCOMPARE(d, QStringLiteral("Failed to create registry Key: '") + kApp);
        // The same number as for CreateKey(), not ErrSetValue, because the key can't be made in
        // the first place.
        QCOMPARE(raised([&] { reg.setValue("x"); }).first, cRegistry::ErrKeyOperation);
        KeyStore::setFolder(m_dir.path());

        // A store file that cannot be read: enumerating keys says so.
        QVERIFY(QDir().mkpath(m_dir.filePath("Registry_HKEY_USERS.ini")));
        // A folder now has the store file's name. It can't be read as a file even by a user whom
        // file permissions don't stop.
        QStringList names;
        qint32 count = 5;
        cRegistry users = at(cRegistry::HKEY_USERS, QString());
        std::tie(n, d) = raised([&] { users.EnumerateSections(names, count); });
        QCOMPARE(n, cRegistry::ErrEnumerateSections);
        QVERIFY(!d.isEmpty());
        // Preset to 5 above: the count is cleared even when the call raises.
        QCOMPARE(count, 0);
        // KeyExists() answers false for an unreadable store, where EnumerateSections() raises.
        QVERIFY(!users.KeyExists());
        QCOMPARE(raised([&] { cRegistry::SaveReg("K", "V", 1, "x", cRegistry::HKEY_USERS); }).first,
                 cRegistry::ErrKeyOperation);
        // init() deletes files only, so this folder has to go here or HKEY_USERS would stay
        // unusable for later tests.
        QVERIFY(QDir(m_dir.filePath("Registry_HKEY_USERS.ini")).removeRecursively());
    }

    void exeAssociation()
    {
        cRegistry reg;
        // The path has blanks at both ends and no quotes, and the extension has no dot; the
        // expected list shows the path trimmed and quoted and the key named .qvd. No menu texts
        // are given, so the built-in ones apply.
        reg.CreateEXEAssociation(QStringLiteral("  C:\\App\\x.exe "), QStringLiteral("Quorvale.Data"),
                                 QStringLiteral("Quorvale data file"), QStringLiteral("qvd"),
                                 QString(), true, QString(), true, QString(), true, QString(), 0);
        QCOMPARE(reg.ClassKey(), cRegistry::HKEY_LOCAL_MACHINE);
        const QString exe = QStringLiteral("\"C:\\App\\x.exe\"");
        // The quoted %1 is part of the stored command, where the shell puts the file's path. The
        // strings are joined with + and not arg(), which would replace it.
        const QList<std::pair<QString, QString>> expected = {
            {".qvd", "Quorvale.Data"},
            {"Quorvale.Data", "Quorvale data file"},
            {"Quorvale.Data\\shell\\open", "&Open"},
            {"Quorvale.Data\\shell\\open\\command", exe + " \"%1\""},
            {"Quorvale.Data\\shell\\print", "&Print"},
            {"Quorvale.Data\\shell\\print\\command", exe + " /p \"%1\""},
            {"Quorvale.Data\\shell\\add", "&Install qvd"},
            {"Quorvale.Data\\shell\\add\\command", exe + " /a \"%1\""},
            {"Quorvale.Data\\shell\\new", "&New"},
            {"Quorvale.Data\\shell\\new\\command", exe + " /n \"%1\""},
            {"Quorvale.Data\\DefaultIcon", exe + ",0"},
        };
        for (const auto& [section, value] : expected) {
            // Each entry must be visible both under HKEY_CLASSES_ROOT and under SOFTWARE\Classes
            // of the machine root, as two views of the same keys.
            QCOMPARE(read(cRegistry::HKEY_CLASSES_ROOT, section, QString()), QVariant(value));
            QCOMPARE(read(cRegistry::HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\" + section, QString()),
                     QVariant(value));
        }

        // Quoted already: not quoted twice; own menu texts; no icon, no extras.
        cRegistry again;
        again.CreateEXEAssociation(QStringLiteral("\"C:\\App\\y.exe\""), QStringLiteral("Other.Data"),
                                   QStringLiteral("Other"), QStringLiteral("oth"),
                                   QStringLiteral("&Show"), false, QString(), false, QString(), false,
                                   QString(), -1);
        QCOMPARE(read(cRegistry::HKEY_CLASSES_ROOT, "Other.Data\\shell\\open\\command", QString()),
                 QVariant("\"C:\\App\\y.exe\" \"%1\""));
        QCOMPARE(read(cRegistry::HKEY_CLASSES_ROOT, "Other.Data\\shell\\open", QString()), QVariant("&Show"));
        // A false flag leaves the whole print branch out, and icon index -1 leaves DefaultIcon
        // out, where 0 gave ",0".
        QVERIFY(!at(cRegistry::HKEY_CLASSES_ROOT, "Other.Data\\shell\\print").KeyExists());
        QVERIFY(!at(cRegistry::HKEY_CLASSES_ROOT, "Other.Data\\DefaultIcon").KeyExists());
    }

    void additionalAssociations()
    {
        cRegistry reg;
        reg.setClassKey(cRegistry::HKEY_CLASSES_ROOT);
        // The list is read in threes, so four items are refused. This check comes before the one
        // for the class, which doesn't exist yet either.
        auto [n, d] = raised([&] { reg.CreateAdditionalEXEAssociations("Quorvale.Data", {"a", "b", "c", "d"}); });
        QCOMPARE(n, cRegistry::ErrAssociationList);
        QCOMPARE(d, QStringLiteral("Invalid parameter list passed to CreateAdditionalEXEAssociations - expected Name/Text/Command"));
        std::tie(n, d) = raised([&] { reg.CreateAdditionalEXEAssociations("Quorvale.Data", {"edit", "&Edit", "x"}); });
        QCOMPARE(n, cRegistry::ErrClassNotDefined);
        QCOMPARE(d, QStringLiteral("Error - attempt to create additional associations before class defined."));
        // Neither refused call has created the class key.
        QVERIFY(!at(cRegistry::HKEY_CLASSES_ROOT, "Quorvale.Data").KeyExists());

        QVERIFY(at(cRegistry::HKEY_CLASSES_ROOT, "Quorvale.Data").CreateKey());
        // An empty list is accepted and adds nothing, not even a shell key.
        QCOMPARE(raised([&] { reg.CreateAdditionalEXEAssociations("Quorvale.Data", {}); }).first, 0);
        QStringList names;
        qint32 count = 0;
        QVERIFY(at(cRegistry::HKEY_CLASSES_ROOT, "Quorvale.Data").EnumerateSections(names, count));
        QCOMPARE(count, 0);

        QCOMPARE(raised([&] {
                     // Six items make two entries. In each, the first names the key below shell,
                     // the second becomes its default value and the third goes into its command
                     // key.
                     reg.CreateAdditionalEXEAssociations(
                         "Quorvale.Data", {"edit", "&Edit", "\"C:\\App\\x.exe\" /e \"%1\"",
                                           "view", "&View", "\"C:\\App\\x.exe\" /v \"%1\""});
                 }).first,
                 0);
        QCOMPARE(read(cRegistry::HKEY_CLASSES_ROOT, "Quorvale.Data\\shell\\edit", QString()), QVariant("&Edit"));
        QCOMPARE(read(cRegistry::HKEY_CLASSES_ROOT, "Quorvale.Data\\shell\\view\\command", QString()),
                 QVariant("\"C:\\App\\x.exe\" /v \"%1\""));
        QVERIFY(at(cRegistry::HKEY_CLASSES_ROOT, "Quorvale.Data\\shell").EnumerateSections(names, count));
        QCOMPARE(names, (QStringList{"edit", "view"}));
    }
};

QTEST_MAIN(tst_cRegistry)
#include "tst_cRegistry.moc"
