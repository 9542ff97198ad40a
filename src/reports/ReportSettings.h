#pragma once

#include <QString>

// The settings the report builders print: the currency symbol, the date
// format of the rows, the firm's name, and the program's name and web
// address for the list reports' footers. current() takes them from the
// program's settings; a test gives its own.
struct ReportSettings {
    QString currency = QStringLiteral("$");
    QString dateFormat = QStringLiteral("MM/dd/yy"); // the DateFormat setting
    QString businessName;
    QString programName;
    QString webSite;

    static ReportSettings current();
};
