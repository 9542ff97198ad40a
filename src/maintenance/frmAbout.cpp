/*
 * Builds a modal box of fixed size whose labels are placed in twips and whose picture is painted
 * in code instead of loaded. The constructor makes the labels first and calls Form_Load last,
 * which fills them from the program's settings. A click on the site label arrives through
 * eventFilter, which passes it to lblSite_Click to open the address on the desktop.
 */
#include "maintenance/frmAbout.h"

#include "core/ErrorTrap.h"
#include "core/Settings.h"
#include "platform/KeyPreview.h"
#include "platform/Prompts.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(Twips::toPixels(left), Twips::toPixels(top), Twips::toPixels(width), Twips::toPixels(height));
}

// The picture at the top of the box, drawn at its size.
QPixmap aboutPicture(const QSize& size)
{
    // A new pixmap has undefined contents, so the gradient must cover all of it before anything
    // else is drawn.
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(22, 52, 96));
    sky.setColorAt(1, QColor(58, 110, 165));
    p.fillRect(picture.rect(), sky);

    // A ledger sheet with a check across it.
    const QRectF sheet(size.width() * 0.08, size.height() * 0.18, size.width() * 0.30, size.height() * 0.62);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 245, 235));
    p.drawRoundedRect(sheet, 6, 6);
    p.setPen(QPen(QColor(150, 170, 200), 1));
    // Seven lines at eighths of the height; starting at 1 and stopping before 8 keeps them off the
    // sheet's edges.
    for (int i = 1; i < 8; ++i) {
        const qreal y = sheet.top() + sheet.height() * i / 8.0;
        p.drawLine(QPointF(sheet.left() + 8, y), QPointF(sheet.right() - 8, y));
    }
    // The check starts at 0.08 + 0.35 * 0.30 = 0.185 of the picture's width and is 0.285 wide, so
    // it ends at 0.47, just short of the title at 0.48.
    const QRectF check(sheet.left() + sheet.width() * 0.35, sheet.top() + sheet.height() * 0.45,
                       sheet.width() * 0.95, sheet.height() * 0.40);
    p.setPen(QPen(QColor(40, 90, 60), 1.5));
    p.setBrush(QColor(214, 236, 214));
    p.drawRoundedRect(check, 4, 4);
    p.drawLine(QPointF(check.left() + 10, check.bottom() - 12), QPointF(check.right() - 10, check.bottom() - 12));

    QFont title(QStringLiteral("Verdana"));
    // The title follows the height, 30 pixels for a picture 210 high, but does not go below 12.
    title.setPixelSize(std::max(12, size.height() / 7));
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    const QRectF text(size.width() * 0.48, size.height() * 0.22, size.width() * 0.50, size.height() * 0.32);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvale"));
    QFont sub(QStringLiteral("Verdana"));
    sub.setPixelSize(std::max(9, size.height() / 16));
    p.setFont(sub);
    p.setPen(QColor(220, 230, 245));
    p.drawText(QRectF(text.left(), text.bottom(), text.width(), size.height() * 0.3), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Client trust accounts\nand check writing"));
    return picture;
}

} // namespace

QString frmAbout::executableName()
{
    // Only the last extension is dropped: "name.v2.exe" gives "name.v2".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

frmAbout::frmAbout(QWidget* parent) : AboutApi(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(caption());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    setFont(font);

    auto label = [this](const char* name, const QRect& place) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(place);
        // Plain text keeps Qt from reading markup into values that come from the settings.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    m_imgMain = label("imgMain", twipsRect(180, 225, 5295, 3255));
    m_imgMain->setScaledContents(true);
    // The label already has its geometry here, so the picture is painted at the size it is shown
    // at.
    m_imgMain->setPixmap(aboutPicture(m_imgMain->size()));
    m_lblPublishing = label("lblPublishing", twipsRect(180, 3615, 5280, 240));
    m_lblVersion = label("lblVersion", twipsRect(180, 3960, 5280, 285));
    m_lblDate = label("lblDate", twipsRect(180, 4260, 5280, 285));
    m_lblSupport = label("lblSupport", twipsRect(180, 4590, 855, 285));
    m_lblSite = label("lblSite", twipsRect(1020, 4590, 4320, 285));
    QFont link = font;
    link.setBold(true);
    link.setUnderline(true);
    m_lblSite->setFont(link);
    m_lblSite->setCursor(Qt::PointingHandCursor);
    // QLabel has no signal for a plain click, so the box watches the label's mouse events itself.
    m_lblSite->installEventFilter(this);
    m_lblSupportEmail = label("lblSupportEmail", twipsRect(180, 4920, 5280, 240));

    auto* keys = new KeyPreview(this);
    keys->addKey(Qt::Key_Escape, [this] { reject(); });

    // The picture ends at 180 + 5295 = 5475 twips, which leaves 195 to the right edge.
    setFixedSize(Twips::toPixels(5670), Twips::toPixels(5295));
    // Must come after the labels are made, as it writes through their pointers.
    Form_Load();
}

frmAbout::~frmAbout() = default;

void frmAbout::Form_Load()
{
    // Read once, while the box is being built; a later change of the settings does not reach a box
    // already open.
    const Settings& o = Module1::Options;
    m_lblPublishing->setText(executableName() + QStringLiteral(" Inc."));
    m_lblVersion->setText(QStringLiteral("Version: ") + o.CURRENTVERSION);
    m_lblDate->setText(QStringLiteral("Update Date: ") + o.UpdateDate);
    m_lblSupport->setText(QStringLiteral("Support: "));
    m_lblSite->setText(o.WebSite);
    m_lblSupportEmail->setText(QStringLiteral("Support Email: ") + o.SupportEmail);
}

void frmAbout::lblSite_Click()
{
    ErrorTrap::ignore([&] { Prompts::openWithDesktop(m_lblSite->text()); });
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on release of the left button; returning true ends the event here, and the rest goes on
    // to the base class.
    if (watched == m_lblSite && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblSite_Click();
        return true;
    }
    return AboutApi::eventFilter(watched, event);
}

#include "moc_frmAbout.cpp"
