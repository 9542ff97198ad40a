/*
 * Asks for a date in a small fixed-size dialog and hands it to the opener by signal, together with
 * the client id, which stays 0 until setClientID() is called. The constructor builds the controls,
 * then runs two loading steps through an error trap. The size is fixed last because sizeHint()
 * depends on the finished layout and the date format.
 */
#include "services/standins/StandInCloseDate.h"

#include "core/ErrorTrap.h"
#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/Twips.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StandInCloseDate::StandInCloseDate(QWidget* parent) : CloseDateApi(parent)
{
    setObjectName(QStringLiteral("frmCloseDate"));
    setWindowTitle(QStringLiteral("Enter closing Date"));
    // Replaces the default dialog flags, so just the title and the close box are asked for.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* label = new QLabel(QStringLiteral("Date"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dtDate"));
    m_date->setCalendarPopup(true);
    m_date->setLocale(DateText::englishLocale());
    label->setBuddy(m_date);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // Without this, Cancel would become the default button when it gets the focus, and Enter would
    // press it instead of OK.
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &StandInCloseDate::cmdOK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &StandInCloseDate::cmdCancel_Click);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(label);
    dateRow->addWidget(m_date, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_ok);
    buttonRow->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dateRow);
    layout->addWidget(line);
    layout->addLayout(buttonRow);

    // Loading: the picker shows dates in the DateFormat setting and starts
    // at today.
    ErrorTrap trap(QStringLiteral("fCloseDate.Form_Load line No:"));
    trap.step(10, [&] {
        // An empty pattern leaves the picker's own display format in place.
        const QString pattern = DateText::toQtPattern(Module1::Options.DateFormat);
        if (!pattern.isEmpty())
            m_date->setDisplayFormat(pattern);
    });
    trap.step(20, [&] { m_date->setDate(Clock::today()); });

    // A fixed-size dialog, at least its design size (2355 x 1125 twips).
    setFixedSize(sizeHint().expandedTo(QSize(Twips::toPixels(2355), Twips::toPixels(1125))));
}

void StandInCloseDate::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Cancel button; the close box alone closes without an event.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() runs cmdCancel_Click() as a mouse click would; QDialog's own handling of Esc
        // would reject without emitting CancelClicked.
        m_cancel->click();
        return;
    }
    CloseDateApi::keyPressEvent(event);
}

void StandInCloseDate::cmdOK_Click()
{
    // Directly connected slots run inside the emit, while the dialog is still open, so accept()
    // follows after they have finished.
    ErrorTrap::ignore([&] { Q_EMIT OkClicked(m_date->date(), m_clientId); });
    accept();
}

void StandInCloseDate::cmdCancel_Click()
{
    Q_EMIT CancelClicked();
    reject();
}
