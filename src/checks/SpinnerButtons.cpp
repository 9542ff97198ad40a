/*
 * Stacks an up and a down arrow button in a fixed-size widget and passes their clicks on as
 * UpClick and DownClick; it holds no value itself.
 */
#include "checks/SpinnerButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

SpinnerButtons::SpinnerButtons(QWidget* parent) : QWidget(parent)
{
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("ud1Up"));
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("ud1Down"));
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_up, m_down}) {
        // A click must not take the focus from the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
    }
    connect(m_up, &QToolButton::clicked, this, &SpinnerButtons::UpClick);
    connect(m_down, &QToolButton::clicked, this, &SpinnerButtons::DownClick);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    // Exactly two buttons of height 11, with no margins or spacing.
    setFixedSize(16, 22);
}

#include "moc_SpinnerButtons.cpp"
