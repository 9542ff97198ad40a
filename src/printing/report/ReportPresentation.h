#pragma once

#include "printing/report/ReportPresenter.h"

// Where report builders' callers show or print a report:
//
//     const ReportOutcome outcome = print ? ReportPresentation::print(document)
//                                         : ReportPresentation::show(document, owner);
//     if (outcome.failed()) ... report outcome.error ...
//
// By default the report opens in its maximised modal window (ReportPreview)
// or goes to the printer after the print dialog. A test installs its own
// presenter for a while:
//
//     RecordingReportPresenter recorder;
//     ReportPresentation::ScopedPresenter use(&recorder);
namespace ReportPresentation {

ReportOutcome show(const ReportDocument& document, QWidget* owner = nullptr);
ReportOutcome print(const ReportDocument& document);

// Installs `presenter` (not owned) and returns the one it replaces; nullptr
// puts back the program's own.
ReportPresenter* setPresenter(ReportPresenter* presenter);
ReportPresenter* presenter();

class ScopedPresenter {
public:
    explicit ScopedPresenter(ReportPresenter* presenter) : m_previous(setPresenter(presenter)) {}
    ~ScopedPresenter() { setPresenter(m_previous); }
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

private:
    ReportPresenter* m_previous;
};

} // namespace ReportPresentation
