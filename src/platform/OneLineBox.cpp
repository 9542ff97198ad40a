#include "platform/OneLineBox.h"

#include <QLineEdit>
#include <QPointer>
#include <QValidator>
#include <QWidget>

#include <algorithm>

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// A control character other than a tab or a line break (BEL, ESC, DEL and
// the like): nothing a box shows, printed or exported.
bool isControl(QChar c)
{
    return c.category() == QChar::Other_Control && c != u'\t' && !isLineBreak(c);
}

bool needsMending(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isLineBreak(c) || isControl(c); });
}

// The box's validator: QLineEdit runs it inside every change (a key, a
// paste, setText) before the change is signalled, so no handler of the
// box's signals ever sees a line break. A box that had rules of its own (the
// line box of a spin box or a date box checks each key against its format)
// keeps them: they judge the text once its breaks are blanks.
class OneLineValidator final : public QValidator {
public:
    OneLineValidator(const QValidator* rules, QObject* parent) : QValidator(parent), m_rules(rules) {}

    State validate(QString& input, int& pos) const override
    {
        if (needsMending(input)) {
            pos = int(OneLineBox::text(input.left(pos)).size());
            input = OneLineBox::text(input);
        }
        return m_rules ? m_rules->validate(input, pos) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        if (m_rules)
            m_rules->fixup(input);
    }

private:
    QPointer<const QValidator> m_rules;
};

} // namespace

QString OneLineBox::text(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (const QChar c : text) {
        if (isControl(c))
            continue;
        if (isLineBreak(c)) {
            if (!inBreak)
                out += u' ';
            inBreak = true;
        } else {
            out += c;
            inBreak = false;
        }
    }
    return out;
}

bool OneLineBox::hasLineBreak(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), isLineBreak);
}

void OneLineBox::keep(QLineEdit* box)
{
    if (!box || dynamic_cast<const OneLineValidator*>(box->validator()))
        return;
    box->setValidator(new OneLineValidator(box->validator(), box));
    if (needsMending(box->text()))
        box->setText(text(box->text()));
}

void OneLineBox::keepAll(QWidget* window)
{
    if (!window)
        return;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        keep(box);
}
