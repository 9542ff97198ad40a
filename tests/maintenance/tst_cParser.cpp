/*
 * Checks how cParser classifies update lines and reads bracketed sections from a text file. Qt
 * Test calls each private slot, running a _data slot first and then its namesake once for each row
 * it added. Line rows go to the parser directly, while section rows are first written to a file in
 * a temporary directory that the whole run shares. Expected numbers are positions in the parser's
 * tag and attribute tables, so tables() pins the numbering the other rows rely on.
 */
#include "maintenance/cParser.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_cParser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tables();
    void line_data();
    void line();
    void sections_data();
    void sections();

private:
    QString write(const QByteArray& content);
    QTemporaryDir m_dir;
    int m_files = 0;
};

QString tst_cParser::write(const QByteArray& content)
{
    // The counter is raised before use, giving v1.txt, v2.txt and so on, so no row reads content
    // left by an earlier one.
    const QString path = m_dir.filePath(QStringLiteral("v%1.txt").arg(++m_files));
    // The local QFile closes on return, which flushes the bytes before the parser opens the path.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

void tst_cParser::tables()
{
    const cParser parser;
    QCOMPARE(parser.tags().Count(), 4);
    const QStringList tagNames{"NONE", "SETUP", "UPDATEFILE", "UPDATETABLE"};
    // Item() counts from 1 but the stored values start at 0: Item(2) holds tag 1, SETUP.
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(parser.tags().Item(i).tag, i - 1);
        QCOMPARE(parser.tags().Item(i).TagName(), tagNames.at(i - 1));
    }
    QCOMPARE(parser.attribs().Count(), 5);
    const QStringList attribNames{"NONE", "WINDIR", "WINSYS", "APPPATH", "TABLENAME"};
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(parser.attribs().Item(i).Attrib, i - 1);
        QCOMPARE(parser.attribs().Item(i).AttribName(), attribNames.at(i - 1));
    }
}

void tst_cParser::line_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("tag");
    QTest::addColumn<int>("attrib");
    QTest::addColumn<QString>("value");

    QTest::newRow("setup") << "SETUP=setup.exe" << 1 << 0 << "setup.exe";
    QTest::newRow("setup, lower case and a digit") << "setup1=setup.exe" << 1 << 0 << "setup.exe";
    QTest::newRow("file with attribute") << "UPDATEFILE=WINSYS;name.dll" << 2 << 2 << "name.dll";
    QTest::newRow("file in the program folder") << "UPDATEFILE=APPPATH;http://x/a.dll" << 2 << 3 << "http://x/a.dll";
    // When several names occur, the lowest tag number wins, not the position in the text; here 0
    // beats 1.
    QTest::newRow("NONE wins over SETUP") << "NONE_SETUP=a.exe" << 0 << 0 << "a.exe";
    QTest::newRow("SETUP before UPDATEFILE") << "SETUP_UPDATEFILE=a" << 1 << 0 << "a";
    QTest::newRow("table") << "UPDATETABLE=x" << 3 << 0 << "x";
    QTest::newRow("no tag, value kept") << "README=http://x/r" << 0 << 0 << "http://x/r";
    // The last = is the one before the 2, so everything earlier, including the address, is dropped
    // from the value.
    QTest::newRow("value with = keeps the text after the last =") << "SETUP=http://x/?a=1&b=2" << 1 << 0 << "2";
    QTest::newRow("; names no attribute") << "UPDATEFILE=HERE;f.dll" << 2 << 0 << "f.dll";
    QTest::newRow("; value after the last ;") << "UPDATEFILE=WINDIR;a;b.dll" << 2 << 1 << "b.dll";
    // NONE matches first in both tables, so neither UPDATEFILE (2) nor WINSYS (2) is reported.
    QTest::newRow("NONE in the naming text: tag and attribute 0") << "UPDATEFILE=NONE WINSYS;f" << 0 << 0 << "f";
    // Names are looked for only ahead of the semicolon: WINSYS gives attribute 2, while SETUP
    // behind it is just the value.
    QTest::newRow("tag named only after ;") << "X=WINSYS;SETUP" << 0 << 2 << "SETUP";
    QTest::newRow("no =") << "SETUP" << 1 << 0 << "SETUP";
    QTest::newRow("empty") << "" << 0 << 0 << "";
}

void tst_cParser::line()
{
    QFETCH(QString, input);
    QFETCH(int, tag);
    QFETCH(int, attrib);
    QFETCH(QString, value);

    const cParser parser;
    // Both starting values differ from every expected result, so an output that GetTag leaves
    // untouched fails the row.
    qint32 attribFound = -1;
    QString item = QStringLiteral("before");
    QCOMPARE(parser.GetTag(input, attribFound, item), tag);
    QCOMPARE(attribFound, attrib);
    QCOMPARE(item, value);
    QCOMPARE(parser.GetAttribs(input), attrib);
}

void tst_cParser::sections_data()
{
    QTest::addColumn<QByteArray>("content");   // "missing": no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("lines");

    // A lone "@" is the parser's answer when it finds no names or no lines, rather than an empty
    // list.
    const QStringList at{"@"};
    QTest::newRow("missing file") << QByteArray("missing") << "VERSION 6.2" << at << at;
    QTest::newRow("two sections")
        << QByteArray("[VERSION 6.2]\r\nSETUP=a\r\n[VERSION 6.3]\r\nSETUP=b\r\nUPDATEFILE=WINSYS;c\r\n") << "VERSION 6.3"
        << QStringList{"VERSION 6.2", "VERSION 6.3"} << QStringList{"SETUP=b", "UPDATEFILE=WINSYS;c"};
    QTest::newRow("no sections") << QByteArray("SETUP=a\n") << "VERSION 6.2" << at << at;
    QTest::newRow("empty file") << QByteArray() << "VERSION 6.2" << at << at;
    QTest::newRow("missing section") << QByteArray("[VERSION 6.2]\nSETUP=a\n") << "VERSION 6.3"
                                     << QStringList{"VERSION 6.2"} << at;
    // The lower-case request must still find the section, and having only a comment and a blank
    // line counts as empty.
    QTest::newRow("empty section, comments skipped")
        << QByteArray("[VERSION 6.2]\n; nothing\n\n[B]\nx=1\n") << "version 6.2" << QStringList{"VERSION 6.2", "B"} << at;
    // Here "@" is a real section name, so its line must come back instead of the nothing-found
    // answer.
    QTest::newRow("first section named @") << QByteArray("[@]\nx=1\n[VERSION 6.2]\nSETUP=a\n") << "@"
                                           << QStringList{"@", "VERSION 6.2"} << QStringList{"x=1"};
    QTest::newRow("duplicate lines and blanks around = kept in order")
        << QByteArray("[VERSION 7.0]\n SETUP = http://x/1 \nSETUP=http://x/2\nUPDATETABLE=t\n") << "VERSION 7.0"
        << QStringList{"VERSION 7.0"} << QStringList{"SETUP=http://x/1", "SETUP=http://x/2", "UPDATETABLE=t"};
    // Thirty entries of 52 or 53 characters make about 1,600 bytes, enough to expose a small fixed
    // read buffer.
    QByteArray longSection = "[VERSION 7.0]\n";
    QStringList longLines;
    for (int i = 0; i < 30; ++i) {
        const QByteArray l = "SETUP=https://downloads.example/quorvale/setup-" + QByteArray::number(i) + ".exe";
        longSection += l + "\n";
        longLines << QString::fromLatin1(l);
    }
    QTest::newRow("long section read whole, no line cut short")
        << longSection << "VERSION 7.0" << QStringList{"VERSION 7.0"} << longLines;
}

void tst_cParser::sections()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QStringList, names);
    QFETCH(QStringList, lines);

    cParser parser;
    // none.txt can't exist, because write() only creates names starting with v.
    parser.FileName = content == "missing" ? m_dir.filePath(QStringLiteral("none.txt")) : write(content);
    QCOMPARE(parser.GetSectionNames(), names);
    QCOMPARE(parser.GetSection(section), lines);
    // Nothing is held: a second read gives the same.
    QCOMPARE(parser.GetSectionNames(), names);
}

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(tst_cParser)
#include "tst_cParser.moc"
