/*
 * Supplies the building blocks of the report filter dialogs: window setup, controls placed in
 * twips, ticking of a criterion when its field changes, and checks and messages for typed input. A
 * dialog is set up first, so that its font is in force when text is measured, then filled through
 * the add functions; fitControls comes after them, as it handles only controls that already exist.
 * The controls belong to the dialog or parent widget passed in, and the returned pointers are for
 * further wiring.
 */
#include "reports/FilterDialogParts.h"

#include "core/FormHelpers.h"
#include "core/MessageCatalogue.h"
#include "core/Settings.h"
#include "platform/Currency.h"
#include "platform/DatePicker.h"
#include "platform/KeyPreview.h"
#include "platform/MsgBoxStyle.h"
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"
#include "platform/StandardIcon.h"
#include "platform/Twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {

// Selects a text box's whole text when the focus enters it (after the
// click that entered it has placed the cursor).
class SelectOnEntry : public QObject {
public:
    using QObject::QObject;

protected:
    // The event is only watched: false is returned in each case, so the box still handles its own
    // focus change.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            // Selected once the focus has settled, and only if it stayed: a
            // box the focus was sent back from (message 106) is not left
            // showing a selection.
            auto* box = static_cast<QWidget*>(watched);
            // The box is also the timer's context object, so nothing runs if it is destroyed
            // before the timer fires.
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus())
                    Module1::SelectAllText(box);
            });
        } else if (event->type() == QEvent::FocusOut) {
            // The selection is dropped only if the box has really lost the focus by the time the
            // event arrives.
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->hasFocus())
                edit->deselect();
        }
        return false;
    }
};

} // namespace

namespace FilterDialogParts {

// A twip is 1/1440 inch, so at 96 dots per inch 15 twips make one pixel and a width of 1500
// becomes 100.
QRect twips(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

void setUpWindow(QDialog& dialog, const QString& name, int width, int height)
{
    dialog.setObjectName(name);
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setModal(true);
    dialog.setFixedSize(Twips::toPixels(width), Twips::toPixels(height));
    // The window's regular font: the twip positions are made for 8.25 point.
    QFont font = dialog.font();
    // Child controls inherit this font, and their size hints depend on it.
    font.setPointSizeF(8.25);
    dialog.setFont(font);
}

// Enlarges controls whose text needs more room than their twip size gives, and never shrinks one.
// The search is recursive, so controls inside group boxes are fitted too.
void fitControls(QDialog& dialog)
{
    const QList<QWidget*> controls = dialog.findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (!(qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QLineEdit*>(w)
              || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w)))
            continue;
        // The inner parts of combo boxes, date fields and toolbars are laid out by their owners
        // and must not be moved here.
        if (qobject_cast<QToolBar*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())
            || qobject_cast<QDateEdit*>(w->parentWidget()))
            continue;
        const QSize hint = w->sizeHint();
        const bool fixedWidth = qobject_cast<QLineEdit*>(w) != nullptr; // a text box scrolls its text
        const int width = fixedWidth ? w->width() : qMax(w->width(), hint.width());
        const int height = qMax(w->height(), hint.height());
        // Extra height is shared above and below to keep the text line in place: a label 13 high
        // with a hint of 17 moves up by 2. The top stops at 0, so a control at the upper edge
        // grows downwards.
        const int top = w->y() - (height - w->height()) / 2;
        w->setGeometry(w->x(), qMax(0, top), width, height);
    }
}

// Both buttons and the Escape key end in the one callback, which tells them apart by the text
// "Report" or "Close".
QToolBar* addToolbar(QDialog& dialog, const QRect& geometry, std::function<void(const QString&)> pressed)
{
    auto* bar = new QToolBar(&dialog);
    bar->setObjectName(QStringLiteral("tlbClient"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setMovable(false);
    bar->setGeometry(geometry);
    QAction* report =
        bar->addAction(StandardIcon::get(QStyle::SP_FileDialogContentsView), QStringLiteral("Report"));
    report->setObjectName(QStringLiteral("Report"));
    report->setToolTip(QStringLiteral("Show Report"));
    QAction* close = bar->addAction(StandardIcon::get(QStyle::SP_DialogCloseButton), QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close this Dialog"));
    // The callback is captured by copy because the parameter ends with this call. With the dialog
    // as context, the connection ends when the dialog is destroyed.
    QObject::connect(report, &QAction::triggered, &dialog, [pressed] { pressed(QStringLiteral("Report")); });
    QObject::connect(close, &QAction::triggered, &dialog, [pressed] { pressed(QStringLiteral("Close")); });

    auto* keys = new KeyPreview(&dialog);
    keys->addKey(Qt::Key_Escape, [pressed] { pressed(QStringLiteral("Close")); });
    keys->addAltKey(Qt::Key_C, close);
    return bar;
}

// Sets the label so that it ends just before the control. The control must already have its final
// x, and both need the same parent, since their coordinates are compared directly.
void placeBefore(QWidget* label, QWidget* control)
{
    if (auto* text = qobject_cast<QLabel*>(label))
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const int gap = Twips::toPixels(60);
    const int width = qMax(label->width(), label->sizeHint().width());
    // With the control at 100, a gap of 4 and a width of 50, the label runs from 46 to 96. With
    // the control at 40, left stops at 0 and the label gets the 36 pixels that remain.
    const int left = qMax(0, control->x() - gap - width);
    label->setGeometry(left, label->y(), control->x() - gap - left, label->height());
}

QFrame* addBand(QDialog& dialog, const QRect& geometry)
{
    auto* band = new QFrame(&dialog);
    band->setObjectName(QStringLiteral("Picture1"));
    band->setFrameShape(QFrame::HLine);
    band->setFrameShadow(QFrame::Sunken);
    band->setGeometry(geometry);
    return band;
}

// Positions of controls given this frame as parent count from the frame's corner, not the
// dialog's.
QGroupBox* addFrame(QDialog& dialog, const QString& name, const QRect& geometry)
{
    auto* frame = new QGroupBox(&dialog);
    frame->setObjectName(name);
    frame->setGeometry(geometry);
    return frame;
}

DatePicker* addDatePicker(QWidget* parent, const QString& name, const QRect& geometry, const QDate& date)
{
    auto* picker = new DatePicker(parent);
    picker->setObjectName(name);
    picker->setCustomFormat(Module1::Options.DateFormat);
    // The starting date is set before the caller can connect tickOnEdit, so it does not tick the
    // criterion.
    picker->setValue(date);
    picker->setGeometry(geometry);
    return picker;
}

QLineEdit* addTextBox(QWidget* parent, const QString& name, const QRect& geometry)
{
    auto* box = new QLineEdit(parent);
    OneLineBox::keep(box);
    box->setObjectName(name);
    box->setGeometry(geometry);
    // The filter is a child of the box and is deleted with it.
    box->installEventFilter(new SelectOnEntry(box));
    return box;
}

QLabel* addLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry, bool bold)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    if (bold) {
        // Changes a copy of the label's present font, so the size stays that of the dialog.
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QCheckBox* addTickBox(QWidget* parent, const QString& name, const QString& caption, const QRect& geometry)
{
    auto* tick = new QCheckBox(caption, parent);
    tick->setObjectName(name);
    tick->setGeometry(geometry);
    return tick;
}

// textChanged also fires when code sets the text, so a starting text has to be set before this is
// connected. The box is only ever ticked here; emptying the text does not untick it.
void tickOnEdit(QLineEdit* box, QCheckBox* tick)
{
    QObject::connect(box, &QLineEdit::textChanged, tick, [tick] { tick->setChecked(true); });
}

void tickOnEdit(DatePicker* picker, QCheckBox* tick)
{
    QObject::connect(picker, &QDateEdit::dateChanged, tick, [tick] { tick->setChecked(true); });
}

// The configured currency goes into the parse, so the check follows the program's settings.
bool isAmount(const QString& text)
{
    return Currency::parseMoneyText(text, Module1::Options.Currency).has_value();
}

void showNotNumeric()
{
    Prompts::msgBox(Module1::LoadRES(106), Vb::OKOnly, QStringLiteral("Quorvale Validation"));
}

void showRangeRefusal(const QString& text)
{
    Prompts::msgBox(text, Vb::OKOnly | Vb::Information, Prompts::applicationTitle());
}

// Asks the pickers in the order given and stops at the first refusal, leaving later ones unasked.
bool acceptTypedDates(std::initializer_list<DatePicker*> pickers)
{
    static const QString fields[] = {QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Print Date")};
    int field = 0;
    // The position in the list chooses the field name, so a null picker holds the place of a date
    // the dialog lacks: with two nulls first, the third is still called "Print Date". From the
    // fourth on, that last name is used again.
    for (DatePicker* picker : pickers) {
        if (picker && !picker->confirmEntry(fields[qMin(field, 2)]))
            return false;
        ++field;
    }
    return true;
}

} // namespace FilterDialogParts
