#pragma once

#include "maintenance/cAttribs.h"
#include "maintenance/cTags.h"

#include <QString>
#include <QStringList>

// Reads the version file, an INI file whose version sections are named
// "VERSION " and a decimal number ([VERSION 6.2]), and classifies its item
// lines by the update vocabulary (cTags, cAttribs):
//
//     cParser parser;
//     parser.FileName = versionFilePath;
//     for (const QString& line : parser.GetSection("VERSION 6.2")) {
//         qint32 attrib = 0;
//         QString value;
//         const qint32 tag = parser.GetTag(line, attrib, value);
//     }
//
// An item line names its tag before the first "=" (SETUP=setup.exe), or its
// tag and attribute before the first ";" (UPDATEFILE=WINSYS;name.dll); the
// value is the text after the last "=" or the last ";" respectively. The tag
// is the first table entry, in table order, whose name occurs in the
// upper-cased naming text (so "setup1" is SETUP and anything holding "NONE"
// is tag 0); the attribute likewise, only for lines with ";".
//
// Nothing of the file is held between calls: every read reads it again.
// There is no length limit on the lists read (a line is never cut short);
// the update check bounds what it accepts itself.
class cParser {
public:
    // The list that stands for "nothing read".
    static QStringList nothingRead() { return {QStringLiteral("@")}; }

    cParser();
    ~cParser();

    // Full path of the file every read opens.
    QString FileName;

    // The file's section names in file order, or the "@" marker when the file
    // is missing, unreadable or holds no section.
    QStringList GetSectionNames() const;
    // The lines of `Section` in file order ("key=value"), or the "@" marker
    // when the file or the section is missing or the section is empty.
    QStringList GetSection(const QString& Section) const;

    // The tag number of an item line; sets `AttribFound` to its attribute
    // number and `ItemString` to its value.
    qint32 GetTag(const QString& InputStr, qint32& AttribFound, QString& ItemString) const;
    // The attribute number of an item line (0 for a line without ";").
    qint32 GetAttribs(const QString& InputStr) const;

    const cTags& tags() const { return m_tags; }
    const cAttribs& attribs() const { return m_attribs; }

private:
    cTags m_tags;
    cAttribs m_attribs;
};
