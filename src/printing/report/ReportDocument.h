#pragma once

#include "printing/report/ReportData.h"

#include <QString>

class ReportLayout;

// One report ready to show or print: the layout that prints it (kept for the
// program's life, see ReportLayouts), its rows and captions, and the
// caption of its window.
struct ReportDocument {
    const ReportLayout* layout = nullptr;
    ReportData data;
    QString title;
};
