#pragma once

#include "pages/ReportData.h"

#include <QString>

#include <functional>

class ReportLayout;

// One report ready to show or print: the layout that prints it (kept for the
// program's life, see ReportLayouts), its rows and captions, and the
// caption of its window.
struct ReportDocument {
    const ReportLayout* layout = nullptr;
    ReportData data;
    QString title;
    // Told why, when printing from the report's window failed (after the
    // window said so): the error log.
    std::function<void(const QString& error)> printFailed;
};
