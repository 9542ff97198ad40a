/*
 * Reads lists from the file named by FileName and classifies item lines by looking for table names
 * inside them. The constructor fills both tables in number order, and the searches take the first
 * match, so that order decides when a text holds two names.
 */
#include "maintenance/cParser.h"

#include "platform/IniFile.h"

cParser::cParser()
{
    for (qint32 tag = 0; tag <= 3; ++tag)
        m_tags.Add(tag);
    for (qint32 attrib = 0; attrib <= 4; ++attrib)
        m_attribs.Add(attrib);
}

cParser::~cParser()
{
    m_attribs.Clear();
    m_tags.Clear();
}

QStringList cParser::GetSectionNames() const
{
    IniFile file(FileName);
    if (FileName.isEmpty() || !file.load())
        return nothingRead();
    const QStringList names = file.sections();
    return names.isEmpty() ? nothingRead() : names;
}

QStringList cParser::GetSection(const QString& Section) const
{
    IniFile file(FileName);
    if (FileName.isEmpty() || !file.load())
        return nothingRead();
    const QStringList lines = file.sectionLines(Section);
    return lines.isEmpty() ? nothingRead() : lines;
}

qint32 cParser::GetTag(const QString& InputStr, qint32& AttribFound, QString& ItemString) const
{
    // "UPDATEFILE=WINSYS;name.dll" splits at ";" into the naming text "UPDATEFILE=WINSYS" and the
    // value "name.dll", giving tag 2 and attribute 2. A line with neither separator is both naming
    // text and value.
    const QChar separator = InputStr.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char('=');
    const QStringList pieces = InputStr.split(separator);
    const QString naming = pieces.first().toUpper();
    ItemString = pieces.last();

    // Stays 0 when no name matches, the same number as "NONE".
    qint32 result = 0;
    for (int i = 1; i <= m_tags.Count(); ++i) {
        if (naming.contains(m_tags.Item(i).TagName(), Qt::CaseSensitive)) {
            result = m_tags.Item(i).tag;
            break;
        }
    }
    AttribFound = GetAttribs(InputStr);
    return result;
}

qint32 cParser::GetAttribs(const QString& InputStr) const
{
    if (!InputStr.contains(QLatin1Char(';')))
        return 0;
    const QString naming = InputStr.split(QLatin1Char(';')).first().toUpper();
    for (int i = 1; i <= m_attribs.Count(); ++i) {
        if (naming.contains(m_attribs.Item(i).AttribName(), Qt::CaseSensitive))
            return m_attribs.Item(i).Attrib;
    }
    return 0;
}
