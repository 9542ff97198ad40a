#include "printing/report/ReportPreview.h"

#include "platform/FileDialogRequest.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Prompts.h"
#include "platform/StandardIcon.h"
#include "platform/Twips.h"
#include "pages/ReportLayout.h"
#include "printing/report/ReportPageView.h"
#include "printing/report/ReportPrinting.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Pages laid out in one idle turn of the window.
constexpr int PagesPerTurn = 8;
// How long Save as PDF counts the pages before it writes them: a short
// report is counted first, so its progress tells the pages it has; a long
// one counts the rest of its pages as it writes them, each laid out once.
constexpr int CountBeforeSavingMs = 100;
// How often the progress box shows how far printing or saving is.
constexpr int ProgressEveryMs = 100;

// The room the page count takes at its widest, in `font`: measured once per
// font and run, the same for every window.
int pageCountWidth(const QFont& font)
{
    static QHash<QString, int> measured;
    const QString key = font.key();
    auto it = measured.constFind(key);
    if (it == measured.constEnd())
        it = measured.insert(key, QFontMetrics(font).horizontalAdvance(QStringLiteral("Page 8888 of 8888+")));
    return *it;
}
}

ReportPreview::ReportPreview(ReportDocument document, QWidget* parent, const TextMeasurer& measurer)
    : QDialog(parent)
    , m_pages(std::move(document), measurer)
{
    const ReportDocument& doc = m_pages.document();
    setObjectName(doc.layout ? doc.layout->name() : QStringLiteral("ReportPreview"));
    setWindowTitle(doc.title);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    setMinimumSize(480, 360);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setIconSize(QSize(16, 16));
    actFirst = toolBar->addAction(StandardIcon::get(QStyle::SP_MediaSkipBackward), tr("First"));
    actPrevious = toolBar->addAction(StandardIcon::get(QStyle::SP_MediaSeekBackward), tr("Previous"));
    lblPage = new QLabel(toolBar);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setContentsMargins(8, 0, 8, 0);
    lblPage->setMinimumWidth(pageCountWidth(lblPage->font()) + 16);
    lblPage->setAlignment(Qt::AlignCenter);
    toolBar->addWidget(lblPage);
    actNext = toolBar->addAction(StandardIcon::get(QStyle::SP_MediaSeekForward), tr("Next"));
    actLast = toolBar->addAction(StandardIcon::get(QStyle::SP_MediaSkipForward), tr("Last"));
    toolBar->addSeparator();
    auto* zoomLabel = new QLabel(tr("&Zoom "), toolBar);
    zoomLabel->setContentsMargins(4, 0, 0, 0);
    toolBar->addWidget(zoomLabel);
    cboZoom = new QComboBox(toolBar);
    zoomLabel->setBuddy(cboZoom);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->addItems({tr("Page Width"), tr("Whole Page"), QStringLiteral("50%"), QStringLiteral("75%"),
                       QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%")});
    toolBar->addWidget(cboZoom);
    toolBar->addSeparator();
    // No picture rather than Save's for Print where the theme has none.
    actPrint = toolBar->addAction(StandardIcon::theme(QStringLiteral("document-print")), tr("Print..."));
    actSavePdf = toolBar->addAction(StandardIcon::get(QStyle::SP_DriveFDIcon), tr("Save as PDF..."));
    toolBar->addSeparator();
    actClose = toolBar->addAction(StandardIcon::get(QStyle::SP_DialogCloseButton), tr("Close"));
    // The commands read as words, each with its Alt key; the page arrows are
    // pictures with tips.
    actPrint->setIconText(tr("&Print"));
    actSavePdf->setIconText(tr("&Save as PDF"));
    actClose->setIconText(tr("&Close"));
    for (QAction* action : {actPrint, actSavePdf, actClose}) {
        if (auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action)))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    actFirst->setToolTip(tr("First page"));
    actPrevious->setToolTip(tr("Previous page"));
    actNext->setToolTip(tr("Next page"));
    actLast->setToolTip(tr("Last page"));
    actFirst->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    actPrevious->setShortcut(QKeySequence(Qt::Key_PageUp));
    actNext->setShortcut(QKeySequence(Qt::Key_PageDown));
    actLast->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    actPrint->setShortcut(QKeySequence::Print);
    actZoomIn = new QAction(tr("Zoom In"), this);
    actZoomIn->setShortcuts({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    actZoomOut = new QAction(tr("Zoom Out"), this);
    actZoomOut->setShortcuts(QKeySequence::ZoomOut);
    addAction(actZoomIn);
    addAction(actZoomOut);
    layout->addWidget(toolBar);

    scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scroll"));
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll->setBackgroundRole(QPalette::Dark);
    pageView = new ReportPageView;
    pageView->setPages(&m_pages);
    scroll->setWidget(pageView);
    scroll->viewport()->installEventFilter(this);
    pageView->installEventFilter(this);
    layout->addWidget(scroll, 1);

    connect(actFirst, &QAction::triggered, this, &ReportPreview::firstPage);
    connect(actPrevious, &QAction::triggered, this, &ReportPreview::previousPage);
    connect(actNext, &QAction::triggered, this, &ReportPreview::nextPage);
    connect(actLast, &QAction::triggered, this, &ReportPreview::lastPage);
    connect(cboZoom, &QComboBox::currentIndexChanged, this, [this](int index) { setZoom(Zoom(index)); });
    connect(actPrint, &QAction::triggered, this, [this] { printReport(); });
    connect(actSavePdf, &QAction::triggered, this, [this] { saveAsPdf(); });
    connect(actClose, &QAction::triggered, this, &QDialog::accept);
    connect(actZoomIn, &QAction::triggered, this, &ReportPreview::zoomIn);
    connect(actZoomOut, &QAction::triggered, this, &ReportPreview::zoomOut);

    progress = new QProgressDialog(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setWindowTitle(doc.title);
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(500);
    progress->setAutoReset(false);
    // Not shown until something is counted or goes out.
    progress->reset();

    m_idle = new QTimer(this);
    m_idle->setInterval(0);
    connect(m_idle, &QTimer::timeout, this, &ReportPreview::layOutInBackground);

    resize(1000, 800);
    setWindowState(Qt::WindowMaximized);
    showPage(0);
    if (!m_pages.complete())
        m_idle->start();
}

ReportPreview::~ReportPreview()
{
    // The view goes with the window's children, after the pages.
    pageView->setPages(nullptr);
}

QString ReportPreview::pageText() const
{
    const int count = m_pages.count();
    if (count == 0)
        return tr("No pages");
    // A report whose rows could not all be read says so: its last page is
    // not the report's end.
    if (m_pages.document().data.readFailed())
        return tr("Page %1 of %2, incomplete").arg(m_current + 1).arg(count);
    return tr("Page %1 of %2%3").arg(m_current + 1).arg(count).arg(m_pages.complete() ? QString() : QStringLiteral("+"));
}

void ReportPreview::showPage(int index)
{
    // Lays the page out when it is not yet; past the end, the last page.
    index = qMax(0, index);
    if (!m_pages.page(index))
        index = qMax(0, m_pages.count() - 1);
    m_current = index;
    pageView->setPageNumber(m_current);
    applyZoom();
    scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

void ReportPreview::lastPage()
{
    m_pages.layOutAll();
    showPage(m_pages.count() - 1);
}

void ReportPreview::setZoom(Zoom zoom)
{
    m_zoom = zoom;
    if (cboZoom->currentIndex() != int(zoom)) {
        const QSignalBlocker block(cboZoom);
        cboZoom->setCurrentIndex(int(zoom));
    }
    applyZoom();
}

void ReportPreview::applyZoom()
{
    // The room inside the scroll area without its scroll bars, less the
    // background around the page. At Page Width the page is taller than the
    // room, so the vertical scroll bar takes its width; a whole page needs
    // no scroll bar.
    const int frame = 2 * scroll->frameWidth();
    const int border = 2 * ReportPageView::Border;
    const QSize room = scroll->size() - QSize(frame + border, frame + border);
    const double perTwip = pageView->logicalDpiX() / double(Twips::PerInch);
    const double pageWidth = m_pages.pageSize().width() * perTwip;
    const double pageHeight = m_pages.pageSize().height() * perTwip;
    double zoom = 1.0;
    switch (m_zoom) {
    case FitWidth: zoom = (room.width() - scroll->verticalScrollBar()->sizeHint().width()) / pageWidth; break;
    case WholePage: zoom = qMin(room.width() / pageWidth, room.height() / pageHeight); break;
    default: zoom = percentOf(m_zoom); break;
    }
    pageView->setZoom(qMax(0.1, zoom));
}

void ReportPreview::zoomIn()
{
    const double shown = pageView->zoom();
    for (Zoom z : {Percent50, Percent75, Percent100, Percent150, Percent200}) {
        if (percentOf(z) > shown + 0.001) {
            setZoom(z);
            return;
        }
    }
    setZoom(Percent200);
}

void ReportPreview::zoomOut()
{
    const double shown = pageView->zoom();
    for (Zoom z : {Percent200, Percent150, Percent100, Percent75, Percent50}) {
        if (percentOf(z) < shown - 0.001) {
            setZoom(z);
            return;
        }
    }
    setZoom(Percent50);
}

double ReportPreview::percentOf(Zoom zoom)
{
    switch (zoom) {
    case Percent50: return 0.5;
    case Percent75: return 0.75;
    case Percent150: return 1.5;
    case Percent200: return 2.0;
    default: return 1.0;
    }
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The rest of the pages are laid out once the first one is on the
    // screen (the idle turns start again after this paint).
    if (watched == pageView && event->type() == QEvent::Paint && !m_pagePainted) {
        m_pagePainted = true;
        if (!m_pages.complete())
            m_idle->start();
    }
    // The fitting zooms follow the room the page has.
    if (watched == scroll->viewport() && event->type() == QEvent::Resize && (m_zoom == FitWidth || m_zoom == WholePage))
        applyZoom();
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::updateControls()
{
    lblPage->setText(pageText());
    const bool hasPages = m_pages.count() > 0;
    actFirst->setEnabled(m_current > 0);
    actPrevious->setEnabled(m_current > 0);
    const bool more = m_current + 1 < m_pages.count() || !m_pages.complete();
    actNext->setEnabled(more);
    actLast->setEnabled(more);
    // A report whose rows could not all be read is shown as far as it goes,
    // and neither printed nor saved: on paper it would pass for the whole.
    const bool whole = !m_pages.document().data.readFailed();
    actPrint->setEnabled(hasPages && whole);
    actSavePdf->setEnabled(hasPages && whole);
}

void ReportPreview::layOutInBackground()
{
    // A window on the screen shows its page before it lays out the ones
    // after it: the user waits for that page, not for the rest.
    if (isVisible() && !m_pagePainted) {
        m_idle->stop();
        return;
    }
    m_pages.layOutMore(PagesPerTurn);
    if (m_pages.complete())
        m_idle->stop();
    updateControls();
}

bool ReportPreview::countPages(int withinMs)
{
    if (m_pages.complete())
        return true;
    progress->reset();
    progress->setRange(0, 0);
    progress->setValue(0);
    QElapsedTimer timer;
    timer.start();
    bool counted = true;
    while (!m_pages.complete() && (withinMs < 0 || timer.elapsed() < withinMs)) {
        m_pages.layOutMore(PagesPerTurn * 4);
        progress->setLabelText(tr("Counting pages: %1").arg(m_pages.count()));
        // The dialog shows itself after a while and takes the clicks: until
        // then the window takes none.
        QCoreApplication::processEvents(progress->isVisible() ? QEventLoop::AllEvents
                                                              : QEventLoop::ExcludeUserInputEvents);
        if (progress->wasCanceled()) {
            counted = false;
            break;
        }
    }
    endProgress();
    updateControls();
    return counted;
}

ReportPrinting::Progress ReportPreview::showProgress(const QString& doing)
{
    progress->reset();
    // Started by the first page: a print dialog may be asked first.
    return [this, doing, told = QElapsedTimer()](int done, int of) mutable {
        // Until the pages are all counted, the bar is busy and the count
        // reads as the window's does ("of 12+").
        const bool known = of > 0 || m_pages.complete();
        const int count = of > 0 ? of : m_pages.count();
        const int maximum = known ? qMax(1, count) : 0;
        // Once the box is up, it shows the page going out a few times a
        // second: painting it for every page took longer than the page.
        if (done > 1 && progress->isVisible() && told.isValid() && told.elapsed() < ProgressEveryMs
            && !(known && done >= count))
            return !progress->wasCanceled();
        told.start();
        if (done <= 1) {
            progress->setRange(0, maximum);
            progress->setValue(0);
        } else if (progress->maximum() != maximum) {
            progress->setRange(0, maximum);
        }
        progress->setLabelText(doing.arg(done).arg(count) + (known ? QString() : QStringLiteral("+")));
        progress->setValue(done);
        return !progress->wasCanceled();
    };
}

void ReportPreview::endProgress()
{
    const bool wasShown = progress->isVisible();
    progress->reset();
    // The keys go back to the report window once its progress box has gone.
    if (wasShown)
        window()->activateWindow();
}

ReportOutcome ReportPreview::printReport()
{
    if (m_pages.document().data.readFailed())
        return ReportPrinting::unreadReport();
    // The dialog offers the pages the report has.
    if (!countPages())
        return ReportOutcome::cancelled();
    const ReportOutcome outcome = ReportPrinting::printWithDialog(m_pages.document(), m_pages.count(),
                                                                  showProgress(tr("Printing page %1 of %2")));
    endProgress();
    if (outcome.failed()) {
        Prompts::msgBox(tr("The report could not be printed: %1").arg(outcome.error), Vb::Critical);
        // Logged too, unless it is the rows that could not be read: that
        // was reported when it happened.
        if (m_pages.document().printFailed && !m_pages.document().data.readFailed())
            m_pages.document().printFailed(outcome.error);
    }
    ReportPrinting::tellHeld(outcome);
    return outcome;
}

ReportOutcome ReportPreview::saveAsPdf()
{
    // Nothing is asked for a report that cannot be saved whole.
    if (m_pages.document().data.readFailed())
        return ReportPrinting::unreadReport();
    FileDialogRequest request;
    request.title = tr("Save as PDF");
    request.filter = QStringLiteral("PDF Files (*.pdf)|*.pdf|");
    request.defaultExt = QStringLiteral("pdf");
    request.overwritePrompt = true;
    // A write-protected file is refused in the dialog, never replaced after
    // the plain question whether to replace it.
    request.noReadOnlyReturn = true;
    QString name = m_pages.document().title;
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral(" "));
    request.fileName = name.trimmed() + QStringLiteral(".pdf");
    const FileDialogResult answer = Prompts::saveFile(request);
    if (answer.cancelled)
        return ReportOutcome::cancelled();
    if (!countPages(CountBeforeSavingMs))
        return ReportOutcome::cancelled();
    // The pages not laid out yet are laid out as they are written, not in
    // idle turns between.
    m_idle->stop();
    const ReportOutcome outcome =
        ReportPrinting::writePdf(m_pages, answer.fileName, showProgress(tr("Saving page %1 of %2")));
    endProgress();
    if (!m_pages.complete())
        m_idle->start();
    updateControls();
    if (outcome.failed())
        Prompts::msgBox(tr("The report could not be saved as %1: %2").arg(answer.fileName, outcome.error),
                        Vb::Critical);
    return outcome;
}

#include "moc_ReportPreview.cpp"
