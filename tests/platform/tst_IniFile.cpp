/*
 * Runs IniFile against real files and compares the bytes on disk, not just the values it reports.
 * Test content is put down raw with writeAll and fetched raw with readAll, so IniFile's reading
 * does not have to vouch for its writing. Data-driven slots get their rows from the slot of the
 * same name ending in _data, which Qt Test runs first. One temporary directory serves the class,
 * so a body that runs once per row removes or overwrites its file before use. Most rules are tried
 * twice: on a loaded object and through the static one-shot calls.
 */
#include <QtTest>
#include "platform/IniFile.h"

#include <unistd.h>

namespace {

// Reads in binary mode, so CR LF and LF reach the comparison as they are on disk. A file that
// can't be opened gives a marker text, which keeps a missing file apart from an empty one when a
// QCOMPARE fails.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

// Replaces the whole file, and reports a short write as failure by comparing the count with the
// size. The QFile closes, and so flushes, when it goes out of scope, which is before IniFile gets
// to open the path.
bool writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

} // namespace

class tst_IniFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Builds a path inside the temporary directory and creates nothing; a test that needs the file
    // must write it itself.
    QString file(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    // Each row is a complete file plus one lookup. Names match without regard to case, blanks
    // around names and values are dropped, and the first match wins.
    void read_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // "<default>" when the key is missing

        const QByteArray pref = "[Preference]\r\nDatabasePath=C:\\Data\\x.mdb\r\n"
                                "BusinessName=Smith, Jones & Co\r\nZipLength = 5 \r\n";
        QTest::newRow("plain") << pref << "Preference" << "DatabasePath" << "C:\\Data\\x.mdb";
        QTest::newRow("commas kept") << pref << "Preference" << "BusinessName" << "Smith, Jones & Co";
        QTest::newRow("trimmed") << pref << "Preference" << "ZipLength" << "5";
        QTest::newRow("section case") << pref << "PREFERENCE" << "DatabasePath" << "C:\\Data\\x.mdb";
        QTest::newRow("key case") << pref << "Preference" << "databasepath" << "C:\\Data\\x.mdb";
        QTest::newRow("missing key") << pref << "Preference" << "DateFormat" << "<default>";
        QTest::newRow("missing section") << pref << "Other" << "DatabasePath" << "<default>";
        // Empty content makes read() create no file, so this row is a lookup in a file that does
        // not exist.
        QTest::newRow("missing file content") << QByteArray() << "Preference" << "A" << "<default>";
        QTest::newRow("LF file") << QByteArray("[P]\nA=1\nB=2\n") << "P" << "B" << "2";
        QTest::newRow("mixed line ends") << QByteArray("[P]\r\nA=1\nB=2\r\n") << "P" << "B" << "2";
        QTest::newRow("no final line end") << QByteArray("[P]\r\nA=last") << "P" << "A" << "last";
        // Sets a key with nothing after the equals sign apart from a missing key: the result is
        // the empty string, not the default.
        QTest::newRow("empty value is present") << QByteArray("[P]\r\nA=\r\n") << "P" << "A" << "";
        // The line is split at its first equals sign: "A=b=c" gives key A and value "b=c".
        QTest::newRow("equals in value") << QByteArray("[P]\r\nA=b=c\r\n") << "P" << "A" << "b=c";
        QTest::newRow("blanks around header") << QByteArray("  [ P ]  \r\nA=1\r\n") << "P" << "A" << "1";
        // A section ends at the next header, so B, which stands under [Q], is not found in P.
        QTest::newRow("key of other section") << QByteArray("[P]\r\nA=1\r\n[Q]\r\nB=2\r\n") << "P" << "B" << "<default>";
        QTest::newRow("first key wins") << QByteArray("[P]\r\nA=1\r\na=2\r\n") << "P" << "A" << "1";
        // [p] names the same section as [P], and the earlier line decides: the answer is 1, not 2.
        QTest::newRow("first section wins") << QByteArray("[P]\r\nA=1\r\n[p]\r\nA=2\r\n") << "P" << "A" << "1";
        QTest::newRow("comment is no key") << QByteArray("[P]\r\n;A=1\r\n#A=2\r\n") << "P" << "A" << "<default>";
        QTest::newRow("key before any section") << QByteArray("A=1\r\n[P]\r\n") << "P" << "A" << "<default>";
        // C2 A3 is the UTF-8 form of U+00A3. Compare the Windows-1252 rows below, where the same
        // sign is the single byte A3.
        QTest::newRow("utf-8 pound") << QByteArray("[P]\r\nCurrency=\xC2\xA3\r\n") << "P" << "Currency" << QString(QChar(0xA3));
        QTest::newRow("utf-8 euro") << QByteArray("[P]\r\nCurrency=\xE2\x82\xAC\r\n") << "P" << "Currency" << QString(QChar(0x20AC));
        QTest::newRow("utf-8 with BOM") << QByteArray("\xEF\xBB\xBF[P]\r\nA=1\r\n") << "P" << "A" << "1";
        // A lone byte 80 is not valid UTF-8, so the content has to be taken as Windows-1252, where
        // 80 is the euro sign, U+20AC.
        QTest::newRow("windows-1252 euro") << QByteArray("[P]\r\nCurrency=\x80\r\n") << "P" << "Currency" << QString(QChar(0x20AC));
        QTest::newRow("windows-1252 pound") << QByteArray("[P]\r\nCurrency=\xA3\r\n") << "P" << "Currency" << QString(QChar(0xA3));
        // 300 characters have to come back whole; a reader with a 254-character buffer would fail
        // here.
        QTest::newRow("no 254 cut") << QByteArray("[P]\r\nA=" + QByteArray(300, 'x') + "\r\n") << "P" << "A" << QString(300, QLatin1Char('x'));
    }

    void read()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString path = file("read.ini");
        // The rows share one file name, so the last row's file must go first. The result is
        // ignored because on the first row there is nothing to remove.
        QFile::remove(path);
        if (!content.isEmpty())
            QVERIFY(writeAll(path, content));
        const bool present = expected != QLatin1String("<default>");
        QCOMPARE(IniFile::readValue(path, section, key, QStringLiteral("<default>")), expected);
        IniFile ini(path);
        // A missing file loads successfully as an empty one; the row without content depends on
        // it.
        QVERIFY(ini.load());
        QCOMPARE(ini.contains(section, key), present);
        // Without a default, value() gives an empty string for a missing key, the same as for an
        // empty value. The contains() check above is what tells the two apart.
        QCOMPARE(ini.value(section, key), present ? expected : QString());
    }

    // Each row gives the file before, a flat list of writes in groups of three, and the exact
    // bytes wanted after. Line ends, comments, spelling and order of untouched lines are part of
    // the expectation.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before"); // "<none>": no file
        QTest::addColumn<QStringList>("writes"); // section, key, value, ...
        QTest::addColumn<QByteArray>("after");

        QTest::newRow("new file uses CR LF")
            << QByteArray("<none>")
            << QStringList{"Preference", "DatabasePath", "C:\\Data\\x.mdb",
                           "Preference", "BusinessName", "Smith, Jones & Co"}
            << QByteArray("[Preference]\r\nDatabasePath=C:\\Data\\x.mdb\r\n"
                          "BusinessName=Smith, Jones & Co\r\n");
        // The names are given in another case than in the file. The existing line is found all the
        // same and keeps its own spelling; just the value changes.
        QTest::newRow("replace in place, others kept")
            << QByteArray("; settings\r\n[Preference]\r\nDatabasePath=old\r\n"
                          "DbDefaultPath=C:\\keep.mdb\r\nZipLength=5\r\n")
            << QStringList{"preference", "DATABASEPATH", "new"}
            << QByteArray("; settings\r\n[Preference]\r\nDatabasePath=new\r\n"
                          "DbDefaultPath=C:\\keep.mdb\r\nZipLength=5\r\n");
        // The stored value is 1 once its blanks are dropped, so the write is no change and the odd
        // spacing stays. Rebuilding the line would give "A=1".
        QTest::newRow("same value leaves line alone")
            << QByteArray("[P]\r\n  A =  1 \r\n")
            << QStringList{"P", "A", "1"}
            << QByteArray("[P]\r\n  A =  1 \r\n");
        // The new line goes after the section's last key and before the blank line, so the gap in
        // front of [Q] survives.
        QTest::newRow("new key at end of its section")
            << QByteArray("[P]\r\nA=1\r\n\r\n[Q]\r\nX=1\r\n")
            << QStringList{"P", "B", "2"}
            << QByteArray("[P]\r\nA=1\r\nB=2\r\n\r\n[Q]\r\nX=1\r\n");
        QTest::newRow("new key in empty section")
            << QByteArray("[P]\r\n[Q]\r\n")
            << QStringList{"P", "B", "2"}
            << QByteArray("[P]\r\nB=2\r\n[Q]\r\n");
        QTest::newRow("new section at end")
            << QByteArray("[P]\r\nA=1\r\n")
            << QStringList{"Q", "X", "y"}
            << QByteArray("[P]\r\nA=1\r\n[Q]\r\nX=y\r\n");
        // Added lines take the line end the file already uses. Here a replaced key, a new key and
        // a new section must all stay LF; CR LF is for new files.
        QTest::newRow("LF file stays LF")
            << QByteArray("[P]\nA=1\n")
            << QStringList{"P", "A", "2", "P", "B", "3", "Q", "C", "4"}
            << QByteArray("[P]\nA=2\nB=3\n[Q]\nC=4\n");
        // A file that ends without a line end still does after the addition: the CR LF goes
        // between A=1 and B=2, not behind B=2.
        QTest::newRow("no final line end kept")
            << QByteArray("[P]\r\nA=1")
            << QStringList{"P", "B", "2"}
            << QByteArray("[P]\r\nA=1\r\nB=2");
        QTest::newRow("utf-8 values")
            << QByteArray("[P]\r\nCurrency=$\r\n")
            << QStringList{"P", "Currency", QString(QChar(0xA3)), "P", "Other", QString(QChar(0x20AC))}
            << QByteArray("[P]\r\nCurrency=\xC2\xA3\r\nOther=\xE2\x82\xAC\r\n");
        QTest::newRow("byte-order mark kept")
            << QByteArray("\xEF\xBB\xBF[P]\r\nA=1\r\n")
            << QStringList{"P", "A", "2"}
            << QByteArray("\xEF\xBB\xBF[P]\r\nA=2\r\n");
        // The write touches A alone, yet Currency changes from byte 80 to E2 82 AC. The file is
        // converted as a whole, as one holding both encodings could not be decoded reliably.
        QTest::newRow("windows-1252 file becomes utf-8 on write")
            << QByteArray("[P]\r\nCurrency=\x80\r\n")
            << QStringList{"P", "A", "1"}
            << QByteArray("[P]\r\nCurrency=\xE2\x82\xAC\r\nA=1\r\n");
        QTest::newRow("long value")
            << QByteArray("<none>")
            << QStringList{"P", "A", QString(300, QLatin1Char('x'))}
            << QByteArray("[P]\r\nA=" + QByteArray(300, 'x') + "\r\n");
    }

    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QStringList, writes);
        QFETCH(QByteArray, after);
        const QString path = file("write.ini");
        QFile::remove(path);
        if (before != "<none>")
            QVERIFY(writeAll(path, before));

        // One object with one save...
        IniFile ini(path);
        QVERIFY(ini.load());
        // Steps through section, key and value; the bound i + 2 leaves out an incomplete group.
        // Six entries give i = 0 and i = 3.
        for (qsizetype i = 0; i + 2 < writes.size(); i += 3)
            QVERIFY(ini.setValue(writes[i], writes[i + 1], writes[i + 2]));
        QVERIFY2(ini.save(), qPrintable(ini.errorString()));
        QCOMPARE(readAll(path), after);
        // Reads each write back in its trimmed form. A row must not set the same key twice with
        // different values, since the earlier one would then fail here.
        for (qsizetype i = 0; i + 2 < writes.size(); i += 3)
            QCOMPARE(IniFile::readValue(path, writes[i], writes[i + 1]), writes[i + 2].trimmed());

        // ...and the one-shot helper, one write at a time, give the same file.
        QFile::remove(path);
        // The starting state is restored so that both ways of writing begin from the same bytes.
        if (before != "<none>")
            QVERIFY(writeAll(path, before));
        for (qsizetype i = 0; i + 2 < writes.size(); i += 3)
            QVERIFY(IniFile::writeValue(path, writes[i], writes[i + 1], writes[i + 2]));
        QCOMPARE(readAll(path), after);
    }

    // Values holding characters that mean something elsewhere in the format. They must come back
    // unchanged with no quoting or escaping, because past the first equals sign nothing is
    // special.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("path") << "C:\\Data\\x.mdb";
        QTest::newRow("unc path") << "\\\\server\\share\\Quorvale.mdb";
        QTest::newRow("commas and ampersand") << "Smith, Jones & Co";
        QTest::newRow("semicolon") << "a;b";
        QTest::newRow("equals") << "x=y";
        QTest::newRow("quotes") << "\"quoted\"";
        QTest::newRow("brackets") << "[not a section]";
        QTest::newRow("percent") << "%PATH%";
        QTest::newRow("date pattern") << "MM/dd/yy";
        QTest::newRow("url") << "http://example.com/update/VerTest.TXT";
        QTest::newRow("pound") << QString(QChar(0xA3));
        QTest::newRow("euro") << QString(QChar(0x20AC));
        // A null QString compares equal to an empty one, so reading back an empty value passes,
        // while "<default>" would not.
        QTest::newRow("empty") << QString();
        QTest::newRow("inner blanks") << "a  b";
    }

    void roundTrip()
    {
        QFETCH(QString, value);
        const QString path = file("round.ini");
        QFile::remove(path);
        QVERIFY(IniFile::writeValue(path, "Preference", "Key", value));
        // A second key behind the first shows that the value did not spill over its line: if it
        // had, Next could be lost or land in another section.
        QVERIFY(IniFile::writeValue(path, "Preference", "Next", "n"));
        QCOMPARE(IniFile::readValue(path, "Preference", "Key", "<default>"), value);
        QCOMPARE(IniFile::readValue(path, "Preference", "Next"), QStringLiteral("n"));
        // Writing it again changes nothing.
        const QByteArray bytes = readAll(path);
        QVERIFY(IniFile::writeValue(path, "Preference", "Key", value));
        QCOMPARE(readAll(path), bytes);
    }

    // Loading and saving must not tidy up. The content mixes line ends, stray lines, blanks, a
    // repeated section and a missing final line end, and each of them has to survive.
    void loadSaveKeepsFileByteForByte()
    {
        const QByteArray odd = "\xEF\xBB\xBF; header comment\r\n"
                               "stray line\n"
                               "[Preference]  \r\n"
                               "  DatabasePath = C:\\Data\\x.mdb  \r\n"
                               "DbDefaultPath=C:\\other.mdb\n"
                               "\r\n"
                               "[preference]\r\n"
                               "Currency=\xE2\x82\xAC\r\n"
                               "no equals sign here\r\n"
                               "[Other]\r\n"
                               "X=1";
        const QString path = file("stable.ini");
        QVERIFY(writeAll(path, odd));
        {
            IniFile ini(path);
            QVERIFY(ini.load());
            QVERIFY(ini.save());
        }
        QCOMPARE(readAll(path), odd);
        {
            // Writing every key with the value it already has is no change.
            IniFile ini(path);
            QVERIFY(ini.load());
            // The line reads "  DatabasePath = C:\Data\x.mdb  " in the file. Its trimmed value
            // equals the one given, so the object must stay unmodified.
            QVERIFY(ini.setValue("Preference", "DatabasePath", "C:\\Data\\x.mdb"));
            QVERIFY(ini.setValue("Preference", "DbDefaultPath", "C:\\other.mdb"));
            QVERIFY(ini.setValue("Other", "X", "1"));
            QVERIFY(!ini.isModified());
            QVERIFY(ini.save());
        }
        QCOMPARE(readAll(path), odd);
        {
            // A real change touches only its own line.
            IniFile ini(path);
            QVERIFY(ini.load());
            QVERIFY(ini.setValue("Other", "X", "2"));
            QVERIFY(ini.save());
        }
        QByteArray expected = odd;
        // The content ends in "X=1" with no line end, so its last byte is the old value. Swapping
        // it for '2' gives the full expected file; a line end added to the content would break
        // this step.
        expected.chop(1);
        expected += '2';
        QCOMPARE(readAll(path), expected);

        // A Windows-1252 file that is only loaded and saved is not rewritten.
        const QByteArray legacy = "[P]\r\nCurrency=\x80\r\n";
        QVERIFY(writeAll(path, legacy));
        IniFile ini(path);
        QVERIFY(ini.load());
        QVERIFY(ini.save());
        QCOMPARE(readAll(path), legacy);
    }

    void removeAndEnumerate()
    {
        const QString path = file("enum.ini");
        QVERIFY(writeAll(path, "[A]\r\nk1=1\r\nK2=2\r\nk1=3\r\n[b]\r\nx=1\r\n[a]\r\nk3=3\r\n[C]\r\n"));
        IniFile ini(path);
        QVERIFY(ini.load());
        // [a] repeats [A] under another case, so the list has one entry for both, in the spelling
        // that came first.
        QCOMPARE(ini.sections(), (QStringList{"A", "b", "C"}));
        // The repeated k1 is listed once. k3 is absent because it stands under the second header,
        // [a], and the keys come from the first matching section.
        QCOMPARE(ini.keys("a"), (QStringList{"k1", "K2"}));
        QVERIFY(ini.keys("missing").isEmpty());
        QVERIFY(ini.containsSection("c"));
        QVERIFY(!ini.containsSection("D"));
        QVERIFY(ini.remove("A", "k2"));
        QVERIFY(!ini.remove("A", "k2"));
        // Takes the header [b] and its line x=1 away together. The second call returns false, as
        // nothing is left to remove.
        QVERIFY(ini.removeSection("B"));
        QVERIFY(!ini.removeSection("B"));
        QVERIFY(ini.addSection("D"));
        QVERIFY(ini.addSection("d")); // already there: nothing added
        QVERIFY(ini.save());
        // The second k1 and the second section [a] are still there: enumeration hides repeats, but
        // saving does not drop them.
        QCOMPARE(readAll(path), QByteArray("[A]\r\nk1=1\r\nk1=3\r\n[a]\r\nk3=3\r\n[C]\r\n[D]\r\n"));
    }

    // Each row would be read back as something else if it were written. The first, for example,
    // would close the line after 1 and start a section [Q] of its own.
    void refusesWhatCannotBeOneLine_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("line break in value") << "P" << "A" << "1\r\n[Q]\r\nB=2";
        QTest::newRow("LF in value") << "P" << "A" << "1\nB=2";
        QTest::newRow("equals in key") << "P" << "A=B" << "1";
        // The key is blanks alone, which leaves nothing once trimmed.
        QTest::newRow("empty key") << "P" << "  " << "1";
        QTest::newRow("comment key") << "P" << ";A" << "1";
        QTest::newRow("bracket key") << "P" << "[A" << "1";
        QTest::newRow("bracket in section") << "P]x" << "A" << "1";
        QTest::newRow("line break in section") << "P\nQ" << "A" << "1";
    }

    void refusesWhatCannotBeOneLine()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QString path = file("refuse.ini");
        const QByteArray before = "[P]\r\nA=0\r\n";
        QVERIFY(writeAll(path, before));
        IniFile ini(path);
        QVERIFY(ini.load());
        QVERIFY(!ini.setValue(section, key, value));
        QVERIFY(!ini.errorString().isEmpty());
        // A refused value leaves the object usable: the save succeeds and the file keeps its
        // bytes, so nothing of the refused write was stored.
        QVERIFY(ini.save());
        QCOMPARE(readAll(path), before);
        QString error;
        QVERIFY(!IniFile::writeValue(path, section, key, value, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), before);
    }

    void saveFailureIsReported()
    {
        // A folder that cannot hold the file (its "folder" is a plain file).
        const QString blocker = file("blocker");
        QVERIFY(writeAll(blocker, "x"));
        const QString path = blocker + QStringLiteral("/Preference.ini");
        IniFile ini(path);
        // Loading succeeds since there is no file at that path. The trouble with the folder shows
        // up at save().
        QVERIFY(ini.load());
        QVERIFY(ini.setValue("Preference", "A", "1"));
        QVERIFY(!ini.save());
        QVERIFY(!ini.errorString().isEmpty());
        QString error;
        QVERIFY(!IniFile::writeValue(path, "Preference", "A", "1", &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(IniFile::readValue(path, "Preference", "A", "<default>"), QStringLiteral("<default>"));

        // A folder that does not exist is not created.
        const QString missing = file("no/such/folder/Preference.ini");
        QVERIFY(!IniFile::writeValue(missing, "Preference", "A", "1"));
        // Checks the topmost missing folder, so even a partly created path would be noticed.
        QVERIFY(!QFileInfo::exists(file("no")));
    }

    void unreadableFileIsNeverOverwritten()
    {
        // A path that exists but is no readable file (here a folder).
        const QString path = file("folder.ini");
        QVERIFY(QDir().mkpath(path));
        IniFile ini(path);
        QVERIFY(!ini.load());
        QVERIFY(!ini.errorString().isEmpty());
        // Setting a value works in memory even after a failed load. It is save() that must refuse,
        // or it would replace content that could not be read.
        QVERIFY(ini.setValue("P", "A", "1"));
        QVERIFY(!ini.save());
        QVERIFY(QFileInfo(path).isDir());
    }

    void readOnlyFolderRefusesSave()
    {
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind the superuser");
        const QString folder = file("readonly");
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/Preference.ini");
        QVERIFY(writeAll(path, "[P]\r\nA=1\r\n"));
        // The file keeps its own write permission and just the folder loses it, so writing
        // straight into the file would still succeed. The execute bit stays, as the path can't be
        // followed without it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QString error;
        const bool ok = IniFile::writeValue(path, "P", "A", "2", &error);
        // Must come before the checks: a failing QVERIFY leaves the function at once, and the
        // temporary directory could not empty a read-only folder.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!ok);
        QVERIFY(!error.isEmpty());
        QCOMPARE(readAll(path), QByteArray("[P]\r\nA=1\r\n"));
    }

    void saveLeavesNoTemporaryFiles()
    {
        // Uses its own directory, so files of other tests can't show up in the listing.
        QTemporaryDir dir;
        const QString path = dir.filePath("Preference.ini");
        for (int i = 0; i < 5; ++i)
            QVERIFY(IniFile::writeValue(path, "Preference", "N", QString::number(i)));
        // Hidden files are listed as well, so a leftover whose name starts with a dot is caught
        // too.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Preference.ini"});
    }
};

QTEST_MAIN(tst_IniFile)
#include "tst_IniFile.moc"
