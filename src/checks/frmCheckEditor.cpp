/*
 * Shows a check layout on a picture of the page and lets the user change it by mouse, by number
 * boxes and by lists. The data lives in m_editor; the widgets only mirror it. A handler passes the
 * user's input to the model, then calls showBoxes and showLayout, or showModel when names, items
 * or the memo may have changed too. While m_showing is set, the list and memo handlers ignore
 * signals caused by the form's own filling. The model measures in twips and the screen in pixels,
 * so positions are converted at each crossing.
 */
#include "checks/frmCheckEditor.h"

#include "checks/CheckComposition.h"
#include "checks/CheckSheet.h"
#include "checks/SpinnerButtons.h"
#include "checks/TemplateStore.h"
#include "checks/frmName.h"
#include "core/AppReferences.h"
#include "core/ErrorTrap.h"
#include "core/FormHelpers.h"
#include "core/MessageCatalogue.h"
#include "platform/KeyPreview.h"
#include "platform/LeaveCheck.h"
#include "platform/ModalRunner.h"
#include "platform/MsgBoxStyle.h"
#include "platform/OneLineBox.h"
#include "platform/Prompts.h"
#include "platform/StandardIcon.h"
#include "pages/TextMeasurer.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString PicturePath = QStringLiteral(":/checks/CheckSheet.png");
constexpr int PictureBorder = 1; // pixels on each side of the picture

// Captions and memo carry CR LF in the model, while Qt's text widgets work with a bare LF. The
// handlers of the memo box turn it back.
QString labelText(const QString& caption)
{
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The labels' font before a layout is shown.
constexpr double LabelPoints = 8.25;

// Shows `caption` in `control` as the page prints it: in the print font, at
// the size the page prints it in (`pagePoints`), made as much smaller as the
// picture is smaller than the paper (`paperPerLayout` paper twips to a twip
// of the picture). A text the page prints whole is shown whole (a screen
// face a little wider than the page's shrinks it a little more); one too
// long for its place even at the page's smallest size (`cut`) is cut short
// with an ellipsis, never run over its neighbours.
void showAsPrinted(QLabel* control, const QString& caption, const PageFont& printFont, double pagePoints,
                   double paperPerLayout, bool cut)
{
    const QStringList lines = labelText(caption).split(QLatin1Char('\n'));
    QFont font(PageFont::faceFor(printFont.family));
    // The face found for the print font comes first; the family's own name follows as the next one
    // to try.
    font.setFamilies({PageFont::faceFor(printFont.family), printFont.family});
    // Points become paper twips (20 to a point), then picture twips, then pixels. With 10 points
    // and a ratio of 1.25 that is 200 paper twips and 160 picture twips, which TwipsPerPixel turns
    // into pixels.
    const double pixels = pagePoints * 20.0 / paperPerLayout / frmCheckEditor::TwipsPerPixel;
    // Back from pixels to points at the control's own resolution: 12 pixels at 96 dots per inch
    // are 9 points. The size stays at 1 or more because Qt accepts no font size of 0.
    font.setPointSizeF(std::max(1.0, pixels * 72.0 / std::max(1, control->logicalDpiY())));
    if (cut) {
        control->setFont(font);
        const QFontMetrics metrics(font);
        QStringList shortened;
        // Each line is shortened by itself, so a short line beside a long one stays whole.
        for (const QString& line : lines)
            shortened.append(metrics.elidedText(line, Qt::ElideRight, control->width()));
        control->setText(shortened.join(QLatin1Char('\n')));
        return;
    }
    // Text width does not follow the font size exactly, so it is measured again after each step,
    // eight times at most.
    for (int step = 0; step < 8; ++step) {
        const QFontMetricsF metrics(font);
        double widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // An empty caption has width 0 and leaves here, before the division by `widest` below.
        if (widest <= control->width() || font.pointSizeF() <= 1)
            break;
        // Scales by the overrun and takes 2 percent more off: a text 120 pixels wide in a label of
        // 100, at 9 points, goes to 9 * 100 / 120 * 0.98 = 7.35 points.
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * control->width() / widest * 0.98));
    }
    control->setFont(font);
    control->setText(lines.join(QLatin1Char('\n')));
}

} // namespace

// For display only. The model keeps its twips, so the rounding here does not add up over repeated
// redraws.
int frmCheckEditor::pixels(float twips)
{
    // Positions have no upper limit; one far beyond the sheet stays far
    // beyond it on screen instead of overflowing back onto the picture.
    constexpr double Farthest = 1 << 24;
    return int(std::lround(std::clamp(double(twips) / TwipsPerPixel, -Farthest, Farthest)));
}

frmCheckEditor::frmCheckEditor(QWidget* parent) : frmCheckEditor(TextMeasurer::standard(), parent) {}

frmCheckEditor::frmCheckEditor(const TextMeasurer& measurer, QWidget* parent) : QDialog(parent), m_editor(measurer)
{
    // The order counts: keepAll needs the boxes that build creates, and Form_Load fills the lists
    // and sets the scroll bar made there.
    build();
    OneLineBox::keepAll(this);
    Form_Load();
}

frmCheckEditor::~frmCheckEditor() = default;

// Creates the widgets, connects them and lays them out; the template list gets its entries in
// Form_Load and the item list in showModel. The picture's labels, the drag outline and the spinner
// belong to no Qt layout, because the code places them by coordinates.
void frmCheckEditor::build()
{
    setObjectName(QStringLiteral("frmCheckEditor"));
    setWindowTitle(QStringLiteral("Check Editor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    // Templates and Items, side by side.
    auto* frame2 = new QGroupBox(QStringLiteral("Templates"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    auto* label2 = new QLabel(QStringLiteral("Current Template"), frame2);
    label2->setObjectName(QStringLiteral("Label2"));
    m_txtTemplate = new QLineEdit(frame2);
    m_txtTemplate->setObjectName(QStringLiteral("txtTemplate"));
    // The same limit as in the name prompt, so a name accepted in one place fits the other.
    m_txtTemplate->setMaxLength(frmName::NameLength);
    label2->setBuddy(m_txtTemplate);
    m_lstTemplates = new QListWidget(frame2);
    m_lstTemplates->setObjectName(QStringLiteral("lstTemplates"));
    m_lstTemplates->installEventFilter(this);
    m_lstTemplates->setFixedHeight(96);
    auto* templatesLayout = new QGridLayout(frame2);
    templatesLayout->addWidget(label2, 0, 0);
    templatesLayout->addWidget(m_txtTemplate, 0, 1);
    templatesLayout->addWidget(m_lstTemplates, 1, 0, 1, 2);

    auto* frame1 = new QGroupBox(QStringLiteral("Items"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    m_lstItems = new QListWidget(frame1);
    m_lstItems->setObjectName(QStringLiteral("lstItems"));
    m_lstItems->setFixedHeight(96 + m_txtTemplate->sizeHint().height());
    (new QVBoxLayout(frame1))->addWidget(m_lstItems);

    // Details: the coordinate boxes, the spinner and the memo box.
    auto* frame3 = new QGroupBox(QStringLiteral("Details"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    auto* details = new QGridLayout(frame3);
    const char* boxCaptions[] = {"Left", "Top", "Height", "width"};
    for (int i = 0; i < LayoutEditing::Boxes; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(boxCaptions[i]), frame3);
        caption->setObjectName(QStringLiteral("Label1_%1").arg(i));
        QLineEdit* box = new QLineEdit(QStringLiteral("0"), frame3);
        box->setObjectName(QStringLiteral("txtInputs_%1").arg(i));
        box->setFixedWidth(64);
        box->installEventFilter(this);
        caption->setBuddy(box);
        m_txtInputs[i] = box;
        // Captions and boxes take the even columns 0, 2, 4 and 6. The odd ones between them are
        // gaps, and the memo begins at column 8.
        details->addWidget(caption, 0, 2 * i);
        details->addWidget(box, 1, 2 * i);
        details->setColumnMinimumWidth(2 * i + 1, 20); // room for the spinner
        // textEdited is sent for typing only, not for setText, so showBoxes can write to the box
        // without coming back here.
        connect(box, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            m_editor.txtInputs[i] = text;
            m_editor.editing().boxChanged(i);
            showBoxes();
        });
    }
    // Has the frame as parent but no cell in its grid: txtInputs_GotFocus moves this one spinner
    // beside whichever box has the focus.
    m_ud1 = new SpinnerButtons(frame3);
    m_ud1->setObjectName(QStringLiteral("ud1"));
    connect(m_ud1, &SpinnerButtons::UpClick, this, [this] { spin(true); });
    connect(m_ud1, &SpinnerButtons::DownClick, this, [this] { spin(false); });

    auto* memoCaption = new QLabel(QStringLiteral("Memo Field"), frame3);
    memoCaption->setObjectName(QStringLiteral("Label1_4"));
    m_txtAddress = new QPlainTextEdit(frame3);
    m_txtAddress->setObjectName(QStringLiteral("txtAddress"));
    // Tab goes on to the next control instead of putting a tab character into the memo.
    m_txtAddress->setTabChangesFocus(true);
    m_txtAddress->setFixedHeight(62);
    m_txtAddress->installEventFilter(this);
    memoCaption->setBuddy(m_txtAddress);
    connect(m_txtAddress, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged is sent for setPlainText as well, so without this test showModel would write
        // its own text back into the model.
        if (!m_showing)
            m_editor.txtAddress = m_txtAddress->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    });
    m_cmdGetAddress = new QPushButton(QStringLiteral("&Get Client Address"), frame3);
    m_cmdGetAddress->setObjectName(QStringLiteral("cmdGetAddress"));
    m_cmdGetAddress->setToolTip(QStringLiteral("Gets the Address of the Client"));
    m_cmdSet = new QPushButton(QStringLiteral("Set &Memo"), frame3);
    m_cmdSet->setObjectName(QStringLiteral("cmdSet"));
    m_cmdSet->setToolTip(QStringLiteral("Saves the Memo Field"));
    auto* memoButtons = new QVBoxLayout;
    memoButtons->addWidget(m_cmdGetAddress);
    memoButtons->addWidget(m_cmdSet);
    memoButtons->addStretch(1);
    details->addWidget(memoCaption, 0, 8);
    details->addWidget(m_txtAddress, 1, 8, 2, 1);
    details->addLayout(memoButtons, 1, 9, 2, 1);
    details->setColumnStretch(8, 1);
    details->setRowStretch(2, 1);

    // The page picture in its viewport, with the vertical scroll bar.
    m_fraPicture = new QFrame(this);
    m_fraPicture->setObjectName(QStringLiteral("fraPicture"));
    // Lower than the picture inside it. The frame clips its child, and the scroll bar moves the
    // child up and down behind it.
    m_fraPicture->setFixedSize(PictureWidth + 2 * PictureBorder + 4, pixels(FrameHeightTwips));
    m_picCheck = new QLabel(m_fraPicture);
    m_picCheck->setObjectName(QStringLiteral("picCheck"));
    m_picCheck->setFrameShape(QFrame::Box);
    m_picCheck->setLineWidth(PictureBorder);
    m_picCheck->setPixmap(QPixmap(PicturePath));
    m_picCheck->setFixedSize(PictureWidth + 2 * PictureBorder, PictureHeight + 2 * PictureBorder);
    m_picCheck->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picCheck->installEventFilter(this);
    m_vscroll = new QScrollBar(Qt::Vertical, this);
    m_vscroll->setObjectName(QStringLiteral("VScroll1"));
    m_vscroll->setFixedHeight(m_fraPicture->height());
    // The bar counts in twips. A larger value moves the picture up, hence the minus sign.
    connect(m_vscroll, &QScrollBar::valueChanged, this, [this](int value) {
        ErrorTrap::ignore([&] { m_picCheck->move(0, -pixels(float(value))); });
    });

    QFont labelFont(QStringLiteral("Verdana"));
    labelFont.setPointSizeF(LabelPoints);
    labelFont.setBold(true);
    const char* arrays[] = {"lblItem1", "lblItem2", "lblItem3"};
    for (int copy = 1; copy <= CheckLayout::Copies; ++copy) {
        for (int element = 1; element <= CheckLayout::ItemLabels; ++element) {
            auto* label = new QLabel(m_picCheck);
            label->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(arrays[copy - 1])).arg(element));
            label->setFont(labelFont);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->hide();
            label->installEventFilter(this);
            // Copies are stored from 0 but elements from 1, so slot 0 of each row holds no label.
            // The same indexing is used wherever m_labels is read.
            m_labels[copy - 1][element] = label;
        }
    }
    // A child of the picture, so it shares the labels' coordinates and scrolls with them.
    m_dragOutline = new QFrame(m_picCheck);
    m_dragOutline->setObjectName(QStringLiteral("dragOutline"));
    m_dragOutline->setFrameShape(QFrame::Box);
    m_dragOutline->setStyleSheet(QStringLiteral("QFrame#dragOutline { border: 1px dashed #404040; }"));
    // The pointer passes through the outline, so it does not take the mouse from the label being
    // dragged.
    m_dragOutline->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dragOutline->hide();

    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Picture1"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    m_cmdPrint =
        new QPushButton(StandardIcon::themed(QStringLiteral("document-print"), QStyle::SP_FileDialogDetailedView),
                        QStringLiteral("&Print"), this);
    m_cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    m_cmdSave = new QPushButton(StandardIcon::themed(QStringLiteral("document-save"), QStyle::SP_DialogSaveButton),
                                QStringLiteral("&Save"), this);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdClose = new QPushButton(StandardIcon::themed(QStringLiteral("window-close"), QStyle::SP_DialogCloseButton),
                                 QStringLiteral("&Close"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // In a QDialog, Enter in a text box presses an auto-default button. Switched off, Enter in a
    // box does not start a save, a print or a close.
    for (QPushButton* b : {m_cmdGetAddress, m_cmdSet, m_cmdPrint, m_cmdSave, m_cmdClose})
        b->setAutoDefault(false);

    connect(m_cmdPrint, &QPushButton::clicked, this, &frmCheckEditor::cmdPrint_Click);
    connect(m_cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(m_cmdClose, &QPushButton::clicked, this, &frmCheckEditor::cmdClose_Click);
    connect(m_cmdGetAddress, &QPushButton::clicked, this, &frmCheckEditor::cmdGetAddress_Click);
    connect(m_cmdSet, &QPushButton::clicked, this, &frmCheckEditor::cmdSet_Click);
    connect(m_txtTemplate, &QLineEdit::textEdited, this, [this](const QString& text) { m_editor.txtTemplate = text; });
    connect(m_lstTemplates, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_showing)
            return;
        // eventFilter sets the flag when the keyboard brings the focus into a list without a
        // current row. It is used up by one change: the row becomes current, but its layout is not
        // loaded.
        if (m_skipListFocusChange) {
            m_skipListFocusChange = false;
            return;
        }
        lstTemplates_Click(row);
    });
    connect(m_lstTemplates, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // A click on the entry already current applies it again.
        if (!m_showing && item && m_lstTemplates->row(item) == m_lstTemplates->currentRow()
            && m_lstTemplates->property("appliedRow").toInt() != m_lstTemplates->currentRow())
            lstTemplates_Click(m_lstTemplates->currentRow());
    });
    connect(m_lstItems, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_showing)
            lstItems_Click(row);
    });
    // A click on the entry already current chooses it again (after a label
    // of another item was pressed).
    connect(m_lstItems, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Rows count from 0 and the model's items from 1, hence the + 1. When the row change has
        // just chosen this item, the two agree and it is not chosen a second time.
        if (!m_showing && item && m_editor.editing().SelectedItem() != m_lstItems->row(item) + 1)
            lstItems_Click(m_lstItems->row(item));
    });

    auto* top = new QHBoxLayout;
    top->addWidget(frame2, 3);
    top->addWidget(frame1, 2);
    auto* picture = new QHBoxLayout;
    picture->setSpacing(0);
    picture->addWidget(m_fraPicture);
    picture->addWidget(m_vscroll);
    picture->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdPrint);
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame3);
    layout->addLayout(picture);
    layout->addWidget(separator);
    layout->addLayout(buttons);
    // Keeps the dialog at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_leave = new LeaveCheck(this);
    // Each box is checked when it is left, by the same routine that reports a bad value to the
    // user.
    for (int i = 0; i < LayoutEditing::Boxes; ++i)
        m_leave->watch(m_txtInputs[i], [this, i] { return txtInputs_Validate(i); });
    // Leaving the boxes for Close still asks the question first.
    m_leave->setCausesValidation(m_cmdClose, false);

    m_keys = new KeyPreview(this);
    // Escape takes the way of the Close button and asks its question; QDialog by itself would
    // reject the form at once.
    m_keys->addKey(Qt::Key_Escape, [this] { ErrorTrap::ignore([&] { cmdClose_Click(); }); });
}

void frmCheckEditor::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fChkEditor.Form_Load line No:"));
    const int innerWidth = int(twips(PictureWidth));
    const int innerHeight = int(twips(PictureHeight));
    // Must come before the scroll range below, which is worked out from the picture's outer
    // height.
    m_editor.layout().setPicture(innerWidth, innerHeight, PictureBorder * TwipsPerPixel);

    // Adding entries and resetting the current row can send currentRowChanged, which would load a
    // layout while the form is still starting.
    m_showing = true;
    auto* builtIn = new QListWidgetItem(TemplateStore::DefaultTemplateName(), m_lstTemplates);
    // Each entry carries its layout's ID. The built-in layout has no row in the table and carries
    // 0.
    builtIn->setData(Qt::UserRole, qint64(0));
    const bool listed = trap.step(30, [&] {
        for (const TemplateStore::Entry& e : TemplateStore::list(Module1::Db())) {
            auto* item = new QListWidgetItem(e.name, m_lstTemplates);
            item->setData(Qt::UserRole, e.id);
        }
    });
    // With no row current, choosing the first entry is a real change and is signalled.
    m_lstTemplates->setCurrentRow(-1);
    m_showing = false;
    if (!listed)
        return;

    m_picCheck->move(0, 0);
    m_vscroll->setMinimum(1);
    // Ends where the picture's lower edge meets the frame's: an outer height of 15000 twips in a
    // frame of 6000 would give 9000.
    m_vscroll->setMaximum(m_editor.layout().pictureOuterHeight() - FrameHeightTwips);
    m_vscroll->setSingleStep(50);
    m_vscroll->setPageStep(200);
    m_ud1->move(0, 0);
    m_ud1->hide();
}

// Both numbers count from 1. Outside the range the answer is null, so a caller has to test it.
QLabel* frmCheckEditor::lblItem(int copy, int element) const
{
    if (copy < 1 || copy > CheckLayout::Copies || element < 1 || element > CheckLayout::ItemLabels)
        return nullptr;
    return m_labels[copy - 1][element];
}

void frmCheckEditor::AddNew()
{
    m_editor.AddNew();
    showModel();
}

// The model loads the layout first, then the widgets are brought into line with it.
void frmCheckEditor::EditRecord(long TemplateID, const QString& TemplateName)
{
    m_editor.EditRecord(TemplateID, TemplateName);
    showModel();
}

// Works on the model alone: no widget is read or redrawn.
bool frmCheckEditor::PrintCheck(bool Preview)
{
    return m_editor.PrintCheck(Preview);
}

// Redraws the labels of all copies from the model. It keeps no record of what changed, so it can
// be called after any change to positions, captions or selection.
void frmCheckEditor::showLayout()
{
    const CheckLayout& layout = m_editor.layout();
    const LayoutEditing& editing = m_editor.editing();
    // The labels whose text would not print say so before Print is pressed,
    // and each text shows as the page prints it.
    const CheckSheet sheet = m_editor.sheet();
    const PageFont printFont = CheckEditor::printFont();
    // Tells how many paper twips one picture twip stands for: paper of 8.5 inches over a layout of
    // 6.8 inches gives 1.25.
    const double paperPerLayout =
        CheckComposition::PaperWidthInches / CheckComposition::LayoutInches(layout.pictureOuterWidth());
    for (int copy = 1; copy <= CheckLayout::Copies; ++copy) {
        for (int element = 1; element <= CheckLayout::ItemLabels; ++element) {
            QLabel* control = m_labels[copy - 1][element];
            // A layout may have fewer labels than the form has controls. The spare ones are
            // hidden, and the model is not asked for them.
            if (element > layout.labelCount()) {
                control->hide();
                continue;
            }
            const CheckLabel& l = layout.label(copy, element);
            // Positions count from inside the picture's border, so the border is added here and
            // taken off again where the mouse is read. A width or height that rounds to 0 still
            // gets one pixel.
            control->setGeometry(PictureBorder + pixels(l.Left), PictureBorder + pixels(l.Top),
                                 std::max(1, pixels(l.Width)), std::max(1, pixels(l.Height)));
            // Starts from the print font's full size, which holds for a label that has neither a
            // fitted text nor a length fault.
            double pagePoints = printFont.pointSize;
            bool cut = false;
            for (const CheckSheet::Problem& problem : sheet.problems())
                cut = cut
                    || (problem.fault == CheckSheet::Fault::TooLong && problem.copy == copy
                        && problem.element == element);
            // A text too long for its place is shown at the smallest readable size, or at the
            // print size where that is smaller still.
            if (cut)
                pagePoints = std::min<double>(CheckSheet::ReadableFloorPoints, printFont.pointSize);
            // Where the sheet holds a text for this label, the size it was fitted to replaces the
            // one chosen above.
            for (const CheckSheet::Text& text : sheet.texts())
                if (text.copy == copy && text.element == element)
                    pagePoints = text.pointSize;
            showAsPrinted(control, l.Caption, printFont, pagePoints, paperPerLayout, cut);
            control->setAlignment((l.RightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
            const QStringList problems = sheet.problemsOf(copy, element);
            QString tip;
            if (!problems.isEmpty())
                tip = problems.join(QLatin1Char('\n')) + QStringLiteral("\nThe check is not printed until this is put right.");
            // Set also when `tip` is empty, which removes the hint of a problem since cured.
            control->setToolTip(tip);
            QPalette palette = control->palette();
            // Red goes by element, not by copy, so the same element turns red in every copy at
            // once.
            palette.setColor(QPalette::WindowText, editing.isRed(element) ? Qt::red : Qt::black);
            // This background is always set but is painted only when autoFillBackground is on,
            // which the list of problems decides below.
            palette.setColor(QPalette::Window, QColor(255, 214, 214));
            control->setPalette(palette);
            control->setAutoFillBackground(!problems.isEmpty());
            control->setVisible(l.Visible);
        }
    }
}

void frmCheckEditor::showBoxes()
{
    const LayoutEditing& editing = m_editor.editing();
    for (int i = 0; i < LayoutEditing::Boxes; ++i) {
        QLineEdit* box = m_txtInputs[i];
        // Writing the text again would move the cursor to the end, so a box being typed into is
        // left alone as long as it agrees with the model.
        if (box->text() != m_editor.txtInputs.at(i)) {
            const QSignalBlocker block(box);
            box->setText(m_editor.txtInputs.at(i));
        }
        Module1::SetTextForeColor(box, editing.boxRed(i) ? Module1::ColorRed : Module1::ColorBlack);
    }
}

void frmCheckEditor::showModel()
{
    // Holds back the handlers of the lists and the memo until the widgets match the model.
    // showBoxes runs after it is cleared because it blocks its boxes' signals itself.
    m_showing = true;
    if (m_txtTemplate->text() != m_editor.txtTemplate)
        m_txtTemplate->setText(m_editor.txtTemplate);
    // Only the count is compared: a list of the same length keeps its entries and its current row.
    if (m_lstItems->count() != m_editor.lstItems.size()) {
        m_lstItems->clear();
        m_lstItems->addItems(m_editor.lstItems);
        m_lstItems->setCurrentRow(-1);
    }
    // Compared with bare line feeds, as the box returns them. Otherwise a memo of several lines
    // would differ each time and be set anew, losing the cursor position.
    const QString memo = labelText(m_editor.txtAddress);
    if (m_txtAddress->toPlainText() != memo)
        m_txtAddress->setPlainText(memo);
    m_showing = false;
    showBoxes();
    showLayout();
}

void frmCheckEditor::lstTemplates_Click(int row)
{
    // For row -1, when nothing is current, there is no item and nothing happens.
    QListWidgetItem* item = m_lstTemplates->item(row);
    if (!item)
        return;
    // Noted before the layout is loaded. A mouse click sends itemClicked after the row change, and
    // that handler then sees the row as applied and does not load it twice.
    m_lstTemplates->setProperty("appliedRow", row);
    m_editor.lstTemplates_Click(long(item->data(Qt::UserRole).toLongLong()));
    showModel();
}

void frmCheckEditor::lstItems_Click(int row)
{
    // The choice changes the boxes' values and the red labels alike, so both are redrawn.
    ErrorTrap::ignore([&] { m_editor.editing().chooseItem(row); });
    showBoxes();
    showLayout();
}

void frmCheckEditor::cmdGetAddress_Click()
{
    m_editor.cmdGetAddress_Click();
    showModel();
}

void frmCheckEditor::cmdSet_Click()
{
    // Taken from the box once more, with the line ends the model uses, so the model stores what is
    // on the screen.
    m_editor.txtAddress = m_txtAddress->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    m_editor.cmdSet_Click();
    showModel();
}

void frmCheckEditor::cmdPrint_Click()
{
    m_editor.cmdPrint_Click();
}

// Checks the focused box, hands the name over and lets the model save. The form closes only when
// that succeeds; otherwise it stays open with the model's present state shown.
bool frmCheckEditor::cmdSave_Click()
{
    // A box being typed into counts as it stands.
    if (!m_leave->validateFocused())
        return false;
    m_editor.txtTemplate = m_txtTemplate->text();
    // The model calls this function when it needs a name from the user; a save that has its name
    // does without the prompt.
    const bool saved = m_editor.cmdSave_Click([this] {
        ErrorTrap trap(QStringLiteral("fChkEditor.GetTemplateName line No:"));
        // Stays empty when the prompt is cancelled. The handlers below write to it by reference,
        // which holds because exec returns before the variable goes out of scope.
        QString name;
        trap.step(10, [&] {
            frmName fName(this);
            connect(&fName, &frmName::UpdateName, this, [&name](QString& Name) { name = Name; });
            connect(&fName, &frmName::Canceled, this, [&name] { name.clear(); });
            ModalRunner::exec(fName);
        });
        m_editor.setTemplateName(name);
        return name;
    });
    // Done whether or not the save went through, since the name may have changed on the way.
    showModel();
    if (saved)
        accept();
    return saved;
}

void frmCheckEditor::cmdClose_Click()
{
    ErrorTrap trap(QStringLiteral("fChkEditor.cmdClose_Click line No:"));
    // Starts as Cancel, so without an answer the form stays open. Yes closes it only through a
    // successful save, No discards the changes, and Cancel does nothing.
    int answer = Vb::Cancel;
    trap.step(10, [&] { answer = Prompts::msgBox(Module1::LoadRES(4001), Vb::YesNoCancel | Vb::Question); });
    if (answer == Vb::Yes)
        trap.step(20, [&] { cmdSave_Click(); });
    else if (answer == Vb::No)
        reject();
}

// Serves LeaveCheck: true lets the focus go, false keeps the user at the box. The typed text goes
// to the model first, because validateBox works on the model's copy.
bool frmCheckEditor::txtInputs_Validate(int index)
{
    ErrorTrap trap(QStringLiteral("fChkEditor.txtInputs_Validate line No:"));
    m_editor.txtInputs[index] = m_txtInputs[index]->text();
    int message = 0;
    trap.step(10, [&] { message = m_editor.editing().validateBox(index); });
    // Redrawn before the message appears, so the user sees the state the message speaks of.
    showBoxes();
    showLayout();
    if (message == 0)
        return true;
    trap.step(20, [&] { Prompts::msgBox(LayoutEditing::message(message), Vb::OKOnly | Vb::Exclamation); });
    return false;
}

void frmCheckEditor::txtInputs_GotFocus(int index)
{
    ErrorTrap::ignore([&] {
        QLineEdit* box = m_txtInputs[index];
        // Waits until the present event is done: a mouse click that gives the focus goes on to
        // place the cursor and would undo a selection made now. With the box as context, the call
        // is dropped if the box is gone.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        m_editor.txtInputs[index] = box->text();
        // Tells the model which box is in use; the form itself does not name one when the spinner
        // is clicked.
        m_editor.editing().focusBox(index);
        // The box's right edge in the coordinates of the spinner's parent. One pixel further right
        // and centred in height, a spinner 20 high beside a box 24 high sits 2 pixels lower than
        // the box.
        const QPoint at = box->mapTo(m_ud1->parentWidget(), QPoint(box->width(), 0));
        m_ud1->move(at.x() + 1, at.y() + (box->height() - m_ud1->height()) / 2);
        m_ud1->show();
        m_ud1->raise();
    });
}

void frmCheckEditor::spin(bool up)
{
    ErrorTrap::ignore([&] {
        // The boxes are read first, so that a number typed but not yet checked is what the step
        // starts from.
        for (int i = 0; i < LayoutEditing::Boxes; ++i)
            m_editor.txtInputs[i] = m_txtInputs[i]->text();
        m_editor.editing().spin(up);
    });
    showBoxes();
    showLayout();
}

bool frmCheckEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_lstTemplates && event->type() == QEvent::FocusIn) {
        // Tabbing into the list must not apply its first layout.
        auto* focus = static_cast<QFocusEvent*>(event);
        // The filter runs before the list handles the event. Qt then makes the first row current
        // if there is none, and the flag must already be set when that change is signalled. A
        // mouse click chooses its own row and is let through.
        if (m_lstTemplates->currentRow() < 0 && focus->reason() != Qt::MouseFocusReason)
            m_skipListFocusChange = true;
        return QDialog::eventFilter(watched, event);
    }
    // The focus event is noted here but not held back, so the control still handles it in its
    // usual way.
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < LayoutEditing::Boxes; ++i) {
            if (watched == m_txtInputs[i])
                txtInputs_GotFocus(i);
        }
        if (watched == m_txtAddress)
            QTimer::singleShot(0, m_txtAddress, [memo = m_txtAddress] { memo->selectAll(); });
    }
    // Finds which label the event belongs to. When labelMouse has dealt with it, the label does
    // not see it; other events, such as painting, take their normal course.
    for (int copy = 1; copy <= CheckLayout::Copies; ++copy) {
        for (int element = 1; element <= CheckLayout::ItemLabels; ++element) {
            if (watched == m_labels[copy - 1][element])
                return labelMouse(m_labels[copy - 1][element], copy, element, event) || QDialog::eventFilter(watched, event);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmCheckEditor::labelMouse(QLabel* label, int copy, int element, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint local = mouse->position().toPoint();
    LayoutEditing& editing = m_editor.editing();

    if (type == QEvent::MouseButtonPress) {
        // Only labels of copy 1 can be dragged. Pressing one in another copy is passed on as a
        // press and starts no outline.
        if (copy == 1) {
            ErrorTrap trap(QStringLiteral("fChkEditor.lblItem1(%1)_MouseDown line No:").arg(element));
            // Where the pointer holds the label, from the label's own place
            // in twips, so a drop moves it by exactly the pointer's way.
            const QPoint onPicture = label->mapTo(m_picCheck, local);
            trap.step(10, [&] {
                const CheckLabel& l = m_editor.layout().label(1, element);
                // A pointer at 3000 twips on a label whose Left is 2400 holds it 600 twips in.
                editing.pressCheckLabel(element, twips(onPicture.x() - PictureBorder) - l.Left,
                                        twips(onPicture.y() - PictureBorder) - l.Top);
            });
            // Read before showLayout runs below. The label stays in its place during the drag and
            // only this outline moves.
            m_dragOutline->setGeometry(label->geometry());
            m_dragOutline->show();
            m_dragOutline->raise();
        } else {
            ErrorTrap trap(QStringLiteral("fChkEditor.lblItem%1(%2)_MouseDown line No:").arg(copy).arg(element));
            trap.step(10, [&] { editing.pressStubLabel(copy, element); });
        }
        showBoxes();
        showLayout();
        return true;
    }
    // Moves and releases that belong to no drag of this label are taken and ignored.
    if (copy != 1 || editing.dragging() != element)
        return true;
    if (type == QEvent::MouseMove) {
        // The outline follows the pointer.
        const QPoint onPicture = label->mapTo(m_picCheck, local);
        // The grab was measured without the border, while the pointer's position includes it. The
        // difference is therefore the border plus the label's new place, just as showLayout
        // positions labels.
        m_dragOutline->move(onPicture.x() - pixels(editing.GrabX()), onPicture.y() - pixels(editing.GrabY()));
        return true;
    }
    ErrorTrap trap(QStringLiteral("fCheckEditor.lblItem1_MouseUp line No:"));
    // Global coordinates, because the button may be released anywhere, also outside this label or
    // the dialog.
    trap.step(10, [&] { endDrag(label->mapToGlobal(local)); });
    return true;
}

// Decides by what lies under the pointer whether the label lands on the free picture, on a label
// of copy 1 or elsewhere, then hands the place to the model in twips.
void frmCheckEditor::endDrag(const QPoint& globalPos)
{
    // Hidden before the lookup, so that the outline is not what childAt finds.
    m_dragOutline->hide();
    LayoutEditing& editing = m_editor.editing();
    // The pressed label keeps receiving the mouse until release, so the event does not tell what
    // is underneath. Outside the dialog the result is null and the drop counts as elsewhere.
    QWidget* target = childAt(mapFromGlobal(globalPos));
    const QString draggedName = m_labels[0][editing.dragging()] ? m_labels[0][editing.dragging()]->objectName() : QString();
    const QPoint onPicture = m_picCheck->mapFromGlobal(globalPos);
    ErrorTrap trap(QStringLiteral("fChkEditor.picCheck_DragDrop line No:"),
                   QStringLiteral("Source.Name=%1 X=%2 Y=%3")
                       .arg(draggedName)
                       .arg(twips(onPicture.x() - PictureBorder))
                       .arg(twips(onPicture.y() - PictureBorder)));
    int onCheckLabel = 0;
    // Only copy 1 is searched, so a drop on a label of another copy counts as elsewhere. After a
    // short drag the pointer can still be over the dragged label itself, which has not moved, and
    // that label is then the one found.
    for (int element = 1; element <= CheckLayout::ItemLabels; ++element) {
        if (target && target == m_labels[0][element])
            onCheckLabel = element;
    }
    if (target == m_picCheck) {
        trap.step(10, [&] {
            editing.dropOnPicture(twips(onPicture.x() - PictureBorder), twips(onPicture.y() - PictureBorder));
        });
    } else if (onCheckLabel != 0) {
        trap.step(20, [&] {
            const CheckLabel& l = m_editor.layout().label(1, onCheckLabel);
            // Given from the corner of the label that was hit, not from the picture's, so the
            // model can add that label's own position.
            editing.dropOnCheckLabel(onCheckLabel, twips(onPicture.x() - PictureBorder) - l.Left,
                                     twips(onPicture.y() - PictureBorder) - l.Top);
        });
    } else {
        editing.dropElsewhere();
    }
    // Redrawn after every outcome; this is what moves the label to the position the model now
    // holds.
    showBoxes();
    showLayout();
}

#include "moc_frmCheckEditor.cpp"
