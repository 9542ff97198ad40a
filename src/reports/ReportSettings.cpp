/*
 * Copies the program's options into a ReportSettings value, which later changes to those options
 * leave as it is.
 */
#include "reports/ReportSettings.h"

#include "core/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>

ReportSettings ReportSettings::current()
{
    ReportSettings s;
    s.currency = Module1::Options.Currency;
    s.dateFormat = Module1::Options.DateFormat;
    s.businessName = Module1::Options.BusinessName;
    s.webSite = Module1::Options.WebSite;
    // Only the last suffix is dropped: my.app.exe gives my.app.
    s.programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (s.programName.isEmpty())
        s.programName = QStringLiteral("Quorvale");
    return s;
}
