#include "clients/frmCloseDate.h"

#include "core/ErrorTrap.h"
#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/DatePicker.h"
#include "platform/ScreenFit.h"
#include "platform/Twips.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

frmCloseDate::frmCloseDate(QWidget* parent)
    : CloseDateApi(parent)
{
    setObjectName(QStringLiteral("frmCloseDate"));
    setWindowTitle(QStringLiteral("Enter closing Date"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);

    m_label1 = new QLabel(QStringLiteral("Date"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_dtDate = new DatePicker(this);
    m_dtDate->setObjectName(QStringLiteral("dtDate"));
    // Enter on a date that is not one says why, as OK does.
    m_dtDate->setFieldName(QStringLiteral("Date"));
    m_label1->setBuddy(m_dtDate);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    m_cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(m_label1);
    top->addWidget(m_dtDate, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(top);
    layout->addWidget(line);
    layout->addLayout(buttons);

    connect(m_cmdOK, &QPushButton::clicked, this, &frmCloseDate::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmCloseDate::cmdCancel_Click);

    // Client area 2355 x 1125 twips, or what the controls and the whole
    // title need at the least.
    const QSize wanted(std::max(Twips::toPixels(2355), ScreenFit::titleWidth(this)), Twips::toPixels(1125));
    setFixedSize(sizeHint().expandedTo(wanted));

    Form_Load();
}

frmCloseDate::~frmCloseDate() = default;

void frmCloseDate::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fCloseDate.Form_Load line No:"));
    trap.step(10, [&] { m_dtDate->setCustomFormat(Module1::Options.DateFormat); });
    trap.step(20, [&] { m_dtDate->setValue(Clock::today()); });
}

void frmCloseDate::showEvent(QShowEvent* event)
{
    m_answered = false;
    CloseDateApi::showEvent(event);
}

void frmCloseDate::cmdOK_Click()
{
    if (m_answered)
        return;
    // A date still being typed counts as it stands in the box; a typed text
    // that is not a date keeps the dialog open, the box showing it in red,
    // and says why.
    if (!m_dtDate->confirmEntry(QStringLiteral("Date")))
        return;
    ErrorTrap::ignore([&] {
        QDate DateClosed = m_dtDate->value();
        long id = m_clientID;
        m_answered = true;
        emit OkClicked(DateClosed, id);
    });
    ErrorTrap::ignore([&] { accept(); });
}

void frmCloseDate::cmdCancel_Click()
{
    reject();
}

void frmCloseDate::reject()
{
    if (!m_answered) {
        m_answered = true;
        emit CancelClicked();
    }
    CloseDateApi::reject();
}

#include "moc_frmCloseDate.cpp"
