#pragma once

#include <QString>

// One entry of the version file's tag vocabulary: what an item announces.
// Its name is given once, by the table that makes it (cTags).
class cTAg {
public:
    qint32 tag = 0;

    QString TagName() const { return m_tagName; }
    void SetTagName(const QString& name) { m_tagName = name; }

private:
    QString m_tagName;
};
