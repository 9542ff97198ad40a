#pragma once

#include <QString>

// One entry of the version file's attribute vocabulary: where an item
// belongs. Its name is given once, by the table that makes it (cAttribs).
class cAttrib {
public:
    qint32 Attrib = 0;

    QString AttribName() const { return m_attribName; }
    void SetAttribName(const QString& name) { m_attribName = name; }

private:
    QString m_attribName;
};
