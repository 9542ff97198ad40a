#pragma once

#include <QString>

// How showing or printing a report ended. A cancelled print dialog is its
// own outcome: nothing was printed and there is nothing to report.
struct ReportOutcome {
    enum class Kind { Shown, Printed, Cancelled, Failed };

    Kind kind = Kind::Failed;
    QString error;       // why, when it failed
    int pages = 0;       // pages printed or written
    QString writtenTo;   // the printer's name, or the PDF file's path
    bool held = false;   // printed on a stopped printer: it prints when the printer is started

    bool failed() const { return kind == Kind::Failed; }

    static ReportOutcome shown(int pages = 0) { return {Kind::Shown, {}, pages, {}}; }
    static ReportOutcome printed(int pages, const QString& to) { return {Kind::Printed, {}, pages, to}; }
    static ReportOutcome cancelled() { return {Kind::Cancelled, {}, 0, {}}; }
    static ReportOutcome failure(const QString& why) { return {Kind::Failed, why, 0, {}}; }
};
