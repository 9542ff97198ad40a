#pragma once

#include "pages/PageFont.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CheckLayout;
class TextMeasurer;

// The check page as it will be printed: every text of the three copies at
// its place on paper and in the size it fits in, or the reasons the page
// must not be printed. Printing sends exactly these texts; the check editor
// marks the labels whose text would not print.
//
// A text starts at its label's top-left, scaled to the paper. It must fit
// its label's width (and the page's right edge): it shrinks from the print
// size, a point at a time, down to ReadableFloorPoints; the amount in words
// first gives up hyphens of its tail. A text that fits nowhere, lies off the
// page or runs into another printed text, and a label with a text but no
// place in the layout, make the page refused. Blank texts print nothing and
// need no place. A one-line item's text prints on one line, each run of
// line breaks in it a blank; every break of the memo starts a line.
class CheckSheet {
public:
    // The smallest size a text is printed in.
    static constexpr int ReadableFloorPoints = 6;

    struct Text {
        int copy = 0;    // 1 the check, 2 and 3 the stubs
        int element = 0; // 1-5, as CheckLayout
        QString text;
        float left = 0; // layout twips, as the print engine takes them
        float top = 0;
        int pointSize = 0;
        QRectF paper; // where it lands on the page, paper twips
    };

    enum class Fault { NoPlace, OffThePage, TooLong, RunsInto };
    struct Problem {
        Fault fault = Fault::NoPlace;
        int copy = 0;
        int element = 0;
        int otherCopy = 0; // RunsInto: the text it runs into
        int otherElement = 0;
    };

    // The page of `layout` (its labels' captions as UpdateLabels wrote
    // them), printed in `printFont`; `measureFont` is the editor's font the
    // memo's line pitch derives from.
    static CheckSheet compose(const CheckLayout& layout, const TextMeasurer& measurer, const PageFont& measureFont,
                              const PageFont& printFont);

    const QList<Text>& texts() const { return m_texts; }
    const QList<Problem>& problems() const { return m_problems; }
    bool printable() const { return m_problems.isEmpty(); }
    // No label of the layout has a place (a layout whose positions were
    // never stored, or could not be read).
    bool nothingPlaced() const { return m_nothingPlaced; }

    // Why the text of label (copy, element) would not print, one sentence
    // per fault; empty when it prints.
    QStringList problemsOf(int copy, int element) const;
    // The message that refuses the page, naming the layout.
    QString refusal(const QString& layoutName) const;

    // The largest size from `preferred` down to `floor` (`preferred` first,
    // then every whole point below it) at which `widthAt(size)` is at most
    // `available`; nothing when even `floor` is too wide.
    static std::optional<double> fittedPointSize(double preferred, double floor, double available,
                                                 const std::function<double(double)>& widthAt);

    // "the check", "the first stub", "the second stub".
    static QString copyName(int copy);

private:
    QString sentence(const Problem& problem) const;

    QList<Text> m_texts;
    QList<Problem> m_problems;
    bool m_nothingPlaced = false;
};
