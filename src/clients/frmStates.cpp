/*
 * Lets the user add or edit one state or province and saves it through a cState object. The window
 * owns the text boxes while cState does the record work, asking the window through signals to
 * clear the boxes, show a found record, approve a save or hand over the texts. An opener
 * constructs the window and then calls Addnew or setEditMode. Save looks for duplicates, calls
 * SaveData, emits DatabaseUpdated and closes as accepted. The boxes are also checked when the
 * focus leaves them, except on the way to Cancel.
 */
#include "clients/frmStates.h"

#include "core/ErrorTrap.h"
#include "core/FormHelpers.h"
#include "core/MessageCatalogue.h"
#include "platform/LeaveCheck.h"
#include "platform/MsgBoxStyle.h"
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"
#include "platform/StandardIcon.h"
#include "platform/Twips.h"
#include "platform/TypingLimit.h"
#include "platform/VbNumeric.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <initializer_list>

namespace {

// Design places in twips.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

} // namespace

frmStates::frmStates(QWidget* parent) : StatesEditorApi(parent)
{
    setObjectName(QStringLiteral("frmStates"));
    setWindowTitle(QStringLiteral("States"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    m_label2 = new QLabel(QStringLiteral("State/Prov ID"), this);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setGeometry(twipsRect(120, 180, 1215, 255));
    m_txtID = new QLineEdit(this);
    m_txtID->setObjectName(QStringLiteral("txtID"));
    m_txtID->setGeometry(twipsRect(1440, 120, 3435, 315));
    m_label2->setBuddy(m_txtID);

    m_label1 = new QLabel(QStringLiteral("State/Prov Name"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setGeometry(twipsRect(120, 600, 1275, 255));
    m_txtName = new QLineEdit(this);
    m_txtName->setObjectName(QStringLiteral("txtName"));
    m_txtName->setGeometry(twipsRect(1440, 540, 3435, 315));
    m_label1->setBuddy(m_txtName);

    auto* picture1 = new QFrame(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFrameShape(QFrame::HLine);
    picture1->setFrameShadow(QFrame::Sunken);
    picture1->setGeometry(twipsRect(120, 1020, 4830, 75));

    m_cmdSave = new QPushButton(StandardIcon::get(QStyle::SP_DialogSaveButton), QStringLiteral("&Save"), this);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setGeometry(twipsRect(2820, 1200, 975, 555));
    m_cmdCancel =
        new QPushButton(StandardIcon::get(QStyle::SP_DialogCancelButton), QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setGeometry(twipsRect(3960, 1200, 975, 555));
    // Neither is the default button: Enter presses nothing.
    for (QPushButton* b : {m_cmdSave, m_cmdCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // The boxes stand right of the longer caption, in the font in use.
    const int captions = Twips::toPixels(120) + std::max(m_label1->sizeHint().width(), m_label2->sizeHint().width());
    // The shift is how far the boxes must move to stay 6 pixels clear of the captions. With 15
    // twips to the pixel the boxes start at 96: captions ending at 108 give 108 + 6 - 96 = 18,
    // while captions ending at 88 give -2, which becomes 0, so nothing ever moves left.
    const int shift = std::max(0, captions + 6 - m_txtID->x());
    for (QLabel* label : {m_label1, m_label2})
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    // The line keeps its left end and is widened instead. The window grows by the same shift
    // below, so the right margin stays as designed.
    for (QWidget* w : std::initializer_list<QWidget*>{m_txtID, m_txtName, picture1, m_cmdSave, m_cmdCancel})
        w->move(w->x() + (w == picture1 ? 0 : shift), w->y());
    picture1->resize(picture1->width() + shift, picture1->height());

    setTabOrder(m_txtID, m_txtName);
    setTabOrder(m_txtName, m_cmdSave);
    setTabOrder(m_cmdSave, m_cmdCancel);
    m_txtID->setFocus();

    for (QLineEdit* box : {m_txtID, m_txtName})
        box->installEventFilter(this);

    // A check that returns false keeps the focus in its box. Cancel is exempt, so a wrong entry
    // does not stop the user from giving up.
    m_leave = new LeaveCheck(this);
    m_leave->watch(m_txtID, [this] { return txtID_Validate(); });
    m_leave->watch(m_txtName, [this] { return txtName_Validate(); });
    m_leave->setCausesValidation(m_cmdCancel, false);

    connect(m_cmdSave, &QPushButton::clicked, this, &frmStates::cmdSave_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmStates::cmdCancel_Click);

    setFixedSize(Twips::toPixels(5085) + shift, Twips::toPixels(1875));
    // Form_Load sets the typing limits of both boxes, so it has to follow their creation.
    Form_Load();
    OneLineBox::keepAll(this);
}

frmStates::~frmStates() = default;

void frmStates::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fStates.Form_Load Line Number:"));
    trap.step(10, [&] {
        // The four signals are connected before an opener can call Addnew or setEditMode;
        // connected later, the boxes would miss the answers to those calls.
        m_cState = new cState(this);
        connect(m_cState, &cState::BeforeAddNew, this, &frmStates::cState_BeforeAddNew);
        connect(m_cState, &cState::RecordFound, this, &frmStates::cState_RecordFound);
        connect(m_cState, &cState::BeforeSaving, this, &frmStates::cState_BeforeSaving);
        connect(m_cState, &cState::FillUpRecordset, this, &frmStates::cState_FillUpRecordset);
    });
    trap.step(20, [&] { InitProperties(); });
}

void frmStates::InitProperties()
{
    ErrorTrap trap(QStringLiteral("fStates.InitProperties Line Number:"));
    trap.step(10, [&] { TypingLimit::set(m_txtID, BoxMaxLength); });
    trap.step(20, [&] { TypingLimit::set(m_txtName, BoxMaxLength); });
}

void frmStates::Addnew()
{
    ErrorTrap trap(QStringLiteral("fStates.Addnew Line Number:"));
    // The boxes are not cleared here but in cState_BeforeAddNew, when cState raises its signal.
    trap.step(10, [&] { m_cState->Addnew(); });
}

void frmStates::setEditMode(long ID)
{
    ErrorTrap trap(QStringLiteral("fStates.EditMode Line Number:"));
    // The boxes are filled by cState_RecordFound, once cState has the record with this ID.
    trap.step(10, [&] { m_cState->setEditMode(ID); });
}

// --- answers to the record class --------------------------------------------------

void frmStates::cState_BeforeAddNew()
{
    ErrorTrap trap(QStringLiteral("cState.BeforeAddnew Line Number:"));
    trap.step(10, [&] { m_txtID->clear(); });
    trap.step(20, [&] { m_txtName->clear(); });
}

void frmStates::cState_RecordFound(const cState::Record& MyRs)
{
    ErrorTrap trap(QStringLiteral("fStates.cState_RecordFound Line Number:"));
    // The boxes' limits hold for typing: a longer stored value stays whole.
    trap.step(10, [&] { TypingLimit::fill(m_txtID, MyRs.StateID); });
    trap.step(20, [&] { TypingLimit::fill(m_txtName, MyRs.StateName); });
}

void frmStates::cState_BeforeSaving(bool& SaveRecord)
{
    ErrorTrap trap(QStringLiteral("fState.cState_BeforeSaving Line Number:"));
    // The answer goes back through the reference, which works because the slot runs directly
    // within the emit; a queued connection could not return it. False refuses the save.
    trap.step(10, [&] { SaveRecord = ValidateControl(); });
}

void frmStates::cState_FillUpRecordset(cState::Record& MyRs)
{
    ErrorTrap trap(QStringLiteral("fStates.cState_FillUpRecordset Line Number:"));
    // MyRs is cState's own record, passed by reference, so what is written here is what cState
    // goes on with. The texts go in as typed.
    trap.step(10, [&] { MyRs.StateID = m_txtID->text(); });
    trap.step(20, [&] { MyRs.StateName = m_txtName->text(); });
}

// --- commands -----------------------------------------------------------------------

void frmStates::cmdSave_Click()
{
    ErrorTrap trap(QStringLiteral("fStates.cmdSave_Click Line Number:"));
    // The state being edited is no duplicate of itself.
    const qint64 self = m_cState->EditMode() == cState::ModeEditing ? m_cState->Key() : 0;

    // When the state with key 7 is saved unchanged, 7 is passed along so that its own row does not
    // count as a duplicate. For a new state self is 0. The ID is checked before the name, and the
    // first hit ends the save with the focus in the box concerned.
    if (trap.test(10, [&] {
            return m_cState->CheckStateExists(m_txtID->text().trimmed(), cState::Field::StateID, self);
        })) {
        Prompts::msgBox(Module1::LoadRES(902), Vb::OKOnly | Vb::Exclamation);
        m_txtID->setFocus();
        return;
    }
    if (trap.test(20, [&] {
            return m_cState->CheckStateExists(m_txtName->text().trimmed(), cState::Field::StateName, self);
        })) {
        Prompts::msgBox(Module1::LoadRES(903), Vb::OKOnly | Vb::Exclamation);
        m_txtName->setFocus();
        return;
    }
    // A refusal of the checks has shown its message and placed the focus;
    // a failure has been reported. Either way the window stays open.
    if (!trap.value(30, [&] { return m_cState->SaveData(); }, false))
        return;
    // Emitted after the save has succeeded and before the window closes, so directly connected
    // listeners can already read the new data.
    trap.step(40, [&] { emit DatabaseUpdated(); });
    done(QDialog::Accepted);
}

void frmStates::cmdCancel_Click()
{
    ErrorTrap trap(QStringLiteral("fStates.cmdCancel_Click Error line:"));
    // No is both the preselected button and the fallback if the question cannot be shown, so
    // entries are discarded only on an express Yes.
    const int answer = trap.value(
        10, [&] { return Prompts::msgBox(Module1::LoadRES(901), Vb::YesNo | Vb::Question | Vb::DefaultButton2); },
        int(Vb::No));
    if (answer == Vb::Yes) {
        done(QDialog::Rejected);
        return;
    }
    trap.step(20, [&] { m_txtID->setFocus(); });
}

bool frmStates::ValidateControl()
{
    ErrorTrap trap(QStringLiteral("fStates.ValidateControl Line Number:"));
    const int notice = Vb::OKOnly | Vb::Information;
    // Runs at each save because the leave checks see only a box that loses the focus, and one
    // never visited would slip past them. An empty ID is caught only here, as txtID_Validate tests
    // for numbers alone. The first failed check shows its message, places the focus and skips the
    // rest.
    if (trap.test(10, [&] { return m_txtID->text().trimmed().isEmpty(); })) {
        Prompts::msgBox(Module1::LoadRES(905), notice);
        m_txtID->setFocus();
        return false;
    }
    // An ID such as "12" is refused, while "TX" passes.
    if (trap.test(20, [&] { return VbNumeric::IsNumeric(m_txtID->text()); })) {
        Prompts::msgBox(Module1::LoadRES(904), notice);
        m_txtID->setFocus();
        return false;
    }
    if (trap.test(30, [&] { return m_txtName->text().trimmed().isEmpty(); })) {
        Prompts::msgBox(Module1::LoadRES(907), notice);
        m_txtName->setFocus();
        return false;
    }
    return true;
}

// --- leave checks of the boxes ----------------------------------------------------------

bool frmStates::txtID_Validate()
{
    bool leave = true;
    // leave turns false only after the message has been shown, so a failure along the way lets the
    // user out of the box. The red text stays until a later check passes and sets it back to
    // black.
    ErrorTrap::ignore([&] {
        if (VbNumeric::IsNumeric(m_txtID->text())) {
            Module1::SetTextForeColor(m_txtID, Module1::ColorRed);
            Prompts::msgBox(Module1::LoadRES(904), Vb::OKOnly | Vb::Exclamation);
            leave = false;
        } else {
            Module1::SetTextForeColor(m_txtID, Module1::ColorBlack);
        }
    });
    return leave;
}

bool frmStates::txtName_Validate()
{
    bool leave = true;
    ErrorTrap::ignore([&] {
        // Blanks alone count as empty. As with the ID, a failure in the check itself does not hold
        // the focus.
        if (m_txtName->text().trimmed().isEmpty()) {
            Prompts::msgBox(Module1::LoadRES(907), Vb::OKOnly | Vb::Information);
            leave = false;
        }
    });
    return leave;
}

bool frmStates::eventFilter(QObject* watched, QEvent* event)
{
    // Selects the whole text whenever a box gets the focus. The event is still passed on, so the
    // box handles the focus as usual.
    if (event->type() == QEvent::FocusIn && (watched == m_txtID || watched == m_txtName))
        ErrorTrap::ignore([&] { Module1::SelectAllText(static_cast<QWidget*>(watched)); });
    return StatesEditorApi::eventFilter(watched, event);
}

void frmStates::keyPressEvent(QKeyEvent* event)
{
    // The window has no keys of its own: Esc does not close it.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would answer Esc with reject(), closing the window without the question that
        // cmdCancel_Click asks; returning before the base class is called prevents that.
        event->accept();
        return;
    }
    StatesEditorApi::keyPressEvent(event);
}

#include "moc_frmStates.cpp"
