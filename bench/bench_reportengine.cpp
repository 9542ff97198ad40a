// The report engine as the user meets it, then on its own.
//
// First, Save as PDF of the complete account on the generator's book (by
// default 10,000 clients and 1,000,000 items), as the user does it: the
// account reports dialog's call opens the report window, its first page is
// painted, Save as PDF is clicked and the file named; timed from the click to
// the file written (the pages counted, then each laid out and written, the
// progress shown). Its floor: texttopdf, the PDF filter of the print system,
// given the same pages as text (each page's texts on its lines at their
// columns, a form feed between pages), run on its own in the same rounds.
// Target: the save within 4x of texttopdf, by the processor time each takes
// (the time by the clock is printed beside it).
//
// Then the engine alone on a long list: 8,000 rows (about 130 pages) laid
// out and written to a PDF file, beside
//   (a) the floor: the same rows drawn with bare QPainter calls at fixed
//       places into the same kind of PDF file, no layout logic at all, and
//   (b) an HTML table of the same rows printed through QTextDocument, and
//   (c) the floor of PDF writing: a minimal text-to-PDF writer given the
//       engine's pages, each string at the point the engine draws it.
// Then 100,000 rows (about 1,600 pages): the time to lay out every page,
// the time until the report window's first page is ready, and peak memory.
// Targets: the engine within 2x of the bare QPainter, within 4x of the
// minimal writer, and at least 20x faster than the HTML table (engine /
// HTML at most 0.05).
//
// Usage: bench_reportengine [rows] [big rows] [runs] [clients] [items] [book] [save rounds]
//        (default 8000 100000 3 10000 1000000, a new book, 3 rounds; book: a
//        database file to use, written there first when it is missing; 0
//        items leaves out the save)

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/resource.h>

#include "platform/HeapSettings.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "platform/PromptBackend.h"
#include "platform/Prompts.h"
#include "printing/PageOutput.h"
#include "pages/ReportDocument.h"
#include "pages/ReportLayout.h"
#include "pages/ReportPageCache.h"
#include "printing/report/ReportPageView.h"
#include "pages/ReportPaginator.h"
#include "printing/report/ReportPreview.h"
#include "printing/report/ReportPrinting.h"
#include "reports/CompleteAccountReport.h"
#include "reports/ReportRun.h"
#include "support/BenchProgramFolder.h"
#include "support/BenchRatio.h"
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

// The strings of laid-out pages at the points where the engine draws them,
// with their fonts, and the rules and boxes: what a writer needs to put the
// same pages into a PDF file.
struct PlacedText {
    int font = 0;        // into PlacedPages::fonts
    double x = 0;        // twips from the left
    double baseline = 0; // twips from the top
    QByteArray text;     // Latin-1
};
struct PlacedPage {
    QList<PlacedText> texts;
    QList<QLineF> lines;
    QList<QRect> boxes;
    QList<QRect> fills;
};
struct PlacedPages {
    QList<PageFont> fonts;
    QList<PlacedPage> pages;
};

PlacedPages place(const QList<Page>& pages)
{
    PlacedPages placed;
    const TextMeasurer& measurer = TextMeasurer::standard();
    for (const Page& page : pages) {
        PlacedPage out;
        for (const PageItem& item : page.items()) {
            if (const auto* text = std::get_if<PageText>(&item)) {
                qsizetype font = placed.fonts.indexOf(text->font);
                if (font < 0) {
                    placed.fonts.append(text->font);
                    font = placed.fonts.size() - 1;
                }
                const double ascent = QFontMetricsF(text->font.toQFont()).ascent();
                const double lineHeight = measurer.lineHeight(text->font);
                double top = text->rect.top();
                for (const QString& line : text->text.split(QLatin1Char('\n'))) {
                    double x = text->rect.left();
                    if (text->rect.width() > 0 && (text->alignment & (Qt::AlignRight | Qt::AlignHCenter))) {
                        const double width = measurer.width(text->font, line);
                        x = text->alignment & Qt::AlignRight ? text->rect.left() + text->rect.width() - width
                                                             : text->rect.left() + (text->rect.width() - width) / 2;
                    }
                    out.texts.append({int(font), x, top + ascent, line.toLatin1()});
                    top += lineHeight;
                }
            } else if (const auto* line = std::get_if<PageLine>(&item)) {
                out.lines.append(QLineF(line->from, line->to));
            } else if (const auto* box = std::get_if<PageBox>(&item)) {
                if (box->fill.isValid())
                    out.fills.append(box->rect);
                if (box->penWidth > 0)
                    out.boxes.append(box->rect);
            }
        }
        placed.pages.append(out);
    }
    return placed;
}

// The reference: a minimal text-to-PDF writer. Each page's strings at their
// points in the PDF's standard fonts of the same metrics (Helvetica for
// Arial, Times for Times New Roman, Courier for Courier New; Verdana, which
// has none, in Helvetica), its rules and boxes, as one compressed content
// stream per page, as the engine writes them; the standard fonts are not
// embedded (the engine embeds the subsets it uses, once per file).
class MinimalPdfWriter {
public:
    static bool write(const PlacedPages& placed, const QString& path)
    {
        MinimalPdfWriter writer;
        return writer.run(placed, path);
    }

private:
    static const char* baseFont(const PageFont& font)
    {
        const QString face = PageFont::faceFor(font.family);
        const int style = (font.bold ? 1 : 0) + (font.italic ? 2 : 0);
        if (face.contains(QLatin1String("Serif"))) {
            static const char* names[] = {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"};
            return names[style];
        }
        if (face.contains(QLatin1String("Mono"))) {
            static const char* names[] = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
            return names[style];
        }
        static const char* names[] = {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"};
        return names[style];
    }

    void number(double value)
    {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
        m_content.append(buffer, end - buffer);
        m_content.append(' ');
    }
    // Twips to points, from the page's top to PDF's bottom-up.
    void point(double x, double y)
    {
        number(x / 20.0);
        number(792.0 - y / 20.0);
    }

    int object()
    {
        m_offsets.append(m_out.size());
        m_out.append(QByteArray::number(m_offsets.size()) + " 0 obj\n");
        return int(m_offsets.size());
    }

    bool run(const PlacedPages& placed, const QString& path)
    {
        m_out.reserve(1 << 20);
        m_out.append("%PDF-1.4\n");
        // The fonts, then per page its content and itself, then the page
        // tree and the catalog.
        const int treeId = int(placed.fonts.size() + 2 * placed.pages.size()) + 1;
        const QByteArray parent = " /Parent " + QByteArray::number(treeId) + " 0 R";
        QByteArray fonts = "<< ";
        for (qsizetype f = 0; f < placed.fonts.size(); ++f) {
            const int id = object();
            m_out.append("<< /Type /Font /Subtype /Type1 /BaseFont /");
            m_out.append(baseFont(placed.fonts.at(f)));
            m_out.append(" /Encoding /WinAnsiEncoding >>\nendobj\n");
            fonts += "/F" + QByteArray::number(f) + ' ' + QByteArray::number(id) + " 0 R ";
        }
        fonts += ">>";
        QList<int> kids;
        for (const PlacedPage& page : placed.pages) {
            m_content.clear();
            int font = -1;
            double size = 0;
            for (const QRect& fill : page.fills) {
                m_content.append("0.878 0.878 0.878 rg ");
                point(fill.left(), fill.top() + fill.height());
                number(fill.width() / 20.0);
                number(fill.height() / 20.0);
                m_content.append("re f\n");
            }
            m_content.append("0 g 0.75 w\n");
            for (const QLineF& line : page.lines) {
                point(line.x1(), line.y1());
                m_content.append("m ");
                point(line.x2(), line.y2());
                m_content.append("l S\n");
            }
            for (const QRect& box : page.boxes) {
                point(box.left(), box.top() + box.height());
                number(box.width() / 20.0);
                number(box.height() / 20.0);
                m_content.append("re S\n");
            }
            m_content.append("BT\n");
            for (const PlacedText& text : page.texts) {
                if (text.font != font || placed.fonts.at(text.font).pointSize != size) {
                    font = text.font;
                    size = placed.fonts.at(font).pointSize;
                    m_content.append("/F" + QByteArray::number(font) + ' ');
                    number(size);
                    m_content.append("Tf\n");
                }
                m_content.append("1 0 0 1 ");
                point(text.x, text.baseline);
                m_content.append("Tm (");
                for (const char ch : text.text) {
                    if (ch == '(' || ch == ')' || ch == '\\')
                        m_content.append('\\');
                    m_content.append(ch);
                }
                m_content.append(") Tj\n");
            }
            m_content.append("ET\n");
            // qCompress: a zlib stream after four bytes of length.
            const QByteArray packed = qCompress(m_content).mid(4);
            const int contentId = object();
            m_out.append("<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\nstream\n");
            m_out.append(packed);
            m_out.append("\nendstream\nendobj\n");
            kids.append(object());
            m_out.append("<< /Type /Page" + parent + " /MediaBox [0 0 612 792] /Resources << /Font " + fonts
                         + " >> /Contents " + QByteArray::number(contentId) + " 0 R >>\nendobj\n");
        }
        object();
        m_out.append("<< /Type /Pages /Count " + QByteArray::number(kids.size()) + " /Kids [");
        for (const int kid : kids)
            m_out.append(QByteArray::number(kid) + " 0 R ");
        m_out.append("] >>\nendobj\n");
        const int catalogId = object();
        m_out.append("<< /Type /Catalog /Pages " + QByteArray::number(treeId) + " 0 R >>\nendobj\n");

        const qsizetype xref = m_out.size();
        m_out.append("xref\n0 " + QByteArray::number(m_offsets.size() + 1) + "\n0000000000 65535 f \n");
        char entry[24];
        for (const qsizetype offset : m_offsets) {
            std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offset));
            m_out.append(entry, 20);
        }
        m_out.append("trailer\n<< /Size " + QByteArray::number(m_offsets.size() + 1) + " /Root "
                     + QByteArray::number(catalogId) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(m_out) == m_out.size();
    }

    QByteArray m_out;
    QByteArray m_content;
    QList<qsizetype> m_offsets;
};

// Answers the report window's file dialog with one path; a message box is
// printed and answered OK (a failure would show here).
class SavingPrompts : public PromptBackend {
public:
    explicit SavingPrompts(QString path) : m_path(std::move(path)), m_previous(Prompts::setBackend(this)) {}
    ~SavingPrompts() override { Prompts::setBackend(m_previous); }

    int msgBox(const QString& text, int, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Vb::OK;
    }
    FileDialogResult openFile(const FileDialogRequest&) override { return FileDialogResult::cancel(); }
    FileDialogResult saveFile(const FileDialogRequest&) override { return FileDialogResult::chosen(m_path); }
    std::optional<FontChoice> chooseFont(const std::optional<FontChoice>&, const QString&) override { return {}; }
    bool openWithDesktop(const QString&) override { return false; }
    bool startProgram(const QString&, const QStringList&) override { return false; }
    void endProgramNow(int exitCode) override { std::exit(exitCode); }

private:
    QString m_path;
    PromptBackend* m_previous;
};

// Runs the event loop until `widget` has been painted (at most a minute).
bool painted(QWidget* widget)
{
    struct Probe : QObject {
        QWidget* widget = nullptr;
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched == widget && event->type() == QEvent::Paint)
                seen = true;
            return false;
        }
    } probe;
    probe.widget = widget;
    widget->installEventFilter(&probe);
    widget->update();
    QElapsedTimer limit;
    limit.start();
    while (!probe.seen && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    widget->removeEventFilter(&probe);
    QCoreApplication::processEvents();
    return probe.seen;
}

// The pages' texts as a text file for texttopdf: on each page, the texts
// that share a line (the same top, or a wrapped text's later lines) in the
// order of their places across, each at its column or a space after the one
// before; a form feed after each page but the last. Tells the most lines
// and columns a page has, for the filter's lines and characters per inch.
QByteArray pagesAsText(ReportPageCache& pages, int* mostLines, int* mostColumns)
{
    QByteArray out;
    const TextMeasurer& measurer = TextMeasurer::standard();
    *mostLines = 0;
    *mostColumns = 0;
    for (int i = 0;; ++i) {
        const Page* page = pages.page(i);
        if (!page)
            break;
        std::map<int, std::vector<std::pair<int, QString>>> lines; // top -> (left, text)
        for (const PageItem& item : page->items()) {
            const auto* text = std::get_if<PageText>(&item);
            if (!text)
                continue;
            const double height = measurer.lineHeight(text->font);
            int n = 0;
            for (const QString& line : text->text.split(QLatin1Char('\n')))
                lines[text->rect.top() + int(n++ * height)].push_back({text->rect.left(), line});
        }
        if (i > 0)
            out += '\f';
        // Columns of a tenth of an inch across the page's width.
        for (auto& [top, texts] : lines) {
            std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            QString line;
            for (const auto& [left, text] : texts) {
                const int column = left / 144;
                if (line.size() < column)
                    line += QString(column - line.size(), QLatin1Char(' '));
                else if (!line.isEmpty())
                    line += QLatin1Char(' ');
                line += text;
            }
            *mostColumns = std::max(*mostColumns, int(line.size()));
            out += line.toUtf8();
            out += '\n';
        }
        *mostLines = std::max(*mostLines, int(lines.size()));
    }
    return out;
}

// The processor time (user and system) of this process or of its children
// that have ended, in milliseconds: on a machine that others use as well,
// the work done, apart from the time spent waiting for a processor.
double cpuMsOf(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3)
        + (double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

// One run of texttopdf on `text`, its PDF written to `pdf`: milliseconds
// from its start to its end, or a negative number when it failed. `pages`
// gets the pages the PDF has.
double textToPdfMs(const QString& filter, const QString& text, const QString& options, const QString& pdf, int* pages,
                   double* cpuMs)
{
    const double cpuBefore = cpuMsOf(RUSAGE_CHILDREN);
    QProcess p;
    p.setStandardOutputFile(pdf);
    QElapsedTimer t;
    t.start();
    p.start(
        filter,
        {QStringLiteral("1"), QStringLiteral("bench"), QStringLiteral("bench"), QStringLiteral("1"), options, text});
    if (!p.waitForFinished(3600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "texttopdf failed: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *cpuMs = cpuMsOf(RUSAGE_CHILDREN) - cpuBefore;
    QFile file(pdf);
    if (file.open(QIODevice::ReadOnly))
        *pages = int(file.readAll().count("/Type/Page\n") + 0);
    return ms;
}

// Save as PDF of the complete account through its report window, against
// texttopdf on the same pages, `rounds` times in turn.
void saveAsPdfThroughTheWindow(int clients, qint64 items, const QString& kept, int rounds)
{
    const QString filter = QStringLiteral("/usr/lib/cups/filter/texttopdf");
    if (!QFileInfo(filter).isExecutable()) {
        BenchRatio::notMeasured(
            QStringLiteral("complete account, Save as PDF through the window / texttopdf, processor time"), 4,
            QStringLiteral("texttopdf (cups-filters) is not installed"));
        return;
    }
    BenchProgramFolder folder;
    if (!kept.isEmpty() && QFile::exists(kept)) {
        std::printf("Using the book in %s\n", qPrintable(kept));
        folder.useDatabase(kept);
    } else {
        folder.writeFixture(clients, items);
        if (!kept.isEmpty() && QFile::copy(folder.databasePath(), kept))
            std::printf("Kept a copy of the book in %s\n", qPrintable(kept));
    }
    folder.connect();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("complete.pdf"));
    const QString text = dir.filePath(QStringLiteral("complete.txt"));
    const QString textPdf = dir.filePath(QStringLiteral("texttopdf.pdf"));

    std::vector<qint64> saves;
    std::vector<double> filters, ratios, saveCpus, filterCpus, cpuRatios;
    int pages = 0, filterPages = 0;
    qint64 fileBytes = 0;
    QString options;
    for (int round = 0; round < rounds; ++round) {
        qint64 saved = 0;
        double saveCpu = 0;
        ModalRunner::ScopedHandler handler([&](QDialog& window) {
            auto* preview = qobject_cast<ReportPreview*>(&window);
            if (!preview || !painted(preview->pageView))
                return;
            SavingPrompts answer(pdf);
            QElapsedTimer timer;
            const double cpuBefore = cpuMsOf(RUSAGE_SELF);
            timer.start();
            const ReportOutcome outcome = preview->saveAsPdf();
            if (outcome.kind == ReportOutcome::Kind::Printed) {
                saved = timer.nsecsElapsed();
                saveCpu = cpuMsOf(RUSAGE_SELF) - cpuBefore;
            }
            pages = preview->pages().count();
            fileBytes = QFileInfo(pdf).size();
            // The text of the same pages, once.
            if (options.isEmpty()) {
                int lines = 0, columns = 0;
                QFile out(text);
                if (out.open(QIODevice::WriteOnly))
                    out.write(pagesAsText(preview->pages(), &lines, &columns));
                // Page margins of half an inch all round: 10 by 7.5 inches.
                options = QStringLiteral("lpi=%1 cpi=%2 page-top=36 page-bottom=36 page-left=36 page-right=36")
                              .arg(std::max(6, int(std::ceil(lines / 10.0))))
                              .arg(std::max(10, int(std::ceil(columns / 7.5))));
            }
            window.accept();
        });
        CompleteAccountReport::Criteria c;
        c.printDate = QDate(2025, 7, 1);
        ReportRun::present(CompleteAccountReport::build(c), false, nullptr, QStringLiteral("bench_reportengine"));
        double filterCpu = 0;
        const double filterMs =
            options.isEmpty() ? -1 : textToPdfMs(filter, text, options, textPdf, &filterPages, &filterCpu);
        if (saved <= 0 || filterMs <= 0) {
            BenchRatio::notMeasured(
                QStringLiteral("complete account, Save as PDF through the window / texttopdf, processor time"), 4,
                QStringLiteral("the save or texttopdf failed"));
            folder.close();
            return;
        }
        saves.push_back(saved);
        filters.push_back(filterMs);
        ratios.push_back(BenchTiming::ms(saved) / filterMs);
        saveCpus.push_back(saveCpu);
        filterCpus.push_back(filterCpu);
        cpuRatios.push_back(saveCpu / std::max(1.0, filterCpu));
        std::printf("  round %d: Save as PDF %.0f ms (processor %.0f ms), texttopdf %.0f ms (processor %.0f ms)\n",
                    round + 1, BenchTiming::ms(saved), saveCpu, filterMs, filterCpu);
        std::fflush(stdout);
    }
    folder.close();
    const double save = BenchTiming::ms(BenchTiming::medianOf(saves));
    std::printf("complete account, %d pages: Save as PDF through the window %.0f ms (%.2f ms a page, %.1f MB),\n"
                "  processor time %.0f ms; texttopdf on the same pages as text (%d pages, %s) %.0f ms,\n"
                "  processor time %.0f ms; processor time ratio %.2f\n\n",
                pages, save, save / std::max(1, pages), double(fileBytes) / 1048576.0, BenchTiming::medianOf(saveCpus),
                filterPages, qPrintable(options), BenchTiming::medianOf(filters), BenchTiming::medianOf(filterCpus),
                BenchTiming::medianOf(cpuRatios));
    // Both sides keep a processor busy: on a machine that others share, the
    // target is read on their processor times, the time from the click to
    // the file beside it.
    std::printf("  Save as PDF / texttopdf by the clock, median of the rounds: %.2f\n", BenchTiming::medianOf(ratios));
    BenchRatio::line(QStringLiteral("complete account, Save as PDF through the window / texttopdf, processor time"),
                     BenchTiming::medianOf(cpuRatios), 4.0);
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
    HeapSettings::keepFreedBuffers(); // as the program's main() does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 8000;
    const int bigRows = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 100000;
    const int runs = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 3;
    const int clients = argc > 4 ? QString::fromLocal8Bit(argv[4]).toInt() : 10000;
    const qint64 items = argc > 5 ? QString::fromLocal8Bit(argv[5]).toLongLong() : 1000000;
    const QString kept = argc > 6 ? QString::fromLocal8Bit(argv[6]) : QString();
    const int rounds = argc > 7 ? std::max(1, QString::fromLocal8Bit(argv[7]).toInt()) : 3;
    QTemporaryDir dir;

    if (items > 0)
        saveAsPdfThroughTheWindow(clients, items, kept, rounds);

    const ReportLayout layout = listLayout();
    ReportDocument document;
    document.layout = &layout;
    document.data = listRows(rows);
    document.title = QStringLiteral("Transaction Credit List");

    std::printf("report engine: %d rows, best of %d runs\n", rows, runs);
    // As the report window saves a PDF file: its pages counted before, told
    // page by page to a progress that could stop it.
    const int pageCount = ReportPaginator::paginate(layout, document.data).pages.size();
    int enginePages = 0;
    int told = 0;
    const qint64 engine = BenchTiming::best(runs, [&] {
        const ReportOutcome outcome = ReportPrinting::writePdf(
            document, dir.filePath(QStringLiteral("engine.pdf")), TextMeasurer::standard(),
            [&told](int done, int of) {
                told = done + of;
                return true;
            },
            pageCount);
        enginePages = outcome.pages;
    });
    int floorPages = 0;
    const qint64 floor = BenchTiming::best(runs, [&] {
        floorPages = bareQPainter(document.data, dir.filePath(QStringLiteral("floor.pdf")));
    });
    // The minimal writer is given the engine's pages, each string at the
    // point where the engine draws it: laid out and placed beforehand.
    const PlacedPages placed = place(ReportPaginator::paginate(layout, document.data).pages);
    const qint64 minimal =
        BenchTiming::best(runs, [&] { MinimalPdfWriter::write(placed, dir.filePath(QStringLiteral("minimal.pdf"))); });
    int htmlPages = 0;
    const qint64 html = BenchTiming::best(1, [&] {
        htmlPages = htmlTable(document.data, dir.filePath(QStringLiteral("html.pdf")));
    });
    std::printf("  engine (lay out + PDF)   %9.1f ms  %5d pages\n", BenchTiming::ms(engine), enginePages);
    std::printf("  bare QPainter (floor)    %9.1f ms  %5d pages\n", BenchTiming::ms(floor), floorPages);
    std::printf("  minimal PDF writer       %9.1f ms  %5d pages (placed beforehand)\n", BenchTiming::ms(minimal),
                int(placed.pages.size()));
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
    std::printf("  peak memory              %9.0f MB  (of the whole run)\n\n", peakMegabytes());

    BenchRatio::line(QStringLiteral("engine / bare QPainter"), double(engine) / double(floor), 2.0);
    BenchRatio::line(QStringLiteral("engine PDF / minimal PDF writer"), double(engine) / double(minimal), 4.0);
    BenchRatio::line(QStringLiteral("engine / HTML table"), double(engine) / double(html), 0.05);
    return BenchRatio::exitCode();
}
