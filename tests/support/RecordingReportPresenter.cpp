/*
 * Both show() and print() end in record(), which lays the document out into pages, keeps a Report
 * of it and then picks the outcome. The report is kept before its error is looked at, so a failed
 * one can be examined too. Without an error, show() answers with the page count and print() with
 * the preset answer.
 */
#include "support/RecordingReportPresenter.h"

#include "pages/ReportLayout.h"
#include "pages/ReportPaginator.h"

bool RecordingReportPresenter::Report::hasText(const QString& text) const
{
    for (const Page& page : pages) {
        for (const PageText& t : page.texts()) {
            // A text "A\nB" is found as "A\nB", "A" or "B", but not by part of a line.
            if (t.text == text || t.text.split(QLatin1Char('\n')).contains(text))
                return true;
        }
    }
    return false;
}

QStringList RecordingReportPresenter::Report::pageTexts(int index) const
{
    QStringList result;
    if (index < 0 || index >= pages.size())
        return result;
    for (const PageText& t : pages.at(index).texts())
        result << t.text;
    return result;
}

ReportOutcome RecordingReportPresenter::record(const ReportDocument& document, bool printed)
{
    Report report;
    report.printed = printed;
    report.layout = document.layout ? document.layout->name() : QString();
    report.title = document.title;
    // m_owner still holds the window of the last show(), which a printed report must not take
    // over.
    report.owner = printed ? nullptr : m_owner;
    report.document = document;
    if (document.layout) {
        ReportPaginator::Result result = ReportPaginator::paginate(*document.layout, document.data, m_measurer);
        report.pages = std::move(result.pages);
        report.error = result.error;
        report.document.data.readAll(); // what the pages were laid out from, for the test to look at
    } else {
        report.error = QStringLiteral("The report has no layout.");
    }
    m_reports.append(report);
    if (!report.error.isEmpty())
        return ReportOutcome::failure(report.error);
    if (!printed)
        return ReportOutcome::shown(int(report.pages.size()));
    ReportOutcome answer = m_printAnswer;
    // Only a printed answer gets the real page count; another preset kind is returned unchanged.
    if (answer.kind == ReportOutcome::Kind::Printed)
        answer.pages = int(report.pages.size());
    return answer;
}

ReportOutcome RecordingReportPresenter::show(const ReportDocument& document, QWidget* owner)
{
    m_owner = owner;
    return record(document, false);
}

ReportOutcome RecordingReportPresenter::print(const ReportDocument& document)
{
    return record(document, true);
}
