/*
 * A fixed-size dialog that shows the ledger's tips, a text file from the program's folder, in a
 * read-only box. The constructor builds the controls first and then has the file read, decoded and
 * put in the box, so the text is in place before the dialog is first shown. Esc takes one of two
 * routes, a filter on the text box or the dialog's own key handler, and both click the Close
 * button, so every Esc ends in the same accept() as a mouse click.
 */
#include "transactions/frmLedgerTips.h"

#include "core/ErrorTrap.h"
#include "platform/AppFolder.h"
#include "platform/Twips.h"

#include <QColor>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>

namespace {

// Esc with any shift state presses "&Close", wherever the focus is.
class EscapeCloses : public QObject {
public:
    EscapeCloses(QObject* parent, QPushButton* button) : QObject(parent), m_button(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            ErrorTrap::ignore([&] { m_button->click(); });
            event->accept();
            return true;
        }
        // Accepting the override claims Esc from any shortcut, so Qt delivers it as the ordinary
        // key press handled above.
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPushButton* m_button;
};

} // namespace

frmLedgerTips::frmLedgerTips(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLedgerTips"));
    setWindowTitle(QStringLiteral("Tips for Master Ledger Screen"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Twips::toPixels(DesignWidth), Twips::toPixels(DesignHeight));

    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
    };

    txtData = new QPlainTextEdit(this);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtData->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.75);
    txtData->setFont(font);
    QPalette pal = txtData->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    txtData->setPalette(pal);
    place(txtData, 60, 120, 7395, 3735);

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::HLine);
    Picture1->setFrameShadow(QFrame::Sunken);
    place(Picture1, 60, 3960, 7410, 75);

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Enter therefore does not press Close, even while it has the focus; Space and Alt+C do.
    cmdClose->setAutoDefault(false);
    place(cmdClose, 6480, 4140, 975, 555);
    connect(cmdClose, &QPushButton::clicked, this, &frmLedgerTips::cmdClose_Click);

    // The dialog owns the filter and deletes it with its other children.
    txtData->installEventFilter(new EscapeCloses(this, cmdClose));

    Form_Load();
    cmdClose->setFocus();
}

frmLedgerTips::~frmLedgerTips() = default;

QString frmLedgerTips::decodeTips(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end count as an error instead of being held for
    // more input. A file ending in the single byte E9 thus fails here and is read whole as
    // Latin-1, giving "é".
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

void frmLedgerTips::Form_Load()
{
    ErrorTrap trap(QStringLiteral("fTips_Form_Load Line Number:"));
    QFile file(AppFolder::file(QStringLiteral("MasterLedgerTips.txt")));
    trap.step(10, [&] {
        if (!file.exists())
            throw ErrorTrap::vbError(53);
        if (!file.open(QIODevice::ReadOnly))
            throw ErrorTrap::vbError(75);
    });
    trap.step(20, [&] {
        // Step 10's result is not tested, so this step checks for itself that the file opened.
        if (!file.isOpen())
            throw ErrorTrap::vbError(52);
        QString text = decodeTips(file.readAll());
        // Pairs go first: were lone CRs replaced before them, "a\r\nb" would become "a\n\nb", with
        // an extra blank line.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        txtData->setPlainText(text);
    });
    trap.step(30, [&] { file.close(); });
    trap.step(40, [&] { txtData->setReadOnly(true); });
}

void frmLedgerTips::cmdClose_Click()
{
    accept();
}

void frmLedgerTips::keyPressEvent(QKeyEvent* event)
{
    // Only the key is compared, so Shift+Esc closes too; QDialog's own handling would end in
    // reject() instead.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        cmdClose->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

#include "moc_frmLedgerTips.cpp"
