#pragma once

#include "pages/FixedTextMeasurer.h"
#include "pages/Page.h"
#include "printing/report/ReportPresenter.h"

#include <QList>
#include <QString>

// Stands in for the report window and the printer in tests: records every
// report that would have been shown or printed, laid out on pages with a
// FixedTextMeasurer, and answers with a set outcome (by default: shown, or
// printed to "Test Printer"). A report that cannot be laid out fails as it
// would in the program.
//
//     RecordingReportPresenter recorder;
//     ReportPresentation::ScopedPresenter use(&recorder);
//     ... the dialog's Report button ...
//     QCOMPARE(recorder.reports().size(), 1);
//     QCOMPARE(recorder.reports().at(0).layout, "rptAllclientSummary");
//     QVERIFY(recorder.reports().at(0).hasText("$-02.50"));
class RecordingReportPresenter : public ReportPresenter {
public:
    struct Report {
        bool printed = false;      // print() rather than show()
        QString layout;            // the layout's name
        QString title;
        ReportDocument document;
        QList<Page> pages;
        QString error;             // why it could not be laid out
        QWidget* owner = nullptr;  // the window it was shown above

        // Any page holds a text equal to `text` (a text of several lines
        // matches one of its lines too).
        bool hasText(const QString& text) const;
        // The texts of page `index`, in the order drawn.
        QStringList pageTexts(int index) const;
    };

    ReportOutcome show(const ReportDocument& document, QWidget* owner) override;
    ReportOutcome print(const ReportDocument& document) override;

    const QList<Report>& reports() const { return m_reports; }
    void clear() { m_reports.clear(); }

    // The answer print() gives from now on (a layout error still fails).
    void answerPrintWith(const ReportOutcome& outcome) { m_printAnswer = outcome; }

private:
    ReportOutcome record(const ReportDocument& document, bool printed);

    QList<Report> m_reports;
    ReportOutcome m_printAnswer = ReportOutcome::printed(0, QStringLiteral("Test Printer"));
    FixedTextMeasurer m_measurer;
    QWidget* m_owner = nullptr;
};
