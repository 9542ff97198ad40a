// The report engine on a long list: 8,000 rows (about 130 pages) laid out
// and written to a PDF file, beside
//   (a) the floor: the same rows drawn with bare QPainter calls at fixed
//       places into the same kind of PDF file, no layout logic at all, and
//   (b) an HTML table of the same rows printed through QTextDocument.
// Then 100,000 rows (about 1,600 pages): the time to lay out every page,
// the time until the report window's first page is ready, and peak memory.
// Targets: the engine within 2x of the floor, and at least 20x faster than
// the HTML table (engine / HTML at most 0.05).
//
// Usage: bench_reportengine [rows] [big rows] [runs]   (default 8000 100000 3)

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QFile>
#include <QTextDocument>

#include <cstdio>
#include <sys/resource.h>

#include "printing/PageOutput.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportPageCache.h"
#include "printing/ReportPaginator.h"
#include "printing/ReportPrinting.h"
#include "support/BenchTiming.h"

namespace {

constexpr int Left = 720;
constexpr int Top = 1440;
constexpr int HeaderHeight = 1590;
constexpr int DetailHeight = 288;
constexpr int FooterHeight = 372;

// A list layout as the list reports have it: a title on a grey box, the
// page number and print date, five columns, a rule under each row, the
// preparer in the page footer and a total at the end.
ReportLayout listLayout()
{
    ReportLayout layout(QStringLiteral("rptBench"), 10800);
    layout.setMargins(Left, Top, Left, Top);
    ReportSection& header = layout.addSection(ReportSection::Kind::PageHeader, QStringLiteral("PageHeader"),
                                              HeaderHeight);
    header.shape(QStringLiteral("Shape1"), 2880, 144, 4146, 348).filledGrey();
    header.label(QStringLiteral("Label8"), QStringLiteral("Transaction List (Credit) Report"), 2880, 180, 4146, 270)
        .centred()
        .font(QStringLiteral("Arial"), 12, true);
    header.label(QStringLiteral("Label10"), QStringLiteral("Page No:"), 8500, 720, 900, 240);
    header.label(QStringLiteral("Label9"), QStringLiteral("%p"), 9504, 720, 432, 240).alignRight();
    header.label(QStringLiteral("lblPrintDate"), QString(), 144, 720, 1500, 240);
    const char* headings[] = {"Date", "Check No", "Client Name", "Payee", "Amount"};
    const int lefts[] = {144, 1300, 2400, 5400, 8892};
    for (int i = 0; i < 5; ++i)
        header.label(QStringLiteral("Head%1").arg(i), QString::fromLatin1(headings[i]), lefts[i], 1200, 1700, 240)
            .font(QStringLiteral("Arial"), 8.25, true);
    ReportSection& detail = layout.addSection(ReportSection::Kind::Detail, QStringLiteral("Detail"), DetailHeight);
    detail.field(QStringLiteral("txtDate"), QStringLiteral("Date"), 144, 0, 1100, 240);
    detail.field(QStringLiteral("txtChkNo"), QStringLiteral("ChkNo"), 1300, 0, 1000, 240);
    detail.field(QStringLiteral("txtName"), QStringLiteral("Name"), 2400, 0, 2900, 240);
    detail.field(QStringLiteral("txtPayee"), QStringLiteral("Payee"), 5400, 0, 3400, 240);
    detail.field(QStringLiteral("txtAmount"), QStringLiteral("Amount"), 8892, 0, 1770, 240).alignRight();
    detail.line(QStringLiteral("Line1"), 144, 270, 10518, 0);
    ReportSection& footer = layout.addSection(ReportSection::Kind::PageFooter, QStringLiteral("PageFooter"),
                                              FooterHeight);
    footer.line(QStringLiteral("Line3"), 144, 36, 10518, 0);
    footer.label(QStringLiteral("lblPreparedBy"), QString(), 5580, 72, 5000, 240);
    ReportSection& end = layout.addSection(ReportSection::Kind::ReportFooter, QStringLiteral("ReportFooter"), 324);
    end.label(QStringLiteral("Function1"), QString(), 8748, 36, 1944, 240).alignRight();
    return layout;
}

ReportData listRows(int count)
{
    ReportData data;
    data.rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        ReportRow row;
        row.insert(QStringLiteral("Date"), QStringLiteral("%1/%2/2024").arg(1 + i % 12).arg(1 + i % 28));
        row.insert(QStringLiteral("ChkNo"), QString::number(1000 + i));
        row.insert(QStringLiteral("Name"), QStringLiteral("Client %1, Name").arg(i % 997));
        row.insert(QStringLiteral("Payee"), QStringLiteral("Payee number %1").arg(i % 353));
        row.insert(QStringLiteral("Amount"), QStringLiteral("$%1.%2").arg(10 + i % 5000).arg(i % 100, 2, 10, QLatin1Char('0')));
        data.rows.append(row);
    }
    data.setCaption(QStringLiteral("PageHeader"), QStringLiteral("lblPrintDate"), QStringLiteral("03/15/2024"));
    data.setCaption(QStringLiteral("PageFooter"), QStringLiteral("lblPreparedBy"),
                    QStringLiteral("Prepared by : Bench & Co"));
    data.setCaption(QStringLiteral("ReportFooter"), QStringLiteral("Function1"), QStringLiteral("$123456.78"));
    return data;
}

// The floor: the same texts and rules at fixed places, page by page, with
// nothing measured and nothing laid out.
int bareQPainter(const ReportData& data, const QString& path)
{
    const QFont body = PageOutput::pageFont(QStringLiteral("Arial"), 8.25);
    const QFont bold = [] {
        QFont f = PageOutput::pageFont(QStringLiteral("Arial"), 8.25);
        f.setBold(true);
        return f;
    }();
    const QFont title = [] {
        QFont f = PageOutput::pageFont(QStringLiteral("Arial"), 12);
        f.setBold(true);
        return f;
    }();
    const int perPage = (15840 - 2 * Top - HeaderHeight - FooterHeight) / DetailHeight;
    const int rows = int(data.rows.size());
    const int pages = (rows + perPage - 1) / perPage;
    PageOutput::Target target;
    target.pdfPath = path;
    const PageOutput::Result result = PageOutput::print(
        [&](QPainter& p, int page) {
            p.fillRect(QRect(Left + 2880, Top + 144, 4146, 348), QColor(0xd3, 0xd3, 0xd3));
            p.drawRect(QRect(Left + 2880, Top + 144, 4146, 348));
            p.setFont(title);
            p.drawText(QRect(Left + 2880, Top + 180, 4146, 270), Qt::AlignHCenter, QStringLiteral("Transaction List (Credit) Report"));
            p.setFont(body);
            p.drawText(QPointF(Left + 8500, Top + 900), QStringLiteral("Page No:"));
            p.drawText(QPointF(Left + 9504, Top + 900), QString::number(page + 1));
            p.drawText(QPointF(Left + 144, Top + 900), QStringLiteral("03/15/2024"));
            p.setFont(bold);
            const char* headings[] = {"Date", "Check No", "Client Name", "Payee", "Amount"};
            const int lefts[] = {144, 1300, 2400, 5400, 8892};
            for (int i = 0; i < 5; ++i)
                p.drawText(QPointF(Left + lefts[i], Top + 1380), QString::fromLatin1(headings[i]));
            p.setFont(body);
            int y = Top + HeaderHeight;
            for (int r = page * perPage; r < qMin(rows, (page + 1) * perPage); ++r) {
                const ReportRow& row = data.rows.at(r);
                p.drawText(QPointF(Left + 144, y + 180), row.value(QStringLiteral("Date")));
                p.drawText(QPointF(Left + 1300, y + 180), row.value(QStringLiteral("ChkNo")));
                p.drawText(QPointF(Left + 2400, y + 180), row.value(QStringLiteral("Name")));
                p.drawText(QPointF(Left + 5400, y + 180), row.value(QStringLiteral("Payee")));
                p.drawText(QRect(Left + 8892, y, 1770, 240), Qt::AlignRight, row.value(QStringLiteral("Amount")));
                p.drawLine(Left + 144, y + 270, Left + 10662, y + 270);
                y += DetailHeight;
            }
            const int footer = 15840 - Top - FooterHeight;
            p.drawLine(Left + 144, footer + 36, Left + 10662, footer + 36);
            p.drawText(QPointF(Left + 5580, footer + 252), QStringLiteral("Prepared by : Bench & Co"));
            return page + 1 < pages;
        },
        target);
    return result.pages;
}

// What a quick implementation would do: the rows as an HTML table, printed
// through QTextDocument.
int htmlTable(const ReportData& data, const QString& path)
{
    QString html;
    html.reserve(int(data.rows.size()) * 200);
    html += QStringLiteral("<h3 align=center>Transaction List (Credit) Report</h3>"
                           "<table width=100% cellspacing=0 cellpadding=2 style='font-family:Arial;font-size:8pt'>"
                           "<thead><tr><th>Date</th><th>Check No</th><th>Client Name</th><th>Payee</th>"
                           "<th align=right>Amount</th></tr></thead>");
    for (const ReportRow& row : data.rows) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td align=right>%5</td></tr>")
                    .arg(row.value(QStringLiteral("Date")).toHtmlEscaped(),
                         row.value(QStringLiteral("ChkNo")).toHtmlEscaped(),
                         row.value(QStringLiteral("Name")).toHtmlEscaped(),
                         row.value(QStringLiteral("Payee")).toHtmlEscaped(),
                         row.value(QStringLiteral("Amount")).toHtmlEscaped());
    }
    html += QStringLiteral("</table><p align=right>$123456.78</p><p>Prepared by : Bench &amp; Co</p>");
    {
        QTextDocument doc;
        doc.setHtml(html);
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(0.5, 1, 0.5, 1), QPageLayout::Inch);
        doc.print(&writer);
    }
    // The document paginates a copy of itself for the printer: count the
    // pages written.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray pdf = file.readAll();
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page/") +
               pdf.count("/Type /Page "));
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 8000;
    const int bigRows = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 3;
    QTemporaryDir dir;

    const ReportLayout layout = listLayout();
    ReportDocument document;
    document.layout = &layout;
    document.data = listRows(rows);
    document.title = QStringLiteral("Transaction Credit List");

    std::printf("report engine: %d rows, best of %d runs\n", rows, runs);
    int enginePages = 0;
    const qint64 engine = BenchTiming::best(runs, [&] {
        const ReportOutcome outcome = ReportPrinting::writePdf(document, dir.filePath(QStringLiteral("engine.pdf")));
        enginePages = outcome.pages;
    });
    int floorPages = 0;
    const qint64 floor = BenchTiming::best(runs, [&] {
        floorPages = bareQPainter(document.data, dir.filePath(QStringLiteral("floor.pdf")));
    });
    int htmlPages = 0;
    const qint64 html = BenchTiming::best(1, [&] {
        htmlPages = htmlTable(document.data, dir.filePath(QStringLiteral("html.pdf")));
    });
    std::printf("  engine (lay out + PDF)   %9.1f ms  %5d pages\n", BenchTiming::ms(engine), enginePages);
    std::printf("  bare QPainter (floor)    %9.1f ms  %5d pages\n", BenchTiming::ms(floor), floorPages);
    std::printf("  HTML table, QTextDocument %8.1f ms  %5d pages\n", BenchTiming::ms(html), htmlPages);

    std::printf("\nreport engine: %d rows\n", bigRows);
    ReportData big = listRows(bigRows);
    int bigPages = 0;
    const qint64 paginate = BenchTiming::best(1, [&] {
        ReportPaginator paginator(layout, big);
        while (!paginator.atEnd())
            paginator.nextPage();
        bigPages = paginator.pagesMade();
    });
    ReportDocument bigDocument;
    bigDocument.layout = &layout;
    bigDocument.data = std::move(big);
    const qint64 firstPage = BenchTiming::best(1, [&] {
        ReportPageCache cache(bigDocument);
        cache.page(0);
    });
    std::printf("  lay out every page       %9.1f ms  %5d pages\n", BenchTiming::ms(paginate), bigPages);
    std::printf("  first page of the window %9.1f ms  (pages are laid out as they are asked for)\n",
                BenchTiming::ms(firstPage));
    std::printf("  peak memory              %9.0f MB  (of the whole run)\n", peakMegabytes());

    const double ratioFloor = double(engine) / double(floor);
    const double ratioHtml = double(engine) / double(html);
    std::printf("\nratio engine / bare QPainter: %.2f (target: at most 2.00) %s\n", ratioFloor,
                ratioFloor <= 2.0 ? "ok" : "MISSED");
    std::printf("ratio engine / HTML table: %.3f (target: at most 0.050) %s\n", ratioHtml,
                ratioHtml <= 0.05 ? "ok" : "MISSED");
    return 0;
}
