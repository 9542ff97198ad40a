#pragma once

#include <QSize>
#include <QWidget>

class ReportPageCache;

// Shows one page of a report on the screen at a zoom (1.0: actual size),
// white on the window's background with a thin frame, drawn by the same
// painter as the printer and the PDF. It keeps the page's number, not the
// page: each paint asks the report's pages for it, so pages laid out in
// the meantime never leave it holding a page that has moved.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    // The background shown around the page, in pixels on each side.
    static constexpr int Border = 12;

    explicit ReportPageView(QWidget* parent = nullptr);

    // The pages to show from (not owned; they must outlive the view, or be
    // set to nullptr first); nullptr: nothing.
    void setPages(ReportPageCache* pages);
    // The page shown, from 0; a number past the last page shows nothing.
    void setPageNumber(int index);
    int pageNumber() const { return m_index; }
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize pageSize() const;

    ReportPageCache* m_pages = nullptr;
    int m_index = 0;
    double m_zoom = 1.0;
};
