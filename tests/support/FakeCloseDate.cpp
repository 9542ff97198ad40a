/*
 * Builds a small date dialog that reports its outcome by signal before it closes: OK sends the
 * chosen date with the client id, Cancel sends its own event. Esc is led through the Cancel
 * button, so key and button take the same path.
 */
#include "support/FakeCloseDate.h"

#include "platform/Clock.h"

#include <QDate>
#include <QDateEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

FakeCloseDate::FakeCloseDate(QWidget* parent) : CloseDateApi(parent)
{
    setObjectName(QStringLiteral("frmCloseDate"));
    setWindowTitle(QStringLiteral("Enter closing Date"));
    m_date = new QDateEdit(Clock::today(), this);
    m_date->setObjectName(QStringLiteral("dtDate"));
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // With autoDefault on, Cancel would take Enter while it has the focus; without it Enter stays
    // with OK.
    m_cancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_date);
    layout->addWidget(m_ok);
    layout->addWidget(m_cancel);
    // The client id is read at the click, so one set after construction is still the one reported.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        Q_EMIT OkClicked(m_date->date(), m_clientId);
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        Q_EMIT CancelClicked();
        reject();
    });
}

void FakeCloseDate::keyPressEvent(QKeyEvent* event)
{
    // The dialog's own handling of Esc would reject without raising CancelClicked.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancel->click();
        return;
    }
    CloseDateApi::keyPressEvent(event);
}
