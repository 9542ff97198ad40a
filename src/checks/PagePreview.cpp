/*
 * Renders a page once into a pixmap and shows it in a scrollable dialog. The page is read only in
 * the constructor, so the window keeps no reference to it.
 */
#include "checks/PagePreview.h"

#include "platform/ModalRunner.h"
#include "pages/Page.h"
#include "printing/PagePainter.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

PagePreview::PagePreview(const Page& page, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPage"));
    setWindowTitle(QStringLiteral("Preview"));
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("pic"));
    picture->setPixmap(QPixmap::fromImage(PagePainter::render(page, 96)));
    auto* viewport = new QScrollArea;
    viewport->setObjectName(QStringLiteral("Picture1"));
    // The pixmap must be set before this call, because the scroll area sizes the label from its
    // size hint here and also takes ownership of it.
    viewport->setWidget(picture);
    viewport->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(viewport);
    resize(860, 700);
}

void PagePreview::show(const Page& page)
{
    PagePreview preview(page);
    ModalRunner::exec(preview);
}

#include "moc_PagePreview.cpp"
