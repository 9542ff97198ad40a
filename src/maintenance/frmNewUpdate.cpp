/*
 * Builds a small modal notice window and decides whether the text given as its link may be opened.
 * isWebLink is the single test. setLink runs it to choose how the label looks, and lblLink_Click
 * runs it again through linkIsOpenable before anything reaches the desktop. A mouse release on the
 * link label arrives through eventFilter, which calls lblLink_Click. m_link keeps the text exactly
 * as given, so it is trimmed where it is tested and where it is opened.
 */
#include "maintenance/frmNewUpdate.h"

#include "core/ErrorTrap.h"
#include "platform/AppFolder.h"
#include "platform/Prompts.h"
#include "platform/StandardIcon.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace {

// Converts the four values separately. At 96 dots per inch 15 twips make one pixel, so the icon's
// 435 by 435 twips become 29 by 29 pixels.
QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

QFont verdana(bool underline = false)
{
    QFont font(QStringLiteral("Verdana"));
    // A size in points follows the screen resolution: 8.25 points are 11 pixels at 96 dots per
    // inch.
    font.setPointSizeF(8.25);
    font.setUnderline(underline);
    return font;
}

} // namespace

bool frmNewUpdate::isWebLink(const QString& text)
{
    // Surrounding blanks are cut first because strict parsing does not tolerate them. The scheme
    // is compared in lower case, so HTTPS passes too. "readme.txt" has no scheme and fails;
    // "C:/tool.exe" parses with the scheme "c" and fails as well.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

frmNewUpdate::frmNewUpdate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmNewUpdate"));
    setWindowTitle(caption());
    setWindowIcon(StandardIcon::get(QStyle::SP_MessageBoxInformation));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto* image1 = new QLabel(this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(twipsRect(60, 60, 435, 435));
    image1->setAlignment(Qt::AlignCenter);
    image1->setPixmap(StandardIcon::get(QStyle::SP_MessageBoxInformation).pixmap(16, 16));

    m_lblMessage = new QLabel(QStringLiteral("Message"), this);
    m_lblMessage->setObjectName(QStringLiteral("lblMessage"));
    m_lblMessage->setGeometry(twipsRect(600, 120, 3915 + 480, 795 + 300));
    m_lblMessage->setFont(verdana());
    m_lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblMessage->setWordWrap(true);
    QPalette black = m_lblMessage->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    m_lblMessage->setPalette(black);

    m_lblLink = new QLabel(QStringLiteral("Link"), this);
    m_lblLink->setObjectName(QStringLiteral("lblLink"));
    m_lblLink->setGeometry(twipsRect(120, 1320, 4815, 615));
    m_lblLink->setFont(verdana(true));
    m_lblLink->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblLink->setWordWrap(true);
    // Plain text format shows the link character by character. With the label's automatic
    // detection, text that looks like HTML would be rendered instead.
    m_lblLink->setTextFormat(Qt::PlainText);
    m_lblLink->setTextInteractionFlags(Qt::NoTextInteraction);
    // The label has no click signal of its own, so its mouse events are routed through
    // eventFilter.
    m_lblLink->installEventFilter(this);

    auto* picture1 = new QFrame(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFrameShape(QFrame::HLine);
    picture1->setFrameShadow(QFrame::Sunken);
    picture1->setGeometry(twipsRect(120, 2220, 4815, 75));

    m_cmdSave = new QPushButton(StandardIcon::get(QStyle::SP_DialogCloseButton), QStringLiteral("&Close"), this);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    m_cmdSave->setGeometry(twipsRect(3960, 2400, 975, 555));
    // A push button in a dialog is auto-default unless told otherwise, and QDialog would then
    // press it on Enter.
    m_cmdSave->setAutoDefault(false);
    m_cmdSave->setDefault(false);
    connect(m_cmdSave, &QPushButton::clicked, this, &frmNewUpdate::cmdSave_Click);

    setFixedSize(Twips::toPixels(5100), Twips::toPixels(3075));
    // Runs last because it restyles m_lblLink, which must exist by now. "Link" has no scheme, so
    // the window starts with the plain black look.
    setLink(QStringLiteral("Link"));
}

frmNewUpdate::~frmNewUpdate() = default;

void frmNewUpdate::setMessage(const QString& notice)
{
    QString shown = notice;
    // The label breaks lines at line feeds. Trimming afterwards also drops breaks at either end:
    // "A", return, "B", return is shown as two lines with no blank one below.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_lblMessage->setText(shown.trimmed());
}

void frmNewUpdate::setLink(const QString& link)
{
    m_link = link;
    m_lblLink->setText(link);
    // One result drives underline, colour, cursor and tooltip. Both outcomes set all four, so a
    // later call with another kind of text leaves nothing of the earlier look behind.
    const bool web = isWebLink(link);
    QFont font = m_lblLink->font();
    font.setUnderline(web);
    m_lblLink->setFont(font);
    QPalette palette = m_lblLink->palette();
    palette.setColor(QPalette::WindowText, web ? QColor(0, 0, 192) : QColor(Qt::black));
    m_lblLink->setPalette(palette);
    if (web)
        m_lblLink->setCursor(Qt::PointingHandCursor);
    else
        m_lblLink->unsetCursor();
    m_lblLink->setToolTip(web ? QString() : QStringLiteral("Not a web address: it is shown, not opened."));
}

void frmNewUpdate::cmdSave_Click()
{
    accept();
}

void frmNewUpdate::lblLink_Click()
{
    if (!linkIsOpenable())
        return;
    ErrorTrap trap(QStringLiteral("lblLink_Click Line Number:"));
    trap.step(10, [&] {
        const QString folder = AppFolder::file(QStringLiteral("Download"));
        // mkpath also creates missing parent folders. The error is raised when the folder is
        // absent and cannot be made.
        if (!QDir(folder).exists() && !QDir().mkpath(folder))
            throw ErrorTrap::vbError(75);
    });
    trap.step(20, [&] { Prompts::openWithDesktop(m_link.trimmed()); });
}

bool frmNewUpdate::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, since an event of another type is no QMouseEvent.
    // Releases of other buttons go on to the base class.
    if (watched == m_lblLink && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblLink_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmNewUpdate::keyPressEvent(QKeyEvent* event)
{
    // There is no cancel button: Esc does not close the notice.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returning here keeps the key from QDialog, which would reject the dialog on Esc. Esc
        // together with a modifier is passed on.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

#include "moc_frmNewUpdate.cpp"
