/*
 * Keeps the typing limit in a property of the box, apart from the box's own maximum length, which
 * fill() may raise for a long value. User edits bring the maximum back down.
 */
#include "platform/TypingLimit.h"

#include <QLineEdit>
#include <QVariant>

namespace {

constexpr char LimitProperty[] = "typingLimit";

} // namespace

void TypingLimit::set(QLineEdit* box, int limit)
{
    const bool first = !box->property(LimitProperty).isValid();
    box->setProperty(LimitProperty, limit);
    box->setMaxLength(limit);
    // The handler reads the limit afresh through of(), so one connection serves later calls to
    // set() too.
    if (!first)
        return;
    QObject::connect(box, &QLineEdit::textEdited, box, [box] {
        const int typing = of(box);
        // Lowering the maximum sooner would cut the text. With a limit of 25 and 40 characters
        // filled in, it stays 40 until 25 or fewer remain.
        if (box->maxLength() > typing && box->text().size() <= typing)
            box->setMaxLength(typing);
    });
}

int TypingLimit::of(const QLineEdit* box)
{
    const QVariant limit = box->property(LimitProperty);
    return limit.isValid() ? limit.toInt() : box->maxLength();
}

void TypingLimit::fill(QLineEdit* box, const QString& text)
{
    if (!box->property(LimitProperty).isValid())
        set(box, box->maxLength());
    // The maximum is raised before the text is set, since setText() cuts to it.
    box->setMaxLength(qMax(of(box), int(text.size())));
    box->setText(text);
}
