/*
 * Works out the page a layout would print and why it may not be printed. compose turns each
 * caption into lines, finds a type size at which they fit their label, and records the texts with
 * their paper rectangles, or a problem in their place. A last pass compares those rectangles to
 * find labels that run into each other. Texts keep their layout position for the print engine,
 * while the scaled rectangle serves the tests. problemsOf and refusal turn the recorded problems
 * into sentences, for one label or for the whole page.
 */
#include "checks/CheckSheet.h"

#include "checks/CheckComposition.h"
#include "checks/CheckLayout.h"
#include "platform/OneLineBox.h"
#include "pages/TextMeasurer.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// One line of a label: its text and its top in layout twips.
struct Line {
    QString text;
    float top = 0;
};

// A text made only of hyphens comes back empty.
QString withoutTrailingHyphens(QString text)
{
    while (text.endsWith(QLatin1Char('-')))
        text.chop(1);
    return text;
}

} // namespace

// Tries the preferred size first, then whole sizes downwards, and gives nothing when even the
// floor is too wide. The negated test also refuses an available width that is not a number.
std::optional<double> CheckSheet::fittedPointSize(double preferred, double floor, double available,
                                                  const std::function<double(double)>& widthAt)
{
    if (!(available > 0))
        return std::nullopt;
    if (widthAt(preferred) <= available)
        return preferred;
    // Rounding up before subtracting lands on the next whole size below: 8.25 goes to 8, and 8
    // goes to 7.
    for (double size = std::ceil(preferred) - 1; size >= floor; size -= 1) {
        if (widthAt(size) <= available)
            return size;
    }
    return std::nullopt;
}

QString CheckSheet::copyName(int copy)
{
    switch (copy) {
    case 1:
        return QStringLiteral("the check");
    case 2:
        return QStringLiteral("the first stub");
    case 3:
        return QStringLiteral("the second stub");
    default:
        return QString();
    }
}

// Reads the labels without changing them. A label with a problem adds none of its texts, so the
// collision pass sees only labels that fitted.
CheckSheet CheckSheet::compose(const CheckLayout& layout, const TextMeasurer& measurer, const PageFont& measureFont,
                               const PageFont& printFont)
{
    CheckSheet sheet;
    // The factors the print engine scales by, computed as it computes them.
    const float layoutWidth = CheckComposition::LayoutInches(layout.pictureOuterWidth());
    const float layoutHeight = CheckComposition::LayoutInches(layout.pictureInnerHeight());
    // With the default picture this is 8.5 / 5.23, about 1.625 across, and 11 / 6.75, about 1.630
    // down. The two differ, so x and y each need their own factor.
    const float factorX = (CheckComposition::PaperWidthInches * 1440.0f) / (layoutWidth * 1440.0f);
    const float factorY = (CheckComposition::PaperHeightInches * 1440.0f) / (layoutHeight * 1440.0f);
    const double pageWidth = CheckComposition::PaperWidthInches * 1440.0;
    const double pageHeight = CheckComposition::PaperHeightInches * 1440.0;
    // When the print font is already smaller than the readable floor, its own size becomes the
    // floor, so text is not refused merely for the size chosen in the settings.
    const double floor = std::min<double>(ReadableFloorPoints, printFont.pointSize);
    const int count = layout.labelCount();

    bool anyPlaced = false;
    for (int copy = 1; copy <= CheckLayout::Copies; ++copy)
        for (int element = 1; element <= count; ++element)
            anyPlaced = anyPlaced || layout.label(copy, element).Placed;
    // Told apart from single unplaced labels so that refusal can give one message for an empty
    // layout. A layout with no labels created does not count here.
    sheet.m_nothingPlaced = count > 0 && !anyPlaced;

    auto fontAt = [&](double size) {
        PageFont font = printFont;
        font.pointSize = size;
        return font;
    };

    // Places the lines of one label; gives the texts, or records why they
    // cannot print. `hyphenTail`: the line may give up trailing hyphens.
    auto place = [&](int copy, int element, const QList<Line>& lines, bool hyphenTail) {
        QList<Text> placed;
        // Comes before the place test, so an item with nothing to print raises no problem even if
        // it was never positioned.
        if (lines.isEmpty())
            return placed;
        const CheckLabel& label = layout.label(copy, element);
        auto fault = [&](Fault f) {
            sheet.m_problems.append(Problem{f, copy, element, 0, 0});
            return QList<Text>();
        };
        if (!label.Placed)
            return fault(Fault::NoPlace);
        const float x = label.Left * factorX;
        // Written so that a position that is not a number fails as well, since every comparison
        // with it is false.
        if (!(std::isfinite(x) && x >= 0 && x < pageWidth))
            return fault(Fault::OffThePage);
        for (const Line& line : lines) {
            // One line off the page refuses the whole label, so a memo is not printed with lines
            // missing.
            const float y = line.top * factorY;
            if (!(std::isfinite(y) && y >= 0 && y < pageHeight))
                return fault(Fault::OffThePage);
        }
        // The label's width is cut at the paper's edge: a label at 7000 and 1195 wide starts near
        // 11377 and has about 863 of its 1942 paper twips left on a 12240 page.
        const double available = std::min(double(label.Width) * factorX, pageWidth - x);
        // The widest line decides, so all lines of a label share one size. The amount in words is
        // measured without its trailing hyphens, because filler should not force smaller type.
        const std::optional<double> size = fittedPointSize(printFont.pointSize, floor, available, [&](double points) {
            double widest = 0;
            for (const Line& line : lines) {
                const QString core = hyphenTail ? withoutTrailingHyphens(line.text) : line.text;
                widest = std::max(widest, measurer.width(fontAt(points), core));
            }
            return widest;
        });
        if (!size)
            return fault(Fault::TooLong);
        const PageFont font = fontAt(*size);
        const double lineHeight = measurer.lineHeight(font);
        for (const Line& line : lines) {
            Text t;
            t.copy = copy;
            t.element = element;
            t.text = line.text;
            double width = measurer.width(font, t.text);
            // The words fit at this size, but the hyphens may not. They are dropped one at a time
            // until the line fits, so words that just fill their place print with few hyphens or
            // none.
            while (hyphenTail && width > available && t.text.endsWith(QLatin1Char('-'))) {
                t.text.chop(1);
                width = measurer.width(font, t.text);
            }
            // Left and top remain in layout twips for the engine, while the rectangle below is in
            // paper twips. Mixing the two would misplace the text or the tests.
            t.left = label.Left;
            t.top = line.top;
            t.pointSize = int(std::lround(*size));
            t.paper = QRectF(x, line.top * factorY, width, lineHeight);
            // The earlier test looked only at where a line starts; this one catches a line that
            // starts on the page but reaches below its lower edge.
            if (t.paper.bottom() > pageHeight)
                return fault(Fault::OffThePage);
            placed.append(t);
        }
        return placed;
    };

    // Texts are gathered item by item and, within an item, from the check to the stubs; PrintCheck
    // prints them in this order.
    for (int element = 1; element <= count; ++element) {
        if (element != CheckLayout::MemoLabel) {
            for (int copy = 1; copy <= CheckLayout::Copies; ++copy) {
                const CheckLabel& label = layout.label(copy, element);
                // A one-line item prints on one line, whatever its text
                // holds (a payee stored with line breaks by an older book):
                // it is measured and printed as it shows, breaks as blanks.
                const QString text = OneLineBox::text(label.Caption);
                QList<Line> lines;
                if (!text.trimmed().isEmpty())
                    lines.append(Line{text, label.Top});
                // Only the amount in words may lose hyphens; in any other item they belong to the
                // text, as in a hyphenated name.
                sheet.m_texts += place(copy, element, lines, element == CheckLayout::WordsLabel);
            }
            continue;
        }
        // The memo: copy 1's lines on every copy, line by line; a blank line
        // prints nothing but keeps its place.
        // Any break starts a line, so no line holds another.
        const QStringList memo =
            layout.label(1, element).Caption.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        // Takes the vertical factor because the pitch is used in layout twips but must leave room
        // for a print line on paper.
        const double pitch = CheckComposition::MemoLinePitch(measurer, measureFont, printFont, factorY);
        QList<QList<Text>> byCopy;
        for (int copy = 1; copy <= CheckLayout::Copies; ++copy) {
            const CheckLabel& label = layout.label(copy, element);
            QList<Line> lines;
            for (int j = 0; j < memo.size(); ++j) {
                // The index counts blank lines too, which keeps their gap: with a top of 1920, a
                // pitch of 130 and an empty second line, the first and third lines stand at 1920
                // and 2180.
                if (!memo.at(j).trimmed().isEmpty())
                    lines.append(Line{memo.at(j), float(label.Top + pitch * j)});
            }
            byCopy.append(place(copy, element, lines, false));
        }
        const qsizetype longest = std::max({byCopy.at(0).size(), byCopy.at(1).size(), byCopy.at(2).size()});
        for (qsizetype j = 0; j < longest; ++j)
            for (const QList<Text>& texts : byCopy)
                if (j < texts.size())
                    sheet.m_texts.append(texts.at(j));
    }

    // No printed text may run into another label's.
    QSet<QString> reported;
    for (qsizetype i = 0; i < sheet.m_texts.size(); ++i) {
        for (qsizetype j = i + 1; j < sheet.m_texts.size(); ++j) {
            const Text* a = &sheet.m_texts.at(i);
            const Text* b = &sheet.m_texts.at(j);
            // Lines of one label are not compared with each other, since MemoLinePitch already
            // keeps them apart.
            if ((a->copy == b->copy && a->element == b->element) || !a->paper.intersects(b->paper))
                continue;
            // Named from the top copy and the first item down.
            if (std::pair(b->copy, b->element) < std::pair(a->copy, a->element))
                std::swap(a, b);
            // Two labels can touch through several lines, for example a payee crossing two memo
            // lines. The key, such as 1.2-1.5, lets that pair be recorded once, and it works
            // because the swap above fixes the order.
            const QString key = QStringLiteral("%1.%2-%3.%4").arg(a->copy).arg(a->element).arg(b->copy).arg(b->element);
            if (reported.contains(key))
                continue;
            reported.insert(key);
            sheet.m_problems.append(Problem{Fault::RunsInto, a->copy, a->element, b->copy, b->element});
        }
    }
    return sheet;
}

// Gives no final full stop, so callers can add the copies first. The copies are named here only
// when a collision lies between two of them; refusal also uses the text as its key for grouping.
QString CheckSheet::sentence(const Problem& problem) const
{
    const QStringList items = CheckLayout::ItemNames();
    auto item = [&](int element) {
        return element >= 1 && element <= items.size() ? items.at(element - 1) : QString();
    };
    const QString name = item(problem.element);
    switch (problem.fault) {
    case Fault::NoPlace:
        return QStringLiteral("The %1 has no place in the layout").arg(name);
    case Fault::OffThePage:
        return QStringLiteral("The %1 lies off the page").arg(name);
    case Fault::TooLong:
        return QStringLiteral("The %1 is too long for its place, even in %2-point type")
            .arg(name)
            .arg(ReadableFloorPoints);
    case Fault::RunsInto:
        if (problem.copy != problem.otherCopy)
            return QStringLiteral("The %1 of %2 runs into the %3 of %4")
                .arg(name, copyName(problem.copy), item(problem.otherElement), copyName(problem.otherCopy));
        return QStringLiteral("The %1 runs into the %2").arg(name, item(problem.otherElement));
    }
    return QString();
}

QStringList CheckSheet::problemsOf(int copy, int element) const
{
    QStringList sentences;
    for (const Problem& p : m_problems) {
        // A collision is stored once but concerns two labels, so it is listed for either of them.
        const bool mine = (p.copy == copy && p.element == element)
            || (p.fault == Fault::RunsInto && p.otherCopy == copy && p.otherElement == element);
        if (mine)
            sentences.append(sentence(p) + QLatin1Char('.'));
    }
    return sentences;
}

QString CheckSheet::refusal(const QString& layoutName) const
{
    const QString layout = layoutName.trimmed().isEmpty() ? QStringLiteral("this layout")
                                                          : QStringLiteral("the layout \"%1\"").arg(layoutName);
    if (m_nothingPlaced) {
        return QStringLiteral("The check was not printed: %1 holds no positions for the items of a check.").arg(layout)
            + CrLf + QStringLiteral("Choose another layout, or open this one with Edit, place its items and save it.");
    }
    // One line per fault, with the copies it is found on.
    std::map<QString, QList<int>> lines;
    // The map sorts by text, so this list keeps the order in which the problems were found.
    QStringList order;
    for (const Problem& p : m_problems) {
        const QString text = sentence(p);
        if (p.fault == Fault::RunsInto && p.copy != p.otherCopy) {
            if (lines.find(text) == lines.end())
                order.append(text);
            // Creates an entry with no copies: the sentence already names both, so nothing is
            // added after it in the message.
            lines[text];
            continue;
        }
        if (lines.find(text) == lines.end())
            order.append(text);
        // The same problem on several copies becomes one line, and a copy is named once even if
        // the problem comes up on it twice.
        if (!lines[text].contains(p.copy))
            lines[text].append(p.copy);
    }
    QString message = QStringLiteral("The check was not printed with %1:").arg(layout);
    for (const QString& text : order) {
        QList<int> copies = lines[text];
        // Sorted so that the comparisons below do not depend on the order of discovery. Copies 1
        // and 2 match neither set phrase and give " on the check and the first stub".
        std::sort(copies.begin(), copies.end());
        QString where;
        if (copies == QList<int>{1, 2, 3})
            where = QStringLiteral(" on the check and both stubs");
        else if (copies == QList<int>{2, 3})
            where = QStringLiteral(" on both stubs");
        else if (!copies.isEmpty()) {
            QStringList names;
            for (int copy : copies)
                names.append(copyName(copy));
            where = QStringLiteral(" on ") + names.join(QStringLiteral(" and "));
        }
        message += CrLf + QStringLiteral("- ") + text + where + QLatin1Char('.');
    }
    return message + CrLf
        + QStringLiteral("Shorten the text, or place the items apart and on the page in the Check Editor.");
}
