/*
 * Asks for one name and reports the answer by signal before the window closes. The OK and Cancel
 * handlers and the overridden reject() share m_answered, which is set before either signal goes
 * out, so the close that follows an answer does not raise Canceled as well. Nothing sets the flag
 * back, so one instance serves one question.
 */
#include "checks/frmName.h"

#include "core/ErrorTrap.h"
#include "core/MessageCatalogue.h"
#include "platform/MsgBoxStyle.h"
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmName::frmName(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmName"));
    setWindowTitle(QStringLiteral("Template Name"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    auto* label = new QLabel(QStringLiteral("Template Name"), this);
    label->setObjectName(QStringLiteral("Label1"));
    m_txtName = new QLineEdit(this);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setMaxLength(NameLength);
    m_txtName->setMinimumWidth(260);
    m_txtName->installEventFilter(this);
    label->setBuddy(m_txtName);

    m_cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    m_cmdOk->setObjectName(QStringLiteral("cmdOk"));
    m_cmdOk->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // An auto-default button takes over as the dialog's default when it gets the focus; with this
    // off, Enter still means OK.
    m_cmdCancel->setAutoDefault(false);
    connect(m_cmdOk, &QPushButton::clicked, this, &frmName::cmdOk_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmName::cmdCancel_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdOk);
    buttons->addWidget(m_cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_txtName);
    layout->addLayout(buttons);
    OneLineBox::keepAll(this);
}

void frmName::cmdOk_Click()
{
    ErrorTrap trap(QStringLiteral("fName.Cmdok_Click Line Number:"));
    // Trimming is for the test only: three spaces are refused, while " A " goes out with its
    // spaces.
    if (m_txtName->text().trimmed().isEmpty()) {
        trap.step(10, [&] {
            Prompts::msgBox(Module1::LoadRES(501), Vb::OKOnly | Vb::Information);
            m_txtName->setFocus();
        });
        return;
    }
    trap.step(20, [&] {
        QString name = m_txtName->text();
        m_answered = true;
        Q_EMIT UpdateName(name);
    });
    accept();
}

void frmName::cmdCancel_Click()
{
    ErrorTrap trap(QStringLiteral("fName.CmdCancel_Click Line Number:"));
    trap.step(10, [&] {
        m_answered = true;
        Q_EMIT Canceled();
    });
    // This calls the override below, which finds m_answered set and goes straight on to
    // QDialog::reject().
    reject();
}

void frmName::reject()
{
    // Esc and the close box are a cancel too: the editor never loops back
    // to a refused name.
    if (!m_answered) {
        m_answered = true;
        Q_EMIT Canceled();
    }
    QDialog::reject();
}

bool frmName::eventFilter(QObject* watched, QEvent* event)
{
    // The selection waits for the event loop, because a mouse press that gives the focus then
    // places the cursor and would clear a selection made here.
    if (watched == m_txtName && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_txtName, [edit = m_txtName] { edit->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

#include "moc_frmName.cpp"
