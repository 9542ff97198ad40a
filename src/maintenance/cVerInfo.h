#pragma once

#include <QString>

// One item of the version section being announced: the link to offer and
// the item's tag (cTags).
struct cVerInfo {
    QString PathString;
    qint32 tag = 0;
};
