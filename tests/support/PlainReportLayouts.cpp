/*
 * Registers a bare layout for each report that has none. installMissing runs the report builders
 * on the database to learn what each hands over: the layout's name, its captions and whether it
 * has groups. addFor then makes sections and labels from that and registers the result.
 */
#include "support/PlainReportLayouts.h"

#include "printing/ReportLayouts.h"
#include "reports/AccountReconciliationReport.h"
#include "reports/AllChecksDepositsReport.h"
#include "reports/CheckListReport.h"
#include "reports/ClientLedgerReport.h"
#include "reports/ClientSummaryReport.h"
#include "reports/CompleteAccountReport.h"
#include "reports/TransactionListReport.h"

#include <QList>

namespace {

void addFor(const ReportBuild& build)
{
    // A report without a layout name is passed over, and so is one whose layout is registered, be
    // it by the program or by an earlier call here.
    if (build.layout.isEmpty() || ReportLayouts::find(build.layout))
        return;
    ReportLayout layout(build.layout, 10800);
    // A caption names its section but not the section's kind, so kinds are given out in this
    // order. Captions in sections A, A and B make A the page header and B the page footer. The
    // list allows five different caption sections.
    const QList<ReportSection::Kind> kinds = {ReportSection::Kind::PageHeader, ReportSection::Kind::PageFooter,
                                              ReportSection::Kind::ReportFooter, ReportSection::Kind::ReportHeader,
                                              ReportSection::Kind::GroupFooter};
    int next = 0;
    for (const ReportCaption& caption : build.data.captions) {
        ReportSection* section = layout.section(caption.section);
        if (!section) {
            Q_ASSERT(next < kinds.size());
            section = &layout.addSection(kinds.at(next++), caption.section, 600);
        }
        // Two captions for the same control share one label.
        if (!section->control(caption.control))
            section->label(caption.control, QString(), 144, 0, 6000, 240);
    }
    if (!build.data.groups.isEmpty())
        layout.addSection(ReportSection::Kind::GroupHeader, QStringLiteral("GroupHeader"), 288);
    layout.addSection(ReportSection::Kind::Detail, QStringLiteral("Detail"), 288);
    ReportLayouts::add(layout);
}

} // namespace

void PlainReportLayouts::installMissing(Database& db)
{
    ReportSettings settings;
    const QDate from(2000, 1, 1);
    const QDate to(2100, 1, 1);
    addFor(ClientSummaryReport::build(db, {}, settings));
    ClientLedgerReport::Criteria ledger;
    ledger.clientId = 1;
    addFor(ClientLedgerReport::build(db, ledger, settings));
    // Each kind is built separately, so that a layout named for just one kind is also found.
    for (TransactionListReport::Kind kind : {TransactionListReport::Kind::Credit, TransactionListReport::Kind::Debit}) {
        TransactionListReport::Criteria c;
        c.kind = kind;
        addFor(TransactionListReport::build(db, c, settings));
    }
    addFor(AccountReconciliationReport::build(db, {from, to}, settings));
    addFor(CompleteAccountReport::build(db, {to}, settings));
    for (CheckListReport::Kind kind :
         {CheckListReport::Kind::Cleared, CheckListReport::Kind::NotCleared, CheckListReport::Kind::All}) {
        CheckListReport::Criteria c;
        c.kind = kind;
        c.fromDate = from;
        c.toDate = to;
        addFor(CheckListReport::build(db, c, settings));
    }
    AllChecksDepositsReport::Criteria all;
    all.fromDate = from;
    all.toDate = to;
    addFor(AllChecksDepositsReport::build(db, all, settings));
}
