#pragma once

#include <QString>
#include <QVariantList>

// One report query: its SQL text and the values bound to its parameters.
struct ReportStatement {
    QString sql;
    QVariantList params;
};
